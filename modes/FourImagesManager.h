#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/gfx/Texture2D.h"
#include "engine/ui/Image.h"

namespace modes {

// The four picture slots of a four-pictures task, in the level and in the win
// popup. Slot 1 shows the task's picture "<dir>\<level>", slots 2 to 4
// "<dir>\<level>_2" to "_4".
class FourImagesManager : public engine::Component {
public:
    std::vector<engine::Ref<engine::Image>> images;

    // Fills every slot with its picture; a missing one leaves its slot empty.
    void OnStart(const std::string& directoryName, int currentLevel);
    // The picture picNum (from 1) of the task, or null with a warning naming it.
    static std::shared_ptr<engine::Texture2D> CreateSprite(const std::string& directoryName, int currentLevel,
                                                           int picNum);
    // The resource name of picture picNum of the task.
    static std::string PictureName(const std::string& directoryName, int currentLevel, int picNum);
};

}  // namespace modes
