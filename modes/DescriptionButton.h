#pragma once

#include "engine/core/Component.h"

namespace modes {

// The win popup's "learn more" button: it opens a panel with the solved task's
// description, once per popup.
class DescriptionButton : public engine::Component {
public:
    void ShowDescription();

protected:
    void Awake() override;
};

}  // namespace modes
