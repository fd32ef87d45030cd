#include "engine/core/HeapReserve.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#if defined(__linux__)
#include <unistd.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

namespace {

// Kept out of the optimiser's sight, so an allocation freed unused is made.
void* volatile lastBlock = nullptr;
// Set when a closed screen's memory should go back at the end of the frame.
bool returnAsked = false;

std::size_t PageSize() {
#if defined(__linux__)
    const long size = sysconf(_SC_PAGESIZE);
    if (size > 0) return static_cast<std::size_t>(size);
#endif
    return 4096;
}

}  // namespace

void HeapReserve::Prepare() {
#if defined(__GLIBC__)
    // glibc's thresholds are dynamic: freeing a mapped block raises the mapping
    // threshold to the block's size and the trimming threshold to twice that
    // (mallopt(3), "M_MMAP_THRESHOLD"). So one block of fromHeapBelow is mapped
    // and freed. Not mallopt itself: setting either threshold switches the
    // dynamic rule off for good, and the thresholds would no longer rise as the
    // game frees bigger blocks (decoded pictures, their copies).
    lastBlock = std::malloc(fromHeapBelow);
    std::free(lastBlock);
    lastBlock = nullptr;
#endif
}

void HeapReserve::FillWhile(std::size_t bytes, const std::function<bool()>& waiting) {
#if defined(__GLIBC__)
    // In pieces under the threshold, so each comes from the heap; freed together
    // they join the heap's free end, which stays while under twice the threshold.
    constexpr std::size_t pieceBytes = fromHeapBelow / 2;
    std::vector<unsigned char*> pieces;
    const std::size_t look = 16 * PageSize();
    bool going = waiting();
    for (std::size_t done = 0; going && done < bytes;) {
        const std::size_t n = std::min(pieceBytes, bytes - done);
        auto* piece = static_cast<unsigned char*>(std::malloc(n));
        if (!piece) break;
        pieces.push_back(piece);
        // Sixteen pages between looks at whether the wait is over.
        for (std::size_t at = 0; at < n && going; at += look) {
            TakePages(piece + at, std::min(look, n - at));
            going = waiting();
        }
        done += n;
    }
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) std::free(*it);
#else
    (void)bytes;
    (void)waiting;
#endif
}

void HeapReserve::ReturnFreedAfterFrame() { returnAsked = true; }

void HeapReserve::EndOfFrame() {
    if (!returnAsked) return;
    returnAsked = false;
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void HeapReserve::TakePages(void* block, std::size_t bytes) {
    const std::size_t page = PageSize();
    auto* at = static_cast<volatile unsigned char*>(block);
    for (std::size_t i = 0; i < bytes; i += page) at[i] = 0;
}

}  // namespace engine
