#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <vector>

#include "ModeFixture.h"
#include "engine/core/Camera.h"
#include "engine/core/InputEvent.h"
#include "engine/core/SceneManager.h"
#include "engine/io/AtomicFile.h"
#include "modes/ErasureManager.h"

namespace {

namespace fs = std::filesystem;
using content::LevelInfo;
using engine::Vector2;

class ErasureModeTest : public ModeTest {
protected:
    modes::ErasureManager& Erasure() {
        auto* p = dynamic_cast<modes::ErasureManager*>(Screen().presenter.get());
        EXPECT_NE(p, nullptr);
        return *p;
    }
    std::string MaskFile() { return engine::Paths::Join(driver->DataDir(), "animalsmask.png"); }

    // The finger's place for a scratch at the fraction (fx, fy) of the picture:
    // the pen works one world unit above the finger.
    Vector2 Finger(float fx, float fy) {
        engine::Rect r = PictureRect();
        return {r.x + r.width * fx, r.y + r.height * fy - engine::Camera::main().PixelsPerUnit()};
    }
    static void Pointer(engine::InputEvent::Type type, Vector2 at, bool finger = true) {
        engine::InputEvent e;
        e.type = type;
        e.position = at;
        e.touch = finger;
        engine::Application::QueueInput(e);
        engine::Application::Step();
    }
    // A stroke through the points, frames steps per leg, held at the end for hold frames.
    void Stroke(std::vector<Vector2> points, int steps = 12, int hold = 0, bool finger = true) {
        Pointer(engine::InputEvent::Type::PointerDown, points.front(), finger);
        for (size_t i = 1; i < points.size(); ++i)
            for (int s = 1; s <= steps; ++s)
                Pointer(engine::InputEvent::Type::PointerMove,
                        Vector2::Lerp(points[i - 1], points[i], static_cast<float>(s) / steps), finger);
        for (int i = 0; i < hold; ++i) engine::Application::Step();
        Pointer(engine::InputEvent::Type::PointerUp, points.back(), finger);
    }
    // The rows of the mask (bottom up) a stroke scratched, as fractions of its height.
    std::pair<float, float> ScratchedRows() {
        const engine::Texture2D& mask = *Erasure().maskTexture;
        int low = mask.height(), high = -1;
        for (int y = 0; y < mask.height(); ++y)
            for (int x = 0; x < mask.width(); ++x)
                if (mask.GetPixel32(x, y).a > 0) {
                    low = std::min(low, y);
                    high = std::max(high, y);
                }
        return {static_cast<float>(low) / mask.height(), static_cast<float>(high) / mask.height()};
    }
    uint64_t MaskVersion() { return Erasure().maskTexture->version(); }
    // Mask pixels with any alpha.
    int Scratched() {
        int n = 0;
        for (const engine::Color32& c : Erasure().maskTexture->GetPixels32()) n += c.a > 0;
        return n;
    }
    LevelInfo Task(std::optional<std::string> mask = std::nullopt) {
        LevelInfo info("animals", 1);
        info.maskPath = std::move(mask);
        return info;
    }
    static void WritePng(const std::string& file, const engine::Texture2D& t) {
        std::vector<uint8_t> png = t.EncodeToPNG();
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
};

// With exactly one erasureCost in coins, 30 changing frames are drawn, then the
// coins are gone and the pen draws nothing more.
TEST_F(ErasureModeTest, OneChargeBuysThirtyChangingFrames) {
    BootSample([](content::DataManager& d) {
        d.erasureCost = 4;
        d.startCoins = 4;
    });
    Open(Task());
    WaitForBoard();
    const uint64_t start = MaskVersion();
    Stroke({Finger(0.1f, 0.2f), Finger(0.9f, 0.2f), Finger(0.1f, 0.5f), Finger(0.9f, 0.5f), Finger(0.1f, 0.8f)});
    EXPECT_EQ(MaskVersion() - start, 30u);
    EXPECT_EQ(Coins(), 0);
    ASSERT_TRUE(Record().maskPath.has_value());
    EXPECT_EQ(*Record().maskPath, "animalsmask.png") << "kept relative to the data folder";
    EXPECT_EQ(Erasure().counter, 0);
    EXPECT_EQ(SoundsNamed("wrong"), 0) << "the scratch's coin check is silent";
}

// A finger scratches one unit above itself, so it does not hide the spot; the
// mouse pointer hides nothing, and the pen scratches right where it points.
TEST_F(ErasureModeTest, AFingerScratchesAboveItselfAndTheMouseWhereItPoints) {
    for (bool finger : {true, false}) {
        BootSample();
        Open(Task());
        WaitForBoard();
        const engine::Rect r = PictureRect();
        const float y = r.y + r.height * 0.3f;
        Stroke({{r.x + r.width * 0.2f, y}, {r.x + r.width * 0.8f, y}}, 12, 0, finger);
        const auto [low, high] = ScratchedRows();
        ASSERT_LE(low, high) << "something was scratched";
        const float middle = (low + high) / 2;
        const float unit = engine::Camera::main().PixelsPerUnit() / r.height;
        EXPECT_NEAR(middle, finger ? 0.3f + unit : 0.3f, 0.05f) << (finger ? "finger" : "mouse");
    }
}

// Going over what is already scratched costs nothing, and a pen held still
// on a scratched patch costs nothing either.
TEST_F(ErasureModeTest, RevealedAreaIsFree) {
    BootSample();
    Open(Task());
    WaitForBoard();
    const std::vector<Vector2> line{Finger(0.2f, 0.5f), Finger(0.8f, 0.5f)};
    Stroke(line, 12, 60);
    const int coins = Coins();
    const int counter = Erasure().counter;
    const uint64_t version = MaskVersion();
    ASSERT_GT(version, 1u);
    Stroke(line, 12, 60);
    EXPECT_EQ(MaskVersion(), version);
    EXPECT_EQ(Erasure().counter, counter);
    EXPECT_EQ(Coins(), coins);

    Erasure().maskTexture->Fill(engine::Color::White());
    Erasure().maskTexture->Apply();
    const uint64_t full = MaskVersion();
    Stroke({Finger(0.1f, 0.2f), Finger(0.9f, 0.8f)});
    EXPECT_EQ(MaskVersion(), full);
    EXPECT_EQ(Erasure().counter, counter);
}

// A scratch that leaves the picture ends its stroke; coming back in starts
// the pen where the finger is, with no smear across from where it left.
TEST_F(ErasureModeTest, LeavingThePictureStartsAFreshStroke) {
    BootSample();
    Open(Task());
    WaitForBoard();
    engine::Rect r = PictureRect();
    // Out to the left, down outside the picture, and back in lower down.
    const Vector2 outHigh{r.x - 60, Finger(0, 0.85f).y}, outLow{r.x - 60, Finger(0, 0.15f).y};
    Stroke({Finger(0.15f, 0.85f), Finger(0.3f, 0.85f), outHigh, outLow, Finger(0.15f, 0.15f), Finger(0.3f, 0.15f)}, 14);
    // Between the two strokes, at the left edge half way up, the cover is untouched.
    const engine::Texture2D& mask = *Erasure().maskTexture;
    for (int y = mask.height() * 35 / 100; y < mask.height() * 65 / 100; ++y)
        for (int x = 0; x < mask.width() / 3; ++x) ASSERT_EQ(mask.GetPixel32(x, y).a, 0) << x << "," << y;
    EXPECT_GT(mask.GetPixel32(mask.width() / 4, mask.height() * 85 / 100).a, 0);
    EXPECT_GT(mask.GetPixel32(mask.width() / 4, mask.height() * 15 / 100).a, 0);
}

// Near the right and top edges the pen's block shifts inward and still fits the mask.
TEST_F(ErasureModeTest, PenAtTheEdgeShiftsInward) {
    BootSample();
    Open(Task());
    WaitForBoard();
    Stroke({Finger(0.8f, 0.8f), Finger(0.995f, 0.995f)}, 10, 30);
    const engine::Texture2D& mask = *Erasure().maskTexture;
    const int w = Erasure().eraser->width(), h = Erasure().eraser->height();
    EXPECT_EQ(mask.GetPixel32(mask.width() - w / 2, mask.height() - h / 2).a, 255) << "the block's centre";
    EXPECT_FALSE(driver->Logs().Contains("outside the texture"));
}

// On a new task a short scratch is neither charged nor saved: the task comes back covered.
TEST_F(ErasureModeTest, ShortScratchOnANewTaskIsNotKept) {
    BootSample();
    Open(Task());
    WaitForBoard();
    const int coins = Coins();
    Stroke({Finger(0.3f, 0.5f), Finger(0.5f, 0.5f)}, 8);
    EXPECT_GT(Scratched(), 0);
    EXPECT_LT(Erasure().counter, modes::ErasureManager::framesPerCharge);
    EXPECT_EQ(Coins(), coins);
    engine::SceneManager::LoadScene(0);
    driver->Frames(3);
    EXPECT_FALSE(fs::exists(MaskFile()));
    EXPECT_FALSE(data->saveInstance()->GetDirectoryState("animals")->maskPath.has_value());
    Open(*data->saveInstance()->GetDirectoryState("animals"));
    EXPECT_EQ(Scratched(), 0);
}

// After a charge the mask is saved when the level saves, every time it saves,
// and a resumed task shows it; what the screen shows follows the mask.
TEST_F(ErasureModeTest, SavedMaskComesBackAndShowsThePicture) {
    BootSample({}, true);
    Open(Task());
    WaitForBoard();
    const auto covered = Shot();
    Stroke({Finger(0.05f, 0.3f), Finger(0.45f, 0.3f), Finger(0.05f, 0.6f), Finger(0.45f, 0.6f)}, 16, 10);
    ASSERT_TRUE(Record().maskPath.has_value());
    level::LevelManager::SaveCurrentGameState();
    ASSERT_TRUE(fs::exists(MaskFile()));
    // More scratching after that save still reaches the file when the level ends.
    Stroke({Finger(0.55f, 0.8f), Finger(0.95f, 0.8f)}, 16, 10);
    const std::vector<engine::Color32> scratched = Erasure().maskTexture->GetPixels32();
    engine::SceneManager::LoadScene(0);
    driver->Frames(3);
    std::string bytes;
    ASSERT_TRUE(engine::AtomicFile::Read(MaskFile(), bytes));
    engine::Texture2D onDisk;
    ASSERT_TRUE(onDisk.LoadImage(bytes));
    EXPECT_TRUE(onDisk.GetPixels32() == scratched);
    EXPECT_FALSE(fs::exists(engine::AtomicFile::TempPathFor(MaskFile())));

    Open(*data->saveInstance()->GetDirectoryState("animals"));
    WaitForBoard();
    EXPECT_TRUE(Erasure().maskTexture->GetPixels32() == scratched);
    const auto shown = Shot();
    Keep("erasure-resumed.png");
    const engine::Rect r = PictureRect();
    auto differs = [&](float fx, float fy) {
        int x = static_cast<int>(r.x + r.width * fx), y = static_cast<int>(r.y + r.height * fy);
        return !(covered->GetPixel32(x, y) == shown->GetPixel32(x, y));
    };
    EXPECT_FALSE(differs(0.75f, 0.3f)) << "untouched cover";
    int revealed = 0;
    for (float fx = 0.1f; fx < 0.4f; fx += 0.02f) revealed += differs(fx, 0.3f);
    EXPECT_GT(revealed, 10) << "the picture shows where the mask was scratched";
}

struct BadMask {
    const char* name;
    bool png;  // a real picture of the wrong size, else bytes that are no picture
};

class BadMaskTest : public ErasureModeTest, public ::testing::WithParamInterface<BadMask> {};

// An unusable mask file starts the task covered, says which file, and is kept
// aside instead of being overwritten.
TEST_P(BadMaskTest, StartsCoveredAndKeepsTheFileAside) {
    BootSample();
    if (GetParam().png) {
        engine::Texture2D small(10, 10);
        small.Fill(engine::Color::White());
        WritePng(MaskFile(), small);
    } else {
        std::ofstream(MaskFile()) << "not a picture at all";
    }
    Open(Task(MaskFile()));
    EXPECT_EQ(Scratched(), 0);
    EXPECT_TRUE(driver->Logs().Contains(MaskFile() + ": unusable scratch mask"));
    EXPECT_FALSE(fs::exists(MaskFile()));
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(driver->DataDir()))
        aside += entry.path().filename().string().rfind("animalsmask.png.corrupt-", 0) == 0;
    EXPECT_EQ(aside, 1);
}

// A mask kept relative to the data folder is found whatever folder the game
// started from, and one a save holds whole (inside the folder) still is.
TEST_F(ErasureModeTest, AMaskIsFoundRelativeToTheDataFolderOrWhole) {
    BootSample();
    engine::Texture2D mask(1, 1);
    Open(Task());
    WaitForBoard();
    mask.Reinitialize(Erasure().maskTexture->width(), Erasure().maskTexture->height());
    mask.Fill(engine::Color(1, 1, 1, 1));
    WritePng(MaskFile(), mask);
    const fs::path started = fs::current_path();
    fs::current_path(fs::temp_directory_path());
    for (const std::string& stored : {std::string("animalsmask.png"), MaskFile()}) {
        engine::SceneManager::LoadScene(0);
        driver->Frames(2);
        Open(Task(stored));
        WaitForBoard();
        EXPECT_EQ(Scratched(), Erasure().maskTexture->width() * Erasure().maskTexture->height()) << stored;
    }
    fs::current_path(started);
    EXPECT_FALSE(driver->Logs().Contains("outside the data folder"));
}

// A mask that does not decode says why in the decoder's words.
TEST_F(ErasureModeTest, AnUnreadableMaskKeepsTheDecodersReason) {
    BootSample();
    std::ofstream(MaskFile()) << "<html>not found</html>";
    Open(Task("animalsmask.png"));
    EXPECT_TRUE(driver->Logs().Contains(MaskFile() + ": unusable scratch mask (a text file, not a picture)"));
}

INSTANTIATE_TEST_SUITE_P(Files, BadMaskTest, ::testing::Values(BadMask{"garbage", false}, BadMask{"wrong_size", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A category name that is no plain file name still gets its own mask file in the data folder.
TEST_F(ErasureModeTest, UnsafeCategoryNamesGetASafeMaskFile) {
    BootSample();
    const std::string folder = engine::Paths::persistentDataPath();
    EXPECT_EQ(modes::ErasureManager::MaskPathFor("animals"), "animalsmask.png");
    std::vector<std::string> seen;
    for (std::string name : {std::string("../../etc"), std::string("a/b"), std::string("a\\b"), std::string("x\0y", 3),
                             std::string("")}) {
        const std::string path = engine::Paths::InDataFolder(modes::ErasureManager::MaskPathFor(name));
        EXPECT_EQ(fs::path(path).parent_path(), fs::path(folder)) << path;
        EXPECT_TRUE(engine::Paths::IsInside(path, folder)) << path;
        EXPECT_EQ(std::find(seen.begin(), seen.end(), path), seen.end()) << "one file per name";
        seen.push_back(path);
    }
}

}  // namespace
