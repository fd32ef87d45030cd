/*
 * Presents the result of the task just ended and leads out of the level. It takes its input from
 * the static state of LevelManager, where a reward above zero means solved and anything else means
 * lost; that one number picks the character, heading, sound and effect. Awake starts the services
 * and loads the firework template, then Start fills the popup and sets off the coin flight and the
 * fireworks or rain, which run on as coroutines. Continue reports, silences the sound and hands
 * over to the level's completion.
 */
#include "ui/WinPopup.h"

#include <cmath>
#include <optional>

#include "content/CommonResources.h"
#include "content/LocalizedText.h"
#include "content/GameType.h"
#include "content/SceneNames.h"
#include "content/UpperCase.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/AnalyticsSdk.h"
#include "engine/platform/SocialSdk.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "level/LevelData.h"
#include "level/CommonLevel.h"
#include "level/LetterCase.h"
#include "level/LevelManager.h"
#include "level/UIManager.h"
#include "modes/FourImagesManager.h"
#include "sound/MusicManager.h"
#include "ui/CoinFlight.h"
#include "ui/MenuData.h"
#include "ui/RewardText.h"

namespace ui {

namespace {
using content::GameType;
using level::LevelManager;

// Undoes the sRGB curve of one channel in 0..1, because luminance may only be summed from linear
// light.
double Linear(float c) { return c <= 0.04045f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Luminance(const engine::Color& c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }

}  // namespace

// Darkens in steps of 7 percent until white text reads on the glass, which is the level colour
// mixed with 15 percent white. The glass is the lighter of the two, so passing there covers the
// bare backdrop as well. A white level starts at a contrast of 1 and stops after 14 steps at about
// 0.36 per channel, where the contrast is about 4.63.
engine::Color WinPopup::BackdropOf(engine::Color level) {
    for (int i = 0; i < 40; ++i) {
        const engine::Color glass{level.r + (1 - level.r) * 0.15f, level.g + (1 - level.g) * 0.15f,
                                  level.b + (1 - level.b) * 0.15f, 1};
        // Contrast of white (luminance 1) against the glass, each raised by 0.05; 4.6 leaves a
        // little room above the promised 4.5.
        if (1.05 / (Luminance(glass) + 0.05) >= 4.6) break;
        // One factor for all three channels keeps the hue; alpha stays as it was.
        level = {level.r * 0.93f, level.g * 0.93f, level.b * 0.93f, level.a};
    }
    return level;
}

void WinPopup::Awake() {
    engine::SocialSdk& social = engine::SocialSdk::Current();
    if (social.IsInitialized()) {
        social.ActivateApp();
    } else {
        // InitCallback is bound to this popup, while OnHideUnity is static and needs no object.
        social.Init(engine::Bind(this, &WinPopup::InitCallback), &WinPopup::OnHideUnity);
    }
    engine::AnalyticsSdk::Current().SetAnalyticsCollectionEnabled(true);
    firework = Common::CreateFromPrefab("Firework");
}

void WinPopup::InitCallback() {
    engine::SocialSdk& social = engine::SocialSdk::Current();
    // Asked again because being called back does not prove that the start succeeded.
    if (social.IsInitialized()) {
        social.ActivateApp();
    } else {
        engine::Log::Message("Failed to initialise the social SDK");
    }
}

void WinPopup::OnHideUnity(bool isGameShown) { engine::Time::timeScale = isGameShown ? 1.0f : 0.0f; }

void WinPopup::Start() {
    // Comes first so that the popup's texts and pictures are in place before anything flies or
    // falls over them.
    Initialize();
    const content::DataManagerSettings* settings = MenuData::Settings();
    // The count still shows the balance before the reward (the level leaves it alone).
    if (const std::optional<int32_t> balance = level::LevelData::Coins(); balance && cost)
        CoinFlight::Fly(gameObject(), cost->gameObject()->parent(), LevelManager::completeLvlCoins, *balance, 0.6f);
    // This setting turns off the rain of a lost task too, not just the fireworks.
    if (settings && settings->disableFireworks) return;
    if (LevelManager::completeLvlCoins > 0) {
        StartCoroutine(SpawnFireWorks(1.0f, 0.3f));
    } else {
        StartCoroutine(Common::SpawnResourcesObject("~PREFABS/RainDrop", 1.0f, "rain", mainTransform));
    }
}

// Each optional part is checked before use, so a template that lacks one still gets the rest
// filled in.
void WinPopup::Initialize() {
    const content::DataManagerSettings* settings = MenuData::Settings();
    const int32_t reward = LevelManager::completeLvlCoins;
    engine::GameObject* man = gameObject()->Find(children::winMan);
    if (settings && settings->disableCharacters) {
        if (man) {
            man->SetActive(false);
        } else {
            engine::Log::Warning("Character not founded");
        }
    } else if (reward <= 0 && man) {
        if (auto* picture = man->GetComponent<engine::Image>()) picture->sprite = loseman;
    }

    engine::GameObject* buttonsParent = continueButton ? continueButton->gameObject()->parent() : nullptr;
    if (settings && settings->multipleCoinsAdReward && reward >= 1)
        StartCoroutine(Common::SpawnResourcesObject("~PREFABS/MultiplyCoins", 1.7f, "", buttonsParent));
    if (settings && settings->imageDescriptionButton && !LevelManager::imageDescription.empty())
        StartCoroutine(Common::SpawnResourcesObject("~PREFABS/DescriptionButton", 1.0f, "", buttonsParent));

    const GameType type = LevelManager::type;
    // Only these two task types can go without a picture, each through a setting of its own.
    const bool textOnly = settings && ((type == GameType::ChoseAnAnswer && settings->withoutImage) ||
                                   (type == GameType::ImageText && settings->onlyText));
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetBool(textOnly ? "winPopup2" : "winPopup1", true);
    if (textOnly && wincanvas) wincanvas->sprite = scaledCanvas;
    // A task without a picture shows its text where the picture would be.
    const bool showsText = textOnly && !LevelManager::imageText.empty() && riddle;
    if (showsText) riddle->text = LevelManager::imageText;
    if (riddle) riddle->gameObject()->SetActive(showsText);
    if (image) image->SetEnabled(!showsText);
    // A lost task says so.
    if (header && reward <= 0) header->SetKey(content::lose_header);

    // A four-picture task has no single picture to copy, so a small set of its pictures is built
    // inside the popup's image; other tasks borrow the sprite from the level's tagged object.
    if (type == GameType::FourImages) {
        if (const engine::Template* pictures = Common::CreateFromPrefab("FourPicsWinpopup"); pictures && image) {
            engine::GameObject* copy = engine::Object::Instantiate(pictures, image->gameObject());
            // The record already describes the next task: the solved one is the level before it.
            auto* manager = copy->GetComponent<modes::FourImagesManager>();
            if (manager && LevelManager::infoTosave)
                manager->OnStart(LevelManager::infoTosave->directoryName, LevelManager::infoTosave->currentLevel - 1);
        }
    } else if (engine::GameObject* taskPicture = engine::GameObject::FindWithTag(tags::winImage)) {
        auto* source = taskPicture->GetComponent<engine::Image>();
        if (source && image) image->sprite = source->sprite;
    } else {
        engine::Log::Warning("Win popup: no object tagged winImage");
    }

    if (auto* own = GetComponent<engine::Image>()) own->color = BackdropOf(level::UIManager::levelColor);
    if (answer) answer->text = content::ToUpperForDevice(level::LetterCase::Join(LevelManager::rightAnswer));
    if (cost) cost->text = RewardText(reward);

    if (continueButton) continueButton->onClick.AddListener(engine::Bind(this, &WinPopup::Continue));
    // Lifts the coin counter above the popup, so the coins flying into it stay in view.
    if (engine::GameObject* coins = engine::GameObject::FindWithTag(tags::coinText))
        if (auto* canvas = coins->GetComponentInParent<engine::Canvas>()) canvas->sortingOrder = 1;
    sound::MusicManager::Play(reward > 0 ? "finish" : "loose");
}

void WinPopup::Continue() {
    engine::SocialSdk::Current().LogAppEvent(
        "fb_mobile_level_achieved", std::nullopt,
        {{"fb_content_id", "win_pixel"}, {"fb_description", "+1 More Win!"}, {"fb_success", "1"}});
    engine::AnalyticsSdk::Current().LogEvent(engine::AnalyticsSdk::EventLevelEnd);
    // Stops the finish or lose sound and whatever else still plays before the level is left.
    sound::MusicManager::StopAll();
    Common::OnLevelComplete(LevelManager::infoTosave);
}

// The pause is tested only between rounds, so a round under way fires all its points. With delays
// of 1 and 0.3 seconds and three points, shots come at about 1.0, 1.3 and 1.6 seconds, and the
// next round opens at 2.9. The wait at the top also keeps a canvas without points from looping
// without a break.
engine::Routine WinPopup::SpawnFireWorks(float delay, float shortDelay) {
    while (LevelManager::isPaused) {
        co_await engine::WaitForSeconds(delay);
        if (!fireworksCanvas) co_return;
        // The points are copied as references because children may change or vanish during the
        // waits below; a vanished one is skipped.
        std::vector<engine::Ref<engine::GameObject>> points;
        for (engine::GameObject* child : fireworksCanvas->children()) points.emplace_back(child);
        for (auto& point : points) {
            if (point) Fire(point.get());
            co_await engine::WaitForSeconds(shortDelay);
        }
    }
}

void WinPopup::Fire(engine::GameObject* parent) {
    engine::GameObject* shot = engine::Object::Instantiate(firework, parent);
    if (!shot) return;
    shot->transform.localScale = {0.5f, 0.5f, 0};
    // Picked once per shot, so all particle systems of one firework share the colour.
    const engine::Color color(engine::Random::Range(0.0f, 1.0f), engine::Random::Range(0.0f, 1.0f),
                              engine::Random::Range(0.0f, 1.0f), 1.0f);
    for (auto* particles : shot->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        // Set before Play so that the first particles already carry it.
        particles->startColor = color;
        particles->Play();
    }
    sound::MusicManager::Play("firework");
    engine::Object::Destroy(shot, 2.0f);
}

}  // namespace ui
