/*
 * Works out at Start whether a gift is due, fills the card with it and swaps the card with the
 * character. Update asks waitWhile each frame and flips the two when they disagree with the
 * answer. Take pays the offer, records it, announces it and starts a CoinFlight.
 */
#include "ui/DailyGiftCard.h"

#include <string>

#include "content/ElementType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/CoinFlight.h"
#include "ui/MenuData.h"

namespace ui {

namespace {
// A lit mark, the days of the streak before it and the days still to come.
const engine::Color lit = engine::Color::FromBytes(255, 196, 54);
const engine::Color passed = engine::Color::FromBytes(255, 196, 54, 110);
const engine::Color coming = engine::Color::FromBytes(120, 126, 150, 90);
}  // namespace

void DailyGiftCard::Start() {
    const content::DataManagerSettings* settings = MenuData::Settings();
    if (!settings || !settings->dailyGift) return;
    rules = {settings->dailyGiftBase, settings->dailyGiftStep, settings->dailyGiftDays};
    today = content::DailyGift::Today();
    // The day and rules are kept for Take, so a card left open past midnight is still recorded for
    // the day it was offered.
    offer = content::DailyGift::OfferFor(content::DailyGift::Load(), today, rules);
    if (!offer) return;
    Fill();
    Update();
}

void DailyGiftCard::Update() {
    if (!offer) return;
    const bool waiting = waitWhile && waitWhile();
    // Equal means the wrong one is showing: the panel is on while waiting, or off while not.
    if (panel && panel->activeSelf() == waiting) Show(!waiting);
}

void DailyGiftCard::Show(bool gift) {
    if (panel) panel->SetActive(gift);
    if (character) character->SetActive(!gift);
}

void DailyGiftCard::Fill() {
    const content::LocalizedContent* texts = MenuData::Content();
    if (day && texts) {
        std::string wording = texts->GetLocalizedValue(content::daily_gift_day);
        const auto at = wording.find("{0}");
        const std::string number = std::to_string(offer->streakDay);
        // With day 3, "Day {0}" becomes "Day 3", and a wording without the placeholder gets " 3"
        // appended.
        day->text = at == std::string::npos ? wording + " " + number : wording.replace(at, 3, number);
    }
    if (coins) coins->text = "+" + std::to_string(offer->coins);
    const int32_t litMark = rules.MarkFor(offer->streakDay);
    for (size_t i = 0; i < marks.size(); ++i) {
        if (!marks[i]) continue;
        const auto index = static_cast<int32_t>(i);
        marks[i]->color = index == litMark ? lit : index < litMark ? passed : coming;
    }
}

void DailyGiftCard::Take() {
    if (!offer || !MenuData::Exists()) return Show(false);
    const content::DailyGift::Offer paid = *offer;
    // Cleared before anything is paid, so a second call, even from an OnTaken listener, finds no
    // offer.
    offer.reset();
    MenuData::EarnCoins(paid.coins, true);
    MenuData::CountStreak(paid.streakDay);
    // The coins reach the save before the gift is marked taken: a crash between
    // the two pays twice rather than not at all.
    MenuData::Save();
    content::DailyGift::Store(content::DailyGift::Take(content::DailyGift::Load(), today, rules));
    engine::Log::Message("Daily gift: day " + std::to_string(paid.streakDay) + ", " + std::to_string(paid.coins) +
                         " coins");
    OnTaken.Raise(paid.coins);
    if (panel && panel->parent())
        CoinFlight::Fly(panel->parent(), coins ? coins->gameObject()->parent() : panel.get(), paid.coins,
                        MenuData::Coins().value_or(paid.coins), 0, counter.get());
    Show(false);
}

}  // namespace ui
