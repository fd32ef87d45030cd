/*
 * Copies the text for a key from the data object to the text element on the same object, or "no
 * value" when there is no data object.
 */
#include "content/LocalizedText.h"

#include "content/DataManager.h"
#include "content/UpperCase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

namespace content {

void LocalizedText::SetKey(ElementType newKey) {
    key = newKey;
    // Start reads key, so it is stored first.
    Start();
}

void LocalizedText::Start() {
    auto* label = GetComponent<engine::Text>();
    if (!label) {
        engine::Log::Warning("LocalizedText on " + gameObject()->PathName() + " has no text element");
        return;
    }
    DataManager* data = DataManager::Instance();
    std::string text = data ? data->GetLocalizedValue(key) : "no value";
    label->text = isToUpperNeeded ? ToUpperForContent(text) : text;
}

}  // namespace content
