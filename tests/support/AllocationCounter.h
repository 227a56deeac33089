#pragma once

#include <cstddef>

// A program linking this has the global operator new and delete replaced by ones that
// count every allocation: for tests and benchmarks showing that a path allocates nothing.
std::size_t AllocationCount();
