#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/TaskExample.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace modes {

// Leafs through the tasks of a finished category one at a time: the picture,
// the answer, the reward and the task's number, with arrows to the next and the
// previous task (or a sideways swipe, or the arrow keys); an arrow with no task
// beyond it shows disabled. The gallery keeps the picture shown and those of its
// two neighbours (a step back or forth shows at once); a picture further away
// is let go, so a long walk holds three pictures, not every one it passed. The
// back button or the back key closes it.
class Gallery : public engine::Component, public engine::IDragHandler, public engine::IEndDragHandler {
public:
    // A swipe turns the page when it goes this far sideways, in screen pixels.
    static constexpr float swipeLength = 120;

    // Set by the template.
    engine::Ref<engine::Button> back;
    engine::Ref<engine::Button> arrowRight;
    engine::Ref<engine::Button> arrowLeft;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> directory;
    engine::Ref<engine::Text> task;
    engine::Ref<engine::Text> reward;
    engine::Ref<engine::Text> number;

    int32_t counter = 0;
    std::string dirName;
    std::vector<content::TaskExample> levelsData;
    // The pictures kept, by task index: the one shown and its neighbours at most.
    std::map<int, std::shared_ptr<engine::Sprite>> pool;

    // Opens the gallery on the first task of the category.
    void OnStart(const std::string& dirName);
    // Shows the task at counter (callers pass counter).
    void SetValues(int taskNumber);
    // Loads the picture of the task at counter and keeps it.
    std::shared_ptr<engine::Sprite> CreateSprite();
    void OnArrowRight();
    void OnArrowLeft();

    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    bool RequiresRect() const override { return true; }
    void Update() override;

private:
    // Each arrow is live only while there is a task on its side.
    void RefreshArrows();
    // Lets go of the pictures more than one step from the task shown.
    void DropFarPictures();
};

}  // namespace modes
