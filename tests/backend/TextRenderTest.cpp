#include "../support/TempFolder.h"
#include "RenderFixture.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "app/Theme.h"
#include "content/BuildChecker.h"
#include "engine/backend/TextRenderer.h"
#include "engine/core/Utf8.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Makes a black label, so that its ink passes the Dark test on the white canvases used here. The
// caller can still change alignment, font or fitting on the returned component before anything is
// drawn.
Text* Label(GameObject* parent, Vector2 anchor, Vector2 size, const std::string& s, int fontSize = 40) {
    GameObject* o = GameObject::Create("Label", parent);
    o->transform.SetAnchors(anchor);
    o->transform.sizeDelta = size;
    auto* t = o->AddComponent<Text>();
    t->text = s;
    t->fontSize = fontSize;
    t->color = Color(0, 0, 0);
    return t;
}

// A fresh renderer, which remembers no face or font list; the old one goes
// first (it shuts SDL_ttf down).
void FreshRenderer(std::unique_ptr<HeadlessBackend>& backend) {
    Application::Reset();
    Application::SetBackend(nullptr);
    backend.reset();
    UiModule::Install();
    backend = std::make_unique<HeadlessBackend>(1080, 1920);
    Application::SetBackend(backend.get());
}

}  // namespace

TEST_F(RenderTest, TextIsDrawnInsideItsRectangle) {
    GameObject* canvas = MakeCanvas(Color(1, 1, 1));
    Text* t = Label(canvas, {0.5f, 0.5f}, {600, 200}, "Привет, мир! Hello");
    t->alignment = TextAnchor::MiddleCenter;
    Frame();
    Rect r = RectTransformUtility::ScreenRect(t->gameObject());
    EXPECT_GT(Count(r, Dark), 500);
    // The grown rectangle contains the original one, so the difference counts only the ink in the
    // 60-pixel margin around it. Zero means nothing spilled over an edge.
    EXPECT_EQ(Count(Grow(r, 60), Dark) - Count(r, Dark), 0);
}

TEST_F(RenderTest, CyrillicLettersHaveTheirOwnGlyphs) {
    GameObject* canvas = MakeCanvas(Color(1, 1, 1));
    Text* a = Label(canvas, {0.3f, 0.5f}, {200, 200}, "Ж", 100);
    Text* b = Label(canvas, {0.7f, 0.5f}, {200, 200}, "Ш", 100);
    a->alignment = b->alignment = TextAnchor::MiddleCenter;
    Frame();
    Rect ra = RectTransformUtility::ScreenRect(a->gameObject()), rb = RectTransformUtility::ScreenRect(b->gameObject());
    int differing = 0, inked = 0;
    // Both labels have the same size and alignment, so one offset from each rectangle's corner
    // addresses the same spot of both glyph boxes.
    for (int y = 0; y < static_cast<int>(ra.height); ++y)
        for (int x = 0; x < static_cast<int>(ra.width); ++x) {
            bool da = Dark(At(ra.x + x, ra.y + y)), db = Dark(At(rb.x + x, rb.y + y));
            differing += da != db;
            inked += da;
        }
    // Shows that the first letter was really drawn. Without it, a blank first label beside a drawn
    // second one could still pass the difference check.
    EXPECT_GT(inked, 300);
    // A missing glyph would draw the same box for both.
    EXPECT_GT(differing, 300);
}

TEST_F(RenderTest, AlignmentMovesTheTextToItsSide) {
    GameObject* canvas = MakeCanvas(Color(1, 1, 1));
    Text* left = Label(canvas, {0.5f, 0.7f}, {600, 100}, "Hi");
    left->alignment = TextAnchor::MiddleLeft;
    Text* right = Label(canvas, {0.5f, 0.3f}, {600, 100}, "Hi");
    right->alignment = TextAnchor::MiddleRight;
    Frame();
    // Gives the mean horizontal position of a label's ink as a fraction of its width, 0 at the
    // left edge and 1 at the right. A label without ink gives -1, which fails the checks below on
    // either side.
    auto meanX = [&](Text* t) {
        Rect r = RectTransformUtility::ScreenRect(t->gameObject());
        double sum = 0;
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
                if (Dark(At(x, y))) {
                    sum += x - r.x;
                    ++n;
                }
        return n ? sum / n / r.width : -1.0;
    };
    EXPECT_GT(meanX(left), 0);
    // Ink averaging 60 pixels from the left edge of a 600-pixel rectangle gives 0.1 and passes;
    // centred text would give about 0.5 and fail.
    EXPECT_LT(meanX(left), 0.2);
    EXPECT_GT(meanX(right), 0.8);
}

