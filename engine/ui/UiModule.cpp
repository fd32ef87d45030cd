/*
 * Plugs the UI's event handling, layout and static resets into the application through three
 * callbacks, so Install has to run before the frames that need them.
 */
#include "engine/ui/UiModule.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PopupMotion.h"

namespace engine {

namespace {
void ResetUi() {
    EventSystem::Reset();
    Physics2D::Reset();
    PopupMotion::Reset();
}
}  // namespace

void UiModule::Install() {
    Application::SetEventSystemPhase(EventSystem::Process);
    Application::SetLayoutPhase(LayoutPass);
    Application::AddResetHook(ResetUi);
}

void UiModule::LayoutPass() {
    PopupMotion::Advance();
    // Canvases are refreshed before the groups so that the groups lay out inside the current
    // screen fit.
    for (Canvas* c : Canvas::Roots()) c->Refresh();
    LayoutGroup::LayoutAll();
}

}  // namespace engine
