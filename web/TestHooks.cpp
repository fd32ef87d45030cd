// What a browser test reads from the running game: where things are, so it can
// tap them like a player, and what the screen says. Positions are device pixels
// from the top left; the page maps them onto the letterboxed canvas itself.
// It can also send the engine's own web requests and read how they ended.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Autoplay.h"
#include "content/DataManager.h"
#include "engine/backend/TextRenderer.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/Prefs.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "level/EducationPopup.h"
#include "level/Letter.h"
#include "level/LetterCase.h"
#include "level/LevelManager.h"
#include "level/UIManager.h"
#include "modes/PixelManager.h"
#include "promo/Dev_ServerManager.h"
#include "ui/MainMenuManager.h"
#include "ui/PromotionPopup.h"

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
    if (auto* button = o->GetComponent<engine::Button>()) p["interactable"] = button->interactable;
    // The size of the picture the object shows: the web test checks with it that a
    // promotion button shows its downloaded 512 x 512 picture, not the empty look.
    if (auto* image = o->GetComponent<engine::Image>(); image && image->sprite && image->sprite->texture)
        p["picture"] = {image->sprite->texture->width(), image->sprite->texture->height()};
    return p;
}

// Requests sent by the test, by number, kept until their result is read.
std::map<int, std::shared_ptr<engine::WebRequest>>& Requests() {
    static std::map<int, std::shared_ptr<engine::WebRequest>> requests;
    return requests;
}

const char* ResultName(engine::WebRequest::Result r) {
    switch (r) {
        case engine::WebRequest::Result::InProgress: return "InProgress";
        case engine::WebRequest::Result::Success: return "Success";
        case engine::WebRequest::Result::ConnectionError: return "ConnectionError";
        case engine::WebRequest::Result::ProtocolError: return "ProtocolError";
        case engine::WebRequest::Result::DataProcessingError: return "DataProcessingError";
    }
    return "";
}

}  // namespace

extern "C" {

// The scene, whether the menu takes taps, the browser is open, a win popup shows
// and the level takes letters; the device screen's size; the frames drawn so far.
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
                   {"height", engine::Screen::height},
                   {"presented", engine::Application::PresentedFrames()},
                   {"coins", content::DataManager::Instance() ? content::DataManager::Instance()->GetCoinsCount() : 0}});
}

// The task screen's extras: the task's number, whether it is the pixel mode, where its sharpen
// button is (null when it cannot be tapped) and how far the picture is
// sharpened; where the "later" button of a promotion popup over it is; the
// tutorial pointers over it.
EMSCRIPTEN_KEEPALIVE const char* pq_hook_level() {
    auto* screen = engine::Component::FindObjectOfType<level::UIManager>();
    auto* pixels = screen ? dynamic_cast<modes::PixelManager*>(screen->presenter.get()) : nullptr;
    const auto& task = level::LevelManager::infoTosave;
    json answer = {{"task", task ? task->currentLevel : 0}, {"pixel", pixels != nullptr}, {"sharpen", nullptr},
                   {"stage", pixels ? pixels->openedPics : 0}, {"later", nullptr}};
    if (pixels && pixels->pixelateButton && pixels->pixelateButton->interactable &&
        pixels->pixelateButton->isActiveAndEnabled())
        answer["sharpen"] = Point(pixels->pixelateButton->gameObject());
    for (auto* popup : engine::Component::FindObjectsOfType<ui::PromotionPopup>())
        if (popup->later) answer["later"] = Point(popup->later->gameObject());
    // Tutorial pointers on the screen, and whether all of them take the next key.
    const auto pointers = engine::Component::FindObjectsOfType<level::EducationPopup>();
    answer["pointers"] = pointers.size();
    answer["pointersReady"] = std::none_of(pointers.begin(), pointers.end(), [](auto* p) { return p->timerSet; });
    return Answer(answer);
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

// The promotion client: records of the list, pictures downloaded into memory
// and pictures counted in the cache of the data folder.
EMSCRIPTEN_KEEPALIVE const char* pq_hook_promotions() {
    promo::Dev_ServerManager* server = promo::Dev_ServerManager::Instance();
    return Answer({{"records", server ? server->RecordCount() : 0},
                   {"downloaded", server ? server->DownloadedCount() : 0},
                   {"cached", engine::Prefs::GetInt("ZK_OfflineImages", 0)}});
}

// Sends a web request through the engine (a picture when texture is set) with
// the given byte limit and total timeout; returns its number.
EMSCRIPTEN_KEEPALIVE int pq_hook_request(const char* url, int texture, int maxBytes, int timeoutMs) {
    static int next = 0;
    engine::WebRequestLimits limits;
    limits.maxBytes = static_cast<std::size_t>(maxBytes);
    limits.totalTimeoutMs = timeoutMs;
    limits.connectTimeoutMs = timeoutMs;
    auto request = texture ? engine::WebRequest::GetTexture(url, limits) : engine::WebRequest::Get(url, limits);
    request->SendWebRequest();
    Requests()[++next] = request;
    return next;
}

// How request number id ended: its result, status, error text, body size and
// the picture's size; null while it runs. A finished request is forgotten.
EMSCRIPTEN_KEEPALIVE const char* pq_hook_request_result(int id) {
    auto it = Requests().find(id);
    if (it == Requests().end() || !it->second->isDone()) return Answer(nullptr);
    const engine::WebRequest& r = *it->second;
    json answer = {{"result", ResultName(r.result())}, {"status", r.responseCode()}, {"error", r.error()},
                   {"bytes", r.text().size()}};
    if (r.texture()) answer["picture"] = {r.texture()->width(), r.texture()->height()};
    Requests().erase(it);
    return Answer(answer);
}

// How wide the text is on one line in the game's font list at 64 pixels,
// shaped as labels are drawn (joined letters, conjuncts), in device pixels.
EMSCRIPTEN_KEEPALIVE int pq_hook_text_width(const char* utf8) {
    static engine::TextRenderer measuring(nullptr);
    engine::Text label;
    label.text = utf8;
    return measuring.LineWidth(label, 64);
}

// The text split into the letters a player sees, as the game splits answers.
EMSCRIPTEN_KEEPALIVE const char* pq_hook_graphemes(const char* utf8) {
    json parts = json::array();
    for (const level::Grapheme& g : level::LetterCase::Split(utf8)) parts.push_back(g);
    return Answer(parts);
}
}