TEST_F(RenderTest, BestFitShrinksLongTextIntoItsRectangle) {
    const std::string longText = "A rather long sentence that would never fit this small box at a large size";
    GameObject* canvas = MakeCanvas(Color(1, 1, 1));
    Text* fitted = Label(canvas, {0.5f, 0.75f}, {300, 100}, longText, 80);
    fitted->bestFit = true;
    fitted->resizeTextMinSize = 5;
    fitted->resizeTextMaxSize = 80;
    Text* plain = Label(canvas, {0.5f, 0.25f}, {300, 100}, longText, 80);
    Frame();
    Rect rf = RectTransformUtility::ScreenRect(fitted->gameObject());
    Rect rp = RectTransformUtility::ScreenRect(plain->gameObject());
    EXPECT_GT(Count(rf, Dark), 200);
    // Compares the margins of 40 and 2 pixels, so ink up to 2 pixels outside the box is tolerated
    // and anything further out fails.
    EXPECT_EQ(Count(Grow(rf, 40), Dark) - Count(Grow(rf, 2), Dark), 0);
    // The same text at its fixed size runs out of its box.
    EXPECT_GT(Count({0, 0, 1080, 960}, Dark) - Count(rp, Dark), 100);
    // The label is 300 units wide, so its pixel width divided by 300 is the canvas scale: 300
    // pixels give 1, 150 give 0.5. The box is passed in pixels.
    int size = backend->Renderer().texts.ChosenSize(*fitted, rf.width / 300, static_cast<int>(rf.width),
                                                    static_cast<int>(rf.height));
    EXPECT_GE(size, 5);
    EXPECT_LT(size, 40);
}

TEST_F(RenderTest, AnUnchangedFrameRendersNoText) {
    GameObject* canvas = MakeCanvas(Color(1, 1, 1));
    Text* t = Label(canvas, {0.5f, 0.5f}, {600, 200}, "Coins: 100");
    Frame();
    auto& texts = backend->Renderer().texts;
    // Read after the first frame, which has already rendered the label, so only later renders show
    // up as a difference.
    std::uint64_t rendered = texts.renderCount;
    Frame();
    Frame();
    EXPECT_EQ(texts.renderCount, rendered);
    t->text = "Coins: 90";
    Frame();
    EXPECT_EQ(texts.renderCount, rendered + 1);
}

// A font file that cannot be used (too large to read, empty, not a font) is
// reported once, naming the file, and its labels are drawn in the default face.
TEST_F(RenderTest, AnUnreadableFontIsReportedAndItsLabelsUseTheDefaultFace) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"over the limit",
         [](const std::string& file) {
             std::ofstream(file) << "\x00\x01\x00\x00";
             fs::resize_file(file, engine::FileLimits::font + 1);
         },
         "larger than the limit of"},
        {"empty", [](const std::string& file) { std::ofstream{file}; }, "Unreadable font"},
        {"not a font", [](const std::string& file) { std::ofstream(file) << "hello, I am text"; }, "Unreadable font"},
    };
    const std::string root = Paths::MakeTempFolder("pq-font-");
    ASSERT_FALSE(root.empty());
    const std::string oldData = Paths::dataPath();
    Paths::SetDataPath(root);
    fs::create_directories(root + "/Resources/fonts");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "broken" + std::to_string(n++);
        c.make(root + "/Resources/fonts/" + name + ".ttf");
        Resources::Clear();
        FreshRenderer(backend);
        LogCapture log;
        GameObject* canvas = MakeCanvas(Color(1, 1, 1));
        Text* t = Label(canvas, {0.5f, 0.5f}, {600, 200}, "Hello");
        t->font = "fonts/" + name;
        Frame();
        Frame();
        Rect r = RectTransformUtility::ScreenRect(t->gameObject());
        EXPECT_GT(Count(r, Dark), 200) << "drawn in the default face";
        int reports = 0;
        for (const auto& e : log.Entries())
            if (e.level == Log::Level::Error && e.text.find(name + ".ttf") != std::string::npos) {
                ++reports;
                EXPECT_NE(e.text.find(c.message), std::string::npos) << e.text;
            }
        EXPECT_EQ(reports, 1);
    }
    Paths::SetDataPath(oldData);
    Resources::Clear();
    testing_support::RemoveFolder(root);
}

