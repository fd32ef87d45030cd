#include "engine/gfx/ShapeSprites.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"

namespace engine {

namespace {

using Key = std::tuple<int, int, int, int, int>;

std::map<Key, std::shared_ptr<Sprite>>& Cache() {
    static std::map<Key, std::shared_ptr<Sprite>> cache;
    return cache;
}

// Coverage of the pixel whose centre is at distance d (signed: negative inside)
// from the shape's edge; one pixel of ramp gives the antialiased edge.
float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// Signed distance from p to a rounded rectangle [0, w] x [0, h] with corner radius r.
float RoundedRectDistance(float px, float py, float w, float h, float r) {
    float cx = std::clamp(px, r, w - r);
    float cy = std::clamp(py, r, h - r);
    float dx = px - cx, dy = py - cy;
    if (dx == 0 && dy == 0) {
        // Inside the straight part: the distance to the nearest side.
        return -std::min({px, py, w - px, h - py});
    }
    return std::sqrt(dx * dx + dy * dy) - r;
}

std::shared_ptr<Texture2D> DrawShape(int w, int h, float radius, int outline) {
    // The shape is the same mirrored left-right and top-bottom (the distances
    // are exact in floats), so one quarter is worked out and copied to the others.
    const int qw = (w + 1) / 2, qh = (h + 1) / 2;
    std::vector<uint8_t> quarter(static_cast<size_t>(qw) * qh);
    // Around a corner, pixels farther than half a pixel beyond the arc are clear
    // and (without an outline) those half a pixel inside it solid: only the
    // ramp between needs the root.
    const float clear = (radius + 0.5f) * (radius + 0.5f);
    const float solid = radius >= 0.5f && outline == 0 ? (radius - 0.5f) * (radius - 0.5f) : -1.0f;
    for (int y = 0; y < qh; ++y)
        for (int x = 0; x < qw; ++x) {
            const float fx = x + 0.5f, fy = y + 0.5f;
            const float dx = fx - std::clamp(fx, radius, w - radius), dy = fy - std::clamp(fy, radius, h - radius);
            const float q = dx * dx + dy * dy;
            uint8_t alpha = 0;
            if (q >= clear) {
                alpha = 0;
            } else if (q <= solid && q > 0) {
                alpha = 255;
            } else {
                float d = RoundedRectDistance(fx, fy, static_cast<float>(w), static_cast<float>(h), radius);
                float a = Coverage(d);
                // A frame keeps only what lies less than outline pixels inside the edge.
                if (outline > 0) a *= std::clamp(d + outline + 0.5f, 0.0f, 1.0f);
                alpha = static_cast<uint8_t>(a * 255 + 0.5f);
            }
            quarter[static_cast<size_t>(y) * qw + x] = alpha;
        }
    // The top half's rows are built from the quarter and mirrored; each bottom
    // row is a copy of its mirror image above.
    std::vector<Color32> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < qh; ++y) {
        const uint8_t* from = &quarter[static_cast<size_t>(y) * qw];
        Color32* row = &px[static_cast<size_t>(y) * w];
        for (int x = 0; x < qw; ++x) row[x] = {255, 255, 255, from[x]};
        for (int x = qw; x < w; ++x) row[x] = row[w - 1 - x];
    }
    for (int y = qh; y < h; ++y)
        std::copy_n(&px[static_cast<size_t>(h - 1 - y) * w], w, &px[static_cast<size_t>(y) * w]);
    return std::make_shared<Texture2D>(w, h, std::move(px));
}

std::mutex& CacheLock() {
    static std::mutex lock;
    return lock;
}

// Shapes may be drawn on several threads at once (the menu makes its own while
// the window opens); the one stored first is the one every caller gets.
std::shared_ptr<Sprite> Cached(Key key, auto make) {
    {
        std::lock_guard hold(CacheLock());
        auto it = Cache().find(key);
        if (it != Cache().end()) return it->second;
    }
    auto sprite = make();
    std::lock_guard hold(CacheLock());
    return Cache().emplace(key, sprite).first->second;
}

}  // namespace

std::shared_ptr<Sprite> ShapeSprites::RoundedPanel(int radius, int outline) {
    radius = std::max(1, radius);
    outline = std::max(0, outline);
    return Cached({0, radius, outline, 0, 0}, [&] {
        // Two pixels between the corners are the part that stretches.
        int size = radius * 2 + 2;
        auto tex = DrawShape(size, size, static_cast<float>(radius), outline);
        tex->name = "RoundedPanel";
        float b = static_cast<float>(radius);
        auto sprite = Sprite::Create(tex, Rect(0, 0, static_cast<float>(size), static_cast<float>(size)),
                                     {0.5f, 0.5f}, 100, SpriteBorder{b, b, b, b});
        sprite->panel = Sprite::Panel{radius, outline};
        return sprite;
    });
}

std::shared_ptr<Sprite> ShapeSprites::Circle(int radius, int outline) {
    radius = std::max(1, radius);
    outline = std::max(0, outline);
    return Cached({1, radius, outline, 0, 0}, [&] {
        int size = radius * 2;
        auto tex = DrawShape(size, size, static_cast<float>(radius), outline);
        tex->name = "Circle";
        auto sprite = Sprite::Create(tex);
        sprite->circle = Sprite::Panel{radius, outline};
        return sprite;
    });
}

std::shared_ptr<Sprite> ShapeSprites::RoundedRect(int width, int height, int radius) {
    width = std::max(1, width);
    height = std::max(1, height);
    radius = std::clamp(radius, 0, std::min(width, height) / 2);
    return Cached({2, width, height, radius, 0}, [&] {
        auto tex = DrawShape(width, height, static_cast<float>(radius), 0);
        tex->name = "RoundedRect";
        return Sprite::Create(tex);
    });
}

void ShapeSprites::Clear() {
    std::lock_guard hold(CacheLock());
    Cache().clear();
}

}  // namespace engine
