#pragma once

#include <functional>

#include "content/DataToSave.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace ui {

// Offers progress found in the cloud: its coins and, per category, the task it
// stands at. Yes adopts it, no (or the back key) keeps the local progress.
class SavePopup : public engine::Component {
public:
    engine::Ref<engine::Text> coins;
    engine::Ref<engine::Text> info;
    engine::Ref<engine::Button> yes;
    engine::Ref<engine::Button> no;

    // Fills the popup with newData; saveFromGP adopts it.
    void OnStart(const content::DataToSave& newData, std::function<void(const content::DataToSave&)> saveFromGP);
    void Close();

    // Lines of categories shown at most; a longer list ends with a count of the rest.
    static constexpr size_t maxLines = 24;

protected:
    void Awake() override;
};

}  // namespace ui