namespace {

// The label's pixels, read back from the texture the software screen draws into.
std::vector<std::uint32_t> Pixels(const TextRenderer::Block& b) {
    std::vector<std::uint32_t> out;
    void* pixels = nullptr;
    int pitch = 0;
    // A missing texture or a failed lock gives an empty result. Two failures would therefore
    // compare equal, so callers also check that the pixels are not empty.
    if (!b.texture || SDL_LockTexture(b.texture, nullptr, &pixels, &pitch) != 0) return out;
    for (int y = 0; y < b.height; ++y) {
        // The pitch is in bytes, so the row offset is added to a char pointer before the row is
        // read as 32-bit pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(pixels) + y * pitch);
        // Copies only the block's width and leaves out any padding at the row's end, so blocks
        // with different pitches can still compare equal.
        out.insert(out.end(), row, row + b.width);
    }
    SDL_UnlockTexture(b.texture);
    return out;
}

}  // namespace

// Best fit picks the largest size whose fixed-size label fits the box (the
// smallest allowed one when none does), laid out and drawn as that label is.
TEST_F(RenderTest, BestFitPicksTheLargestSizeThatFits) {
    struct Case {
        const char* text;
        int width, height, minSize, maxSize;
        bool bold;
    };
    const std::vector<Case> cases = {
        {"A rather long sentence that would never fit this small box at a large size", 300, 100, 5, 80, false},
        {"PICTURE", 900, 200, 10, 150, true},
        {"Hi", 600, 300, 10, 40, false},
        {"Supercalifragilisticexpialidocious", 60, 20, 12, 40, false},
        {"Line one\nLine two\nLine three", 400, 150, 8, 60, false},
        {"Выберите язык игры и нажмите продолжить", 500, 160, 10, 90, true},
        {"Play", 200, 80, 30, 30, false},
    };
    GameObject* canvas = MakeCanvas(Color(1, 1, 1));
    auto& texts = backend->Renderer().texts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The label's own 1 by 1 size plays no part in the calls below, which pass the box and a
        // scale of 1 directly.
        Text* fitted = Label(canvas, {0.5f, 0.5f}, {1, 1}, c.text);
        fitted->bestFit = true;
        fitted->bold = c.bold;
        fitted->resizeTextMinSize = c.minSize;
        fitted->resizeTextMaxSize = c.maxSize;
        Text* fixed = Label(canvas, {0.5f, 0.5f}, {1, 1}, c.text);
        fixed->bold = c.bold;
        int expected = c.minSize;
        // Walks down from the largest size, so the first fit is the largest one; if none fits,
        // expected stays at minSize. For "Play", with both limits at 30, one size is tried and 30
        // is expected whether it fits or not.
        for (int size = c.maxSize; size >= c.minSize; --size) {
            fixed->fontSize = size;
            TextRenderer::Block b = texts.Get(*fixed, 1, c.width, c.height);
            // A block may come back larger than the box it was asked for, which is how a size is
            // found to be too big.
            if (b.width <= c.width && b.height <= c.height) {
                expected = size;
                break;
            }
        }
        EXPECT_EQ(texts.ChosenSize(*fitted, 1, c.width, c.height), expected);
        fixed->fontSize = expected;
        TextRenderer::Block want = texts.Get(*fixed, 1, c.width, c.height);
        TextRenderer::Block got = texts.Get(*fitted, 1, c.width, c.height);
        EXPECT_EQ(got.width, want.width);
        EXPECT_EQ(got.height, want.height);
        std::vector<std::uint32_t> wantPixels = Pixels(want);
        EXPECT_FALSE(wantPixels.empty());
        EXPECT_EQ(Pixels(got), wantPixels);
    }
}

