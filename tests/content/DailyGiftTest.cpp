/*
 * Checks the daily gift at three levels: the arithmetic of coins and marks, the offer and take
 * steps over a calendar of visits, and the state kept in preferences. Each walk threads one State
 * through OfferFor and Take, so a visit's result depends on the visits before it. The storage test
 * needs the temp folder fixture because Load and Store go through the global preferences.
 */
#include <gtest/gtest.h>

#include "ContentTestFolder.h"
#include "content/DailyGift.h"
#include "engine/io/Prefs.h"

using content::DailyGift;

namespace {

// Failure messages subtract this day, so a reported day 3 means monday + 3.
constexpr int32_t monday = 739000;

TEST(DailyGiftRules, DayOnePaysTheBaseAndEachDayInARowTheStepMoreUpToTheCap) {
    const DailyGift::Rules rules;  // 20, +10, 7 days
    const int32_t expected[] = {20, 30, 40, 50, 60, 70, 80, 80, 80};
    for (int32_t day = 1; day <= 9; ++day) EXPECT_EQ(rules.CoinsFor(day), expected[day - 1]) << "day " << day;
    EXPECT_EQ(rules.MarkFor(1), 0);
    EXPECT_EQ(rules.MarkFor(7), 6);
    EXPECT_EQ(rules.MarkFor(30), 6) << "past the cap the last mark stays lit";
    const DailyGift::Rules huge{1000000, 1000000, 14};
    // 1000000 + 13 * 1000000 = 14000000, which still fits in 32 bits.
    EXPECT_EQ(huge.CoinsFor(14), 14000000);
    const DailyGift::Rules saturating{2000000000, 2000000000, 14};
    // 2000000000 + 13 * 2000000000 is far above INT32_MAX, so the sum must stop there and not
    // wrap.
    EXPECT_EQ(saturating.CoinsFor(14), INT32_MAX);
}

// The days the game is opened, each with the gift it finds (0: none) and the
// streak after taking it.
struct Visit {
    int32_t day;
    int32_t coins;
    int32_t streak;
};
struct Walk {
    const char* name;
    std::vector<Visit> visits;
};

TEST(DailyGift, EveryWalkOfTheCalendarPaysOncePerNewDate) {
    const DailyGift::Rules rules;
    const Walk walks[] = {
        {"a first gift", {{monday, 20, 1}}},
        {"days in a row grow to the cap and stay",
         {{monday, 20, 1}, {monday + 1, 30, 2}, {monday + 2, 40, 3}, {monday + 3, 50, 4}, {monday + 4, 60, 5},
          {monday + 5, 70, 6}, {monday + 6, 80, 7}, {monday + 7, 80, 8}, {monday + 8, 80, 9}}},
        {"the same date twice pays once", {{monday, 20, 1}, {monday, 0, 1}, {monday + 1, 30, 2}, {monday + 1, 0, 2}}},
        {"a missed day starts again at day 1", {{monday, 20, 1}, {monday + 1, 30, 2}, {monday + 3, 20, 1}}},
        {"a date far ahead is one new day, not many", {{monday, 20, 1}, {monday + 400, 20, 1}, {monday + 401, 30, 2}}},
        {"a clock set back pays nothing and keeps the streak",
         {{monday, 20, 1}, {monday + 1, 30, 2}, {monday - 5, 0, 2}, {monday, 0, 2}, {monday + 2, 40, 3}}},
    };
    for (const Walk& walk : walks) {
        DailyGift::State state;
        for (const Visit& visit : walk.visits) {
            // The offer is taken from the state before Take changes it, and an empty offer counts
            // as 0 coins.
            const auto offer = DailyGift::OfferFor(state, visit.day, rules);
            EXPECT_EQ(offer ? offer->coins : 0, visit.coins) << walk.name << ", day " << visit.day - monday;
            // Take is called even when nothing is offered and must then keep both the streak and
            // the last gift's date. In the set-back walk, visits at monday - 5 and monday leave
            // monday + 1 as that date, so monday + 2 still continues the streak to 3.
            state = DailyGift::Take(state, visit.day, rules);
            EXPECT_EQ(state.streak, visit.streak) << walk.name << ", day " << visit.day - monday;
        }
    }
}

using DailyGiftStore = ContentTestFolder;

TEST_F(DailyGiftStore, TheStateOutlivesTheRunAndNonsenseReadsAsNeverTaken) {
    EXPECT_EQ(DailyGift::Load(), DailyGift::State{});
    DailyGift::Store({monday, 3});
    // Drops the loaded values, so the next Load has to get them from the file.
    engine::Prefs::Reset();
    EXPECT_EQ(DailyGift::Load(), (DailyGift::State{monday, 3}));

    struct Case {
        int32_t day, streak;
    };
    // One bad half spoils the pair: a valid streak of 3 beside day -4 is discarded too.
    for (Case bad : {Case{-4, 3}, Case{monday, 0}, Case{monday, -2}, Case{INT32_MAX, 3}}) {
        engine::Prefs::SetInt(DailyGift::dayKey, bad.day);
        engine::Prefs::SetInt(DailyGift::streakKey, bad.streak);
        EXPECT_EQ(DailyGift::Load(), DailyGift::State{}) << bad.day << "/" << bad.streak;
    }
    // The streak key still holds 3 from the last case, so the text in the day key alone must cause
    // the default.
    engine::Prefs::SetString(DailyGift::dayKey, "tomorrow");
    EXPECT_EQ(DailyGift::Load(), DailyGift::State{});
}

}  // namespace
