/*
 * Hands Bullet memory from free lists, one per 16-byte size class, and passes large requests to
 * operator new. Each block it hands out sits behind a header naming its class, which tells Free
 * which list takes it back. One mutex guards the lists and the counter.
 */
#include "platform/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace kv {
namespace {

constexpr size_t kGrain = 16;
constexpr uint32_t kClasses = 64;  // free lists for blocks of up to 64 * 16 bytes
constexpr uint32_t kLarge = kClasses;
constexpr uint64_t kMagic = 0x6b764275'6c6c6574ull;

// In front of every block, keeping what follows 16-byte aligned.
struct alignas(16) Header {
    uint64_t magic;
    uint32_t sizeClass;
    uint32_t unused;
};
static_assert(sizeof(Header) == 16);

struct FreeBlock {
    FreeBlock* next;
};

std::mutex g_lock;
FreeBlock* g_free[kClasses] = {};
size_t g_heapBlocks = 0;

void* Allocate(size_t size) {
    // Rounds up to whole grains: 100 bytes gives class 7, a 112-byte block, while 1009 bytes gives
    // class 64 and counts as large.
    const auto sizeClass = static_cast<uint32_t>((size + kGrain - 1) / kGrain);
    if (sizeClass < kClasses) {
        std::lock_guard<std::mutex> hold(g_lock);
        if (FreeBlock* b = g_free[sizeClass]) {
            // The header in front keeps its magic and class from the first use; only the payload
            // held the list link.
            g_free[sizeClass] = b->next;
            return b;
        }
        ++g_heapBlocks;
    } else {
        std::lock_guard<std::mutex> hold(g_lock);
        ++g_heapBlocks;
    }
    // A zero-size request still gets one grain, enough room for a FreeBlock link once it is freed.
    const size_t bytes = sizeof(Header) + (sizeClass < kClasses ? std::max<size_t>(sizeClass, 1) * kGrain : size);
    auto* h = static_cast<Header*>(::operator new(bytes));
    h->magic = kMagic;
    h->sizeClass = sizeClass < kClasses ? sizeClass : kLarge;
    return h + 1;
}

void Free(void* p) {
    if (!p) return;
    Header* h = static_cast<Header*>(p) - 1;
    // A block Bullet took before the routing (a static of its own) goes back the way it came.
    if (h->magic != kMagic) {
        std::free(p);
        return;
    }
    if (h->sizeClass == kLarge) {
        h->magic = 0;
        ::operator delete(h);
        return;
    }
    std::lock_guard<std::mutex> hold(g_lock);
    auto* b = static_cast<FreeBlock*>(p);
    b->next = g_free[h->sizeClass];
    g_free[h->sizeClass] = b;
}

}  // namespace

void BulletMemory::Install() {
    static const bool installed = [] {
        btAlignedAllocSetCustom(Allocate, Free);
        return true;
    }();
    (void)installed;
}

size_t BulletMemory::HeapBlocks() {
    std::lock_guard<std::mutex> hold(g_lock);
    return g_heapBlocks;
}

}  // namespace kv
