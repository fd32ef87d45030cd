/*
 * Keeps a picture as one flat array of 8-bit pixels and records which part of it changed. Edits
 * within the current size change the array at once and grow a pending rectangle; Apply turns that
 * rectangle into a numbered entry in a small ring, and ChangedSince joins the entries a copy has
 * not seen. Loading, resizing and reinitializing go through MarkReplaced instead, which needs no
 * Apply and outdates every earlier copy. Code that changes the pixels after construction has to
 * take one of these two paths, or renderers are not told.
 */
#include "engine/gfx/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/gfx/ImageDecoder.h"

namespace engine {

namespace {

// Incremented before use, so the first texture gets 1; atomic, so textures built on different
// threads still get different ids.
std::atomic<uint64_t> lastTextureId{0};

// The image writers may call this many times for one picture, so each piece is appended. The
// context is the vector handed to them along with this function.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// The encoder writes top row first; the texture keeps the bottom row first.
std::vector<Color32> FlipRows(const Color32* src, int w, int h) {
    std::vector<Color32> out(static_cast<size_t>(w) * h);
    // With h = 3, output row 0 comes from source row 2, row 1 stays in place and row 2 comes from
    // row 0.
    for (int y = 0; y < h; ++y)
        std::copy_n(src + static_cast<size_t>(h - 1 - y) * w, w, out.begin() + static_cast<size_t>(y) * w);
    return out;
}

float Mix(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

// The other constructors delegate here, so each texture gets its id and life token. Only the
// lifetime of the token matters, not the number in it.
Texture2D::Texture2D() : textureId(++lastTextureId), life(std::make_shared<const int>(0)) {}

Texture2D::Texture2D(int width, int height) : Texture2D() {
    w = std::max(0, width);
    h = std::max(0, height);
    pixels.assign(static_cast<size_t>(w) * h, Color32{});
}

Texture2D::Texture2D(int width, int height, std::vector<Color32> colors) : Texture2D() {
    w = std::max(0, width);
    h = std::max(0, height);
    const size_t count = static_cast<size_t>(w) * h;
    if (colors.size() == count) {
        pixels = std::move(colors);
    } else {
        Log::Error("Texture block size does not match the pixel count");
        pixels.assign(count, Color32{});
    }
}

bool Texture2D::InBounds(int x, int y, int bw, int bh) const {
    // The far edge is exclusive: in a texture 8 wide, x = 6 with bw = 2 passes and bw = 3 does
    // not.
    return x >= 0 && y >= 0 && bw >= 0 && bh >= 0 && x + bw <= w && y + bh <= h;
}

Color Texture2D::GetPixel(int x, int y) const {
    // Outside coordinates clamp to the edge, like a texture sampled with clamping.
    x = std::clamp(x, 0, std::max(0, w - 1));
    // The inner max keeps the upper bound at 0 for an empty texture, because std::clamp needs a
    // low bound that is not above the high one. The empty check must still come before the pixel
    // is read.
    y = std::clamp(y, 0, std::max(0, h - 1));
    if (pixels.empty()) return Color::Clear();
    return pixels[Index(x, y)].ToColor();
}

bool Texture2D::SetPixel(int x, int y, Color c) {
    if (!InBounds(x, y, 1, 1)) return false;
    pixels[Index(x, y)] = Color32::From(c);
    MarkDirty({x, y, 1, 1});
    return true;
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (pixels.empty()) return Color::Clear();
    // Pixel centres lie at half steps, hence the 0.5: with w = 4, u = 0.5 gives fx = 1.5, halfway
    // between pixels 1 and 2. At u = 1 the clamp gives 3, so both columns are pixel 3 and tx is 0.
    float fx = std::clamp(u * w - 0.5f, 0.0f, static_cast<float>(w - 1));
    float fy = std::clamp(v * h - 0.5f, 0.0f, static_cast<float>(h - 1));
    int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    float tx = fx - x0, ty = fy - y0;
    Color a = pixels[Index(x0, y0)].ToColor(), b = pixels[Index(x1, y0)].ToColor();
    Color c = pixels[Index(x0, y1)].ToColor(), d = pixels[Index(x1, y1)].ToColor();
    Color bottom = Color::Lerp(a, b, tx), top = Color::Lerp(c, d, tx);
    return Color::Lerp(bottom, top, ty);
}

std::vector<Color> Texture2D::GetPixels() const { return GetPixels(0, 0, w, h); }

std::vector<Color> Texture2D::GetPixels(int x, int y, int bw, int bh) const {
    if (!InBounds(x, y, bw, bh)) {
        Log::Error("Texture block outside the texture");
        return {};
    }
    std::vector<Color> out;
    out.reserve(static_cast<size_t>(bw) * bh);
    for (int row = 0; row < bh; ++row) {
        const Color32* p = &pixels[Index(x, y + row)];
        for (int col = 0; col < bw; ++col) out.push_back(p[col].ToColor());
    }
    return out;
}

bool Texture2D::SetPixels(std::span<const Color> colors) { return SetPixels(0, 0, w, h, colors); }

bool Texture2D::SetPixels(int x, int y, int bw, int bh, std::span<const Color> colors) {
    if (!InBounds(x, y, bw, bh)) {
        Log::Error("Texture block outside the texture");
        return false;
    }
    // Both checks come before the first write, so a refused block leaves the pixels and the
    // pending rectangle as they were.
    if (colors.size() != static_cast<size_t>(bw) * bh) {
        Log::Error("Texture block size does not match the pixel count");
        return false;
    }
    size_t i = 0;
    for (int row = 0; row < bh; ++row) {
        Color32* p = &pixels[Index(x, y + row)];
        for (int col = 0; col < bw; ++col) p[col] = Color32::From(colors[i++]);
    }
    MarkDirty({x, y, bw, bh});
    return true;
}

bool Texture2D::SetPixels32(std::span<const Color32> colors) {
    if (colors.size() != pixels.size()) {
        Log::Error("Texture block size does not match the pixel count");
        return false;
    }
    std::copy(colors.begin(), colors.end(), pixels.begin());
    MarkDirty({0, 0, w, h});
    return true;
}

void Texture2D::Fill(Color c) {
    std::fill(pixels.begin(), pixels.end(), Color32::From(c));
    MarkDirty({0, 0, w, h});
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes, std::string* why) {
    int iw = 0, ih = 0;
    // The size goes to locals first, so w and h keep their old values when decoding fails.
    if (!ImageDecoder::Decode(bytes, pixels, iw, ih, why)) return false;
    w = iw;
    h = ih;
    MarkReplaced();
    return true;
}

bool Texture2D::LoadThumbnail(std::span<const uint8_t> bytes, int maxWidth, int maxHeight, std::string* why) {
    int iw = 0, ih = 0;
    if (!ImageDecoder::DecodeToFit(bytes, maxWidth, maxHeight, pixels, iw, ih, why)) return false;
    w = iw;
    h = ih;
    MarkReplaced();
    return true;
}

bool Texture2D::LoadImage(const std::string& bytes, std::string* why) {
    return LoadImage(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), why);
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<uint8_t> out;
    if (pixels.empty()) return out;
    std::vector<Color32> rows = FlipRows(pixels.data(), w, h);
    // The 4 is the number of channels, and w * 4 the bytes from one row to the next, as rows are
    // packed without padding.
    stbi_write_png_to_func(AppendBytes, &out, w, h, 4, rows.data(), w * 4);
    return out;
}

std::vector<uint8_t> Texture2D::EncodeToJPG(int quality) const {
    std::vector<uint8_t> out;
    if (pixels.empty()) return out;
    std::vector<Color32> rows = FlipRows(pixels.data(), w, h);
    // The JPEG writer ignores the alpha channel, so transparency does not survive this export.
    stbi_write_jpg_to_func(AppendBytes, &out, w, h, 4, rows.data(), quality);
    return out;
}

void Texture2D::Resize(int newWidth, int newHeight) {
    newWidth = std::max(0, newWidth);
    newHeight = std::max(0, newHeight);
    // Built apart from pixels, because the loop reads old pixels throughout and Index needs the
    // old w until it is done.
    std::vector<Color32> out(static_cast<size_t>(newWidth) * newHeight);
    if (!pixels.empty()) {
        // Each new pixel centre is mapped back into the old picture and blended
        // from the four old pixels around it.
        float sx = static_cast<float>(w) / std::max(1, newWidth);
        float sy = static_cast<float>(h) / std::max(1, newHeight);
        for (int y = 0; y < newHeight; ++y) {
            // Going from height 4 to 2 gives sy = 2: new row 0 maps to 0.5, an even mix of old
            // rows 0 and 1, and new row 1 maps to 2.5, between rows 2 and 3.
            float fy = std::clamp((y + 0.5f) * sy - 0.5f, 0.0f, static_cast<float>(h - 1));
            int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, h - 1);
            float ty = fy - y0;
            for (int x = 0; x < newWidth; ++x) {
                float fx = std::clamp((x + 0.5f) * sx - 0.5f, 0.0f, static_cast<float>(w - 1));
                int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, w - 1);
                float tx = fx - x0;
                const Color32 a = pixels[Index(x0, y0)], b = pixels[Index(x1, y0)];
                const Color32 c = pixels[Index(x0, y1)], d = pixels[Index(x1, y1)];
                auto blend = [&](uint8_t pa, uint8_t pb, uint8_t pc, uint8_t pd) {
                    // Mixes along x in both rows, then between the rows. The result is rounded,
                    // not cut off: 10 and 13 mixed halfway give 11.5, stored as 12.
                    float v = Mix(Mix(pa, pb, tx), Mix(pc, pd, tx), ty);
                    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
                };
                out[static_cast<size_t>(y) * newWidth + x] = {blend(a.r, b.r, c.r, d.r), blend(a.g, b.g, c.g, d.g),
                                                              blend(a.b, b.b, c.b, d.b), blend(a.a, b.a, c.a, d.a)};
            }
        }
    }
    pixels = std::move(out);
    w = newWidth;
    h = newHeight;
    MarkReplaced();
}

