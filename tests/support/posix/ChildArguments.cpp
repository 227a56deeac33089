/*
 * Copies argv unchanged into strings, the program name included as element 0.
 */
#include "tests/support/ChildArguments.h"

std::vector<std::string> ChildArguments(int argc, char** argv)
{
    return {argv, argv + argc};
}
