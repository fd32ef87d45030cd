/*
 * Late in each frame it works out the heading, the open group's name or, at "main", a localized
 * text, upper-cases it and writes the label only on a change.
 */
#include "ui/BrowserTitle.h"

#include "content/UpperCase.h"
#include "ui/DirectoryPopup.h"
#include "ui/MenuData.h"

namespace ui {

void BrowserTitle::LateUpdate() {
    if (!text) return;
    const std::string& state = DirectoryPopup::currentState;
    std::string wanted = state;
    if (state == "main") {
        const content::LocalizedContent* texts = MenuData::Content();
        wanted = texts ? texts->GetLocalizedValue(topLevelKey) : "";
    }
    wanted = content::ToUpperForDevice(wanted);
    if (text->text != wanted) text->text = wanted;
}

}  // namespace ui
