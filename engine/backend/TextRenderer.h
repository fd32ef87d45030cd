#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/backend/TextShaper.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class Text;

// Turns UI labels into textures with SDL_ttf. A label is drawn from a font list
// (its face, the default face, the build's fallbacks; each character from the
// first face that has it), shaped by HarfBuzz and ordered by the bidirectional
// algorithm; it is laid out (wrapped at spaces, and between ideographs, to its
// rectangle's width, aligned line by line, shrunk or grown to fit when it asks
// for best fit) and rendered once; the texture is kept while the
// label's text, size and style stay the same, so an unchanged frame renders no text.
class TextRenderer {
public:
    // A rendered label: white glyphs on transparent, tinted when drawn.
    struct Block {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    // fontFolder: the build folder whose faces it draws with (empty: the game's
    // data folder). Without a renderer it only measures.
    explicit TextRenderer(SDL_Renderer* renderer, std::string fontFolder = {});
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // The label laid out for a box of boxWidth x boxHeight device pixels, with
    // scale device pixels per canvas unit. An empty text gives an empty block.
    Block Get(const Text& text, float scale, int boxWidth, int boxHeight);
    // The font size in canvas units a best-fit label ends up with (its fontSize otherwise).
    int ChosenSize(const Text& text, float scale, int boxWidth, int boxHeight);
    // How wide the label's text is on one line at the pixel size, in device
    // pixels, shaped as it is drawn.
    int LineWidth(const Text& text, int pixelSize);
    // Drops the textures of labels that were not drawn for a while.
    void EndFrame();

    // Labels rendered since the counter was last reset (for tests and benchmarks).
    std::uint64_t renderCount = 0;
    // Faces parsed from a font file's bytes (for tests and benchmarks).
    std::uint64_t facesOpened = 0;

    // The file behind the default face (the build's DejaVu Sans, else the system's).
    std::string DefaultFontPath(bool bold) const;

private:
    struct Entry {
        std::string text;
        std::string fontPath;
        float scale = 0;
        int fontSize = 0;
        int minSize = 0;
        int maxSize = 0;
        int align = 0;
        int wrapWidth = 0;
        int boxHeight = 0;
        float lineSpacing = 1;
        bool bold = false;
        bool bestFit = false;
        Block block;
        int lastFrame = 0;
    };
    struct Layout {
        std::vector<ShapedLine> lines;
        // Per run of each line, how far below the line's top its face's glyphs start
        // (faces of the list have ascents of their own; the lines share a baseline).
        std::vector<std::vector<int>> runTops;
        int width = 0;
        int height = 0;
        int lineStep = 0;
        // The text reads from the right: its lines start at the right where the label's start at the left.
        bool rightToLeft = false;
    };
    // The faces of a label's font list at one size.
    using FaceAt = TextShaper::FaceAt;

    // The face of the file at the pixel size, from the file's bytes read once. A size
    // used again gets a face of its own: resizing the shared face drops its glyph cache.
    TTF_Font* FontFor(const std::string& path, int pixelSize, bool bold);
    // The face itself, or nullptr (remembered) when the file cannot be read as a font.
    TTF_Font* OpenFace(const std::string& path, int pixelSize, bool bold);
    // A new face parsed from the file's bytes (read once), or nullptr.
    TTF_Font* ParseFace(const std::string& path, int pixelSize, bool bold);
    // A face of the file at the pixel size to measure text with: the kept face when
    // there is one, else the file's shared face resized, so best fit does not parse
    // the file for every size it tries.
    TTF_Font* MeasuringFace(const std::string& path, int pixelSize, bool bold);
    // The file's shared face resized to the pixel size (parsed on first use), or nullptr.
    TTF_Font* SharedFaceAt(const std::string& path, int pixelSize, bool bold);
    // The build folder the faces come from.
    const std::string& FontFolder() const;
    const std::string& FontPathOf(const Text& text);
    // The label's font list: its own face, the default face, then the build's fallbacks.
    const std::vector<std::string>& FontListOf(const Text& text);
    void LayOut(const FaceAt& faces, int faceCount, std::string_view text, int wrapWidth, float lineSpacing,
                Layout& out);
    // The pixel size that fits the box, searched between the label's min and max;
    // fitted, when given, gets the layout at that size (left empty when the search
    // did not lay it out).
    int FitSize(const Text& text, const std::vector<std::string>& list, float scale, int boxWidth, int boxHeight,
                Layout* fitted = nullptr);
    Block Render(const Layout& layout, const FaceAt& faces, int align);
    // Clears the canvas and draws the laid-out lines on it, white on transparent.
    static void DrawLines(const Layout& layout, const FaceAt& faces, int align, SDL_Surface* canvas);

    SDL_Renderer* renderer;
    std::string fontFolder;
    // A software renderer's label textures are drawn into in place (and can be
    // read back); others are made from a drawn surface.
    bool writeInPlace = false;
    struct FaceKey {
        std::string path;
        int pixelSize;
        bool bold;
        bool operator==(const FaceKey&) const = default;
    };
    struct FaceKeyHash {
        std::size_t operator()(const FaceKey& k) const {
            return std::hash<std::string>()(k.path) ^ (static_cast<std::size_t>(k.pixelSize) * 2 + k.bold) * 0x9E3779B9u;
        }
    };
    struct Face {
        TTF_Font* font = nullptr;
        std::uint64_t lastUse = 0;
    };
    // A font file's bytes, or why they could not be read; and the face opened
    // from them when read ahead (warmSize pixels, plain style).
    struct FontFile {
        std::shared_ptr<const std::string> bytes;
        bool read = false;
        std::string error;
        TTF_Font* face = nullptr;
    };
    static constexpr int warmSize = 32;
    static FontFile ReadFontFile(const std::string& path);
    static FontFile ReadAndOpenFontFile(const std::string& path);
    std::unordered_map<std::string, std::shared_ptr<const std::string>> fontFiles;
    // The default faces' files, read and opened on threads from the renderer's
    // start so the first labels need not wait for the disk or the parsing; taken
    // by the first face of each.
    std::unordered_map<std::string, std::future<FontFile>> readAhead;
    std::unordered_map<FaceKey, Face, FaceKeyHash> faces;
    // The shared face of each (file, bold), keyed by a pixel size of 0: resized to
    // measure and to draw sizes met once, as parsing a file (and shaping with a new
    // face) costs more than a resize.
    struct SharedFace {
        TTF_Font* font = nullptr;
        int pixelSize = 0;
    };
    std::unordered_map<FaceKey, SharedFace, FaceKeyHash> sharedFaces;
    // The sizes the shared face has drawn already.
    std::unordered_set<FaceKey, FaceKeyHash> sharedSizes;
    std::uint64_t faceUses = 0;
    std::unordered_map<const Text*, Entry> entries;
    std::unordered_map<std::string, std::string> namedFonts;
    std::unordered_map<std::string, std::vector<std::string>> fontLists;
    int frame = 0;
    bool ownsTtf = false;
};

}  // namespace engine
