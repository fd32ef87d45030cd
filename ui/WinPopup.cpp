#include "ui/WinPopup.h"

#include <cmath>
#include <optional>

#include "content/CommonResources.h"
#include "content/DataManager.h"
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
#include "ui/RewardText.h"

namespace ui {

namespace {
using content::GameType;
using level::LevelManager;

}  // namespace

void WinPopup::Awake() {
    engine::SocialSdk& social = engine::SocialSdk::Current();
    if (social.IsInitialized()) {
        social.ActivateApp();
    } else {
        social.Init(engine::Bind(this, &WinPopup::InitCallback), &WinPopup::OnHideUnity);
    }
    engine::AnalyticsSdk::Current().SetAnalyticsCollectionEnabled(true);
    firework = Common::CreateFromPrefab("Firework");
}

void WinPopup::InitCallback() {
    engine::SocialSdk& social = engine::SocialSdk::Current();
    if (social.IsInitialized()) {
        social.ActivateApp();
    } else {
        engine::Log::Message("Failed to initialise the social SDK");
    }
}

void WinPopup::OnHideUnity(bool isGameShown) { engine::Time::timeScale = isGameShown ? 1.0f : 0.0f; }

void WinPopup::Start() {
    Initialize();
    content::DataManager* data = content::DataManager::Instance();
    if (LevelManager::completeLvlCoins > 0) StartCoroutine(FlyCoins(LevelManager::completeLvlCoins));
    if (data && data->disableFireworks) return;
    if (LevelManager::completeLvlCoins > 0) {
        StartCoroutine(SpawnFireWorks(1.0f, 0.3f));
    } else {
        StartCoroutine(Common::SpawnResourcesObject("~PREFABS/RainDrop", 1.0f, "rain", mainTransform));
    }
}

void WinPopup::Initialize() {
    content::DataManager* data = content::DataManager::Instance();
    const int32_t reward = LevelManager::completeLvlCoins;
    engine::GameObject* man = gameObject()->Find(children::winMan);
    if (data && data->disableCharacters) {
        if (man) {
            man->SetActive(false);
        } else {
            engine::Log::Warning("Character not founded");
        }
    } else if (reward <= 0 && man) {
        if (auto* picture = man->GetComponent<engine::Image>()) picture->sprite = loseman;
    }

    engine::GameObject* buttonsParent = continueButton ? continueButton->gameObject()->parent() : nullptr;
    if (data && data->multipleCoinsAdReward && reward >= 1)
        StartCoroutine(Common::SpawnResourcesObject("~PREFABS/MultiplyCoins", 1.7f, "", buttonsParent));
    if (data && data->imageDescriptionButton && !LevelManager::imageDescription.empty())
        StartCoroutine(Common::SpawnResourcesObject("~PREFABS/DescriptionButton", 1.0f, "", buttonsParent));

    const GameType type = LevelManager::type;
    const bool textOnly = data && ((type == GameType::ChoseAnAnswer && data->withoutImage) ||
                                   (type == GameType::ImageText && data->onlyText));
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetBool(textOnly ? "winPopup2" : "winPopup1", true);
    if (textOnly && wincanvas) wincanvas->sprite = scaledCanvas;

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

    if (auto* own = GetComponent<engine::Image>()) own->color = level::UIManager::levelColor;
    if (answer) answer->text = content::ToUpperForContent(level::LetterCase::Join(LevelManager::rightAnswer));
    if (cost) cost->text = RewardText(reward);

    if (continueButton) continueButton->onClick.AddListener(engine::Bind(this, &WinPopup::Continue));
    if (engine::GameObject* coins = engine::GameObject::FindWithTag(tags::coinText))
        if (auto* canvas = coins->GetComponentInParent<engine::Canvas>()) canvas->sortingOrder = 1;
    sound::MusicManager::Play(reward > 0 ? "finish" : "loose");
}

void WinPopup::Continue() {
    engine::SocialSdk::Current().LogAppEvent(
        "fb_mobile_level_achieved", std::nullopt,
        {{"fb_content_id", "win_pixel"}, {"fb_description", "+1 More Win!"}, {"fb_success", "1"}});
    engine::AnalyticsSdk::Current().LogEvent(engine::AnalyticsSdk::EventLevelEnd);
    sound::MusicManager::StopAll();
    Common::OnLevelComplete(LevelManager::infoTosave);
}

engine::Routine WinPopup::SpawnFireWorks(float delay, float shortDelay) {
    while (LevelManager::isPaused) {
        co_await engine::WaitForSeconds(delay);
        if (!fireworksCanvas) co_return;
        std::vector<engine::Ref<engine::GameObject>> points;
        for (engine::GameObject* child : fireworksCanvas->children()) points.emplace_back(child);
        for (auto& point : points) {
            if (point) Fire(point.get());
            co_await engine::WaitForSeconds(shortDelay);
        }
    }
}

engine::Routine WinPopup::FlyCoins(int32_t reward) {
    engine::Ref<engine::GameObject> display = engine::GameObject::FindWithTag(tags::coinText);
    engine::Ref<engine::Text> count = display ? display->GetComponent<engine::Text>() : nullptr;
    engine::Ref<engine::GameObject> from = cost ? cost->gameObject()->parent() : nullptr;
    const std::optional<int32_t> balance = level::LevelData::Coins();
    if (!count || !from || !balance) co_return;
    engine::Ref<engine::GameObject> to = display->parent() ? display->parent()->Find(children::coinsIcon) : nullptr;
    if (!to) to = display;
    engine::GameObject* coinIcon = from->Find(children::rewardCoin);
    auto* coinImage = coinIcon ? coinIcon->GetComponent<engine::Image>() : nullptr;
    std::shared_ptr<engine::Sprite> sprite = coinImage ? coinImage->sprite : nullptr;
    // The count still shows the balance before the reward (the level leaves it alone).
    const int32_t start = *balance - reward;
    count->text = std::to_string(start);

    co_await engine::WaitForSeconds(0.6f);
    engine::Ref<engine::GameObject> root = gameObject();
    auto Local = [&](engine::GameObject* o) {
        return engine::RectTransformUtility::ScreenPointToLocalPoint(
            root, engine::RectTransformUtility::ScreenRect(o).center());
    };
    struct Flight {
        engine::Ref<engine::GameObject> coin;
        float delay;
    };
    std::vector<Flight> flights;
    for (int i = 0; i < flyingCoins; ++i) {
        engine::GameObject* coin = engine::GameObject::Create("FlyingCoin", root);
        coin->transform.isRect = true;
        coin->transform.SetAnchors({0.5f, 0.5f});
        coin->transform.sizeDelta = {56, 56};
        auto* image = coin->AddComponent<engine::Image>();
        image->sprite = sprite;
        image->preserveAspect = true;
        image->raycastTarget = false;
        coin->SetActive(false);
        flights.push_back({coin, 0.06f * static_cast<float>(i)});
    }
    float t = 0;
    int landed = 0;
    while (landed < flyingCoins) {
        co_await engine::NextFrame();
        if (!root || !from || !to || !count) co_return;
        t += engine::Time::unscaledDeltaTime;
        const engine::Vector2 a = Local(from), b = Local(to);
        landed = 0;
        for (size_t i = 0; i < flights.size(); ++i) {
            engine::GameObject* coin = flights[i].coin;
            if (!coin) continue;
            float f = (t - flights[i].delay) / flightSeconds;
            if (f >= 1) {
                ++landed;
                coin->SetActive(false);
                continue;
            }
            coin->SetActive(f > 0);
            f = std::max(0.0f, f);
            // An arc up and to the side, faster at the end.
            float ease = f * f;
            engine::Vector2 p = a + (b - a) * ease;
            p.x += std::sin(f * 3.14159f) * (60.0f - 15.0f * static_cast<float>(i % 4));
            coin->transform.anchoredPosition = p;
        }
        count->text = std::to_string(start + reward * landed / flyingCoins);
    }
    for (auto& f : flights)
        if (f.coin) Destroy(f.coin);
    count->text = std::to_string(*balance);
}

void WinPopup::Fire(engine::GameObject* parent) {
    engine::GameObject* shot = engine::Object::Instantiate(firework, parent);
    if (!shot) return;
    shot->transform.localScale = {0.5f, 0.5f, 0};
    const engine::Color color(engine::Random::Range(0.0f, 1.0f), engine::Random::Range(0.0f, 1.0f),
                              engine::Random::Range(0.0f, 1.0f), 1.0f);
    for (auto* particles : shot->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        particles->startColor = color;
        particles->Play();
    }
    sound::MusicManager::Play("firework");
    engine::Object::Destroy(shot, 2.0f);
}

}  // namespace ui
