/*
 * Checks UTF-8 conversion, validation and cutting to a byte limit.
 */
#include <gtest/gtest.h>

#include "engine/core/Utf8.h"

using namespace engine;

TEST(Utf8, RoundTripsLatinCyrillicAndEmoji) {
    for (std::string s : {"abc", "жёлтый", "a😀b", ""}) {
        EXPECT_EQ(U32ToUtf8(Utf8ToU32(s)), s);
        EXPECT_TRUE(IsValidUtf8(s));
    }
    EXPECT_EQ(Utf8ToU32("жёлтый").size(), 6u);
}

TEST(Utf8, RejectsMalformedSequences) {
    // In order: a lead byte alone, an overlong form, a surrogate, a value above U+10FFFF and a
    // stray continuation byte.
    for (std::string s : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\x80"}) {
        EXPECT_FALSE(IsValidUtf8(s)) << s;
    }
    // The literal is split because the hex escape would otherwise take in the b.
    EXPECT_EQ(Utf8ToU32("a\x80" "b"), U"a\uFFFDb");
}

TEST(Utf8, APrefixNeverEndsInsideACharacter) {
    struct Case {
        std::string text;
        std::size_t maxBytes;
        std::string prefix;
    };
    // Each Cyrillic letter takes two bytes, so a limit of 3 falls inside the second and backs up
    // to 2.
    for (const Case& c : {Case{"abc", 5, "abc"}, Case{"abc", 2, "ab"}, Case{"жёлтый", 3, "ж"}, Case{"жёлтый", 4, "жё"},
                          Case{"a😀b", 4, "a"}, Case{"a😀b", 5, "a😀"}, Case{"中文", 2, ""}, Case{"", 0, ""}}) {
        EXPECT_EQ(Utf8Prefix(c.text, c.maxBytes), c.prefix) << c.text << " " << c.maxBytes;
        EXPECT_TRUE(IsValidUtf8(Utf8Prefix(c.text, c.maxBytes)));
    }
}