void Texture2D::Reinitialize(int newWidth, int newHeight) {
    w = std::max(0, newWidth);
    h = std::max(0, newHeight);
    pixels.assign(static_cast<size_t>(w) * h, Color32{});
    MarkReplaced();
}

void Texture2D::Apply() {
    // With nothing pending the version stays put, so a needless call causes no upload.
    if (dirty.Empty()) return;
    ++currentVersion;
    // Once the ring is full the oldest entry is overwritten: the 17th Apply since a replacement
    // finds changeCount at 16 and lands in slot 0.
    changeLog[changeCount % changeLogSize] = {currentVersion, dirty};
    ++changeCount;
    dirty = {};
}

bool Texture2D::ChangedSince(uint64_t seenVersion, uint64_t seenGeneration, RectInt& changed) const {
    changed = {};
    if (seenGeneration != currentGeneration) return false;
    if (seenVersion >= currentVersion) return true;
    int kept = std::min(changeCount, changeLogSize);
    // Each Apply adds one version and one entry, so the version gap is the number of entries
    // needed. At version 20 with 16 kept, a copy at 17 gets the union of blocks 18, 19 and 20,
    // while a copy at 3 needs 17 entries and is refused.
    if (currentVersion - seenVersion > static_cast<uint64_t>(kept)) return false;
    for (int i = 0; i < kept; ++i) {
        const Change& c = changeLog[i];
        if (c.version > seenVersion) changed = changed.Union(c.block);
    }
    return true;
}

void Texture2D::MarkDirty(const RectInt& block) { dirty = dirty.Union(block); }

void Texture2D::MarkReplaced() {
    ++currentVersion;
    ++currentGeneration;
    // Logged and pending blocks belong to the previous picture. Resetting the count is enough to
    // drop the log, since ChangedSince looks at no more than changeCount entries.
    changeCount = 0;
    dirty = {};
}

}  // namespace engine
