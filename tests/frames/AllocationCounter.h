#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace kv::test {

// Counts the heap allocations (global operator new in every form) that the calling thread makes
// between Start and Stop. The operators are replaced for the whole test program, so this file
// belongs only in a test that links AllocationCounter.cpp. Other threads are not counted.
class AllocationCounter {
public:
    static void Start();
    static uint64_t Stop();
    static uint64_t Count();
    // The call stacks of the first allocations since Start, as addresses the program prints; for
    // finding the source of an allocation a test reports.
    static std::string FirstStacks();
};

}  // namespace kv::test
