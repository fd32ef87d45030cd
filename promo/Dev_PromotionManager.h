#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class Sprite;
}

namespace promo {

// A single-app promotion shown on a fixed schedule of checks: the 5th, 9th,
// 13th and 17th check of the install each open one of four promotions.
class Dev_PromotionManager : public engine::Component {
public:
    // Set by the scene.
    engine::Ref<engine::GameObject> promotionPanel;
    engine::Ref<engine::Text> appNameUIText;
    engine::Ref<engine::Image> appIconSprite;
    std::string appUrl;
    std::string appName;
    std::string moreGamesUrl;
    std::string fbUrl;
    std::string igUrl;
    std::vector<std::shared_ptr<engine::Sprite>> listOfGameSprites;
    // The resource paths of listOfGameSprites: each picture is loaded when its
    // promotion first opens, as most starts show none.
    std::vector<std::string> gameSpritePaths;
    std::vector<std::string> listOfGameNames;
    std::vector<std::string> listOfGameLinks;

    // One counted check; opens the promotion due at this count.
    void CheckPromotions();
    void OpenPromotionPanel(int rIndex);
    // Notes that the link was followed, hides the panel and opens the link a second later.
    void OpenLinkAndGetCredit();
    void ClosePromotionPanel();
    void OpenMoreGames();
    void OpenFacebook();
    void OpenInstagram();

private:
    engine::Routine OpenLinkLater(std::string link);
};

}  // namespace promo
