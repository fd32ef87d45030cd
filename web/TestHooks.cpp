// What a browser test reads from the running game: where things are, so it can
// tap them like a player, and what the screen says. Positions are device pixels
// from the top left; the page maps them onto the letterboxed canvas itself.
#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/Autoplay.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "level/Letter.h"
#include "level/LetterCase.h"
#include "level/LevelManager.h"
#include "level/UIManager.h"
#include "ui/MainMenuManager.h"

namespace {

using nlohmann::json;

// The answer is kept until the next call, so the page can read it as a C string.
const char* Answer(const json& value) {
    static std::string text;
    text = value.dump();
    return text.c_str();
}

json Point(engine::GameObject* o) {
    engine::Vector2 c = engine::RectTransformUtility::ScreenRect(o).center();
    return {{"x", c.x}, {"y", engine::Screen::height - c.y}};
}

bool Visible(const char* path) { return engine::GameObject::FindByPath(path) != nullptr; }

json Described(engine::GameObject* o) {
    json texts = json::array();
    for (engine::Text* t : o->GetComponentsInChildren<engine::Text>()) texts.push_back(t->text);
    json p = Point(o);
    p["name"] = o->name;
    p["texts"] = texts;
    return p;
}

}  // namespace

extern "C" {

// The scene, whether the menu takes taps, the browser is open, a win popup shows
// and the level takes letters; the device screen's size.
EMSCRIPTEN_KEEPALIVE const char* pq_hook_state() {
    auto* menu = engine::Component::FindObjectOfType<ui::MainMenuManager>();
    return Answer({{"scene", engine::SceneManager::GetActiveScene().buildIndex},
                   {"menu", menu && menu->play && menu->play->onClick.ListenerCount() > 0},
                   {"browser", Visible("Canvas/Directories")},
                   {"win", Visible("Main/WinPopup/Buttons/Continue") ||
                               Visible("SimpleWinPopup/Card/Buttons/Continue")},
                   {"playing", engine::SceneManager::GetActiveScene().buildIndex == 1 &&
                                   !level::LevelManager::isPaused},
                   {"width", engine::Screen::width},
                   {"height", engine::Screen::height}});
}

// The centre of the active object at path, every text below it and the same of
// its active children; null when none.
EMSCRIPTEN_KEEPALIVE const char* pq_hook_point(const char* path) {
    engine::GameObject* o = engine::GameObject::FindByPath(path);
    if (!o) return Answer(nullptr);
    json p = Described(o);
    json children = json::array();
    for (engine::GameObject* child : o->children())
        if (child->activeInHierarchy()) children.push_back(Described(child));
    p["children"] = children;
    return Answer(p);
}

// Where to tap, in order, to spell the answer of the task on the screen from the
// letter pool; null when the pool cannot spell it.
EMSCRIPTEN_KEEPALIVE const char* pq_hook_answer_points() {
    auto* screen = engine::Component::FindObjectOfType<level::UIManager>();
    if (!screen) return Answer(nullptr);
    const level::Letters tiles = app::PoolTilesSpelling(*screen, level::LevelManager::rightAnswerNoSpaces);
    if (tiles.empty()) return Answer(nullptr);
    json points = json::array();
    for (level::Letter* tile : tiles) points.push_back(Point(tile->gameObject()));
    return Answer(points);
}

// The text split into the letters a player sees, as the game splits answers.
EMSCRIPTEN_KEEPALIVE const char* pq_hook_graphemes(const char* utf8) {
    json parts = json::array();
    for (const level::Grapheme& g : level::LetterCase::Split(utf8)) parts.push_back(g);
    return Answer(parts);
}
}
