#pragma once

#include <functional>
#include <string>
#include <vector>

#include "content/ElementType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace promo {

class Dev_ServerManager;

// The promotion side of the main menu: it owns the promotion panel and its
// buttons, the framework's own consent panel and the reset-progress popup, and
// decides at each menu start whether the promotion panel opens by itself.
class Dev_MainMenuManager : public engine::Component {
public:
    // The menu manager of the loaded menu scene, if any.
    static Dev_MainMenuManager* Instance();

    engine::Ref<Dev_ServerManager> serverManager;
    // Set by the scene.
    engine::Ref<engine::GameObject> moreGamesPanel;
    engine::Ref<engine::GameObject> gdprPanel;
    engine::Ref<engine::GameObject> resetDataPanel;
    std::string facebookUrl;
    std::string instagramUrl;
    // The promotion panel's buttons in panel order; a random fill uses the first 12.
    std::vector<engine::Ref<engine::Button>> listOfMoreGamesButtons;

    void OpenMoreGamesPanel();
    // The panel opening by itself: once per visit of the menu (a later request
    // of the same visit, one that waited for another popup, leaves it closed).
    void OpenMoreGamesPanelByItself();
    // Something else has the screen: a popup is open, or the framework's consent card is about to open.
    bool Busy() const;
    void CloseMoreGamesPanel();
    void OpenFacebook();
    void OpenInstagram();
    // Opens the downloaded store link of button bIndex once its picture is there.
    void OpenGameLinkAfterImageDownload(int bIndex);
    // Says on screen why a tap did nothing (set by the app to its toast).
    std::function<void(content::ElementType)> notice;
    void AcceptGDPR();
    void DeclineGDPR();
    void OpenResetDataPopup();
    void CloseResetDataPopup();
    // Removes the save file and the popups' keys, reloads language and save, back to the menu.
    void ResetGameData();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // Shows the consent panel asked for at start once no popup is open.
    void ShowWaitingConsent();
    bool consentWaiting = false;
    int startFrame = 0;
    bool openedByItself = false;
};

}  // namespace promo
