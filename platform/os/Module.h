#pragma once

#include <string>

// The program file and the modules code runs from, as the operating system reports them.

// The full path of the program file; empty when the system cannot say.
std::string ModuleFileName();

// Address as an offset into the module (program or library) it lies in, the form an
// error report gives so that it can be found in the program file; an address in no
// module comes back unchanged.
const void* ModuleOffset(const void* address);
