/*
 * Keeps runTime alive until RunProgram has produced the exit code.
 */
#include "platform/controls/Application.h"
#include "ui/Program.h"

int main()
{
    TRunTime runTime;
    return RunProgram();
}
