#include "engine/backend/ScreenPixels.h"

#include "engine/backend/RowBands.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

namespace {

// Below this many pixels a pass is done by the calling thread alone: waking
// the others would cost more than it saves.
constexpr long sharedPassPixels = 1 << 17;

// work(y0, y1) over the rows of r, shared among threads when r is large.
void ForRows(const SDL_Rect& r, const std::function<void(int, int)>& work) {
    if (static_cast<long>(r.w) * r.h < sharedPassPixels) work(r.y, r.y + r.h);
    else RowBands::Shared().Run(r.y, r.y + r.h, work);
}

// x / 255 for the products of two bytes (exact for all of them), as SDL's blend
// macros divide, in a form the compiler turns into vector code.
inline unsigned Div255(unsigned x) { return (x + 1 + (x >> 8)) >> 8; }

// On x86 the run is also built for AVX2, picked at load time where the CPU has it.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define PQ_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define PQ_VECTOR_CLONES
#endif

// One run of pixels blended with the same premultiplied colour and inverse
// alpha; the fourth byte (unused on this screen) is kept, multiplied by 255/255.
// Eight pixels at a time, in 16-bit lanes the compiler turns into vector code.
PQ_VECTOR_CLONES void BlendRun(std::uint32_t* p, int n, unsigned r, unsigned g, unsigned b, unsigned inverse) {
    constexpr int lanes = 32;
    std::uint16_t keep[lanes], add[lanes];
    for (int k = 0; k < lanes; k += 4) {
        keep[k] = keep[k + 1] = keep[k + 2] = static_cast<std::uint16_t>(inverse);
        keep[k + 3] = 255;
        add[k] = static_cast<std::uint16_t>(b);
        add[k + 1] = static_cast<std::uint16_t>(g);
        add[k + 2] = static_cast<std::uint16_t>(r);
        add[k + 3] = 0;
    }
    auto blend = [&](std::uint8_t* q, int count) {
        for (int k = 0; k < count; ++k) {
            std::uint16_t x = static_cast<std::uint16_t>(q[k] * keep[k]);
            q[k] = static_cast<std::uint8_t>(static_cast<std::uint16_t>((x + 1 + (x >> 8)) >> 8) + add[k]);
        }
    };
    auto* bytes = reinterpret_cast<std::uint8_t*>(p);
    int i = 0;
    for (; i + lanes / 4 <= n; i += lanes / 4) blend(bytes + 4 * i, lanes);
    if (i < n) blend(bytes + 4 * i, 4 * (n - i));
}

// One run of ARGB pixels modulated by the colour (r, g, b, a) and blended over
// the screen's, with SDL's sums: each channel and the alpha are scaled by the
// modulation (x * m / 255), the colour by the alpha, and the screen by its
// inverse. SDL skips the scaling by an alpha of 255, which changes nothing.
PQ_VECTOR_CLONES void BlendPixelRun(std::uint32_t* __restrict d, const std::uint32_t* __restrict s, int n, unsigned r,
                                    unsigned g, unsigned b, unsigned a) {
    for (int i = 0; i < n; ++i) {
        const std::uint32_t p = s[i], q = d[i];
        const unsigned alpha = Div255((p >> 24) * a), inverse = 255 - alpha;
        const unsigned sr = Div255(Div255((p >> 16 & 0xff) * r) * alpha);
        const unsigned sg = Div255(Div255((p >> 8 & 0xff) * g) * alpha);
        const unsigned sb = Div255(Div255((p & 0xff) * b) * alpha);
        d[i] = (sr + Div255(inverse * (q >> 16 & 0xff))) << 16 | (sg + Div255(inverse * (q >> 8 & 0xff))) << 8 |
               (sb + Div255(inverse * (q & 0xff)));
    }
}

// One run of ARGB pixels blended over the screen's untinted, with the sums SDL's
// own blitter for that case uses: each part of the picture's channel and of the
// screen's (weighted by the alpha and its inverse) is rounded down by >> 8, an
// opaque pixel is copied and a clear one leaves the screen as it is.
PQ_VECTOR_CLONES void BlendPixelRunUntinted(std::uint32_t* __restrict d, const std::uint32_t* __restrict s, int n) {
    for (int i = 0; i < n; ++i) {
        const std::uint32_t p = s[i], q = d[i];
        const unsigned alpha = p >> 24, inverse = 255 - alpha;
        const unsigned r = ((p >> 16 & 0xff) * alpha >> 8) + ((q >> 16 & 0xff) * inverse >> 8);
        const unsigned g = ((p >> 8 & 0xff) * alpha >> 8) + ((q >> 8 & 0xff) * inverse >> 8);
        const unsigned b = ((p & 0xff) * alpha >> 8) + ((q & 0xff) * inverse >> 8);
        const std::uint32_t mixed = r << 16 | g << 8 | b;
        d[i] = alpha == 255 ? (p & 0xffffff) : alpha == 0 ? q : mixed;
    }
}

// One pixel of colour at coverage alpha (0..255 of the colour's own alpha).
inline void BlendPixel(std::uint32_t* p, SDL_Color c, unsigned alpha) {
    unsigned a = Div255(alpha * c.a);
    if (a == 0) return;
    std::uint32_t d = *p;
    unsigned r = Div255((255 - a) * ((d >> 16) & 0xff)) + Div255(c.r * a);
    unsigned g = Div255((255 - a) * ((d >> 8) & 0xff)) + Div255(c.g * a);
    unsigned b = Div255((255 - a) * (d & 0xff)) + Div255(c.b * a);
    *p = (d & 0xff000000u) | r << 16 | g << 8 | b;
}

SDL_Rect Within(const SDL_Surface* s, const SDL_Rect& clip) {
    SDL_Rect whole{0, 0, s->w, s->h}, out{};
    if (!SDL_IntersectRect(&whole, &clip, &out)) return {0, 0, 0, 0};
    return out;
}

std::uint32_t* Row(SDL_Surface* s, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch);
}

}  // namespace

