#pragma once

#include <cstdint>
#include <optional>

namespace content {

// The daily gift: coins for the first menu of each calendar day, more for each
// day in a row the player came back. Days are the device's local dates,
// counted as whole days since 0001-01-01. A clock set back never pays twice
// for a date and does not break a streak by itself: until the date passes the
// last gift taken, there is simply nothing to take. A date more than a day after
// the last gift is one new day, and the streak starts again.
class DailyGift {
public:
    // The preference keys of the state.
    static constexpr const char* dayKey = "dailyGiftDay";
    static constexpr const char* streakKey = "dailyGiftStreak";

    // The amounts: day 1 pays base, each next day in a row step more, up to
    // the day numbered days, after which every day pays the same.
    struct Rules {
        int32_t base = 20;
        int32_t step = 10;
        int32_t days = 7;
        int32_t CoinsFor(int32_t streakDay) const;
        // The mark lit for a day of the streak (0 to days - 1).
        int32_t MarkFor(int32_t streakDay) const;
    };
    // The last gift taken (day 0: never) and the days in a row it closed.
    struct State {
        int32_t lastDay = 0;
        int32_t streak = 0;
        bool operator==(const State&) const = default;
    };
    // What today offers.
    struct Offer {
        int32_t streakDay = 1;
        int32_t coins = 0;
    };

    // Today's gift, or nothing when it was taken (or the clock is behind it).
    static std::optional<Offer> OfferFor(const State& state, int32_t today, const Rules& rules);
    // The state once today's gift is taken; the same state when there is none.
    static State Take(const State& state, int32_t today, const Rules& rules);

    // The device's local date, from the game's clock.
    static int32_t Today();
    // Seconds from now to the start of the next local date.
    static int64_t SecondsToNextDay();
    // The state in the preference store; values outside what a date and a
    // streak can be read as a gift never taken.
    static State Load();
    static void Store(const State& state);
};

}  // namespace content
