/*
 * Drives a reward button through offer, loading and cooldown, with Update acting on a few shared
 * flags. StartTimer sets the end of the cooldown and stores it as text; Awake reads it back, and
 * CheckAd compares it with the clock. Update then turns the difference into tcounter once, and
 * StartCountdown lowers it by frame time. When it runs out the clock is read again, so the wall
 * clock, not the sum of frames, decides when the cooldown is over.
 */
#include "ads/AdManager.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "ads/AdMob.h"
#include "content/DataManager.h"
#include "content/SceneNames.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"

namespace ads {

namespace {

using namespace std::chrono;

constexpr const char* endTimeKey = "endTime";
constexpr milliseconds defaultSpan = seconds(10);

// A calendar date and clock time read from text, checked.
struct Moment {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millis = 0;

    bool Valid() const {
        const year_month_day date{std::chrono::year{year}, std::chrono::month(static_cast<unsigned>(month)),
                                  std::chrono::day(static_cast<unsigned>(day))};
        // date.ok() refuses days such as 30 February, and the bounds refuse a second of 60. Both
        // conversions below rely on this check having passed.
        return year >= 1 && year <= 9999 && date.ok() && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
               second >= 0 && second < 60 && millis >= 0 && millis < 1000;
    }
    AdManager::TimePoint AsUtc() const {
        const sys_days date = year_month_day{std::chrono::year{year}, std::chrono::month(static_cast<unsigned>(month)),
                                             std::chrono::day(static_cast<unsigned>(day))};
        return AdManager::TimePoint{date} + hours(hour) + minutes(minute) + seconds(second) + milliseconds(millis);
    }
    // The moment read as the device's local time.
    std::optional<AdManager::TimePoint> AsLocal() const {
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        local.tm_isdst = -1;
        const std::time_t t = std::mktime(&local);
        // mktime reports failure as -1, so the last second before 1970 in UTC counts as unreadable
        // too.
        if (t == static_cast<std::time_t>(-1)) return std::nullopt;
        return AdManager::TimePoint{seconds(t)} + milliseconds(millis);
    }
};

// The whole text matched the pattern.
template <class... Fields>
bool Scan(const std::string& text, const char* pattern, Fields*... fields) {
    // %n does not count in sscanf's result and is stored only when the whole pattern before it
    // matched. Starting at -1 therefore exposes a missing final Z, and the comparison with the
    // text's size exposes anything left over.
    int used = -1;
    std::string withEnd = std::string(pattern) + "%n";
    const int matched = std::sscanf(text.c_str(), withEnd.c_str(), fields..., &used);
    return matched == static_cast<int>(sizeof...(Fields)) && used == static_cast<int>(text.size());
}

std::optional<AdManager::TimePoint> ParseIso(const std::string& text) {
    Moment m;
    // On a text without a fraction the first pattern stops at the dot before reaching millis, so
    // the second try leaves it at 0.
    if (Scan(text, "%4d-%2d-%2dT%2d:%2d:%2d.%3dZ", &m.year, &m.month, &m.day, &m.hour, &m.minute, &m.second,
             &m.millis) ||
        Scan(text, "%4d-%2d-%2dT%2d:%2d:%2dZ", &m.year, &m.month, &m.day, &m.hour, &m.minute, &m.second))
        if (m.Valid()) return m.AsUtc();
    return std::nullopt;
}

// The general date-and-time texts of the common locales: month first
// ("1/31/2026 3:04:05 PM"), day first with slashes or dots, year first.
std::optional<AdManager::TimePoint> ParseLocaleForm(const std::string& text) {
    Moment m;
    char half[3] = {};
    auto twelveHour = [&] {
        const bool pm = std::strcmp(half, "PM") == 0 || std::strcmp(half, "pm") == 0;
        const bool am = std::strcmp(half, "AM") == 0 || std::strcmp(half, "am") == 0;
        if ((!pm && !am) || m.hour < 1 || m.hour > 12) return false;
        // 12 becomes 0 before the half day is added: 12 AM gives 0, 12 PM gives 12 and 3 PM gives
        // 15.
        m.hour = m.hour % 12 + (pm ? 12 : 0);
        return true;
    };
    std::vector<Moment> candidates;
    if (Scan(text, "%d/%d/%d %d:%d:%d %2s", &m.month, &m.day, &m.year, &m.hour, &m.minute, &m.second, half) &&
        twelveHour())
        candidates.push_back(m);
    // Slashes without AM or PM are ambiguous, so both orders are kept, month first. 31/1/2026
    // fails as month 31 and is then read as 31 January, while 3/4/2026 is taken as 4 March.
    if (Scan(text, "%d/%d/%d %d:%d:%d", &m.month, &m.day, &m.year, &m.hour, &m.minute, &m.second)) {
        candidates.push_back(m);
        std::swap(m.month, m.day);
        candidates.push_back(m);
    }
    if (Scan(text, "%d.%d.%d %d:%d:%d", &m.day, &m.month, &m.year, &m.hour, &m.minute, &m.second))
        candidates.push_back(m);
    if (Scan(text, "%d-%d-%d %d:%d:%d", &m.year, &m.month, &m.day, &m.hour, &m.minute, &m.second) ||
        Scan(text, "%d/%d/%d %d:%d:%d", &m.year, &m.month, &m.day, &m.hour, &m.minute, &m.second))
        candidates.push_back(m);
    for (const Moment& c : candidates)
        if (c.Valid())
            if (auto t = c.AsLocal()) return t;
    return std::nullopt;
}

content::DataManager* Data() { return content::DataManager::Instance(); }

}  // namespace

AdManager::TimePoint AdManager::Earliest() { return TimePoint{sys_days{std::chrono::year{1} / 1 / 1}}; }

std::optional<milliseconds> AdManager::ParseSpan(const std::string& text) {
    int days = 0, h = 0, m = 0, s = 0;
    bool read = Scan(text, "%d.%d:%d:%d", &days, &h, &m, &s);
    // A failed pattern may have filled some fields; each try starts afresh.
    if (!read) days = h = m = s = 0, read = Scan(text, "%d:%d:%d", &h, &m, &s);
    // Two numbers are hours and minutes: 00:10 is ten minutes, not ten seconds.
    if (!read) days = h = m = s = 0, read = Scan(text, "%d:%d", &h, &m);
    if (!read || days < 0 || days > 3650 || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return std::nullopt;
    return duration_cast<milliseconds>(std::chrono::days(days) + hours(h) + minutes(m) + seconds(s));
}

std::string AdManager::FormatTime(TimePoint time) {
    // floor rounds towards the past, so a moment before 1970 still gets its own day and a time of
    // day that is not negative.
    const sys_days date = floor<std::chrono::days>(time);
    const year_month_day ymd{date};
    const hh_mm_ss clock{time - date};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
    return text;
}

std::optional<AdManager::TimePoint> AdManager::ParseTime(const std::string& text) {
    if (text.size() > 64) return std::nullopt;
    if (auto iso = ParseIso(text)) return iso;
    return ParseLocaleForm(text);
}

milliseconds AdManager::Span() const {
    if (auto span = ParseSpan(timeBtwnADs)) return *span;
    return defaultSpan;
}

void AdManager::Awake() {
    // The mark is static and outlives a single button, so it is cleared here and the next video
    // pays plain coins unless asked otherwise.
    doubleCoins = false;
    if (content::DataManager* data = Data()) {
        const content::AdsIapSettings& settings = data->adsSettings;
        usingQuorinAds = settings.quorinAds;
        usingAdmob = settings.adMob;
        usingMixed = usingQuorinAds && usingAdmob;
        coinsReward = settings.coinsAdReward;
        timeBtwnADs = settings.delayBetweenAds;
    }
    if (!ParseSpan(timeBtwnADs))
        engine::Log::Warning("The setting \"delayBetweenAds\" is \"" + timeBtwnADs +
                             "\", not a time span \"hh:mm:ss\"; the cooldown is 00:00:10");
    adButton = GetComponent<engine::Button>();
    if (adButton) adButton->onClick.AddListener(engine::Bind(this, &AdManager::ShowAd));
    endTime = Earliest();
    if (engine::Prefs::HasKey(endTimeKey)) {
        const std::string stored = engine::Prefs::GetString(endTimeKey, "");
        if (auto parsed = ParseTime(stored)) endTime = *parsed;
        else
            engine::Log::Warning("The preference \"endTime\" holds \"" + stored.substr(0, 64) +
                                 "\", not a time; no cooldown is in force");
    }
    CheckAd();
}

void AdManager::OnEnable() {
    countIsReady = false;
    // CheckAd sets this flag but does not clear it, so it is reset before the state is worked out
    // again from endTime.
    isADseen = false;
    SetLoading(false);
    CheckAd();
}

void AdManager::Update() {
    // timerSet marks a clock reading not yet used. The countdown clears it, so tcounter is filled
    // once per reading and not refilled from a stale currentTime.
    if (isADseen && timerSet) {
        if (currentTime < endTime) {
            _remainingTime = endTime - currentTime;
            tcounter = static_cast<double>(_remainingTime.count());
            countIsReady = true;
        } else {
            isADseen = false;
        }
    } else if (!loading) {
        EnableButton("+" + std::to_string(coinsReward));
    }
    // During a countdown the branch above enables the button on each frame; this call disables it
    // again in the same frame, so it has to stay after it.
    if (countIsReady) StartCountdown();
}

void AdManager::CheckAd() {
    UpdateTime();
    // An end further off than a full cooldown, as after the clock was set back or the setting
    // shortened, is ignored. With a span of 10 seconds, 3 seconds left start the countdown and an
    // hour left offers the video.
    if (currentTime < endTime && endTime - currentTime <= Span()) isADseen = true;
    else EnableButton("+" + std::to_string(coinsReward));
}

void AdManager::StartTimer() {
    // The fresh reading is the base of the new end and also sets timerSet, which Update needs
    // together with isADseen.
    UpdateTime();
    endTime = currentTime + Span();
    engine::Prefs::SetString(endTimeKey, FormatTime(endTime));
    isADseen = true;
}

void AdManager::SetLoading(bool value) {
    if (engine::GameObject* indicator = gameObject()->Child(children::noConnection)) indicator->SetActive(value);
    loading = value;
}

void AdManager::UpdateTime() {
    currentTime = floor<milliseconds>(engine::Clock::Now());
    timerSet = true;
}

void AdManager::EnableButton(const std::string& text) {
    if (adButton) adButton->interactable = true;
    if (timeLabel) timeLabel->text = text;
}

void AdManager::DisableButton(const std::string& text) {
    if (adButton) adButton->interactable = false;
    if (timeLabel) timeLabel->text = text;
}

std::string AdManager::GetRemainingTime(double ms) {
    // The last step may overshoot below zero; it reads 00:00.
    const long long total = ms > 0 ? static_cast<long long>(ms / 1000) : 0;
    char text[16];
    // Whole hours drop out and fractions are cut: 3,725,900 ms is 3725 s, shown as 02:05.
    std::snprintf(text, sizeof text, "%02lld:%02lld", total / 60 % 60, total % 60);
    Timeformat = text;
    return Timeformat;
}

void AdManager::StartLoading() {
    timerSet = false;
    SetLoading(true);
    DisableButton("...");
}

void AdManager::ShowAd() {
    if (usingMixed) {
        const auto now = engine::Clock::Now().time_since_epoch();
        engine::Random::InitState(static_cast<int>(duration_cast<milliseconds>(now).count() % 1000));
        const int network = engine::Random::Range(0, 2);
        StartLoading();
        if (network == 1) AdMob::ShowAdMobRewardedVideo();
        return;
    }
    if (usingQuorinAds || !usingAdmob) return;
    // The waiting state comes first, so a close handled during the show call is not overwritten by
    // it.
    StartLoading();
    AdMob::ShowAdMobRewardedVideo();
}

void AdManager::StartCountdown() {
    timerSet = false;
    tcounter += static_cast<float>(-engine::Time::deltaTime * 1000.0f);
    DisableButton(GetRemainingTime(tcounter));
    if (tcounter <= 0) {
        countIsReady = false;
        // A new reading sets timerSet, so the next Update compares with endTime: frames that ran
        // ahead of the clock start a short further count, otherwise the cooldown ends.
        UpdateTime();
    }
}

}  // namespace ads
