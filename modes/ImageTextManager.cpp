/*
 * Fills the clue panel from the level manager's current text and, for text-only builds, supplies
 * the background name and enlarges the panel.
 */
#include "modes/ImageTextManager.h"

#include "level/LevelData.h"
#include "level/LevelManager.h"

namespace modes {

std::optional<std::string> ImageTextManager::TextBackground(const content::DataManagerSettings& settings) const {
    if (!settings.onlyText) return std::nullopt;
    return settings.backgroundIfOnlyText;
}

void ImageTextManager::OnStart(std::shared_ptr<content::LevelInfo>) {
    if (!textArea) return;
    textArea->SetActive(true);
    if (text) text->text = level::LevelManager::imageText;
    const content::DataManagerSettings* settings = level::LevelData::Settings();
    if (settings && settings->onlyText) GrowForText(textArea, text);
}

void ImageTextManager::GrowForText(engine::GameObject* panel, engine::Text* label) {
    if (!panel) return;
    // The shift is half the added height, rounded down. Both changes add up, so a second call
    // grows the panel again.
    panel->transform.sizeDelta.y += 475;
    panel->transform.anchoredPosition.y += 237;
    if (label) label->resizeTextMaxSize = 80;
}

}  // namespace modes