bool ScreenPixels::Supports(const SDL_Surface* surface) {
    return surface && surface->format->format == SDL_PIXELFORMAT_XRGB8888 && !SDL_MUSTLOCK(surface);
}

void ScreenPixels::BlendRect(SDL_Surface* surface, const SDL_Rect& clip, const SDL_Rect& area, SDL_Color color) {
    SDL_Rect bounds = Within(surface, clip), r{};
    if (color.a == 0 || !SDL_IntersectRect(&bounds, &area, &r)) return;
    unsigned a = color.a;
    unsigned pr = Div255(color.r * a), pg = Div255(color.g * a), pb = Div255(color.b * a);
    ForRows(r, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) BlendRun(Row(surface, y) + r.x, r.w, pr, pg, pb, 255 - a);
    });
}

void ScreenPixels::FillRect(SDL_Surface* surface, const SDL_Rect& clip, const SDL_Rect& area, SDL_Color color) {
    SDL_Rect bounds = Within(surface, clip), r{};
    if (!SDL_IntersectRect(&bounds, &area, &r)) return;
    const std::uint32_t pixel = SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a);
    ForRows(r, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) std::fill_n(Row(surface, y) + r.x, r.w, pixel);
    });
}

void ScreenPixels::BlendPixels(SDL_Surface* surface, const SDL_Rect& clip, int x, int y, const void* pixels, int pitch,
                               int width, int height, SDL_Color color) {
    SDL_Rect bounds = Within(surface, clip), area{x, y, width, height}, r{};
    if (color.a == 0 || !SDL_IntersectRect(&bounds, &area, &r)) return;
    const auto* src = static_cast<const std::uint8_t*>(pixels);
    const bool untinted = (color.r & color.g & color.b & color.a) == 255;
    ForRows(r, [&](int y0, int y1) {
        for (int row = y0; row < y1; ++row) {
            const auto* from =
                reinterpret_cast<const std::uint32_t*>(src + static_cast<std::size_t>(row - y) * pitch) + (r.x - x);
            if (untinted) BlendPixelRunUntinted(Row(surface, row) + r.x, from, r.w);
            else BlendPixelRun(Row(surface, row) + r.x, from, r.w, color.r, color.g, color.b, color.a);
        }
    });
}

