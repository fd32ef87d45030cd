/*
 * Arrow clicks, swipes and arrow keys all end in OnArrowRight or OnArrowLeft, which move counter
 * within levelsData and call SetValues to redraw the page. SetValues takes the picture from pool
 * or loads it, then prunes pool and refreshes the arrows around the new counter. OnStart has to
 * fill levelsData first: while it is empty, both steps and SetValues return without doing
 * anything.
 */
#include "modes/Gallery.h"

#include <cmath>
#include <cstdlib>

#include "content/CommonResources.h"
#include "content/DataManager.h"
#include "content/UpperCase.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeapReserve.h"
#include "engine/core/Input.h"
#include "engine/ui/BackKey.h"
#include "sound/MusicManager.h"

namespace modes {

namespace {
void Blup() {
    sound::MusicManager::Play("blup");
}
}  // namespace

void Gallery::OnStart(const std::string& name) {
    // Keys are task indices without the category, so a picture left from another category would be
    // shown for the same index here.
    pool.clear();
    dirName = name;
    content::DataManager* data = content::DataManager::Instance();
    if (data) {
        if (directory) directory->text = content::ToUpperForContent(data->GetData(dirName).localizedDir);
        if (const auto* tasks = data->GetTasksInfo(dirName)) levelsData = *tasks;
    }
    if (arrowRight) arrowRight->onClick.AddListener(engine::Bind(this, &Gallery::OnArrowRight));
    if (arrowLeft) arrowLeft->onClick.AddListener(engine::Bind(this, &Gallery::OnArrowLeft));
    SetValues(counter);
    engine::Ref<Gallery> self(this);
    if (back) back->onClick.AddListener([self] {
        if (self) engine::Object::Destroy(self->gameObject());
    });
}

void Gallery::SetValues(int taskNumber) {
    if (taskNumber < 0 || taskNumber >= static_cast<int>(levelsData.size())) return;
    const content::TaskExample& t = levelsData[static_cast<size_t>(taskNumber)];
    content::DataManager* data = content::DataManager::Instance();
    // A cost of 0 stands for the default reward; without a DataManager it shows as "+0".
    const int32_t coins = t.cost != 0 ? t.cost : (data ? data->defaultWinReward : 0);
    if (task) task->text = content::ToUpperForContent(t.rightAnswer);
    if (reward) reward->text = "+" + std::to_string(coins);
    if (number) number->text = std::to_string(t.number);
    if (image) {
        auto cached = pool.find(taskNumber);
        // CreateSprite loads by counter, not by taskNumber, so the two must be equal here.
        image->sprite = cached != pool.end() ? cached->second : CreateSprite();
    }
    DropFarPictures();
    RefreshArrows();
}

void Gallery::DropFarPictures() {
    // Stepping from 4 to 5 drops picture 3 and keeps 4, plus 6 if it was already loaded.
    std::erase_if(pool, [this](const auto& entry) { return std::abs(entry.first - counter) > 1; });
}

void Gallery::RefreshArrows() {
    if (arrowLeft) arrowLeft->interactable = counter >= 1;
    // The cast keeps the subtraction signed: an empty list gives -1 and a disabled arrow, where an
    // unsigned size would wrap to a huge number.
    if (arrowRight) arrowRight->interactable = counter < static_cast<int32_t>(levelsData.size()) - 1;
}

std::shared_ptr<engine::Sprite> Gallery::CreateSprite() {
    // Indices start at 0 but picture names at 1, so counter 0 loads "<dir>\1".
    auto sprite = Common::CreateSprite(dirName + "\\" + std::to_string(counter + 1));
    pool[counter] = sprite;
    return sprite;
}

void Gallery::OnArrowRight() {
    // Swipes and keys bypass the button's interactable flag, so the bound is tested here too.
    if (counter < static_cast<int32_t>(levelsData.size()) - 1) {
        ++counter;
        SetValues(counter);
        Blup();
    }
}

void Gallery::OnArrowLeft() {
    if (counter >= 1) {
        --counter;
        SetValues(counter);
        Blup();
    }
}

void Gallery::Awake() {
    engine::BackKey::Add(gameObject(), [self = engine::Ref<Gallery>(this)] {
        if (self) engine::Object::Destroy(self->gameObject());
    });
}

void Gallery::OnDestroy() {
    // A long walk freed a picture at each step; with the gallery gone, the
    // memory they took goes back to the system rather than stay with the heap.
    pool.clear();
    engine::HeapReserve::ReturnFreedAfterFrame();
}

void Gallery::OnDrag(engine::PointerEventData&) {}

void Gallery::OnEndDrag(engine::PointerEventData& e) {
    const float dx = e.position.x - e.pressPosition.x, dy = e.position.y - e.pressPosition.y;
    // With dx = -150, a dy of 40 turns the page, while a dy of 200 counts as vertical and is
    // ignored.
    if (std::fabs(dx) < swipeLength || std::fabs(dx) < std::fabs(dy)) return;
    // The page follows the finger: a swipe to the left brings the next task.
    dx < 0 ? OnArrowRight() : OnArrowLeft();
}

void Gallery::Update() {
    if (engine::Input::GetKeyDown("right")) OnArrowRight();
    if (engine::Input::GetKeyDown("left")) OnArrowLeft();
}

}  // namespace modes
