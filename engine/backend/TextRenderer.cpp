#include "engine/backend/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <mutex>

#include <unicode/uscript.h>

#include "engine/backend/FontList.h"
#include "engine/backend/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/gfx/Font.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

constexpr int keepFrames = 120;
constexpr std::size_t maxFaces = 48;

int HorizontalAlign(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter: return 1;
        case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: return 2;
        default: return 0;
    }
}

// Faces are opened and closed one at a time: the reading threads open the
// default faces while the game may open or close others (FreeType's library
// takes no two of those at once); drawing with distinct faces needs no lock.
std::mutex& FaceLock() {
    static std::mutex lock;
    return lock;
}

// Faces draw unhinted: the labels are large enough (a dozen pixels in the
// smallest window, dozens on a phone) that snapping outlines to the pixel grid
// shows no difference, while the font's hinting program runs for every glyph
// loaded and makes even measuring a line load each glyph instead of reading its
// advance from the font's tables.
TTF_Font* OpenFromMemory(const std::string& bytes, int pixelSize) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    std::lock_guard hold(FaceLock());
    TTF_Font* font = TTF_OpenFontRW(rw, 1, pixelSize);
    if (font) TTF_SetFontHinting(font, TTF_HINTING_NONE);
    return font;
}

void CloseFace(TTF_Font* font) {
    std::lock_guard hold(FaceLock());
    TTF_CloseFont(font);
}

// Puts white glyphs drawn on transparent onto the canvas: every pixel keeps the
// stronger of the two coverages, so runs and lines that touch do not cut each other.
void DrawOnto(SDL_Surface* glyphs, SDL_Surface* canvas, int x, int y) {
    if (glyphs->format->format != SDL_PIXELFORMAT_ARGB8888 || canvas->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Rect at{x, y, glyphs->w, glyphs->h};
        SDL_BlitSurface(glyphs, nullptr, canvas, &at);
        return;
    }
    const int x0 = std::max(0, x), x1 = std::min(canvas->w, x + glyphs->w);
    const int y0 = std::max(0, y), y1 = std::min(canvas->h, y + glyphs->h);
    for (int row = y0; row < y1; ++row) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(glyphs->pixels) +
                                                                   static_cast<std::size_t>(row - y) * glyphs->pitch);
        auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(canvas->pixels) +
                                                    static_cast<std::size_t>(row) * canvas->pitch);
        for (int col = x0; col < x1; ++col) {
            const std::uint32_t src = from[col - x];
            if ((src >> 24) > (to[col] >> 24)) to[col] = src;
        }
    }
}

// A piece of a paragraph a line may end after: a word, or one ideograph (Chinese
// and Japanese are written without spaces and break between characters).
struct WrapPiece {
    std::string text;
    bool afterSpace = false;
};

bool BreaksAround(char32_t c) {
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
    return U_SUCCESS(status) && (script == USCRIPT_HAN || script == USCRIPT_HIRAGANA || script == USCRIPT_KATAKANA);
}

std::vector<WrapPiece> WrapPieces(std::string_view paragraph) {
    std::vector<WrapPiece> pieces;
    bool space = false;
    bool open = false;
    auto start = [&](bool afterSpace) {
        pieces.push_back(WrapPiece{{}, afterSpace});
        open = true;
    };
    const std::u32string chars = Utf8ToU32(paragraph);
    for (char32_t c : chars) {
        if (c == U' ') {
            if (!open && pieces.empty()) start(false);
            space = true;
            open = false;
            continue;
        }
        if (!open || space || BreaksAround(c)) start(space && !pieces.empty());
        pieces.back().text += U32ToUtf8(c);
        space = false;
        open = !BreaksAround(c);
    }
    if (pieces.empty()) pieces.push_back({});
    return pieces;
}

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* r, std::string folder)
    : renderer(r), fontFolder(std::move(folder)), writeInPlace(TextureCache::WritesInPlace(r)) {
    // SDL_ttf counts its starts: each renderer starts and ends it once.
    ownsTtf = TTF_Init() == 0;
    if (!ownsTtf) Log::Error("Text rendering unavailable: SDL_ttf did not start");
    int major = 0, minor = 0, patch = 0;
    TTF_GetHarfBuzzVersion(&major, &minor, &patch);
    static std::once_flag told;
    if (major == 0)
        std::call_once(told, [] { Log::Warning("Text shaping unavailable: SDL_ttf is built without HarfBuzz"); });
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    for (bool bold : {false, true}) {
        std::string path = DefaultFontPath(bold);
        readAhead.emplace(path, std::async(std::launch::async, ReadAndOpenFontFile, path));
    }
#endif
}

