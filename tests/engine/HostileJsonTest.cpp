/*
 * Feeds ParseJson broken and extreme texts and checks that it reports failure through its result,
 * without throwing. A table lists refused texts with the line, column and field that the optional
 * JsonError must hold, and a last test lists odd texts that must still parse. Lines and columns
 * count from 1, and the field is a path such as levelsInfo[1].currentLevel.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/io/Json.h"

using engine::JsonError;
using engine::ParseJson;

namespace {

// A refused text and the error expected for it. The message needs to be only a part of the
// reported one, and an empty field means the error belongs to no field.
struct Refused {
    std::string text;
    int line;
    int column;
    const char* field;
    const char* message;
};

// Every one of these once came from a file a player or an author can edit; none
// may throw, and each says where it stopped.
TEST(HostileJsonTest, RefusedWithLineColumnAndField) {
    // A column marks where parsing stopped: the first case's number starts at character 15, and
    // the 65th bracket is the first one too deep. The explicit length of 9 keeps the zero byte in
    // its text, which would otherwise end the string there.
    const Refused cases[] = {
        {R"({"coinsCount":1e400})", 1, 15, "coinsCount", "number overflow parsing '1e400'"},
        {"{\n  \"a\": [1, 2,\n    -1e999]}", 3, 5, "a[2]", "number overflow"},
        {R"({"levelsInfo":[{"x":1},{"currentLevel":1E+400}]})", 1, 40, "levelsInfo[1].currentLevel", "number overflow"},
        {std::string(100000, '['), 1, 65, "", "nested deeper than 64 levels"},
        {"{\"a\":\"\xC3\x28\"}", 1, 8, "a", "invalid string"},
        {R"({"a":"\ud800"})", 1, 13, "a", "surrogate"},
        {"", 1, 1, "", "unexpected end of input"},
        {std::string("{\"a\":1,\0}", 9), 1, 8, "a", "syntax error"},
        {R"({"a":1} trailing)", 1, 11, "", "syntax error"},
        {R"({"a":1,})", 1, 8, "a", "syntax error"},
    };
    for (const Refused& c : cases) {
        JsonError error;
        EXPECT_FALSE(ParseJson(c.text, &error)) << c.text.substr(0, 40);
        EXPECT_EQ(error.line, c.line) << c.text.substr(0, 40);
        EXPECT_EQ(error.column, c.column) << c.text.substr(0, 40);
        EXPECT_EQ(error.field, c.field) << c.text.substr(0, 40);
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
        EXPECT_FALSE(ParseJson(c.text)) << "no error record wanted: still no throw";
    }
}

TEST(HostileJsonTest, DescribeNamesFileLineAndField) {
    JsonError error;
    ASSERT_FALSE(ParseJson("{\n \"startCoins\": 1e400\n}", &error));
    EXPECT_EQ(error.Describe("settings.json"), "settings.json: line 2, column 16: startCoins: number overflow parsing '1e400'");
}

TEST(HostileJsonTest, EdgesThatAreStillJson) {
    // Brackets inside strings are text, not nesting.
    auto inString = ParseJson("[\"" + std::string(1000, '[') + "\"]");
    ASSERT_TRUE(inString);
    EXPECT_EQ((*inString)[0].get<std::string>().size(), 1000u);
    // Exactly 64 levels are still accepted.
    auto deepest = ParseJson(std::string(64, '[') + std::string(64, ']'));
    EXPECT_TRUE(deepest);
    // Too large for 64 bits is a fractional number, too small rounds to zero.
    auto big = ParseJson("[99999999999999999999999, 1e-400]");
    ASSERT_TRUE(big);
    EXPECT_TRUE((*big)[0].is_number_float());
    EXPECT_EQ((*big)[1].get<double>(), 0.0);
}

}  // namespace
