/*
 * Shuffles letters, picks what follows a finished level and shares a picture of the board.
 * OnLevelComplete requests the next scene first and then turns to the ads. Share is a coroutine
 * with waits around the capture; it keeps the picture's name in a preference so that the next
 * share can delete the file.
 */
#include "level/CommonLevel.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>

#include "ads/AdManager.h"
#include "ads/AdMob.h"
#include "content/CommonResources.h"
#include "content/SceneNames.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "level/DesktopShare.h"
#include "level/LetterPool.h"
#include "level/LevelData.h"
#include "level/LevelManager.h"

namespace Common {

namespace {

// Local time as 100-nanosecond ticks since 1 January of year 1.
long long LocalTicks() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    long long sinceEpoch = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
    // This is 719,162 days from year 1 to 1970, each of 864,000,000,000 ticks.
    constexpr long long epochTicks = 621355968000000000LL;
    // The broken-down local time serves only for its offset from UTC, daylight saving included.
    // One hour ahead adds 3600 * 10,000,000 = 36,000,000,000 ticks.
    return epochTicks + sinceEpoch + static_cast<long long>(local.tm_gmtoff) * 10000000LL;
}

}  // namespace

void Shuffle(level::Graphemes& list) {
    level::LetterPool::Shuffle(list, [](int size) { return engine::Random::Range(0, size); });
}

void OnLevelComplete(const std::shared_ptr<content::LevelInfo>& data) {
    if (!data) return;
    const std::optional<content::CurrentTask> category = level::LevelData::GetData(data->directoryName);
    const content::DataManagerSettings* settings = level::LevelData::Settings();
    if (!category || !settings) {
        engine::Log::Error(level::LevelData::startFromMenu);
        return;
    }
    // currentLevel is read as the task to play next: in a category of 20, a value of 20 still
    // loads the level scene and 21 completes the category.
    if (data->currentLevel > category->dirLength) {
        level::LevelData::MarkCategoryCompleted(data->directoryName);
        Common::LoadScene(scenes::menu);
    } else {
        Common::LoadScene(scenes::level);
    }
    const content::AdsIapSettings& ads = settings->adsSettings;
    bool allowed = level::LevelData::AdsAllowed();
    // The first test also keeps the remainder below from dividing by zero. With showAdAfterLevel
    // at 3, the remainder is 0 when currentLevel is 4, 7 or 10.
    if (ads.showAdAfterLevel >= 1 && allowed && !ads::AdManager::doubleCoins && !ads.quorinAds &&
        (data->currentLevel - 1) % ads.showAdAfterLevel == 0)
        ads::AdMob::ShowAdMobAD();
    // A multiplied reward held back this level's interstitial only.
    ads::AdManager::doubleCoins = false;
    if (ads.adMobBanner && allowed) ads::AdMob::RequestBanner();
}

engine::Routine Share(engine::Ref<engine::GameObject> noticeParent) {
    // Real time: the closed hint popup must be gone from the picture.
    co_await engine::WaitForSecondsRealtime(0.1f);
    const std::string folder = engine::Paths::persistentDataPath();
    std::error_code ec;
    // The previous capture is deleted by the name the preference holds, so only a plain name is.
    std::string previous = engine::Prefs::GetString("scr", "defaultScreen.png");
    // This overload reports through the error code instead of throwing, so a capture that is
    // already gone does not stop the share. The old name has to be read before the new one
    // replaces it below.
    if (engine::Paths::IsPlainName(previous)) std::filesystem::remove(engine::Paths::Join(folder, previous), ec);
    else engine::Log::Warning("The preference \"scr\" holds \"" + previous + "\", not a plain file name; nothing is deleted");
    std::string name = "screen" + std::to_string(LocalTicks()) + ".png";
    engine::Prefs::SetString("scr", name);
    std::string file = engine::Paths::Join(folder, name);
    level::DesktopShare::CaptureScreen(file);
    co_await engine::WaitForSeconds(0.6f);
    const std::optional<std::string> title = level::LevelData::GetLocalizedValue(content::ElementType::sharing_title);
    const std::optional<std::string> text = level::LevelData::GetLocalizedValue(content::ElementType::sharing_text);
    const content::DataManagerSettings* settings = level::LevelData::Settings();
    if (title && text && settings)
        level::DesktopShare::Show(*title, *text + " " + settings->adsSettings.appUrl, file, noticeParent);
    else
        engine::Log::Error(level::LevelData::startFromMenu);
    // Reached with or without the texts, so the pause ends even when there was nothing to show.
    level::LevelManager::isPaused = false;
}

}  // namespace Common
