/*
 * Runs five decoding jobs side by side, two meant to succeed and three meant to fail, and reads
 * their results only once the decoder has been waited for. Each job holds either a texture or an
 * error text, so a bad input is told from a good one without exceptions.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../support/TempFolder.h"
#include "../support/TestHttpServer.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/Paths.h"
#include "engine/io/ThumbnailDecoder.h"

namespace {

namespace fs = std::filesystem;
using engine::ThumbnailDecoder;

// Pictures decode on the decoder's own thread, in the order asked; only the
// thumbnail comes back, and a file that cannot be had says why.
TEST(ThumbnailDecoderTest, DecodesOnItsThreadToTheThumbnailOnly) {
    ThumbnailDecoder::DecodeAtOnce(false);
    const std::string folder = engine::Paths::MakeTempFolder("pq-thumbs-");
    const std::string file = folder + "/wide.png";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the decoder opens the file.
    std::ofstream(file, std::ios::binary) << TestHttpServer::Png(400, 100, engine::Color(0, 0, 1, 1));
    auto fromBytes = ThumbnailDecoder::Decode(TestHttpServer::Png(64, 32, engine::Color(1, 0, 0, 1)), 16, 16);
    auto fromFile = ThumbnailDecoder::DecodeFile(file, 1 << 20, 40, 40);
    auto missing = ThumbnailDecoder::DecodeFile(folder + "/missing.png", 1 << 20, 40, 40);
    // The same file decodes above under a limit of 1 << 20 bytes, so only the limit can make this
    // job fail.
    auto tooLarge = ThumbnailDecoder::DecodeFile(file, 10, 40, 40);
    auto notAPicture = ThumbnailDecoder::Decode("<html>not found</html>", 16, 16);
    ThumbnailDecoder::Wait();
    for (const auto* job : {&fromBytes, &fromFile, &missing, &tooLarge, &notAPicture}) EXPECT_TRUE((*job)->Done());
    ASSERT_NE(fromBytes->Texture(), nullptr);
    // The longer side fills the box and the proportions stay: 64x32 in 16x16 gives 16x8, and
    // 400x100 in 40x40 gives 40x10.
    EXPECT_EQ(fromBytes->Texture()->width(), 16);
    EXPECT_EQ(fromBytes->Texture()->height(), 8);
    EXPECT_EQ(fromBytes->Texture()->GetPixel32(3, 3).r, 255);
    ASSERT_NE(fromFile->Texture(), nullptr);
    EXPECT_EQ(fromFile->Texture()->width(), 40);
    EXPECT_EQ(fromFile->Texture()->height(), 10);
    EXPECT_EQ(missing->Texture(), nullptr);
    EXPECT_NE(missing->Error().find("missing.png: cannot open"), std::string::npos) << missing->Error();
    EXPECT_NE(tooLarge->Error().find("larger than the limit of 10 bytes"), std::string::npos) << tooLarge->Error();
    EXPECT_EQ(notAPicture->Texture(), nullptr);
    EXPECT_FALSE(notAPicture->Error().empty());
    testing_support::RemoveFolder(folder);
}

}  // namespace
