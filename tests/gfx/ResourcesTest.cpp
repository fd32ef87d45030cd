#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../support/TempFolder.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("pq-resources-" + std::to_string(::getpid()));
        testing_support::RemoveFolder(root);
        fs::create_directories(root / "Resources/Animals");
        fs::create_directories(root / "Resources/Sounds");
        Texture2D t(3, 2);
        t.Fill(Color(1, 0, 0));
        Write("Resources/Animals/3.png", t.EncodeToPNG());
        Write("Resources/Animals/broken.png", std::vector<uint8_t>{'x', 'y'});
        Write("Resources/Sounds/blup.wav", std::vector<uint8_t>{'R', 'I', 'F', 'F'});
        oldData = Paths::dataPath();
        Paths::SetDataPath(root.string());
        Resources::Clear();
    }
    void TearDown() override {
        Resources::Clear();
        Paths::SetDataPath(oldData);
        testing_support::RemoveFolder(root);
    }
    void Write(const std::string& rel, const std::vector<uint8_t>& bytes) {
        std::ofstream(root / rel, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }

    fs::path root;
    std::string oldData;
};

}  // namespace

TEST_F(ResourcesTest, BothSlashesReachTheSameLoadedFile) {
    auto a = Resources::LoadTexture("Animals/3");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width(), 3);
    EXPECT_EQ(a->GetPixel(0, 0), Color(1, 0, 0));
    EXPECT_EQ(Resources::LoadTexture("Animals\\3"), a);
    EXPECT_EQ(Resources::LoadTexture("/Animals//3"), a);
    EXPECT_EQ(a->name, "3");
}

TEST_F(ResourcesTest, PathsAreNormalised) {
    const std::pair<const char*, const char*> cases[] = {
        {"a\\b", "a/b"}, {"a/b", "a/b"}, {"a\\\\b\\", "a/b"}, {"./a/./b", "a/b"}, {"../secret", ""}, {"a/../../b", ""}, {"", ""},
    };
    for (auto [in, out] : cases) EXPECT_EQ(Resources::Normalize(in), out) << in;
}

TEST_F(ResourcesTest, MissingAndUnreadableFilesGiveNull) {
    LogCapture logs;
    EXPECT_EQ(Resources::LoadTexture("Animals/99"), nullptr);
    EXPECT_EQ(logs.Count(Log::Level::Warning), 0);
    EXPECT_EQ(Resources::LoadTexture("Animals/broken"), nullptr);
    EXPECT_TRUE(logs.Contains(Log::Level::Warning, "Unreadable picture"));
    EXPECT_EQ(Resources::LoadTexture("../Resources/Animals/3"), nullptr);
}

TEST_F(ResourcesTest, AFileAddedLaterIsFound) {
    EXPECT_EQ(Resources::LoadTexture("Animals/4"), nullptr);
    fs::copy_file(root / "Resources/Animals/3.png", root / "Resources/Animals/4.png");
    EXPECT_NE(Resources::LoadTexture("Animals/4"), nullptr);
}

TEST_F(ResourcesTest, SpritesClipsAndFonts) {
    auto sprite = Resources::LoadSprite("Animals\\3");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture, Resources::LoadTexture("Animals/3"));
    EXPECT_EQ(sprite->rect, Rect(0, 0, 3, 2));

    auto clip = Resources::LoadAudioClip("Sounds\\blup");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "blup");
    EXPECT_EQ(clip, Resources::LoadAudioClip("Sounds/blup"));
    EXPECT_EQ(Resources::LoadAudioClip("Sounds/none"), nullptr);
    EXPECT_EQ(Resources::LoadFont("Fonts/none"), nullptr);
}

// A picture stays shared while something holds it; once nothing does and a few
// others were loaded after it, it is freed.
TEST_F(ResourcesTest, PicturesLiveWhileHeld) {
    Texture2D t(2, 2);
    for (int i = 10; i < 16; ++i) Write("Resources/Animals/" + std::to_string(i) + ".png", t.EncodeToPNG());
    auto held = Resources::LoadSprite("Animals/3");
    std::weak_ptr<Texture2D> dropped = Resources::LoadTexture("Animals/10");
    EXPECT_FALSE(dropped.expired());
    for (int i = 11; i < 16; ++i) Resources::LoadTexture("Animals/" + std::to_string(i));
    EXPECT_TRUE(dropped.expired());
    EXPECT_EQ(Resources::LoadSprite("Animals/3"), held);
    EXPECT_EQ(Resources::LoadTexture("Animals/3"), held->texture);
    // Loaded again after it went: a new picture from the file.
    EXPECT_NE(Resources::LoadTexture("Animals/10"), nullptr);
}