TextRenderer::FontFile TextRenderer::ReadFontFile(const std::string& path) {
    // In one read: a font is most of a megabyte, and SDL_ttf reads it from memory.
    auto data = std::make_shared<std::string>();
    FontFile file;
    file.read = AtomicFile::Read(path, *data, &file.error, FileLimits::font);
    if (!file.read) data->clear();
    file.bytes = std::move(data);
    return file;
}

TextRenderer::FontFile TextRenderer::ReadAndOpenFontFile(const std::string& path) {
    FontFile file = ReadFontFile(path);
    if (!file.read || file.bytes->empty()) return file;
    // Opened and used once here, off the frame: a face's first line costs more
    // than its opening (the shaper's tables are read then).
    file.face = OpenFromMemory(*file.bytes, warmSize);
    int w = 0, h = 0;
    if (file.face) TTF_SizeUTF8(file.face, "Aa", &w, &h);
    return file;
}

TextRenderer::~TextRenderer() {
    for (auto& [text, e] : entries)
        if (e.block.texture) SDL_DestroyTexture(e.block.texture);
    for (auto& [key, face] : faces)
        if (face.font) CloseFace(face.font);
    for (auto& [key, face] : sharedFaces)
        if (face.font) CloseFace(face.font);
    for (auto& [path, ahead] : readAhead)
        if (TTF_Font* face = ahead.get().face) CloseFace(face);
    if (ownsTtf) TTF_Quit();
}

const std::string& TextRenderer::FontFolder() const { return fontFolder.empty() ? Paths::dataPath() : fontFolder; }

std::string TextRenderer::DefaultFontPath(bool bold) const { return FontList::DefaultFace(FontFolder(), bold); }

const std::vector<std::string>& TextRenderer::FontListOf(const Text& text) {
    std::string key = text.font + (text.bold ? "|b" : "|r");
    auto it = fontLists.find(key);
    if (it != fontLists.end()) return it->second;
    std::vector<std::string> list{FontPathOf(text)};
    const std::string fallback = DefaultFontPath(text.bold);
    if (fallback != list.front()) list.push_back(fallback);
    for (std::string& path : FontList::Fallbacks(FontFolder())) list.push_back(std::move(path));
    return fontLists.emplace(key, std::move(list)).first->second;
}

const std::string& TextRenderer::FontPathOf(const Text& text) {
    std::string key = text.font + (text.bold ? "|b" : "|r");
    auto it = namedFonts.find(key);
    if (it != namedFonts.end()) return it->second;
    std::string path;
    if (!text.font.empty()) {
        if (auto font = Resources::LoadFont(text.font)) path = font->path;
        else Log::Warning("Font not found: " + text.font);
    }
    if (path.empty()) path = DefaultFontPath(text.bold);
    return namedFonts.emplace(key, path).first->second;
}

TTF_Font* TextRenderer::FontFor(const std::string& path, int pixelSize, bool bold) {
    // A face that cannot be read gives nullptr; the next face of the label's list draws.
    return OpenFace(path, pixelSize, bold);
}

