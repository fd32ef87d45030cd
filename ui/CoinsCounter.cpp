/*
 * Polls the coin count every frame and rewrites the label only when the number differs from the
 * shown text.
 */
#include "ui/CoinsCounter.h"

#include <string>

#include "content/DataManager.h"

namespace ui {

void CoinsCounter::LateUpdate() {
    const content::DataManager* data = content::DataManager::Instance();
    if (!text || !data) return;
    std::string wanted = std::to_string(data->GetCoinsCount());
    if (text->text != wanted) text->text = wanted;
}

}  // namespace ui
