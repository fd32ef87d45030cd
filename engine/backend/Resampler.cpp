#include "engine/backend/Resampler.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/backend/RowBands.h"
#include "engine/backend/TextureCache.h"

namespace engine {

Resampler::Band::Band(int w)
    : pairLeft(static_cast<std::size_t>(w)), pairRight(static_cast<std::size_t>(w)) {
    for (auto& row : filtered) row.resize(static_cast<std::size_t>(w) * 4);
}

bool Resampler::Resize(const Color32* pixels, int pw, int ph, const SDL_Rect& src, int w, int h,
                                      SDL_Color tint, Color32* out) {
    // Bottom row first: output row y is row h - 1 - y of out.
    auto* last = reinterpret_cast<std::uint8_t*>(out + static_cast<std::size_t>(h - 1) * w);
    return Run(pixels, pw, ph, src, w, h, tint, {last, -static_cast<std::ptrdiff_t>(w) * 4, false});
}

bool Resampler::ResizeForTexture(const Color32* pixels, int pw, int ph, const SDL_Rect& src, int w,
                                                int h, SDL_Color tint, void* out, int pitch) {
    static_assert(TextureCache::pixelFormat == SDL_PIXELFORMAT_BGRA32, "the texture bytes are blue, green, red, alpha");
    return Run(pixels, pw, ph, src, w, h, tint, {static_cast<std::uint8_t*>(out), pitch, true});
}

bool Resampler::Run(const Color32* pixels, int pw, int ph, const SDL_Rect& src, int w, int h,
                                   SDL_Color tint, Out out) {
    // Samples at the output's pixel centres, clamped to the block; the columns'
    // sources and weights are worked out once for all rows.
    const std::size_t n = static_cast<std::size_t>(w) * 4;
    left.resize(static_cast<std::size_t>(w));
    right.resize(static_cast<std::size_t>(w));
    weightLeft.resize(n);
    weightRight.resize(n);
    tintBytes.resize(n);
    const std::uint16_t k[4] = {out.swap ? tint.b : tint.r, tint.g, out.swap ? tint.r : tint.b, tint.a};
    for (int x = 0; x < w; ++x) {
        float sx = src.x + (x + 0.5f) * src.w / w - 0.5f;
        sx = std::clamp(sx, static_cast<float>(src.x), static_cast<float>(src.x + src.w - 1));
        const int x0 = static_cast<int>(sx);
        const auto fx = static_cast<std::uint16_t>((sx - x0) * 256);
        left[x] = x0;
        right[x] = std::min(x0 + 1, src.x + src.w - 1);
        for (int c = 0; c < 4; ++c) {
            weightLeft[x * 4 + c] = static_cast<std::uint16_t>(256 - fx);
            weightRight[x * 4 + c] = fx;
            tintBytes[x * 4 + c] = k[c];
        }
    }
    // Below this many pixels waking the other threads costs more than it saves.
    constexpr long sharedPixels = 1 << 15;
    if (static_cast<long>(w) * h < sharedPixels) return ResizeRows(pixels, pw, ph, src, w, h, 0, h, out) == 255;
    std::atomic<unsigned> all{255};
    RowBands::Shared().Run(0, h, [&](int y0, int y1) {
        all.fetch_and(ResizeRows(pixels, pw, ph, src, w, h, y0, y1, out));
    });
    return all.load() == 255;
}

std::uint8_t Resampler::ResizeRows(const Color32* pixels, int pw, int ph, const SDL_Rect& src, int w,
                                                  int h, int y0, int y1, Out out) const {
    const std::size_t n = static_cast<std::size_t>(w) * 4;
    Band band(w);
    // The slot holding source row r filtered, filtering it into the slot that
    // does not hold keep when neither holds it.
    auto slotOf = [&](int r, int keep) {
        for (int s = 0; s < 2; ++s)
            if (band.filteredRow[s] == r) return s;
        const int s = band.filteredRow[0] == keep ? 1 : 0;
        FilterRow(pixels + static_cast<std::size_t>(ph - 1 - r) * pw, w, out.swap, band, s);
        band.filteredRow[s] = r;
        return s;
    };
    const std::uint16_t* __restrict tints = tintBytes.data();
    for (int y = y0; y < y1; ++y) {
        float sy = src.y + (y + 0.5f) * src.h / h - 0.5f;
        sy = std::clamp(sy, static_cast<float>(src.y), static_cast<float>(src.y + src.h - 1));
        const int r0 = static_cast<int>(sy);
        const int r1 = std::min(r0 + 1, src.y + src.h - 1);
        const auto fy = static_cast<std::uint16_t>((sy - r0) * 256);
        const auto fy0 = static_cast<std::uint16_t>(256 - fy);
        const int s0 = slotOf(r0, r1), s1 = slotOf(r1, r0);
        const std::uint16_t* __restrict top = band.filtered[s0].data();
        const std::uint16_t* __restrict bottom = band.filtered[s1].data();
        std::uint8_t* __restrict to = out.first + y * out.step;
        for (std::size_t i = 0; i < n; ++i) {
            // (top * (256 - fy) + bottom * fy + 2^15) >> 16 in 16-bit lanes: the
            // sums' high and low bytes are mixed apart, each mix fits 16 bits,
            // and the low one's carry is added back before the last shift.
            const auto high = static_cast<std::uint16_t>((top[i] >> 8) * fy0 + (bottom[i] >> 8) * fy);
            const auto low = static_cast<std::uint16_t>((top[i] & 255) * fy0 + (bottom[i] & 255) * fy);
            const auto v = static_cast<std::uint16_t>(static_cast<std::uint16_t>(high + (low >> 8) + 128) >> 8);
            // Modulated as SDL modulates: v * k / 255 (at most 255 * 255, 16 bits).
            to[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(v * tints[i]) / 255);
        }
    }
    std::uint8_t all = 255;
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* row = out.first + y * out.step;
        for (std::size_t i = 3; i < n; i += 4) all &= row[i];
    }
    return all;
}

void Resampler::FilterRow(const Color32* row, int w, bool swap, Band& band, int slot) const {
    // The pairs are gathered first, so the weighting runs over contiguous bytes.
    const int* __restrict from0 = left.data();
    const int* __restrict from1 = right.data();
    std::uint32_t* __restrict pair0 = band.pairLeft.data();
    std::uint32_t* __restrict pair1 = band.pairRight.data();
    for (int x = 0; x < w; ++x) {
        std::memcpy(pair0 + x, row + from0[x], 4);
        std::memcpy(pair1 + x, row + from1[x], 4);
    }
    // Bytes red, green, blue, alpha become blue, green, red, alpha for a texture.
    if (swap)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t a = pair0[x], b = pair1[x];
            pair0[x] = (a & 0xff00ff00u) | (a >> 16 & 0xffu) | (a & 0xffu) << 16;
            pair1[x] = (b & 0xff00ff00u) | (b >> 16 & 0xffu) | (b & 0xffu) << 16;
        }
    const auto* __restrict a = reinterpret_cast<const std::uint8_t*>(pair0);
    const auto* __restrict b = reinterpret_cast<const std::uint8_t*>(pair1);
    const std::uint16_t* __restrict wa = weightLeft.data();
    const std::uint16_t* __restrict wb = weightRight.data();
    std::uint16_t* __restrict to = band.filtered[slot].data();
    for (std::size_t i = 0, n = static_cast<std::size_t>(w) * 4; i < n; ++i)
        to[i] = static_cast<std::uint16_t>(a[i] * wa[i] + b[i] * wb[i]);
}

}  // namespace engine
