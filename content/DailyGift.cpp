/*
 * Works out a reward that depends on consecutive days, from the last day taken and the streak
 * length. OfferFor decides and Take turns its offer into the next state; neither writes
 * preferences, so the caller has to Store what Take returns.
 */
#include "content/DailyGift.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Saturating.h"
#include "engine/io/Prefs.h"

namespace content {

namespace {
constexpr int64_t ticksPerDay = 864000000000LL;
// 0001-01-01 to 9999-12-31.
constexpr int32_t lastDate = 3652058;
}  // namespace

int32_t DailyGift::Rules::CoinsFor(int32_t streakDay) const {
    // The inner max keeps the clamp's bounds in order when days is below 1. With days 7, base 50
    // and step 10, day 9 counts as 7 and gives 110.
    const int32_t day = std::clamp(streakDay, 1, std::max(days, 1));
    return std::max(0, engine::SaturatingAdd(base, engine::SaturatingMul(step, day - 1)));
}

int32_t DailyGift::Rules::MarkFor(int32_t streakDay) const {
    return std::clamp(streakDay, 1, std::max(days, 1)) - 1;
}

std::optional<DailyGift::Offer> DailyGift::OfferFor(const State& state, int32_t today, const Rules& rules) {
    int32_t day = 1;
    if (state.lastDay > 0) {
        if (today <= state.lastDay) return std::nullopt;
        // After day 100 with streak 3, day 101 offers 4 and day 102 starts again at 1.
        if (today == state.lastDay + 1) day = engine::SaturatingAdd(std::max(state.streak, 0), 1);
    }
    return Offer{day, rules.CoinsFor(day)};
}

DailyGift::State DailyGift::Take(const State& state, int32_t today, const Rules& rules) {
    const std::optional<Offer> offer = OfferFor(state, today, rules);
    if (!offer) return state;
    return State{today, offer->streakDay};
}

int32_t DailyGift::Today() { return static_cast<int32_t>(engine::Clock::LocalTicks() / ticksPerDay); }

int64_t DailyGift::SecondsToNextDay() {
    const int64_t intoDay = engine::Clock::LocalTicks() % ticksPerDay;
    // Rounds up, so one tick before midnight still gives 1.
    return (ticksPerDay - intoDay + 9999999) / 10000000;
}

DailyGift::State DailyGift::Load() {
    State state{engine::Prefs::GetInt(dayKey, 0), engine::Prefs::GetInt(streakKey, 0)};
    if (state.lastDay <= 0 || state.lastDay > lastDate || state.streak < 1) return State{};
    return state;
}

void DailyGift::Store(const State& state) {
    engine::Prefs::SetInt(dayKey, state.lastDay);
    engine::Prefs::SetInt(streakKey, state.streak);
}

}  // namespace content
