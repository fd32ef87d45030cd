/*
 * Puts one message over the current screen and lets it remove itself. The key form looks up its
 * text and passes it to the string form, which swaps the showing message for a new copy of the
 * template; Awake raises that copy and starts its timer.
 */
#include "ui/Toast.h"

#include "content/CommonResources.h"
#include "content/SceneNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "ui/MenuData.h"

namespace ui {

void Toast::Show(const std::string& text) {
    if (text.empty()) return;
    engine::Log::Message("Toast: " + text);
    engine::GameObject* canvas = engine::GameObject::FindWithTag(tags::mainCanvas);
    const engine::Template* look = Common::CreateFromPrefab("Toast");
    if (!canvas || !look) return;
    // Runs before the new copy is made, so the search cannot find and destroy that one too.
    for (Toast* shown : FindObjectsOfType<Toast>()) Destroy(shown->gameObject());
    engine::GameObject* toast = engine::Object::Instantiate(look, canvas);
    if (!toast) return;
    if (!toast->GetComponent<Toast>()) toast->AddComponent<Toast>();
    if (auto* label = toast->GetComponentInChildren<engine::Text>()) label->text = text;
}

void Toast::Show(content::ElementType key) {
    if (const content::LocalizedContent* texts = MenuData::Content()) Show(texts->GetLocalizedValue(key));
}

void Toast::Awake() {
    auto* canvas = GetComponent<engine::Canvas>();
    if (!canvas) canvas = AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = sortingOrder;
    Destroy(gameObject(), seconds);
}

}  // namespace ui
