#include "ui/CategoryComplete.h"

#include "content/CommonResources.h"
#include "content/DataManager.h"
#include "content/UpperCase.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PopupMotion.h"
#include "ui/DirectoryPopup.h"

namespace ui {

using content::DataManager;

void CategoryComplete::Show(const std::string& category) { StartCoroutine(Run(category)); }

int32_t CategoryComplete::CoinsOf(const std::string& category) {
    const DataManager* data = DataManager::Instance();
    const auto* tasks = data ? data->GetTasksInfo(category) : nullptr;
    if (!tasks) return 0;
    int64_t sum = 0;
    for (const auto& task : *tasks) sum += task.cost != 0 ? task.cost : data->defaultWinReward;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

engine::Routine CategoryComplete::Run(std::string category) {
    co_await engine::WaitUntil([] {
        auto* browser = FindObjectOfType<DirectoryPopup>();
        return !browser || browser->built;
    });
    DataManager* data = DataManager::Instance();
    if (!data) co_return;
    const content::CurrentTask task = data->GetData(category);
    if (title) title->text = content::ToUpperForContent(task.localizedDir);
    if (picture) {
        picture->sprite = Common::CreateSprite(category + "\\" + std::to_string(task.dirLength));
        if (!picture->sprite) picture->gameObject()->SetActive(false);
    }
    if (coins) coins->text = "+" + std::to_string(CoinsOf(category));
    std::string opened;
    if (auto* browser = FindObjectOfType<DirectoryPopup>())
        for (const auto& name : browser->unlockedNow)
            opened += (opened.empty() ? "" : ", ") + content::ToUpperForContent(data->GetData(name).localizedDir);
    if (unlocked) {
        unlocked->text = data->GetLocalizedValue(content::unlocked_label) + " " + opened;
        unlocked->gameObject()->SetActive(!opened.empty());
    }
    if (!card) co_return;
    // The card comes in with the popups' motion, stays a moment and goes the same way.
    card->SetActive(true);
    co_await engine::WaitForSeconds(seconds);
    if (!card) co_return;
    card->SetActive(false);
    Destroy(gameObject(), engine::PopupMotion::duration + 0.05f);
}

}  // namespace ui
