#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace ads {

// The button that pays coins for watching a rewarded video. Available it reads
// "+N"; a tap asks the advertising wrapper for the video and shows "..." with
// the "noConnection" child until the video closes; then it cools down, counting
// the minutes and seconds left. The end of the cooldown is kept under the
// preference "endTime", so it outlives the screen and the run.
class AdManager : public engine::Component {
public:
    using TimePoint = std::chrono::sys_time<std::chrono::milliseconds>;

    // Set in the template: the button's label.
    engine::Ref<engine::Text> timeLabel;
    engine::Ref<engine::Button> adButton;
    int32_t coinsReward = 200;
    // The cooldown, "hh:mm:ss".
    std::string timeBtwnADs = "00:00:10";
    bool isADseen = false;
    // Milliseconds left in the running countdown.
    double tcounter = 0;
    TimePoint currentTime = Earliest();
    std::chrono::milliseconds _remainingTime{0};
    TimePoint endTime = Earliest();
    std::string Timeformat;
    bool timerSet = false;
    bool countIsReady = false;
    bool usingQuorinAds = false;
    bool usingAdmob = false;
    bool usingMixed = false;
    bool loading = false;

    // The next rewarded video multiplies a level reward instead of paying coinsReward.
    static inline bool doubleCoins = false;

    // Starts the cooldown if one is in force, else offers the video.
    void CheckAd();
    // The video closed: the cooldown starts now and is stored.
    void StartTimer();
    void SetLoading(bool value);
    void UpdateTime();
    void EnableButton(const std::string& text);
    void DisableButton(const std::string& text);
    // "mm:ss" of the minutes (0-59) and seconds of ms milliseconds.
    std::string GetRemainingTime(double ms);
    void StartLoading();
    // The tap.
    void ShowAd();
    // One step of the countdown.
    void StartCountdown();

    // The cooldown of timeBtwnADs ("[d.]hh:mm[:ss]"), or none when it is not a span.
    static std::optional<std::chrono::milliseconds> ParseSpan(const std::string& text);
    // The stored form of a moment: ISO 8601 in UTC, to the millisecond.
    static std::string FormatTime(TimePoint time);
    // A stored moment: the ISO form, else the general date-and-time forms of the
    // common locales in local time; none when it is neither.
    static std::optional<TimePoint> ParseTime(const std::string& text);
    // The earliest moment: no cooldown ends before it.
    static TimePoint Earliest();

    static void ResetStatics() { doubleCoins = false; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    // The cooldown's length (the default ten seconds when the setting is not a span).
    std::chrono::milliseconds Span() const;
};

}  // namespace ads
