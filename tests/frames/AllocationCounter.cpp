/*
 * Replaces the global new and delete operators and counts the allocations a thread makes while its
 * counting is switched on. The new operators pass through Note, which raises the count and keeps
 * the first few call stacks, before memory comes from malloc or aligned_alloc. All state is
 * thread-local, so Start, Stop and FirstStacks have to be called on the thread being measured.
 */
#include "tests/frames/AllocationCounter.h"

#include <execinfo.h>

#include <cstdlib>
#include <new>
#include <sstream>

namespace kv::test {
namespace {

constexpr int kKeptStacks = 6;
constexpr int kStackDepth = 24;

thread_local bool t_counting = false;
thread_local bool t_inside = false;  // backtrace() may itself allocate
thread_local uint64_t t_count = 0;
thread_local void* t_stacks[kKeptStacks][kStackDepth];
thread_local int t_depths[kKeptStacks];

void Note() {
    // An allocation made by backtrace() comes back in here; t_inside turns it away, which prevents
    // endless recursion and keeps it out of the count.
    if (!t_counting || t_inside) return;
    t_inside = true;
    // Only the first six stacks are kept, while the count goes on past them.
    if (t_count < kKeptStacks) t_depths[t_count] = ::backtrace(t_stacks[t_count], kStackDepth);
    ++t_count;
    t_inside = false;
}

void* Allocate(std::size_t size) {
    Note();
    // malloc(0) may return null, which would look like a failure, so an empty request takes one
    // byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Note();
    const auto a = static_cast<std::size_t>(align);
    // Rounds the size up to a multiple of the alignment: 100 bytes at 64 become 163 / 64 * 64 =
    // 128.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

}  // namespace

void AllocationCounter::Start() {
    t_count = 0;
    t_counting = true;
}

uint64_t AllocationCounter::Stop() {
    // The count and stacks stay readable until the next Start.
    t_counting = false;
    return t_count;
}

uint64_t AllocationCounter::Count() { return t_count; }

std::string AllocationCounter::FirstStacks() {
    const bool was = t_counting;
    // Paused because building the text allocates too, which would raise the t_count that bounds
    // the loop.
    t_counting = false;
    std::ostringstream out;
    for (uint64_t i = 0; i < t_count && i < kKeptStacks; ++i) {
        out << "allocation " << i + 1 << ":\n";
        char** names = ::backtrace_symbols(t_stacks[i], t_depths[i]);
        for (int k = 0; names && k < t_depths[i]; ++k) out << "  " << names[k] << '\n';
        // The names are one malloc block, so a single free releases them; on failure the pointer
        // is null and free does nothing.
        std::free(names);
    }
    t_counting = was;
    return out.str();
}

}  // namespace kv::test

void* operator new(std::size_t size) { return kv::test::Allocate(size); }
void* operator new[](std::size_t size) { return kv::test::Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // The nothrow form reports failure as null, so the bad_alloc must not leave this function.
    try {
        return kv::test::Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void* operator new(std::size_t size, std::align_val_t a) { return kv::test::AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return kv::test::AllocateAligned(size, a); }
// free() accepts memory from both malloc and aligned_alloc, so every delete form can share it.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
