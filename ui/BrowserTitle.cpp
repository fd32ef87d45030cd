#include "ui/BrowserTitle.h"

#include "content/DataManager.h"
#include "content/UpperCase.h"
#include "ui/DirectoryPopup.h"

namespace ui {

void BrowserTitle::LateUpdate() {
    if (!text) return;
    const std::string& state = DirectoryPopup::currentState;
    std::string wanted = state;
    if (state == "main") {
        const content::DataManager* data = content::DataManager::Instance();
        wanted = data ? data->GetLocalizedValue(topLevelKey) : "";
    }
    wanted = content::ToUpperForContent(wanted);
    if (text->text != wanted) text->text = wanted;
}

}  // namespace ui
