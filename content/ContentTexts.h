#pragma once

#include <functional>
#include <string>

#include "content/LocalizationData.h"

namespace content {

// Visits every text of a language's content a player can see, with where it
// stands ("cats, task 2", "gameItems[4]", "subCategories[0]") and its field
// ("rightAnswer", "localizedName", "value"...): the font check and the glyph
// list of a build go through the same texts.
void ForEachText(const LocalizationData& data,
                 const std::function<void(const std::string& where, const char* field, const std::string& text)>& visit);

}  // namespace content
