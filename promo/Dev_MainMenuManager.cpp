/*
 * Opens and closes the menu's popups and links, and decides at menu start whether cached promotion
 * pictures should bring up the promotion panel. Start only launches a routine on the server
 * object; about a second later or more, that routine polls Busy() and calls
 * OpenMoreGamesPanelByItself. What has been shown is remembered on the server, which outlives the
 * scene, while consentWaiting and openedByItself begin afresh with each menu object.
 */
#include "promo/Dev_MainMenuManager.h"

#include <filesystem>

#include "content/CommonResources.h"
#include "content/DataManager.h"
#include "content/SceneNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/platform/InternetReachability.h"
#include "engine/platform/LinkOpener.h"
#include "engine/ui/BackKey.h"
#include "engine/ui/Image.h"
#include "engine/ui/PopupMotion.h"
#include "promo/Dev_ServerManager.h"

namespace promo {

namespace {

using engine::Prefs;

// A panel the scene left unset counts as closed.
bool Shown(const engine::Ref<engine::GameObject>& panel) { return panel && panel->activeSelf(); }

void Show(const engine::Ref<engine::GameObject>& panel, bool shown) {
    if (panel) panel->SetActive(shown);
}

}  // namespace

Dev_MainMenuManager* Dev_MainMenuManager::Instance() { return FindObjectOfType<Dev_MainMenuManager>(true); }

void Dev_MainMenuManager::Awake() { serverManager = Dev_ServerManager::Instance(); }

void Dev_MainMenuManager::Start() {
    // Asked again because the server registers itself in its own Awake, which may have run after
    // this one's.
    serverManager = Dev_ServerManager::Instance();
    Dev_ServerManager* server = serverManager.get();
    engine::Log::Message(std::string("Main Meu Started - ") + (server && server->moreGamesPopupShown ? "True" : "False"));
    if (!server) return;

    // The framework's consent panel shows at most once per run until it is accepted;
    // it waits for the game's own first-start questions (language, consent) to be answered.
    // The menu opens those during the frame it starts in, so the card looks from the next one.
    consentWaiting = Prefs::GetInt("ZK_GDPR", 0) == 0 && !server->gdprPopupShown && gdprPanel;
    startFrame = engine::Time::frameCount;
    const int cached = Prefs::GetInt("ZK_OfflineImages", 0);
    // The cached set must cover the whole known list: with 12 records, 12 stored pictures pass and
    // 11 do not.
    if (cached >= 0 && cached >= server->RecordCount()) {
        if (Prefs::HasKey("language")) {
            ++server->mainMenuCounter;
            // The counter lives on the server, so the first counted menu start only raises it to
            // 1; loading and opening begin with the second.
            if (server->mainMenuCounter > 1) {
                if (server->listOfOfflineImages.empty()) {
                    // This only starts the reading. The links come second because
                    // GetOfflineAppLinks takes its count from the load in progress while the
                    // picture list is still empty.
                    server->GetOfflineImagesFromDisk(server->CacheFolder());
                    server->GetOfflineAppLinks();
                }
                if (!server->moreGamesPopupShown) {
                    server->StartCoroutine(server->OpenAndSetMoreGamesItemsOffline(false));
                    engine::Log::Message("Main Menu Manager SHOW MORE GAMES POPUP 1");
                }
            }
        } else {
            // First launch: no language chosen yet, the panel stays shut this run.
            engine::Log::Message("Main Menu Manager SHOW MORE GAMES POPUP  - - NOT OPENING");
            // Also keeps the check below from starting the routine in this same call.
            server->moreGamesPopupShown = true;
        }
    }
    // Pictures requested just above arrive in a later frame, so this sees only a set that was
    // already in memory.
    if (!server->listOfOfflineImages.empty() && !server->moreGamesPopupShown) {
        server->StartCoroutine(server->OpenAndSetMoreGamesItemsOffline(false));
        engine::Log::Message("Main Menu Manager SHOW MORE GAMES POPUP 2");
        // Set now rather than when the panel opens, since the routine waits at least a second
        // first.
        server->moreGamesPopupShown = true;
    }
}

void Dev_MainMenuManager::Update() { ShowWaitingConsent(); }

void Dev_MainMenuManager::ShowWaitingConsent() {
    // With a start in frame 100, frame 101 is the earliest that can pass, and later ones are tried
    // until nothing is topmost.
    if (!consentWaiting || engine::Time::frameCount <= startFrame || engine::BackKey::Topmost()) return;
    // Cleared before the checks, so the wait ends even when the panel cannot be shown; otherwise
    // Busy() would stay true and hold back the promotion panel.
    consentWaiting = false;
    Dev_ServerManager* server = serverManager.get();
    if (!server || server->gdprPopupShown || !gdprPanel) return;
    Show(gdprPanel, true);
    server->gdprPopupShown = true;
}

// A consent card still waiting counts as busy, so the server's routines do not open the promotion
// panel ahead of it.
bool Dev_MainMenuManager::Busy() const { return consentWaiting || engine::PopupMotion::AnyOpen(); }

void Dev_MainMenuManager::OpenMoreGamesPanelByItself() {
    // Both of the server's opening routines can get here in one visit; the second must not reopen
    // a panel the player has closed.
    if (openedByItself) return;
    openedByItself = true;
    OpenMoreGamesPanel();
}

void Dev_MainMenuManager::OpenMoreGamesPanel() {
    if (!moreGamesPanel || Shown(moreGamesPanel)) return;
    Show(moreGamesPanel, true);
    if (Dev_ServerManager* server = serverManager.get()) server->moreGamesPopupShown = true;
}

void Dev_MainMenuManager::CloseMoreGamesPanel() {
    if (Shown(moreGamesPanel)) Show(moreGamesPanel, false);
}

void Dev_MainMenuManager::OpenFacebook() { engine::LinkOpener::OpenURL(facebookUrl); }

void Dev_MainMenuManager::OpenInstagram() { engine::LinkOpener::OpenURL(instagramUrl); }

void Dev_MainMenuManager::OpenGameLinkAfterImageDownload(int bIndex) {
    if (engine::InternetReachability::Current() == engine::NetworkReachability::NotReachable) {
        // An empty std::function throws when called, hence the test.
        if (notice) notice(content::games_need_connection);
        return;
    }
    if (bIndex < 0 || bIndex >= static_cast<int>(listOfMoreGamesButtons.size())) return;
    engine::Button* button = listOfMoreGamesButtons[bIndex].get();
    auto* image = button ? button->GetComponent<engine::Image>() : nullptr;
    if (!image || !image->sprite) return;
    Dev_ServerManager* server = serverManager.get();
    // The downloaded links are empty while offline: nothing to open then.
    if (!server || bIndex >= static_cast<int>(server->listOfAppUrls.size())) return;
    engine::LinkOpener::OpenURL(server->listOfAppUrls[bIndex]);
}

// The stored 1 keeps later menu starts from asking again and is one of the two values the server
// checks before its online routine opens the panel. Declining stores nothing.
void Dev_MainMenuManager::AcceptGDPR() {
    Show(gdprPanel, false);
    Prefs::SetInt("ZK_GDPR", 1);
}

void Dev_MainMenuManager::DeclineGDPR() { Show(gdprPanel, false); }

void Dev_MainMenuManager::OpenResetDataPopup() { Show(resetDataPanel, true); }

void Dev_MainMenuManager::CloseResetDataPopup() { Show(resetDataPanel, false); }

void Dev_MainMenuManager::ResetGameData() {
    // With an error code these calls report failure without throwing, so the reset carries on.
    std::error_code ec;
    const std::string save = engine::Paths::Join(engine::Paths::persistentDataPath(), "saves.json");
    if (std::filesystem::exists(save, ec)) std::filesystem::remove(save, ec);
    // The consent and picture cache keys are not in this list, so the loop leaves them alone.
    for (const char* key : {"rate", "promo_words", "promo_stacks", "promo_generalquiz", "promo_merch", "promo_instagram"})
        Prefs::DeleteKey(key);
    // Follows the file removal, so the save data is not set up before the old file has been dealt
    // with.
    if (content::DataManager* data = content::DataManager::Instance()) {
        data->InitLanguage();
        data->InitializeSaveData();
    }
    Common::LoadScene(scenes::menu);
}

}  // namespace promo
