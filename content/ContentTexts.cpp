/*
 * Walks a language's content in a fixed order, categories with their tasks first, then interface
 * texts, group titles and filler letters, and hands each string to the callback. Empty strings are
 * passed on too, so the callback has to cope with them.
 */
#include "content/ContentTexts.h"

#include "engine/core/Utf8.h"

namespace content {

void ForEachText(const LocalizationData& data,
                 const std::function<void(const std::string& where, const char* field, const std::string& text)>& visit) {
    for (size_t i = 0; i < data.tasksData.size(); ++i) {
        const TasksDictionary& category = data.tasksData[i];
        // An empty or malformed name would spoil the location text, so the index stands in: the
        // third category becomes tasksData[2].
        const std::string name = category.name.empty() || !engine::IsValidUtf8(category.name)
                                     ? "tasksData[" + std::to_string(i) + "]"
                                     : category.name;
        visit(name, "localizedName", category.localizedName);
        for (size_t n = 0; n < category.Levels.size(); ++n) {
            const TaskExample& task = category.Levels[n];
            const std::string where = name + ", task " + std::to_string(n + 1);
            visit(where, "rightAnswer", task.rightAnswer);
            visit(where, "imageText", task.imageText);
            visit(where, "imageDescription", task.imageDescription);
            for (const std::string& wrong : task.wrongAnswers) visit(where, "wrongAnswers", wrong);
        }
    }
    for (size_t i = 0; i < data.gameItems.size(); ++i)
        visit("gameItems[" + std::to_string(i) + "]", "value", data.gameItems[i].value);
    for (size_t i = 0; i < data.subCategories.size(); ++i)
        visit("subCategories[" + std::to_string(i) + "]", "localizedTitle", data.subCategories[i].localizedTitle);
    std::u32string letters;
    // Half of a surrogate pair is no character by itself, so units D800 to DFFF are dropped before
    // the conversion to UTF-8.
    for (char16_t c : data.randomLetters)
        if (c < 0xD800 || c > 0xDFFF) letters.push_back(c);
    visit("randomLetters", "randomLetters", engine::U32ToUtf8(letters));
}

}  // namespace content
