#include "app/IconArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/gfx/Color.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"

namespace app::art {

namespace {

constexpr int size = 96;

// A white icon whose coverage at each pixel centre is the shape's: 1 inside,
// fading over one pixel across the edge of the signed distance.
// The pixels are made in one block and handed over at once (the icons are made
// while the first screen is built).
template <class Distance>
std::shared_ptr<engine::Sprite> Icon(Distance distance) {
    std::vector<engine::Color32> pixels(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = distance(x + 0.5f, y + 0.5f);
            pixels[static_cast<std::size_t>(y) * size + x] =
                engine::Color32::From({1, 1, 1, std::clamp(0.5f - d, 0.0f, 1.0f)});
        }
    auto texture = std::make_shared<engine::Texture2D>(size, size);
    texture->SetPixels32(pixels);
    texture->Apply();
    return engine::Sprite::Create(texture);
}

// Lengths here are a few hundred pixels at most: no need for hypot's care about overflow.
float Length(float x, float y) { return std::sqrt(x * x + y * y); }

float Segment(float px, float py, float ax, float ay, float bx, float by) {
    float dx = bx - ax, dy = by - ay;
    float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return Length(px - (ax + t * dx), py - (ay + t * dy));
}

// Signed distance to an axis-aligned box with rounded corners.
float Box(float px, float py, float x0, float y0, float x1, float y1, float r = 0) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    float qx = std::fabs(px - cx) - ((x1 - x0) / 2 - r), qy = std::fabs(py - cy) - ((y1 - y0) / 2 - r);
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Signed distance to a tilted ellipse, close enough for a note head.
float Head(float px, float py, float cx, float cy) {
    const float c = std::cos(0.45f), s = std::sin(0.45f);
    float x = (px - cx) * c + (py - cy) * s, y = -(px - cx) * s + (py - cy) * c;
    return (Length(x / 12.0f, y / 8.5f) - 1) * 8.5f;
}

// Signed distance to the triangle a-b-c (counter-clockwise).
float Triangle(float px, float py, float ax, float ay, float bx, float by, float cx, float cy) {
    auto side = [&](float x0, float y0, float x1, float y1) { return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0); };
    bool inside = side(ax, ay, bx, by) >= 0 && side(bx, by, cx, cy) >= 0 && side(cx, cy, ax, ay) >= 0;
    float d = std::min({Segment(px, py, ax, ay, bx, by), Segment(px, py, bx, by, cx, cy), Segment(px, py, cx, cy, ax, ay)});
    return inside ? -d : d;
}

}  // namespace

std::shared_ptr<engine::Sprite> MusicNote() {
    static std::shared_ptr<engine::Sprite> made = Icon([](float x, float y) {
        float heads = std::min(Head(x, y, 28, 22), Head(x, y, 68, 30));
        float stems = std::min(Box(x, y, 35, 22, 41, 80), Box(x, y, 75, 30, 81, 88));
        float beam = Segment(x, y, 38, 76, 78, 84) - 6;
        return std::min({heads, stems, beam});
    });
    return made;
}

std::shared_ptr<engine::Sprite> Speaker() {
    static std::shared_ptr<engine::Sprite> made = Icon([](float x, float y) {
        float body = Box(x, y, 12, 36, 30, 60, 3);
        float cone = Triangle(x, y, 24, 48, 50, 16, 50, 80);
        float coneBox = std::max(cone, Box(x, y, 24, 16, 50, 80));
        float waves = 1e9f;
        // The arcs open 0.85 radians to either side of the horizontal, to the right.
        if (std::fabs(std::atan2(y - 48, x - 52)) < 0.85f) {
            const float d = Length(x - 52, y - 48);
            for (float r : {16.0f, 28.0f}) waves = std::min(waves, std::fabs(d - r) - 3.5f);
        }
        return std::min({body, coneBox, waves});
    });
    return made;
}

std::shared_ptr<engine::Sprite> VideoCamera() {
    static std::shared_ptr<engine::Sprite> made = Icon([](float x, float y) {
        float body = Box(x, y, 8, 26, 62, 70, 9);
        float lens = Triangle(x, y, 58, 48, 88, 26, 88, 70);
        return std::min(body, lens);
    });
    return made;
}

}  // namespace app::art
