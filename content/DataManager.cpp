/*
 * Keeps the player's coins, the selected category and the save store in one object that outlives
 * scene loads. Awake settles which instance stays, then loads the language and opens the store;
 * until then saveStore is null, which the methods that use it check for. GetData joins a
 * category's configured tasks with its saved record to describe the current task. Coin and
 * statistics changes touch the store in memory and reach the file with a later save. A cloud copy
 * goes from CheckIsPopupNeeded through GpPopup to SaveFromGP, which the popup receives as its
 * accept action.
 */
#include "content/DataManager.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "content/CommonResources.h"
#include "content/SceneNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Saturating.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "sound/MusicManager.h"

namespace content {

// LocalizedContent receives this same object, seen as its settings. This works because
// DataManagerSettings stands before LocalizedContent in the base list, so its fields are already
// built here; with the two bases swapped they would not be.
DataManager::DataManager() : LocalizedContent(static_cast<const DataManagerSettings&>(*this)) {}

DataManager::~DataManager() {
    // A duplicate that goes away must leave the pointer alone, since it then points at the
    // survivor. OnDestroy makes the same check.
    if (instance == this) instance = nullptr;
}

// Hooks and listeners can refer to objects of the run that ended, so they are emptied here,
// SaveManager's afterSave among them. The instance is only forgotten, not destroyed.
void DataManager::ResetStatics() {
    instance = nullptr;
    showLanguagePopup = nullptr;
    openSavePopup = nullptr;
    SaveManager::afterSave = nullptr;
    OnCoinsChanged.Clear();
    OnDirectoryReloaded.Clear();
}

// A second instance returns before it reads the language or the save, so the survivor's store and
// coins are not disturbed.
void DataManager::Awake() {
    if (instance && instance != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
    InitLanguage();
    InitializeSaveData();
}

void DataManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void DataManager::Reload() {
    InitLanguage();
    InitializeSaveData();
}

// The folder is ensured first so that the save has somewhere to go. coins is a copy of the store's
// count, and SpendCoins, EarnCoins and SaveFromGP keep the two in step. When Reload calls this
// again, the assignment destroys the old store, so a pointer from saveInstance() must not be kept
// across it.
void DataManager::InitializeSaveData() {
    engine::Paths::EnsureFolder(engine::Paths::persistentDataPath());
    path = engine::Paths::Join(engine::Paths::persistentDataPath(), "saves.json");
    saveStore = std::make_unique<SaveManager>(path, startCoins);
    coins = saveStore->GetCoins();
    adsSettings.nonpersonalizedAds = engine::Prefs::GetInt("gdpr", 0) == 1;
}

void DataManager::ResetHintsOnLanguageChange() {
    if (saveStore) LocalizedContent::ResetHintsOnLanguageChange(*saveStore, path);
}

// Listeners get the fresh record before it is saved, so an open level has already switched to it
// when the file is written.
void DataManager::ReloadDirectory() {
    auto fresh = std::make_shared<LevelInfo>(currentDir, 1);
    OnDirectoryReloaded.Raise(fresh);
    SaveGameState(fresh);
}

// With 10 tasks a saved 15 becomes 11, which GetData takes as completed, and a saved 0 becomes 1.
// An empty category allows only 1, which is already past its end.
void DataManager::HoldToTasks(LevelInfo& record, int32_t count) {
    // Task 1 to the last one, or one past it for a completed category.
    const int32_t bounded = std::clamp(record.currentLevel, 1, engine::SaturatingAdd(count, 1));
    if (bounded == record.currentLevel) return;
    engine::Log::Warning(path + ": " + record.directoryName + ": currentLevel " + std::to_string(record.currentLevel) +
                         " is outside 1 to " + std::to_string(count + 1) + "; " + std::to_string(bounded) + " is used");
    record.currentLevel = bounded;
}

CurrentTask DataManager::GetData(const std::string& dirName) {
    currentDir = dirName;
    const TasksDictionary* category = nullptr;
    // Of several categories with the name, the levels are the first one's and the type and title the last one's.
    if (const auto* found = categoryIndex.Find(levelsData, dirName)) {
        category = &levelsData[found->first];
        dictionary.gameType = levelsData[found->last].gameType;
        dictionary.localizedDir = levelsData[found->last].localizedName;
    }
    if (saveStore) dictionary.savedData = saveStore->GetDirectoryState(dirName);
    dictionary.currentDir = dirName;
    if (category) {
        const int32_t count = static_cast<int32_t>(category->Levels.size());
        if (dictionary.savedData) HoldToTasks(*dictionary.savedData, count);
        // Task numbers start at 1 and the vector at 0: with 10 tasks, number 3 reads Levels[2],
        // while 11 skips the block. HoldToTasks has kept a saved number at 1 or more, so the index
        // cannot fall below 0.
        const int32_t current = dictionary.savedData ? dictionary.savedData->currentLevel : 1;
        if (current <= count) {
            const TaskExample& task = category->Levels[static_cast<size_t>(current - 1)];
            dictionary.rightAnswer = task.rightAnswer;
            dictionary.imageText = task.imageText;
            dictionary.imageDescription = task.imageDescription;
            dictionary.wrongAnswers = task.wrongAnswers;
            dictionary.levelCost = task.Reward(defaultWinReward);
        }
        dictionary.dirLength = count;
    }
    return dictionary;
}

// The result points into levelsData, so it holds only while that list is unchanged; look the
// category up again after a language load.
const TasksDictionary* DataManager::FindCategory(const std::string& name) const {
    const auto* found = categoryIndex.Find(levelsData, name);
    return found ? &levelsData[found->first] : nullptr;
}

const std::vector<TaskExample>* DataManager::GetTasksInfo(const std::string& dirname) const {
    const TasksDictionary* category = FindCategory(dirname);
    return category ? &category->Levels : nullptr;
}

// Only a positive price is added to coinsSpent, but the event is raised for any price. The store
// is updated before the event, so a listener finds the new balance in both places.
void DataManager::SpendCoins(int32_t price) {
    coins = engine::SaturatingSub(coins, price);
    if (CountsStats() && price > 0) {
        auto& stats = saveStore->saveData.stats;
        stats.coinsSpent = engine::SaturatingAdd(stats.coinsSpent, price);
    }
    if (saveStore) saveStore->SetCoinsData(coins);
    OnCoinsChanged.Raise(coins);
}

// With 100 coins and a value of 30, the store and the event get 130 and coinsEarned grows by 30. A
// value of 0 or less leaves coinsEarned as it is.
void DataManager::EarnCoins(int32_t value, bool withSound) {
    coins = engine::SaturatingAdd(coins, value);
    if (CountsStats() && value > 0) {
        auto& stats = saveStore->saveData.stats;
        stats.coinsEarned = engine::SaturatingAdd(stats.coinsEarned, value);
    }
    if (withSound) sound::MusicManager::Play("coins");
    if (saveStore) saveStore->SetCoinsData(coins);
    OnCoinsChanged.Raise(coins);
}

void DataManager::SaveGameState(const std::shared_ptr<LevelInfo>& data) {
    if (!saveStore || !data) return;
    saveStore->SetDirectoryState(data);
    saveStore->Save(path);
}

// A category open from the start that also has a saved record is listed twice, so callers must
// allow for repeated names; UnlockNextLevels absorbs them in its set.
std::vector<std::string> DataManager::GetUnlockedDirs() const {
    std::vector<std::string> names;
    for (const auto& c : levelsData)
        if (c.orderNumber <= unlockedAtStart) names.push_back(c.name);
    if (saveStore)
        for (auto& name : saveStore->GetUnlockedDirectories()) names.push_back(std::move(name));
    return names;
}

void DataManager::UnlockNextLevels(const std::vector<std::string>& opened,
                                   const std::vector<TasksDictionary>& sorted) {
    if (!saveStore) return;
    std::vector<std::string> next;
    // The set starts with the opened names and takes in each further name as it is met, so a name
    // repeated in sorted is chosen once. With A open, sorted as A, B, B, C and a step of 2, B and
    // C are opened.
    std::unordered_set<std::string> skip(opened.begin(), opened.end());
    for (const auto& c : sorted)
        if (skip.insert(c.name).second) next.push_back(c.name);
    const size_t step = unlockStep > 0 ? static_cast<size_t>(unlockStep) : 0;
    if (next.size() > step) next.resize(step);
    // Storing the state just fetched gives the category a record, and a record is what makes
    // GetUnlockedDirs list it. The file is not written here.
    for (const auto& name : next) saveStore->SetDirectoryState(saveStore->GetDirectoryState(name));
}

bool DataManager::IsAdsAllowed() const { return saveStore && saveStore->GetAds(); }

const PlayerStats* DataManager::Stats() const { return saveStore ? &saveStore->saveData.stats : nullptr; }

void DataManager::CountSolved(GameType type) {
    const auto mode = static_cast<int32_t>(type);
    // The mode becomes an array index below, so it is checked first.
    if (!CountsStats() || !IsGameType(mode)) return;
    int32_t& solved = saveStore->saveData.stats.solved[static_cast<size_t>(mode)];
    solved = engine::SaturatingAdd(solved, 1);
}

void DataManager::CountHint(int32_t kind) {
    if (!CountsStats() || kind < 0 || kind >= hintKindCount) return;
    int32_t& bought = saveStore->saveData.stats.hints[static_cast<size_t>(kind)];
    bought = engine::SaturatingAdd(bought, 1);
}

void DataManager::CountStreak(int32_t streak) {
    if (!CountsStats()) return;
    int32_t& longest = saveStore->saveData.stats.longestStreak;
    // A streak of 3 after a longest of 5 changes nothing.
    longest = std::max(longest, streak);
}

void DataManager::Update() {
    if (!CountsStats()) return;
    // Time in front of the game: the clock between frames, where a gap longer
    // than a minute (the window left alone, the machine asleep) counts as a minute.
    const auto now = engine::Clock::Now();
    // The first frame after a start or a pause has nothing to measure from and only sets
    // lastFrame.
    if (lastFrame) {
        const double gap = std::chrono::duration<double>(now - *lastFrame).count();
        playedRemainder += std::clamp(gap, 0.0, 60.0);
        // Whole seconds go to the statistics and the rest waits: three frames of 0.4 seconds make
        // 1.2, which adds 1 and keeps 0.2. Less than 1 is carried over and a gap adds at most 60,
        // so the cast to 32 bits cannot overflow.
        const double whole = std::floor(playedRemainder);
        if (whole >= 1) {
            int32_t& seconds = saveStore->saveData.stats.secondsPlayed;
            seconds = engine::SaturatingAdd(seconds, static_cast<int32_t>(whole));
            playedRemainder -= whole;
        }
    }
    lastFrame = now;
}

// The argument is ignored: leaving and returning both forget the last frame, so the time away is
// not counted as a gap.
void DataManager::OnApplicationPause(bool) { lastFrame.reset(); }

void DataManager::CheckIsPopupNeeded(const std::string& saveString) {
    if (!saveStore) return;
    if (saveStore->Compare(saveString)) {
        saveStore->Save(path);
        return;
    }
    GpPopup(saveString);
}

void DataManager::GpPopup(const std::string& saveString) {
    std::string error;
    // Parsing comes before anything is built, so an unreadable cloud save opens no popup and
    // leaves the local save as it was.
    auto data = SaveManager::StringToStruct(saveString, &error);
    if (!data) {
        engine::Log::Error("Cloud save not readable: " + error);
        return;
    }
    const engine::Template* popupTemplate = Common::CreateFromPrefab("SavePopup");
    engine::GameObject* canvas = engine::GameObject::FindWithTag(tags::mainCanvas);
    if (!popupTemplate || !canvas) {
        engine::Log::Warning("The cloud save popup cannot open: no \"SavePopup\" template or \"main_canvas\"");
        return;
    }
    engine::GameObject* popup = Instantiate(popupTemplate, canvas);
    if (openSavePopup) {
        openSavePopup(popup, *data, engine::Bind(this, &DataManager::SaveFromGP));
    }
}

void DataManager::SaveFromGP(const DataToSave& data) {
    if (!saveStore) return;
    saveStore->SetCoinsData(data.coinsCount);
    coins = data.coinsCount;
    saveStore->SetAds(data.ads);
    saveStore->saveData.stats.TakeLarger(data.stats);
    // The store gets its own copy of each record, so later play does not change the data the popup
    // handed over.
    for (const auto& record : data.levelsInfo) if (record) saveStore->SetDirectoryState(std::make_shared<LevelInfo>(*record));
    // A level open now saves its record as it ends: it must save the restored one.
    if (!currentDir.empty()) OnDirectoryReloaded.Raise(saveStore->GetDirectoryState(currentDir));
    saveStore->Save(path);
    Common::LoadScene(scenes::menu);
}

}  // namespace content
