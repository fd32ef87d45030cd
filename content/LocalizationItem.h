#pragma once

#include <string>

#include "content/ElementType.h"

namespace content {

// One interface text of a content file: which text it is and its wording.
struct LocalizationItem {
    ElementType key = ElementType::play_button;
    std::string value;

    LocalizationItem() = default;
    LocalizationItem(ElementType key_, std::string value_) : key(key_), value(std::move(value_)) {}
};

}  // namespace content
