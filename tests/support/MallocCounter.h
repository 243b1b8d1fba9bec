#pragma once
#include <cstdint>

namespace kv::test {

// Counts the C heap allocations (malloc, calloc, realloc: what the font library and the GL driver
// use, and what operator new ends in) that the calling thread makes between Start and Stop, and
// those of every thread since the program started (AllThreads, for benchmarks). The
// functions are replaced for the whole program, so MallocCounter.cpp goes only into the SOURCES of
// a test that needs it. Under AddressSanitizer, which owns malloc, nothing is counted: Available()
// is false and a test skips its counts.
class MallocCounter {
public:
    static bool Available();
    static void Start();
    static uint64_t Stop();
    static uint64_t AllThreads();
};

}  // namespace kv::test
