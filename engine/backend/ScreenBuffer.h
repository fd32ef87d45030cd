#pragma once

#include <cstddef>
#include <cstdint>
#include <thread>

namespace engine {

// The pixels of the offscreen screen: a block of zero pages from the system that
// a thread of its own takes page by page while the game starts, so the first
// frame neither waits for a screen-sized clear nor faults the pages in itself.
// That thread writes zeros: nothing may draw before Settle.
class ScreenBuffer {
public:
    // No side longer than SDL's software renderer draws (a gigabyte of screen).
    static constexpr int maxSide = 16384;

    // width x height pixels of four bytes, all zero; Data() is null when the
    // memory could not be had or a side is longer than maxSide.
    ScreenBuffer(int width, int height);
    ~ScreenBuffer();
    ScreenBuffer(const ScreenBuffer&) = delete;
    ScreenBuffer& operator=(const ScreenBuffer&) = delete;

    std::uint32_t* Data() const { return pixels; }
    int Pitch() const { return pitch; }
    // Waits until every page is taken; the pixels may be drawn from then on.
    void Settle();

private:
    std::uint32_t* pixels = nullptr;
    std::size_t bytes = 0;
    int pitch = 0;
    bool mapped = false;
    std::thread populating;
};

}  // namespace engine