// Trying sizes does not parse the font file again for each of them.
TEST_F(RenderTest, ABestFitLabelOpensFewFaces) {
    GameObject* canvas = MakeCanvas(Color(1, 1, 1));
    Text* title = Label(canvas, {0.5f, 0.5f}, {900, 200}, "PICTURE", 150);
    title->bestFit = true;
    title->bold = true;
    title->resizeTextMinSize = 10;
    title->resizeTextMaxSize = 300;
    Frame();
    Rect r = RectTransformUtility::ScreenRect(title->gameObject());
    EXPECT_GT(Count(r, Dark), 1000);
    // The limits 10 to 300 allow 291 sizes, so a search that opened a face for each one it tried
    // would soon pass this bound.
    EXPECT_LE(backend->Renderer().texts.facesOpened, 2u);
}

// A size met once is drawn with the file's shared face, resized; when the size
// comes back it gets a face of its own, and the label looks the same either way.
TEST_F(RenderTest, ALabelLooksTheSameInTheSharedFaceAndInItsOwn) {
    GameObject* canvas = MakeCanvas(Color(1, 1, 1));
    auto& texts = backend->Renderer().texts;
    Text* first = Label(canvas, {0.5f, 0.5f}, {1, 1}, "Hello, Привет", 40);
    Text* other = Label(canvas, {0.5f, 0.5f}, {1, 1}, "Coins", 30);
    Text* again = Label(canvas, {0.5f, 0.5f}, {1, 1}, "Hello, Привет", 40);
    std::vector<std::uint32_t> shared = Pixels(texts.Get(*first, 1, 600, 200));
    // Drawing at size 30 in between moves the shared face away from 40, so the next request really
    // is a size coming back.
    texts.Get(*other, 1, 600, 200);
    // Taken after the size 30 label, so the check below counts only the face opened for the
    // returning size 40.
    std::uint64_t opened = texts.facesOpened;
    std::vector<std::uint32_t> own = Pixels(texts.Get(*again, 1, 600, 200));
    EXPECT_EQ(texts.facesOpened, opened + 1);
    EXPECT_FALSE(shared.empty());
    EXPECT_EQ(own, shared);
}

namespace {

// A fresh renderer (it remembers no font list) on the build folder's fonts.
void UseBuild(std::unique_ptr<HeadlessBackend>& backend, const std::string& folder) {
    Paths::SetDataPath(folder);
    FreshRenderer(backend);
}

}  // namespace

// Every character the nine-language fixture shows (its texts in every
// language, upper-cased as tiles show them, and the interface's symbols) is
// drawn by some face of its font list: none comes out as the first face's
// missing-glyph box.
TEST_F(RenderTest, EveryCharacterOfANineLanguageBuildHasAGlyph) {
    const std::string fixture = std::string(PQ_FIXTURES_DIR) + "/languages";
    const std::string oldData = Paths::dataPath();
    UseBuild(backend, fixture);
    auto& texts = backend->Renderer().texts;
    GameObject* canvas = MakeCanvas(Color(1, 1, 1));
    Text* label = Label(canvas, {0.5f, 0.5f}, {1, 1}, "", 60);
    // A private-use character no face has.
    label->text = "\xEE\x80\x80";
    const std::vector<std::uint32_t> missing = Pixels(texts.Get(*label, 1, 400, 200));
    ASSERT_FALSE(missing.empty());
    int drawn = 0;
    for (char32_t c : content::BuildChecker(fixture).Characters(app::theme::interfaceGlyphs)) {
        if (c == U' ' || c < 0x20) continue;
        label->text = U32ToUtf8(c);
        const std::vector<std::uint32_t> glyph = Pixels(texts.Get(*label, 1, 400, 200));
        EXPECT_NE(glyph, missing) << "U+" << std::hex << static_cast<unsigned>(c) << " " << label->text;
        ++drawn;
    }
    EXPECT_GT(drawn, 150);
    UseBuild(backend, oldData);
}

