#pragma once

#include <algorithm>

namespace engine {

// A block of whole pixels: x, y is the bottom-left pixel, y grows upwards.
// Textures use it for pixel blocks and for the part that changed since an upload.
struct RectInt {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr bool Empty() const { return width <= 0 || height <= 0; }
    constexpr int xMax() const { return x + width; }
    constexpr int yMax() const { return y + height; }
    constexpr bool operator==(const RectInt&) const = default;

    // The smallest block holding both (an empty block adds nothing).
    constexpr RectInt Union(const RectInt& o) const {
        if (Empty()) return o;
        if (o.Empty()) return *this;
        int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
        int x1 = std::max(xMax(), o.xMax()), y1 = std::max(yMax(), o.yMax());
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // The part of both blocks; empty when they do not meet.
    constexpr RectInt Intersect(const RectInt& o) const {
        int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        int x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
        if (x1 <= x0 || y1 <= y0) return {};
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

}  // namespace engine