TTF_Font* TextRenderer::OpenFace(const std::string& path, int pixelSize, bool bold) {
    pixelSize = std::max(1, pixelSize);
    FaceKey key{path, pixelSize, bold};
    auto it = faces.find(key);
    if (it != faces.end()) {
        it->second.lastUse = ++faceUses;
        return it->second.font;
    }
    // A size met for the first time (or while the file's shared face is at it) is
    // drawn with the shared face; a size that comes back gets a face of its own,
    // whose glyph cache stays.
    auto shared = sharedFaces.find(FaceKey{path, 0, bold});
    bool sharedAtSize = shared != sharedFaces.end() && shared->second.font && shared->second.pixelSize == pixelSize;
    bool firstAtSize = sharedSizes.insert(key).second;
    if (sharedAtSize || firstAtSize)
        if (TTF_Font* font = SharedFaceAt(path, pixelSize, bold)) return font;
    TTF_Font* font = ParseFace(path, pixelSize, bold);
    // Best fit tries many sizes; the faces used longest ago go beyond a few dozen.
    if (faces.size() >= maxFaces) {
        auto oldest = std::min_element(faces.begin(), faces.end(),
                                       [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        if (oldest->second.font) CloseFace(oldest->second.font);
        faces.erase(oldest);
    }
    faces.emplace(std::move(key), Face{font, ++faceUses});
    return font;
}

TTF_Font* TextRenderer::ParseFace(const std::string& path, int pixelSize, bool bold) {
    auto& bytes = fontFiles[path];
    bool firstRead = !bytes;
    bool readFailed = false;
    TTF_Font* font = nullptr;
    if (firstRead) {
        auto ahead = readAhead.find(path);
        FontFile file;
        if (ahead != readAhead.end()) {
            file = ahead->second.get();
            readAhead.erase(ahead);
        } else {
            file = ReadFontFile(path);
        }
        if (!file.read) {
            Log::Error("Unreadable font: " + file.error);
            readFailed = true;
        } else if (file.bytes->empty()) {
            Log::Error("Unreadable font: " + path + ": empty");
            readFailed = true;
        }
        bytes = std::move(file.bytes);
        // The face opened while the file was read serves the first size asked for.
        font = file.face;
        if (font && pixelSize != warmSize && TTF_SetFontSize(font, pixelSize) != 0) {
            CloseFace(font);
            font = nullptr;
        }
    }
    if (!font && !bytes->empty()) font = OpenFromMemory(*bytes, pixelSize);
    if (!font) {
        // Logged once per file, however many sizes are asked for.
        if (firstRead && !readFailed) Log::Error("Unreadable font: " + path + ": not a font");
        return nullptr;
    }
    ++facesOpened;
    // A face that is bold by itself needs no synthetic bold.
    bool boldFace = path.find("Bold") != std::string::npos;
    TTF_SetFontStyle(font, bold && !boldFace ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    return font;
}

TTF_Font* TextRenderer::SharedFaceAt(const std::string& path, int pixelSize, bool bold) {
    auto [it, added] = sharedFaces.try_emplace(FaceKey{path, 0, bold});
    SharedFace& face = it->second;
    if (added) {
        // A file that is no font is remembered as such, not parsed again for every size.
        face.font = ParseFace(path, pixelSize, bold);
        face.pixelSize = pixelSize;
    } else if (face.font && face.pixelSize != pixelSize) {
        if (TTF_SetFontSize(face.font, pixelSize) != 0) return nullptr;
        face.pixelSize = pixelSize;
    }
    return face.font;
}

TTF_Font* TextRenderer::MeasuringFace(const std::string& path, int pixelSize, bool bold) {
    pixelSize = std::max(1, pixelSize);
    auto kept = faces.find(FaceKey{path, pixelSize, bold});
    return kept != faces.end() ? kept->second.font : SharedFaceAt(path, pixelSize, bold);
}

void TextRenderer::LayOut(const FaceAt& faceAt, int faceCount, std::string_view text, int wrapWidth,
                          float lineSpacing, Layout& out) {
    out = {};
    // The lines are spaced by the first face that can be read.
    TTF_Font* metrics = nullptr;
    for (int i = 0; i < faceCount && !metrics; ++i) metrics = faceAt(i);
    if (!metrics) return;
    out.lineStep = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(metrics) * lineSpacing)));
    const TextShaper shaper(faceAt, faceCount);
    const bool rightToLeft = TextShaper::RightToLeftParagraph(text);
    out.rightToLeft = rightToLeft;
    auto width = [&](const std::string& line) { return shaper.Shape(line, rightToLeft).width; };
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        // Greedy wrapping at the breaks: a word that is wider than the box stays whole.
        std::string line;
        for (const WrapPiece& piece : WrapPieces(text.substr(start, end - start))) {
            std::string candidate = line.empty() ? piece.text : line + (piece.afterSpace ? " " : "") + piece.text;
            if (!line.empty() && wrapWidth > 0 && width(candidate) > wrapWidth) {
                out.lines.push_back(shaper.Shape(line, rightToLeft));
                line = piece.text;
            } else {
                line = std::move(candidate);
            }
        }
        out.lines.push_back(shaper.Shape(line, rightToLeft));
        start = end + 1;
    }
    // One baseline for every face of a line: the tallest ascent sets it.
    int ascent = TTF_FontAscent(metrics), descent = -TTF_FontDescent(metrics);
    for (const ShapedLine& line : out.lines)
        for (const TextRun& run : line.runs)
            if (TTF_Font* font = faceAt(run.face)) {
                ascent = std::max(ascent, TTF_FontAscent(font));
                descent = std::max(descent, -TTF_FontDescent(font));
            }
    for (const ShapedLine& line : out.lines) {
        out.width = std::max(out.width, line.width);
        std::vector<int> tops;
        for (const TextRun& run : line.runs) {
            TTF_Font* font = faceAt(run.face);
            tops.push_back(font ? ascent - TTF_FontAscent(font) : 0);
        }
        out.runTops.push_back(std::move(tops));
    }
    int n = static_cast<int>(out.lines.size());
    out.height = n > 0 ? (n - 1) * out.lineStep + std::max(ascent + descent, TTF_FontHeight(metrics)) : 0;
}

