#pragma once

#include <cstddef>
#include <functional>

namespace engine {

// Pages for what the first frame allocates, taken from the system before it.
// A page written for the first time is a fault of a few microseconds, and a first
// frame writes thousands (labels, copies of pictures, panels). The main thread
// waits for the menu's pictures anyway: it spends the wait writing to a block of
// the heap, then frees it, and what the frame allocates next lands on pages
// already taken.
class HeapReserve {
public:
    // Lets blocks of up to a few megabytes come from the heap, where freed memory
    // is used again, rather than be mapped and unmapped one by one: the C library's
    // allocator does so by itself once it has freed a block that size, so one is
    // allocated and freed now (the .cpp says why not mallopt). Called first thing.
    static void Prepare();
    // Writes to a block of up to bytes, a page at a time, while waiting() holds,
    // then frees it into the heap.
    static void FillWhile(std::size_t bytes, const std::function<bool()>& waiting);
    // Writes a zero at the start of each page of the block (fresh memory, all
    // zero already), so the system hands every page over now.
    static void TakePages(void* block, std::size_t bytes);

    // Asks for the heap's free pages to go back to the system at the end of
    // this frame, once the objects destroyed in it are gone: a screen that held
    // many megabytes has closed, and the heap, which keeps what it freed for the
    // next allocation, would otherwise hold on to them for good.
    static void ReturnFreedAfterFrame();
    // The loop's end of a frame: returns the free pages if they were asked for.
    static void EndOfFrame();

    // Blocks below this size come from the heap once Prepare has run.
    static constexpr std::size_t fromHeapBelow = std::size_t{4} << 20;
};

}  // namespace engine