// A broken default face leaves the build's text drawn by the next face of its list.
TEST_F(RenderTest, ABrokenDefaultFaceIsReplacedByTheNextFaceOfTheList) {
    namespace fs = std::filesystem;
    const std::string root = Paths::MakeTempFolder("pq-fontlist-");
    ASSERT_FALSE(root.empty());
    fs::create_directories(root + "/fonts");
    fs::copy(std::string(PQ_FIXTURES_DIR) + "/languages/fonts/fallback", root + "/fonts/fallback");
    std::ofstream(root + "/fonts/DejaVuSans.ttf") << "hello, I am text";
    const std::string oldData = Paths::dataPath();
    LogCapture log;
    UseBuild(backend, root);
    GameObject* canvas = MakeCanvas(Color(1, 1, 1));
    Text* t = Label(canvas, {0.5f, 0.5f}, {700, 200}, "Hello, \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
    Frame();
    Frame();
    EXPECT_GT(Count(RectTransformUtility::ScreenRect(t->gameObject()), Dark), 300);
    bool reported = false;
    for (const auto& e : log.Entries())
        reported = reported || e.text == "Unreadable font: " + root + "/fonts/DejaVuSans.ttf: not a font";
    EXPECT_TRUE(reported);
    UseBuild(backend, oldData);
    fs::remove_all(root);
}

// A paragraph that reads from the right starts its lines at the right: the
// short last line of a left-aligned Hebrew label stands flush right, as that of
// an English one stands flush left.
TEST_F(RenderTest, ARightToLeftParagraphStartsItsLinesAtTheRight) {
    GameObject* canvas = MakeCanvas(Color(1, 1, 1));
    auto& texts = backend->Renderer().texts;
    auto lastLineInk = [&](const std::string& s) {
        Text* t = Label(canvas, {0.5f, 0.5f}, {1, 1}, s, 40);
        TextRenderer::Block b = texts.Get(*t, 1, 300, 400);
        EXPECT_GT(b.height, 80) << "two lines";
        const std::vector<std::uint32_t> pixels = Pixels(b);
        double sum = 0;
        int n = 0;
        for (int y = b.height * 3 / 4; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x)
                if ((pixels[static_cast<size_t>(y * b.width + x)] >> 24) > 128) {
                    sum += x;
                    ++n;
                }
        return n ? sum / n / b.width : -1.0;
    };
    // A long word, then a short one that wraps onto a line of its own.
    const double english = lastLineInk("wonderfulwonderful ok");
    // "שלוםשלוםשלום כן": one long word, then a short one.
    const double hebrew = lastLineInk("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D\xD7\xA9"
                                      "\xD7\x9C\xD7\x95\xD7\x9D\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\x9B\xD7\x9F");
    ASSERT_GT(english, 0);
    ASSERT_GT(hebrew, 0);
    EXPECT_LT(english, 0.3);
    EXPECT_GT(hebrew, 0.7);
}

// Shaped text: Arabic letters join and Devanagari letters form conjuncts, so a
// word is narrower than its letters set one by one (each alone takes its
// isolated form). A renderer without a screen measures for a build folder of
// its own.
TEST(TextMeasureTest, JoinedScriptsAreNarrowerThanTheirLettersApart) {
    TextRenderer measuring(nullptr, std::string(PQ_FIXTURES_DIR) + "/languages");
    Text label;
    auto width = [&](const std::string& s) {
        label.text = s;
        return measuring.LineWidth(label, 64);
    };
    // The share of its letters' widths a word takes; a Latin word, whose
    // letters keep their forms, takes about all of it.
    struct Case {
        const char* script;
        const char* word;
        double least, most;
    };
    const Case cases[] = {
        {"Arabic", "\xD8\xA7\xD9\x84\xD9\x82\xD8\xA7\xD9\x87\xD8\xB1\xD8\xA9", 0.5, 0.9},  // القاهرة
        {"Devanagari", "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87", 0.5, 0.9},  // नमस्ते
        {"Latin", "Cairo", 0.95, 1.0},
    };
    for (const Case& c : cases) {
        int apart = 0;
        for (char32_t ch : Utf8ToU32(c.word)) apart += width(U32ToUtf8(ch));
        const int joined = width(c.word);
        ASSERT_GT(apart, 0) << c.script;
        const double share = static_cast<double>(joined) / apart;
        EXPECT_GE(share, c.least) << c.script << ": " << joined << " shaped, " << apart << " apart";
        EXPECT_LE(share, c.most) << c.script << ": " << joined << " shaped, " << apart << " apart";
    }
}