int TextRenderer::FitSize(const Text& text, const std::vector<std::string>& list, float scale, int boxWidth,
                          int boxHeight, Layout* fitted) {
    int lo = std::max(1, text.resizeTextMinSize);
    int hi = std::max(lo, text.resizeTextMaxSize);
    Layout layout;
    int fittedSize = 0;
    auto fits = [&](int size) {
        const int pixels = static_cast<int>(std::lround(size * scale));
        FaceAt faceAt = [&](int i) { return MeasuringFace(list[static_cast<std::size_t>(i)], pixels, text.bold); };
        LayOut(faceAt, static_cast<int>(list.size()), text.text, boxWidth, text.lineSpacing, layout);
        if (layout.lineStep == 0) return true;
        bool fit = layout.width <= boxWidth && layout.height <= boxHeight;
        if (fit && fitted) {
            *fitted = layout;
            fittedSize = size;
        }
        return fit;
    };
    auto chosen = [&](int size) {
        if (fitted && fittedSize != size) *fitted = {};
        return size;
    };
    // The largest size that fits; the smallest allowed one when none does. Most
    // labels fit at their largest size, which then costs one font and one layout.
    if (fits(hi)) return chosen(hi);
    // A label's size grows with its font's: the first try is the size the one at
    // the largest would shrink to, and the answer is mostly it or its neighbour.
    int guess = hi - 1;
    if (layout.width > 0 && layout.height > 0) {
        const double k = std::min(static_cast<double>(boxWidth) / layout.width,
                                  static_cast<double>(boxHeight) / layout.height);
        guess = std::clamp(static_cast<int>(hi * k), lo, hi - 1);
    }
    auto halve = [&](int from, int to) {
        while (from < to) {
            int mid = (from + to + 1) / 2;
            if (fits(mid)) from = mid;
            else to = mid - 1;
        }
        return from;
    };
    if (fits(guess)) return chosen(guess == hi - 1 || !fits(guess + 1) ? guess : halve(guess + 1, hi - 1));
    if (guess == lo) return chosen(lo);
    return chosen(fits(guess - 1) ? guess - 1 : halve(lo, guess - 2));
}

int TextRenderer::ChosenSize(const Text& text, float scale, int boxWidth, int boxHeight) {
    if (!text.bestFit) return text.fontSize;
    return FitSize(text, FontListOf(text), scale, boxWidth, boxHeight);
}

int TextRenderer::LineWidth(const Text& text, int pixelSize) {
    const std::vector<std::string>& list = FontListOf(text);
    FaceAt faceAt = [&](int i) { return MeasuringFace(list[static_cast<std::size_t>(i)], pixelSize, text.bold); };
    Layout layout;
    LayOut(faceAt, static_cast<int>(list.size()), text.text, 0, text.lineSpacing, layout);
    return layout.width;
}

TextRenderer::Block TextRenderer::Get(const Text& text, float scale, int boxWidth, int boxHeight) {
    if (text.text.empty()) return {};
    const std::vector<std::string>& list = FontListOf(text);
    const std::string& path = list.front();
    int align = HorizontalAlign(text.alignment);
    Entry& e = entries[&text];
    e.lastFrame = frame;
    bool same = e.block.texture && e.text == text.text && e.fontPath == path && e.align == align &&
                e.wrapWidth == boxWidth && e.lineSpacing == text.lineSpacing && e.bold == text.bold &&
                e.bestFit == text.bestFit && e.scale == scale &&
                (text.bestFit ? e.boxHeight == boxHeight && e.minSize == text.resizeTextMinSize &&
                                    e.maxSize == text.resizeTextMaxSize
                              : e.fontSize == text.fontSize);
    if (same) return e.block;

    // Best fit hands back the layout it found fitting, so it is not worked out twice.
    Layout layout;
    int canvasSize = text.bestFit ? FitSize(text, list, scale, boxWidth, boxHeight, &layout) : text.fontSize;
    int pixelSize = std::max(1, static_cast<int>(std::lround(canvasSize * scale)));
    if (e.block.texture) SDL_DestroyTexture(e.block.texture);
    e.block = {};
    e.text = text.text;
    e.fontPath = path;
    e.align = align;
    e.wrapWidth = boxWidth;
    e.boxHeight = boxHeight;
    e.lineSpacing = text.lineSpacing;
    e.bold = text.bold;
    e.bestFit = text.bestFit;
    e.scale = scale;
    e.fontSize = text.fontSize;
    e.minSize = text.resizeTextMinSize;
    e.maxSize = text.resizeTextMaxSize;
    FaceAt faceAt = [&](int i) { return FontFor(list[static_cast<std::size_t>(i)], pixelSize, text.bold); };
    const int count = static_cast<int>(list.size());
    if (layout.lineStep == 0) LayOut(faceAt, count, text.text, boxWidth, text.lineSpacing, layout);
    if (layout.lineStep == 0) return {};
    e.block = Render(layout, faceAt, align);
    ++renderCount;
    return e.block;
}

