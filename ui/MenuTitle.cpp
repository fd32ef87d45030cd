#include "ui/MenuTitle.h"

#include "content/UpperCase.h"
#include "ui/MenuData.h"

namespace ui {

void MenuTitle::Start() {
    const content::LocalizedContent* texts = MenuData::Content();
    if (!texts || !first || !rest) return;
    const std::string title = content::ToUpperForDevice(texts->GetLocalizedValue(key));
    // A build without the text keeps the name the scene was built with.
    if (title.empty() || title == content::ToUpperForDevice("no value")) return;
    const auto space = title.find(' ');
    first->text = title.substr(0, space);
    rest->text = space == std::string::npos ? "" : title.substr(space + 1);
    rest->gameObject()->parent()->SetActive(!rest->text.empty());
}

}  // namespace ui
