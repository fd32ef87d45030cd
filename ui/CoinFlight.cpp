/*
 * Sends a handful of coin images from one object to a counter label and counts the label up as
 * they arrive. Fly checks its arguments, lifts the counter's canvas above the host's and attaches
 * a component, whose Start launches the Run coroutine. Run shows the starting count, waits, moves
 * the coins frame by frame, then writes the balance and destroys the component. The static flights
 * goes up in Fly and down in OnDestroy, so Flying() also covers the delay.
 */
#include "ui/CoinFlight.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/SceneNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"

namespace ui {

CoinFlight* CoinFlight::Fly(engine::GameObject* host, engine::GameObject* from, int32_t amount, int32_t balance,
                            float delay, engine::GameObject* counter) {
    engine::GameObject* display = counter ? counter : engine::GameObject::FindWithTag(tags::coinText);
    if (!host || !from || amount < 1 || !display) return nullptr;
    // The counter shows above the host, so the coins are seen landing in it.
    auto* own = display->parent() ? display->parent()->GetComponent<engine::Canvas>() : nullptr;
    auto* below = host->GetComponentInParent<engine::Canvas>();
    // The order is only ever raised: with the host at 7, a counter at 5 goes to 8 and one at 10
    // stays.
    if (own && own->overrideSorting && below)
        own->sortingOrder = std::max(own->sortingOrder, below->EffectiveSortingOrder() + 1);
    auto* flight = host->AddComponent<CoinFlight>();
    // Counted here and not in Run, so Flying() holds before the first frame of the flight.
    ++flights;
    flight->from = from;
    flight->counter = display;
    flight->amount = amount;
    flight->balance = balance;
    flight->delay = delay;
    return flight;
}

void CoinFlight::Start() { StartCoroutine(Run()); }

void CoinFlight::OnDestroy() { --flights; }

engine::Routine CoinFlight::Run() {
    engine::Ref<engine::GameObject> display = counter;
    engine::Ref<engine::Text> count = display ? display->GetComponent<engine::Text>() : nullptr;
    if (!count || !from) {
        Destroy(this);
        co_return;
    }
    // Into the counter's coin when it has one, else into the count itself.
    engine::Ref<engine::GameObject> to = display->parent() ? display->parent()->Find(children::coinsIcon) : nullptr;
    if (!to) to = display;
    // The balance already includes the amount: 50 coins into a balance of 500 count up from 450.
    const int32_t start = balance - amount;
    count->text = std::to_string(start);
    co_await engine::WaitForSecondsRealtime(delay);

    engine::Ref<engine::GameObject> root = gameObject();
    auto Local = [&](engine::GameObject* o) {
        return engine::RectTransformUtility::ScreenPointToLocalPoint(
            root, engine::RectTransformUtility::ScreenRect(o).center());
    };
    std::shared_ptr<engine::Sprite> sprite = engine::Resources::LoadSprite("UI/coin");
    struct Coin {
        engine::Ref<engine::GameObject> object;
        float delay;
    };
    std::vector<Coin> flying;
    for (int i = 0; i < coins; ++i) {
        engine::GameObject* coin = engine::GameObject::Create("FlyingCoin", root);
        coin->transform.isRect = true;
        coin->transform.SetAnchors({0.5f, 0.5f});
        coin->transform.sizeDelta = {56, 56};
        auto* image = coin->AddComponent<engine::Image>();
        image->sprite = sprite;
        image->preserveAspect = true;
        image->raycastTarget = false;
        coin->SetActive(false);
        // Coins leave 0.06 s apart, so the eighth starts at 0.42 s and lands at about 0.87 s.
        flying.push_back({coin, 0.06f * static_cast<float>(i)});
    }
    float t = 0;
    int landed = 0;
    while (landed < coins) {
        co_await engine::NextFrame();
        // These objects can be destroyed while the routine is suspended, so they are tested after
        // the wait and before Local or the label uses them.
        if (!root || !from || !to || !count) co_return;
        t += engine::Time::unscaledDeltaTime;
        const engine::Vector2 a = Local(from), b = Local(to);
        // Recounted from zero each frame, because landed coins stay in the list.
        landed = 0;
        for (size_t i = 0; i < flying.size(); ++i) {
            engine::GameObject* coin = flying[i].object;
            if (!coin) continue;
            float f = (t - flying[i].delay) / flightSeconds;
            if (f >= 1) {
                ++landed;
                coin->SetActive(false);
                continue;
            }
            coin->SetActive(f > 0);
            f = std::max(0.0f, f);
            // An arc up and to the side, faster at the end.
            engine::Vector2 p = a + (b - a) * (f * f);
            // The sine is zero at both ends, so the path still starts and ends on a and b; the
            // bulge is 60, 45, 30 or 15 by coin.
            p.x += std::sin(f * 3.14159f) * (60.0f - 15.0f * static_cast<float>(i % 4));
            coin->transform.anchoredPosition = p;
        }
        // The 64-bit product cannot overflow. For 10 coins, one landing adds 1, four add 5 and
        // eight add all 10.
        count->text = std::to_string(start + static_cast<int32_t>(int64_t{amount} * landed / coins));
    }
    for (auto& coin : flying)
        if (coin.object) Destroy(coin.object);
    count->text = std::to_string(balance);
    Destroy(this);
}

}  // namespace ui
