#include "engine/backend/ScreenBuffer.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "engine/core/HeapReserve.h"

namespace engine {

ScreenBuffer::ScreenBuffer(int width, int height) {
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) return;
    pitch = width * 4;
    bytes = static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height);
#if defined(__linux__)
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p != MAP_FAILED) {
        pixels = static_cast<std::uint32_t*>(p);
        mapped = true;
        // One write per page takes each from the system: the faults are paid
        // here, on a thread of its own, while the game builds its first scene.
        try {
            populating = std::thread([p, n = bytes] { HeapReserve::TakePages(p, n); });
        } catch (...) {
        }
        return;
    }
#endif
    pixels = static_cast<std::uint32_t*>(std::calloc(bytes, 1));
}

ScreenBuffer::~ScreenBuffer() {
    Settle();
#if defined(__linux__)
    if (mapped) {
        munmap(pixels, bytes);
        return;
    }
#endif
    std::free(pixels);
}

void ScreenBuffer::Settle() {
    if (populating.joinable()) populating.join();
}

}  // namespace engine
