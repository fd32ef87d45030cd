#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/gfx/Color.h"

namespace ui {

// The main menu's list of the build's languages, a button with its own name
// ("Deutsch", "日本語") and flag each, the language being played marked. Choosing another language stores it, clears the revealed letters
// of every category, loads the new texts and rebuilds the open scene.
class LanguagePopup : public engine::Component {
public:
    // The parent of the language buttons (set by the scene).
    engine::Ref<engine::GameObject> field;
    const engine::Template* languagePrefab = nullptr;
    // The colour of the language being played: its name and its badge ("Current" of the template).
    static constexpr engine::Color currentColor = engine::Color::FromBytes(255, 202, 40);

    void SpawnLanguageButton(const std::string& item);
    void ChangeLanguage(const std::string& lang);
    void Hide();

protected:
    void Awake() override;
    void Start() override;

private:
    // The card as tall as its rows, up to the height the template gave it (more rows scroll).
    void FitCard();

    bool built = false;
};

}  // namespace ui
