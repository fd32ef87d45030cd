#include "level/LevelData.h"

#include "content/DataManager.h"
#include "level/CommonHints.h"
#include "level/LevelManager.h"
#include "level/PlaySound.h"

namespace level {

namespace {

content::DataManager& Data() {
    content::DataManager* data = content::DataManager::Instance();
    if (!data) throw NoDataObject();
    return *data;
}

}  // namespace

bool LevelData::Exists() { return content::DataManager::Instance() != nullptr; }

const content::DataManagerSettings& LevelData::Settings() { return Data(); }

content::CurrentTask LevelData::GetData() { return GetData(Data().currentDir); }

// The selected category's current task, built from the content and the save store.
content::CurrentTask LevelData::GetData(const std::string& dirName) {
    content::DataManager& data = Data();
    content::SaveManager* save = data.saveInstance();
    if (!save) throw NoDataObject();
    data.currentDir = dirName;
    content::CurrentTask& task = data.dictionary;
    const content::TasksDictionary* category = nullptr;
    for (const auto& c : data.levelsData)
        if (c.name == dirName) {
            task.gameType = c.gameType;
            task.localizedDir = c.localizedName;
            if (!category) category = &c;
        }
    task.savedData = save->GetDirectoryState(dirName);
    task.currentDir = dirName;
    if (category) {
        int32_t current = task.savedData->currentLevel;
        int32_t count = static_cast<int32_t>(category->Levels.size());
        if (current >= 1 && current <= count) {
            const content::TaskExample& level = category->Levels[static_cast<size_t>(current - 1)];
            task.rightAnswer = level.rightAnswer;
            task.imageText = level.imageText;
            task.imageDescription = level.imageDescription;
            task.wrongAnswers = level.wrongAnswers;
            task.levelCost = level.Reward(data.defaultWinReward);
        }
        task.dirLength = count;
    }
    return task;
}

std::u32string LevelData::RandomLetters() {
    std::u32string letters;
    for (char16_t c : Data().randomLetters) letters.push_back(static_cast<char32_t>(c));
    return letters;
}

int32_t LevelData::Coins() { return Data().coins; }

void LevelData::EarnCoins(int32_t value, bool sound) {
    content::DataManager& data = Data();
    data.coins += value;
    if (sound) PlaySound("coins");
    if (data.saveInstance()) data.saveInstance()->SetCoinsData(data.coins);
    Common::SetCoinsText();
}

void LevelData::SpendCoins(int hint, const std::any&) {
    content::DataManager& data = Data();
    if (hint < 0 || hint >= HintPrices::kCount) return;
    data.coins -= LevelManager::hintsCost[static_cast<size_t>(hint)];
    if (data.saveInstance()) data.saveInstance()->SetCoinsData(data.coins);
    Common::SetCoinsText();
}

bool& LevelData::isSharing() { return Data().isSharing; }

bool& LevelData::isCategoryCompleted() { return Data().isCategoryCompleted; }

std::string LevelData::GetLocalizedValue(content::ElementType key) { return Data().GetLocalizedValue(key); }

bool LevelData::AdsAllowed() {
    content::SaveManager* save = Data().saveInstance();
    return save && save->GetAds();
}

}  // namespace level