// A thumbnail is its own small picture, shared per path and size, and gone with
// its last holder; the full picture is not loaded for it.
TEST_F(ResourcesTest, ThumbnailsAreSharedPerPathAndSize) {
    Texture2D big(120, 80);
    big.Fill(Color(0, 1, 0));
    Write("Resources/Animals/big.png", big.EncodeToPNG());
    auto small = Resources::LoadThumbnail("Animals/big", 30, 30);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->texture->width(), 30);
    EXPECT_EQ(small->texture->height(), 20);
    EXPECT_EQ(small->texture->GetPixel(15, 10), Color(0, 1, 0));
    EXPECT_EQ(Resources::LoadThumbnail("Animals\\big", 30, 30), small);
    auto other = Resources::LoadThumbnail("Animals/big", 60, 60);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, small);
    EXPECT_EQ(other->texture->width(), 60);
    auto full = Resources::LoadTexture("Animals/big");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->width(), 120);

    std::weak_ptr<Sprite> gone = small;
    small.reset();
    EXPECT_TRUE(gone.expired()) << "a thumbnail is not kept among the recent pictures";

    EXPECT_EQ(Resources::LoadThumbnail("Animals/none", 30, 30), nullptr);
    EXPECT_EQ(Resources::LoadThumbnail("Animals/big", 0, 30), nullptr);
    EXPECT_EQ(Resources::LoadThumbnail("../big", 30, 30), nullptr);
    LogCapture logs;
    EXPECT_EQ(Resources::LoadThumbnail("Animals/broken", 30, 30), nullptr);
    EXPECT_TRUE(logs.Contains(Log::Level::Warning, "Unreadable picture"));
}

// Each picture of a batch is the one LoadTexture gives afterwards (decoded once,
// in the cache); what cannot be loaded is null in its place, with the reason
// logged as for a single load; one path twice gives one picture.
TEST_F(ResourcesTest, ABatchOfPicturesComesBackInPlaceAndIsLoadedOnce) {
    for (int i = 1; i <= 6; ++i) {
        Texture2D t(i, 2);
        t.Fill(Color(0, 0, static_cast<float>(i) / 6));
        Write("Resources/Animals/w" + std::to_string(i) + ".png", t.EncodeToPNG());
    }
    auto early = Resources::LoadTexture("Animals/w6");
    ASSERT_NE(early, nullptr);
    LogCapture logs;
    std::vector<std::string> paths{"Animals/w1", "Animals\\w2", "Animals/missing", "Animals/broken",
                                   "../Animals/w3", "Animals/w4", "Animals/w5", "Animals/w1", "Animals/w6", ""};
    auto pictures = Resources::LoadTextures(paths);
    ASSERT_EQ(pictures.size(), paths.size());
    const int widths[] = {1, 2, 0, 0, 0, 4, 5, 1, 6, 0};  // 0: no picture
    for (std::size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i]);
        if (widths[i] == 0) {
            EXPECT_EQ(pictures[i], nullptr);
            continue;
        }
        ASSERT_NE(pictures[i], nullptr);
        EXPECT_EQ(pictures[i]->width(), widths[i]);
        EXPECT_EQ(Resources::LoadTexture(paths[i]), pictures[i]);
    }
    EXPECT_EQ(pictures[0], pictures[7]);
    EXPECT_EQ(pictures[8], early);
    EXPECT_EQ(pictures[1]->name, "w2");
    EXPECT_EQ(logs.Count(Log::Level::Warning), 1);
    EXPECT_TRUE(logs.Contains(Log::Level::Warning, "broken.png"));
}

// Pictures decoded ahead come back from Take as a load would give them; the
// warnings of those that fail are given by Take, on the thread that takes them.
// A batch dropped untaken waits for its threads and caches nothing.
TEST_F(ResourcesTest, PicturesDecodedAheadAreTakenLaterOrDroppedWithoutATrace) {
    for (int i = 1; i <= 3; ++i) {
        Texture2D t(i, 1);
        t.Fill(Color(1, 0, 0));
        Write("Resources/Animals/a" + std::to_string(i) + ".png", t.EncodeToPNG());
    }
    LogCapture logs;
    Resources::Batch dropped = Resources::DecodeAhead({"Animals/a3"});
    Resources::Batch batch = Resources::DecodeAhead({"Animals/a1", "Animals/broken", "Animals/a2"});
    EXPECT_EQ(logs.Count(Log::Level::Warning), 0);
    { Resources::Batch gone = std::move(dropped); }
    auto pictures = batch.Take();
    ASSERT_EQ(pictures.size(), 3u);
    ASSERT_NE(pictures[0], nullptr);
    EXPECT_EQ(pictures[0]->width(), 1);
    EXPECT_EQ(pictures[1], nullptr);
    ASSERT_NE(pictures[2], nullptr);
    EXPECT_EQ(Resources::LoadTexture("Animals/a2"), pictures[2]);
    EXPECT_EQ(logs.Count(Log::Level::Warning), 1);
    EXPECT_TRUE(logs.Contains(Log::Level::Warning, "broken.png"));
    EXPECT_TRUE(batch.Take().empty()) << "a batch is taken once";
    // The dropped batch's picture was never cached: a load reads the file as it is now.
    Texture2D wider(5, 1);
    Write("Resources/Animals/a3.png", wider.EncodeToPNG());
    ASSERT_NE(Resources::LoadTexture("Animals/a3"), nullptr);
    EXPECT_EQ(Resources::LoadTexture("Animals/a3")->width(), 5);
}
