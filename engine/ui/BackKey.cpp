/*
 * Shares one list of enabled back keys among all instances and picks the key whose object's
 * subtree starts latest in the draw order. Whichever key's Update first sees the press runs the
 * topmost key's action, and the shared frame number keeps the others from answering it again.
 */
#include "engine/ui/BackKey.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/DrawOrder.h"

namespace engine {

void BackKey::OnEnable() {
    enabledFrame = Time::frameCount;
    open.push_back(this);
}

void BackKey::OnDisable() { open.erase(std::remove(open.begin(), open.end(), this), open.end()); }

void BackKey::OnDestroy() { OnDisable(); }

BackKey* BackKey::Add(GameObject* object, std::function<void()> action) {
    auto* key = object->GetComponent<BackKey>();
    if (!key) key = object->AddComponent<BackKey>();
    key->onBack = std::move(action);
    return key;
}

BackKey* BackKey::Topmost() {
    std::unordered_map<const GameObject*, BackKey*> owners;
    // With two keys on one object, the later opened replaces the earlier in the map.
    for (BackKey* key : open)
        if (key->enabledFrame != Time::frameCount && key->isActiveAndEnabled()) owners[key->gameObject()] = key;
    if (owners.empty()) return nullptr;
    // Where each one starts to be drawn: the later it starts, the higher it lies.
    std::vector<DrawItem> items;
    DrawOrder::Collect(items);
    BackKey* top = nullptr;
    int topStart = -1;
    std::unordered_map<BackKey*, int> start;
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        for (const GameObject* o = items[static_cast<size_t>(i)].object; o; o = o->parent()) {
            // Items come sorted, so the first one found under an owner is its start; one item can
            // count for several nested owners.
            auto owner = owners.find(o);
            if (owner != owners.end() && !start.count(owner->second)) start[owner->second] = i;
        }
    // Nothing drawn of it: below everything drawn, the later opened on top.
    for (BackKey* key : open) {
        if (!owners.count(key->gameObject()) || owners[key->gameObject()] != key) continue;
        auto found = start.find(key);
        const int at = found == start.end() ? -1 : found->second;
        // On a tie the later opened wins: if a panel and a popup opened after it inside it both
        // start at item 4, the popup answers.
        if (!top || at >= topStart) {
            top = key;
            topStart = at;
        }
    }
    return top;
}

bool BackKey::AnsweredThisFrame() { return answeredFrame == Time::frameCount; }

void BackKey::Update() {
    if (!Input::GetKeyDown("escape") || answeredFrame == Time::frameCount) return;
    BackKey* top = Topmost();
    if (!top) return;
    // Set before the action, so AnsweredThisFrame() is already true inside it.
    answeredFrame = Time::frameCount;
    if (top->onBack) top->onBack();
}

}  // namespace engine
