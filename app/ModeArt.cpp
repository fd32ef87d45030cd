/*
 * Paints wood, foil and tool pictures pixel by pixel, from distances to simple shapes and from
 * repeatable noise. Each public function first looks in its own static cache; on a miss it hands
 * Draw a lambda that returns the colour at one point, and Draw fills a texture with it and wraps
 * that in a sprite. The lambdas layer their colours in order, so a later Mix or Over covers an
 * earlier one. Pixel y grows upward, with y = 0 at the bottom edge. The caches are filled without
 * a lock, so first calls must not overlap on different threads.
 */
#include "app/ModeArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/gfx/Color.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"

namespace app::art {

namespace {

using engine::Color;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// The edges may be given in falling order to turn the ramp round: Smooth(0.18, 0, x) is 1 at x =
// 0, 0.5 at 0.09 and 0 from 0.18 on. Equal edges would divide by zero.
float Smooth(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Paints c over dst with coverage k.
Color Over(Color dst, Color c, float k) {
    k = Clamp01(k * c.a);
    float a = k + dst.a * (1 - k);
    // Nothing drawn on nothing stays clear, and the division below never sees a zero alpha.
    if (a <= 0) return {0, 0, 0, 0};
    // Colours are not premultiplied, so the weighted sum is divided by the new alpha. White at k =
    // 0.5 over a clear pixel gives alpha 0.5 with channels still 1, which keeps soft edges from
    // turning dark.
    auto ch = [&](float s, float d) { return (s * k + d * dst.a * (1 - k)) / a; };
    return {ch(c.r, dst.r), ch(c.g, dst.g), ch(c.b, dst.b), a};
}

// Repeatable value noise in 0..1.
float Hash2(int x, int y, int seed) {
    // The unsigned casts make negative coordinates and overflow wrap in a defined way, so the same
    // cell and seed give the same value on each run.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}
float Noise(float x, float y, int seed) {
    // Floor, not a plain cast, keeps fx and fy in 0..1 for negative input too: -0.25 falls in cell
    // -1 with fx = 0.75.
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float fx = x - xi, fy = y - yi;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = Hash2(xi, yi, seed), b = Hash2(xi + 1, yi, seed), c = Hash2(xi, yi + 1, seed),
          d = Hash2(xi + 1, yi + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

template <class Paint>
std::shared_ptr<engine::Sprite> Draw(int w, int h, Paint paint) {
    auto texture = std::make_shared<engine::Texture2D>(w, h);
    // Paint gets pixel centres, so a shape centred on size / 2 lies evenly between the two middle
    // pixels.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) texture->SetPixel(x, y, paint(x + 0.5f, y + 0.5f));
    texture->Apply();
    return engine::Sprite::Create(texture);
}

// Distance from p to the segment a-b.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    float dx = bx - ax, dy = by - ay;
    // Clamping the projection makes points beyond an end measure to that end, which rounds the
    // stroke's tips. The two ends must differ, or this divides by zero.
    float t = Clamp01(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy));
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

}  // namespace

std::shared_ptr<engine::Sprite> Plank(int variant) {
    static std::array<std::shared_ptr<engine::Sprite>, 4> made;
    // The second modulo brings negative variants into range: -1 gives -1, then 3, and 5 gives 1.
    variant = ((variant % 4) + 4) % 4;
    if (made[variant]) return made[variant];
    constexpr int size = 128;
    const Color light = Color::FromBytes(205, 150, 92), dark = Color::FromBytes(142, 92, 50);
    const Color edgeDark = Color::FromBytes(84, 52, 28), nail = Color::FromBytes(120, 124, 130);
    const int seed = 11 + variant * 7;
    made[variant] = Draw(size, size, [&](float x, float y) {
        // Grain runs along the plank: rings bent by slow noise, with fine fibres.
        float bend = 3.2f * Noise(x / 40.0f, y / 18.0f, seed);
        // The absolute sine repeats with each whole step of its argument, so unbent rings lie 9
        // pixels apart.
        float rings = std::fabs(std::sin((y / 9.0f + bend + variant) * 3.14159f));
        float fibre = Noise(x / 3.0f, y / 1.2f, seed + 1);
        Color c = Mix(light, dark, Clamp01(0.25f + 0.55f * Smooth(0.55f, 1.0f, rings) + 0.25f * (fibre - 0.5f)));
        // A knot on some planks.
        if (variant % 2 == 1) {
            // Dividing x by 1.6 stretches the knot along the grain: it fades out 9 pixels above
            // and below but 14.4 to the sides.
            float kd = std::hypot((x - 84) / 1.6f, y - 44);
            c = Mix(c, edgeDark, 0.55f * (1 - Smooth(3, 9, kd)));
        }
        // Bevel: light on the top and left, shade on the bottom and right, a dark seam.
        float fromEdge = std::min(std::min(x, size - x), std::min(y, size - y));
        // Inside either strip the nearest edge is less than 7 away, so the weight stays in 0..1
        // without a clamp.
        if (x < 7 || y > size - 7) c = Mix(c, Color::White(), 0.18f * (1 - fromEdge / 7));
        if (x > size - 7 || y < 7) c = Mix(c, edgeDark, 0.35f * (1 - fromEdge / 7));
        if (fromEdge < 2) c = Mix(c, edgeDark, 0.8f);
        // Two nails, one at each end.
        for (float nx : {14.0f, size - 14.0f}) {
            float nd = std::hypot(x - nx, y - size / 2.0f);
            if (nd < 6) {
                Color head = Mix(nail, Color::White(), Clamp01(0.5f - (x - nx + y - size / 2.0f) / 12));
                c = Mix(c, nd > 4.8f ? edgeDark : head, 1);
            }
        }
        c.a = 1;
        return c;
    });
    return made[variant];
}

std::shared_ptr<engine::Sprite> Crosshair() {
    static std::shared_ptr<engine::Sprite> made;
    if (made) return made;
    constexpr int size = 128;
    constexpr float c = size / 2.0f;
    const Color ink = Color::FromBytes(20, 20, 28), red = Color::FromBytes(235, 40, 40);
    made = Draw(size, size, [&](float x, float y) {
        float d = std::hypot(x - c, y - c);
        // Distance to the nearest of the shapes' centre lines: ring and four ticks.
        float ring = std::fabs(d - 42);
        float tick = 1e9f;
        // Ticks run from 56 to 32 pixels off the centre and so cross the ring at 42.
        tick = std::min(tick, SegmentDistance(x, y, c, 8, c, 32));
        tick = std::min(tick, SegmentDistance(x, y, c, size - 8, c, size - 32));
        tick = std::min(tick, SegmentDistance(x, y, 8, c, 32, c));
        tick = std::min(tick, SegmentDistance(x, y, size - 8, c, size - 32, c));
        // Taking one shared distance merges ring and ticks into a single outline, so no dark rim
        // cuts through the white where they cross.
        float line = std::min(ring, tick);
        Color out{0, 0, 0, 0};
        // A dark rim under a white stroke, so it reads on light and dark pictures.
        out = Over(out, ink, Clamp01(6.5f - line));
        // White is full up to 2.5 pixels from the line and gone at 3.5, while the ink reaches 6.5.
        // The one-pixel ramp smooths the edge.
        out = Over(out, Color::White(), Clamp01(3.5f - line));
        out = Over(out, ink, Clamp01(9.5f - d));
        out = Over(out, red, Clamp01(7 - d));
        return out;
    });
    return made;
}

std::shared_ptr<engine::Sprite> ScratchCover() {
    static std::shared_ptr<engine::Sprite> made;
    if (made) return made;
    constexpr int size = 256;
    const Color base = Color::FromBytes(176, 182, 194), shine = Color::FromBytes(236, 240, 246);
    const Color deep = Color::FromBytes(126, 132, 146), gold = Color::FromBytes(255, 214, 92);
    made = Draw(size, size, [&](float x, float y) {
        // Brushed metal with two diagonal sheens.
        float diagonal = (x + y) / size;
        // The diagonal value runs from 0 to 2 across the cover, so the bands peak where x + y is
        // about 159 and 320.
        float sheen = std::max(Smooth(0.18f, 0, std::fabs(diagonal - 0.62f)), 0.6f * Smooth(0.1f, 0, std::fabs(diagonal - 1.25f)));
        float brushed = Noise(x / 1.5f, y / 14.0f, 5) - 0.5f;
        Color c = Mix(base, shine, Clamp01(sheen + 0.12f * brushed));
        // The distance is 1 at the middle of a side and about 1.41 in a corner, so the shade
        // starts halfway out and is nearly full in the corners.
        c = Mix(c, deep, 0.25f * Smooth(0.5f, 1.4f, std::hypot(x - size / 2.0f, y - size / 2.0f) / (size / 2.0f)));
        // A diamond lattice pressed into the foil.
        float u = std::fmod(x + y + 1000, 32.0f), v = std::fmod(x - y + 1000, 32.0f);
        // Fmod keeps the sign of its input and x - y can fall to about -255; the added 1000 keeps
        // u and v in 0..32, so the smaller of each pair is the distance to the nearest groove.
        float groove = std::min(std::min(u, 32 - u), std::min(v, 32 - v));
        c = Mix(c, deep, 0.22f * Clamp01(1.5f - groove));
        // Glitter.
        if (Hash2(static_cast<int>(x), static_cast<int>(y), 9) > 0.985f) c = Mix(c, Color::White(), 0.8f);
        // A golden scratch stroke across the middle, as if someone had started.
        float wave = size / 2.0f + 18 * std::sin((x - 40) / 22.0f);
        if (x > 46 && x < size - 46) {
            float stroke = std::fabs(y - wave);
            c = Over(c, gold, Clamp01(7 - stroke) * 0.9f);
            c = Over(c, Color::White(), Clamp01(2.2f - std::fabs(y - wave - 2)) * 0.6f);
        }
        // Round caps close the stroke, which is cut off straight at x = 46 and 210; their height
        // must follow the same wave formula.
        for (float ex : {46.0f, size - 46.0f}) {
            float ey = size / 2.0f + 18 * std::sin((ex - 40) / 22.0f);
            c = Over(c, gold, Clamp01(7 - std::hypot(x - ex, y - ey)) * 0.9f);
        }
        c.a = 1;
        return c;
    });
    return made;
}

std::shared_ptr<engine::Sprite> Spatula() {
    static std::shared_ptr<engine::Sprite> made;
    if (made) return made;
    constexpr int w = 64, h = 160;
    const Color wood = Color::FromBytes(176, 112, 60), woodDark = Color::FromBytes(110, 66, 32);
    const Color steel = Color::FromBytes(196, 204, 214), steelDark = Color::FromBytes(112, 120, 134);
    made = Draw(w, h, [&](float x, float y) {
        Color out{0, 0, 0, 0};
        // Handle: a rounded bar along the lower half.
        float hx = std::fabs(x - w / 2.0f);
        // The largest of the three side distances is negative inside the bar and positive outside,
        // so the sign picks wood or the dark outline below.
        float handle = std::max(hx - 9, std::max(8 - y, y - 88));
        if (handle < 1.5f) {
            Color c = Mix(wood, woodDark, Clamp01(hx / 10 + 0.2f * Noise(x / 2, y / 10, 3)));
            out = Over(out, handle > 0 ? woodDark : c, Clamp01(1.5f - handle));
        }
        // Blade: widening from the ferrule to a straight edge at the top.
        float t = Clamp01((y - 84) / (h - 6 - 84.0f));
        // The half width grows from 10 at y = 84 to 30 at y = 154, leaving 2 pixels at each side
        // of the picture for the outline.
        float half = 10 + t * (w / 2.0f - 12);
        // The blade starts at 84, below the handle's end at 88, and is painted later, so it covers
        // the joint without a gap.
        float blade = std::max(hx - half, std::max(84 - y, y - (h - 6)));
        if (blade < 1.5f) {
            Color c = Mix(steel, steelDark, Clamp01(hx / half * 0.7f));
            if (std::fabs(y - (h - 9)) < 2) c = Mix(c, Color::White(), 0.6f);
            out = Over(out, blade > 0 ? steelDark : c, Clamp01(1.5f - blade));
        }
        return out;
    });
    return made;
}

}  // namespace app::art
