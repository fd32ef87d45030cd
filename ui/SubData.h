#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace ui {

// One group of the category browser: its icon, how many of its categories are
// completed, and the buttons shown while it is open (the top level's entry holds
// the group buttons themselves).
struct SubData {
    std::string iconName;
    int32_t completeDirs = 0;
    std::vector<engine::Ref<engine::Button>> pool;

    explicit SubData(std::string name) : iconName(std::move(name)) {}
};

}  // namespace ui