void ScreenPixels::BlendDisc(SDL_Surface* surface, const SDL_Rect& clip, float cx, float cy, float radius,
                             float outline, SDL_Color color) {
    SDL_Rect bounds = Within(surface, clip);
    if (color.a == 0 || radius <= 0 || bounds.w <= 0 || bounds.h <= 0) return;
    const bool ring = outline > 0;
    // Pixels whose centre lies within these distances of the centre are wholly
    // inside the shape, or (for a ring) wholly in its hole.
    const float solid = std::max(0.0f, radius - 0.5f);
    const float hole = ring ? std::max(0.0f, radius - outline - 0.5f) : 0;
    const float band = ring ? radius - outline + 0.5f : 0;
    const float reach = radius + 0.5f;
    unsigned a = color.a;
    const unsigned pr = Div255(color.r * a), pg = Div255(color.g * a), pb = Div255(color.b * a), inverse = 255 - a;
    const int y0 = std::max(bounds.y, static_cast<int>(std::floor(cy - reach)));
    const int y1 = std::min(bounds.y + bounds.h, static_cast<int>(std::ceil(cy + reach)));
    const int left = bounds.x, right = bounds.x + bounds.w;
    // The coverage of the shape at the pixel, as the circle sprites work it out.
    auto cover = [&](int x, float dy) {
        float dx = x + 0.5f - cx;
        float d = std::sqrt(dx * dx + dy * dy) - radius;
        float k = std::clamp(0.5f - d, 0.0f, 1.0f);
        if (ring) k *= std::clamp(d + outline + 0.5f, 0.0f, 1.0f);
        return static_cast<unsigned>(k * 255 + 0.5f);
    };
    for (int y = y0; y < y1; ++y) {
        const float dy = y + 0.5f - cy;
        if (dy * dy >= reach * reach) continue;
        std::uint32_t* row = Row(surface, y);
        // The row's reach, its solid run and (for a ring) the run in the hole.
        auto half = [&](float r) { return r * r > dy * dy ? std::sqrt(r * r - dy * dy) : -1.0f; };
        const float outer = half(reach);
        const int x0 = std::max(left, static_cast<int>(std::floor(cx - outer)));
        const int x1 = std::min(right, static_cast<int>(std::ceil(cx + outer)));
        const float inner = half(solid);
        // Whole pixels whose centres are inside the solid disc.
        int s0 = inner < 0 ? x1 : static_cast<int>(std::ceil(cx - inner - 0.5f));
        int s1 = inner < 0 ? x1 : static_cast<int>(std::floor(cx + inner - 0.5f)) + 1;
        s0 = std::clamp(s0, x0, x1);
        s1 = std::clamp(s1, s0, x1);
        if (ring) {
            // Inside the solid run the ring is solid beyond the band around its hole,
            // empty in the hole, and ramps between the two (worked out per pixel).
            const float bandHalf = half(band), holeHalf = half(hole);
            int b0 = s1, b1 = s1;
            if (bandHalf >= 0) {
                b0 = std::clamp(static_cast<int>(std::floor(cx - bandHalf - 0.5f)), s0, s1);
                b1 = std::clamp(static_cast<int>(std::ceil(cx + bandHalf - 0.5f)) + 1, b0, s1);
            }
            int h0 = b1, h1 = b1;
            if (holeHalf >= 0) {
                h0 = std::clamp(static_cast<int>(std::ceil(cx - holeHalf - 0.5f)), b0, b1);
                h1 = std::clamp(static_cast<int>(std::floor(cx + holeHalf - 0.5f)) + 1, h0, b1);
            }
            BlendRun(row + s0, b0 - s0, pr, pg, pb, inverse);
            for (int x = b0; x < h0; ++x) BlendPixel(row + x, color, cover(x, dy));
            for (int x = h1; x < b1; ++x) BlendPixel(row + x, color, cover(x, dy));
            BlendRun(row + b1, s1 - b1, pr, pg, pb, inverse);
        } else {
            BlendRun(row + s0, s1 - s0, pr, pg, pb, inverse);
        }
        for (int x = x0; x < s0; ++x) BlendPixel(row + x, color, cover(x, dy));
        for (int x = s1; x < x1; ++x) BlendPixel(row + x, color, cover(x, dy));
    }
}

}  // namespace engine
