/*
 * Puts counting versions of the C allocation functions in front of the C library's own. Each call
 * raises a program-wide total, and also a per-thread count while that thread is between Start and
 * Stop. The AddressSanitizer build keeps the same interface but reports zero.
 */
#include "tests/support/MallocCounter.h"

#include <atomic>
#include <cstddef>

namespace {
// Both per-thread values have constant initialisers, so an allocation made before main finds them
// ready.
thread_local bool t_counting = false;
thread_local uint64_t t_allocations = 0;
std::atomic<uint64_t> g_allocations{0};
}  // namespace

#if defined(__SANITIZE_ADDRESS__)

namespace kv::test {
bool MallocCounter::Available() { return false; }
void MallocCounter::Start() {}
uint64_t MallocCounter::Stop() { return 0; }
uint64_t MallocCounter::AllThreads() { return 0; }
}  // namespace kv::test

#else

// On the way to the C library's own allocator.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void __libc_free(void* p);

void* malloc(size_t size) {
    // Relaxed order is enough, because the total guards no other data.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (t_counting) ++t_allocations;
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (t_counting) ++t_allocations;
    return __libc_calloc(count, size);
}
// Counts as one allocation even when the block shrinks or stays in place.
void* realloc(void* p, size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (t_counting) ++t_allocations;
    return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
}

namespace kv::test {
bool MallocCounter::Available() { return true; }
void MallocCounter::Start() {
    // Starting again discards the count so far, so Start and Stop pairs do not nest.
    t_allocations = 0;
    t_counting = true;
}
uint64_t MallocCounter::Stop() {
    t_counting = false;
    return t_allocations;
}
uint64_t MallocCounter::AllThreads() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace kv::test

#endif