void TextRenderer::DrawLines(const Layout& layout, const FaceAt& faceAt, int align, SDL_Surface* canvas) {
    const SDL_Color white{255, 255, 255, 255};
    bool cleared = false;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const ShapedLine& shaped = layout.lines[i];
        int x = 0;
        const int lineAlign = align == 0 && layout.rightToLeft ? 2 : align;
        if (lineAlign == 1) x = (layout.width - shaped.width) / 2;
        if (lineAlign == 2) x = layout.width - shaped.width;
        for (std::size_t r = 0; r < shaped.runs.size(); ++r) {
            const TextRun& run = shaped.runs[r];
            TTF_Font* font = faceAt(run.face);
            SDL_Surface* drawn = nullptr;
            if (font && !run.text.empty()) {
                TextShaper::Prepare(font, run);
                drawn = TTF_RenderUTF8_Blended(font, run.text.c_str(), white);
            }
            const int top = static_cast<int>(i) * layout.lineStep + layout.runTops[i][r];
            if (drawn) {
                // A label of one run fills its block: its rows are copied as they are,
                // with nothing to clear first.
                if (layout.lines.size() == 1 && shaped.runs.size() == 1 && x == 0 && top == 0 && drawn->w == canvas->w &&
                    drawn->h == canvas->h && drawn->format->format == canvas->format->format) {
                    const auto* from = static_cast<const std::uint8_t*>(drawn->pixels);
                    auto* to = static_cast<std::uint8_t*>(canvas->pixels);
                    for (int y = 0; y < drawn->h; ++y)
                        std::memcpy(to + static_cast<std::size_t>(y) * canvas->pitch,
                                    from + static_cast<std::size_t>(y) * drawn->pitch,
                                    static_cast<std::size_t>(drawn->w) * 4);
                } else {
                    if (!cleared) SDL_FillRect(canvas, nullptr, 0);
                    DrawOnto(drawn, canvas, x, top);
                }
                cleared = true;
                SDL_FreeSurface(drawn);
            }
            x += run.width;
        }
    }
    if (!cleared) SDL_FillRect(canvas, nullptr, 0);
}

TextRenderer::Block TextRenderer::Render(const Layout& layout, const FaceAt& faceAt, int align) {
    if (layout.width <= 0 || layout.height <= 0) return {};
    Block block;
    block.width = layout.width;
    block.height = layout.height;
    if (writeInPlace) {
        // The lines go straight into the texture, which the screen can read back
        // to blend a tinted label itself.
        block.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                          layout.width, layout.height);
        void* pixels = nullptr;
        int pitch = 0;
        if (block.texture && SDL_LockTexture(block.texture, nullptr, &pixels, &pitch) == 0) {
            if (SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormatFrom(pixels, layout.width, layout.height, 32, pitch,
                                                                         SDL_PIXELFORMAT_ARGB8888)) {
                DrawLines(layout, faceAt, align, canvas);
                SDL_FreeSurface(canvas);
            }
            SDL_UnlockTexture(block.texture);
        }
    } else if (SDL_Surface* canvas =
                   SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_ARGB8888)) {
        DrawLines(layout, faceAt, align, canvas);
        block.texture = SDL_CreateTextureFromSurface(renderer, canvas);
        SDL_FreeSurface(canvas);
    }
    if (!block.texture) return {};
    SDL_SetTextureBlendMode(block.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(block.texture, SDL_ScaleModeLinear);
    return block;
}

void TextRenderer::EndFrame() {
    ++frame;
    if (frame % keepFrames != 0) return;
    for (auto it = entries.begin(); it != entries.end();) {
        if (frame - it->second.lastFrame > keepFrames) {
            if (it->second.block.texture) SDL_DestroyTexture(it->second.block.texture);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
