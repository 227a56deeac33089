/*
 * Runs three ordered stages under one handler: an exception in any skips the rest.
 */
#include "ui/Program.h"

#include "platform/controls/Application.h"
#include "ui/Unit1.h"

int RunProgram()
{
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->Run();
    } catch (...) {
        return ShowStartupError();
    }
    return 0;
}
