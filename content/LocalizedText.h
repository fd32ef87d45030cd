#pragma once

#include "content/ElementType.h"
#include "engine/core/Component.h"

namespace content {

// Puts an interface text of the current language on the text element of its
// object when the object starts, in upper case with the device's rules when
// asked. A language change reloads the scene, so the text is set once.
class LocalizedText : public engine::Component {
public:
    ElementType key = ElementType::play_button;
    bool isToUpperNeeded = false;

    // Shows the text of another key at once (and keeps it when Start comes later).
    void SetKey(ElementType newKey);

protected:
    void Start() override;
};

}  // namespace content
