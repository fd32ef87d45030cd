#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// A folder of a few pictures, one of them damaged.
class ResourcesBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("pq-resources-batch-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "Resources/Animals");
        for (int i = 1; i <= 6; ++i) {
            Texture2D t(i, 2);
            t.Fill(Color(0, 0, static_cast<float>(i) / 6));
            std::vector<uint8_t> png = t.EncodeToPNG();
            std::ofstream(root / ("Resources/Animals/" + std::to_string(i) + ".png"), std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
        std::ofstream(root / "Resources/Animals/broken.png") << "xy";
        oldData = Paths::dataPath();
        Paths::SetDataPath(root.string());
        Resources::Clear();
    }
    void TearDown() override {
        Resources::Clear();
        Paths::SetDataPath(oldData);
        fs::remove_all(root);
    }

    fs::path root;
    std::string oldData;
};

}  // namespace

// Each picture of the batch is the one LoadTexture gives afterwards (decoded once,
// in the cache); what cannot be loaded is null in its place, with the reason
// logged as for a single load; one path twice gives one picture.
TEST_F(ResourcesBatchTest, PicturesComeBackInPlaceAndAreLoadedOnce) {
    auto early = Resources::LoadTexture("Animals/6");
    ASSERT_NE(early, nullptr);
    LogCapture logs;
    std::vector<std::string> paths{"Animals/1", "Animals\\2", "Animals/missing", "Animals/broken",
                                   "../Animals/3", "Animals/4", "Animals/5", "Animals/1", "Animals/6", ""};
    auto pictures = Resources::LoadTextures(paths);
    ASSERT_EQ(pictures.size(), paths.size());
    struct Want {
        int index;
        int width;  // 0: no picture
    } wants[] = {{0, 1}, {1, 2}, {2, 0}, {3, 0}, {4, 0}, {5, 4}, {6, 5}, {7, 1}, {8, 6}, {9, 0}};
    for (const Want& w : wants) {
        SCOPED_TRACE(paths[w.index]);
        if (w.width == 0) {
            EXPECT_EQ(pictures[w.index], nullptr);
            continue;
        }
        ASSERT_NE(pictures[w.index], nullptr);
        EXPECT_EQ(pictures[w.index]->width(), w.width);
        EXPECT_EQ(Resources::LoadTexture(paths[w.index]), pictures[w.index]);
    }
    EXPECT_EQ(pictures[0], pictures[7]);
    EXPECT_EQ(pictures[8], early);
    EXPECT_EQ(pictures[1]->name, "2");
    EXPECT_EQ(logs.Count(Log::Level::Warning), 1);
    EXPECT_TRUE(logs.Contains(Log::Level::Warning, "broken.png"));
}
