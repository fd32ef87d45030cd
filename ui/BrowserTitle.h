#pragma once

#include <string>

#include "content/ElementType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace ui {

// The heading of the category browser: the title of the open group, or the
// game's title at the top level.
class BrowserTitle : public engine::Component {
public:
    engine::Ref<engine::Text> text;
    // The interface text shown at the top level.
    content::ElementType topLevelKey = content::ElementType::sharing_title;

protected:
    void LateUpdate() override;
};

}  // namespace ui
