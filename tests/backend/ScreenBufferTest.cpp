#include <gtest/gtest.h>

#include <cstdint>

#include "engine/backend/HeadlessBackend.h"
#include "engine/backend/ScreenBuffer.h"

namespace {

using engine::ScreenBuffer;

// A screen of a usable size is all zero once its pages are taken; a side of
// none, below none or beyond what can be drawn gives no memory at all (a
// mistyped --screen costs no gigabytes).
TEST(ScreenBufferTest, UsableSizesAreZeroAndOthersGetNoMemory) {
    struct Case {
        int width, height;
        bool usable;
    } cases[] = {
        {3, 2, true},        {1080, 1920, true}, {ScreenBuffer::maxSide, 1, true},
        {0, 10, false},      {10, -1, false},    {ScreenBuffer::maxSide + 1, 1, false},
        {1, 2000000000, false},
    };
    for (const Case& c : cases) {
        ScreenBuffer screen(c.width, c.height);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        ASSERT_EQ(screen.Data() != nullptr, c.usable);
        if (!c.usable) continue;
        screen.Settle();
        EXPECT_EQ(screen.Pitch(), c.width * 4);
        std::uint32_t any = 0;
        for (long i = 0; i < static_cast<long>(c.width) * c.height; ++i) any |= screen.Data()[i];
        EXPECT_EQ(any, 0u);
    }
}

TEST(ScreenBufferTest, AnOffscreenScreenTooLargeToDrawIsRefused) {
    engine::HeadlessBackend huge(100000, 100000);
    EXPECT_FALSE(huge.IsReady());
}

}  // namespace
