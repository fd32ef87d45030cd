/*
 * Adds up what a finished category paid and runs the timed card that reports it. Show starts a
 * coroutine that waits for the browser, fills the fields the template has set, shows the card for
 * a fixed time and then removes its own object.
 */
#include "ui/CategoryComplete.h"

#include "content/CommonResources.h"
#include "content/UpperCase.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PopupMotion.h"
#include "ui/DirectoryPopup.h"
#include "ui/MenuData.h"

namespace ui {

void CategoryComplete::Show(const std::string& category) { StartCoroutine(Run(category)); }

int32_t CategoryComplete::CoinsOf(const std::string& category) {
    const auto* tasks = MenuData::GetTasksInfo(category);
    if (!tasks) return 0;
    const int32_t defaultReward = MenuData::Settings()->defaultWinReward;
    // Added in 64 bits and clamped, so a huge total stops at the int32 limit instead of wrapping.
    // With a default of 10, costs of 0 and 30 give 40.
    int64_t sum = 0;
    for (const auto& task : *tasks) sum += task.cost != 0 ? task.cost : defaultReward;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// The category comes by value: the coroutine outlives Show's call, and the caller's string may be
// gone after the first wait.
engine::Routine CategoryComplete::Run(std::string category) {
    // With no browser in the scene the wait ends at once instead of lasting for ever.
    co_await engine::WaitUntil([] {
        auto* browser = FindObjectOfType<DirectoryPopup>();
        return !browser || browser->built;
    });
    if (!MenuData::Exists()) co_return;
    const content::CurrentTask task = *MenuData::GetData(category);
    if (title) title->text = content::ToUpperForDevice(task.localizedDir);
    if (picture) {
        picture->sprite = Common::CreateSprite(category + "\\" + std::to_string(task.dirLength));
        if (!picture->sprite) picture->gameObject()->SetActive(false);
    }
    if (coins) coins->text = "+" + std::to_string(CoinsOf(category));
    std::string opened;
    if (auto* browser = FindObjectOfType<DirectoryPopup>())
        for (const auto& name : browser->unlockedNow)
            opened += (opened.empty() ? "" : ", ") + content::ToUpperForDevice(MenuData::GetData(name)->localizedDir);
    if (unlocked) {
        unlocked->text = MenuData::Content()->GetLocalizedValue(content::unlocked_label) + " " + opened;
        unlocked->gameObject()->SetActive(!opened.empty());
    }
    if (!card) co_return;
    // The card comes in with the popups' motion, stays a moment and goes the same way.
    card->SetActive(true);
    co_await engine::WaitForSeconds(seconds);
    // The card can be destroyed during the wait, so it is tested again.
    if (!card) co_return;
    card->SetActive(false);
    // The extra 0.05 s lets the closing motion finish before the object goes.
    Destroy(gameObject(), engine::PopupMotion::duration + 0.05f);
}

}  // namespace ui
