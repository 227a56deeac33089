#pragma once

#include <string>
#include <vector>

// The arguments of a program main, the program's name first, as UTF-8.
std::vector<std::string> ChildArguments(int argc, char** argv);
