#include "engine/core/HeapReserve.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace engine {

namespace {

// Kept out of the optimiser's sight, so an allocation freed unused is made.
void* volatile lastBlock = nullptr;

constexpr std::size_t page = 4096;

}  // namespace

void HeapReserve::Prepare() {
#if defined(__GLIBC__)
    // glibc raises its mapping threshold to the size of a mapped block when one
    // is freed (and its trimming threshold to twice that).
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
    bool going = waiting();
    for (std::size_t done = 0; going && done < bytes;) {
        const std::size_t n = std::min(pieceBytes, bytes - done);
        auto* piece = static_cast<unsigned char*>(std::malloc(n));
        if (!piece) break;
        pieces.push_back(piece);
        // Sixteen pages between looks at whether the wait is over.
        for (std::size_t at = 0; at < n && going; at += 16 * page) {
            for (std::size_t p = at; p < std::min(n, at + 16 * page); p += page)
                static_cast<volatile unsigned char*>(piece)[p] = 0;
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

}  // namespace engine
