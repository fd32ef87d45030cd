#pragma once

#include <cstdint>
#include <string>

#include "content/ElementType.h"
#include "engine/core/Vector.h"
#include "engine/gfx/Color.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class GameObject;
class Image;
class ParticleSystem;
}  // namespace engine

namespace app {

// The game's look in one place: the palette, the type sizes and the builders of
// elements, panels, labels, icons and buttons that every screen and template
// uses. Colours are named for what they paint.
namespace theme {

// Canvas units: every screen shows at least 730 of them across and 1298 down
// (a 9:16 phone exactly); a taller screen is taller, a squatter one (a tablet,
// a wide window) wider, so no layout meets a shorter canvas than a phone's.
// Every symbol the interface draws besides the content's texts and ASCII: the
// glyph list a build's fallback faces are cut to takes them in.
inline constexpr const char* interfaceGlyphs =
    "\u2715\u21BA\u276F\u276E\u2630\u2601\u25B6\u25CE\u25B2\u25A6\u232B\u2190\u2139\u2026\u00D7\u2713";

inline constexpr float canvasShortSide = 730;
inline constexpr float canvasReferenceHeight = 1298;
// The canvas's height and width on the current screen.
float CanvasHeight();
float CanvasWidth();

using engine::Color;

// The same colour at another opacity (0-255), as FromBytes would make it.
constexpr Color WithAlpha(Color color, uint8_t alpha) { return {color.r, color.g, color.b, alpha / 255.0f}; }

// Backgrounds: the menu's night, its lighter header, the level's own.
inline constexpr Color night = Color::FromBytes(22, 27, 48);
inline constexpr Color deep = Color::FromBytes(34, 41, 74);
inline constexpr Color levelBackground = Color::FromBytes(24, 30, 52);
// Cards and popups, the text on them and the quieter text beside it.
inline constexpr Color card = Color::FromBytes(250, 250, 253);
inline constexpr Color ink = Color::FromBytes(33, 37, 56);
inline constexpr Color soft = Color::FromBytes(100, 106, 130);
// Letter slots of the answer: open, locked by a hint, and a wrong answer's flash.
inline constexpr Color slot = Color::FromBytes(246, 247, 252);
inline constexpr Color lockedSlot = Color::FromBytes(255, 224, 130);
inline constexpr Color wrongSlot = Color::FromBytes(255, 138, 128);
// Progress bars: the track and the fill of what is done.
inline constexpr Color track = Color::FromBytes(226, 229, 238);
inline constexpr Color fill = Color::FromBytes(67, 160, 71);
// A button that says yes, dark enough for white words on it.
inline constexpr Color confirm = Color::FromBytes(46, 125, 50);
// The track of a locked card's bar, greyed so it cannot pass for a full one.
inline constexpr Color lockedTrack = Color::FromBytes(120, 126, 150, 170);
// Coins and rewards in the menus and popups; the level's brighter coin count.
inline constexpr Color gold = Color::FromBytes(255, 196, 54);
inline constexpr Color levelGold = Color::FromBytes(255, 205, 64);
// The main call to action (Play, Continue), the secondary one, and danger red.
inline constexpr Color play = Color::FromBytes(255, 179, 0);
inline constexpr Color accent = Color::FromBytes(76, 94, 214);
inline constexpr Color red = Color::FromBytes(229, 57, 53);
// A right and a wrong pick of the multiple choice, the wrong one's faint
// tint, and the glow of an armed second chance.
inline constexpr Color right = Color::FromBytes(102, 187, 106);
inline constexpr Color wrongSoft = Color::FromBytes(255, 205, 210);
inline constexpr Color armed = Color::FromBytes(255, 236, 179);
// The three hints of the hints popup, and the share button.
inline constexpr Color reveal = Color::FromBytes(46, 125, 50);
inline constexpr Color remove = Color::FromBytes(191, 72, 0);
inline constexpr Color solve = Color::FromBytes(21, 101, 192);
inline constexpr Color share = Color::FromBytes(126, 87, 194);
// See-through whites for buttons on a dark screen; the level bar's is fainter.
inline constexpr Color glass = Color::FromBytes(255, 255, 255, 38);
inline constexpr Color barButton = Color::FromBytes(255, 255, 255, 34);
// Dark pills behind counts: the level's, and the menus' and popups' darker one.
inline constexpr Color levelPill = Color::FromBytes(0, 0, 0, 80);
inline constexpr Color pill = Color::FromBytes(0, 0, 0, 90);
// Screens behind popups: the menus' and the lighter one of the hints popup.
inline constexpr Color shade = Color::FromBytes(8, 10, 20, 200);
inline constexpr Color dim = Color::FromBytes(8, 10, 20, 170);
// Pressed tints of tiles and cards.
inline constexpr Color tilePressed = Color::FromBytes(215, 215, 215);
inline constexpr Color cardPressed = Color::FromBytes(225, 228, 240);
inline constexpr Color answerPressed = Color::FromBytes(220, 220, 220);
// The notice that a share went out.
inline constexpr Color notice = Color::FromBytes(20, 24, 40, 235);
// A plain labelled button of a build that brings its own screens.
inline constexpr Color plainButton = Color::FromBytes(70, 140, 220);
// The social networks' own colours on their buttons.
inline constexpr Color facebook = Color::FromBytes(59, 89, 152);
inline constexpr Color instagram = Color::FromBytes(193, 53, 132);
// Rain over a lost task.
inline constexpr Color rain = Color::FromBytes(170, 205, 255, 210);

// Type sizes that recur across screens (canvas units).
namespace type {
inline constexpr int display = 96;
inline constexpr int title = 64;
inline constexpr int button = 44;
inline constexpr int secondaryButton = 40;
inline constexpr int label = 36;
inline constexpr int small = 34;
inline constexpr int body = 30;
}  // namespace type

// The wide buttons of the popups, one under another.
inline constexpr engine::Vector2 popupButton = {440, 104};

// A child UI object of size at a point of its parent (anchor = pivot = point).
engine::GameObject* Element(engine::GameObject* parent, const std::string& name, engine::Vector2 point,
                            engine::Vector2 size);
// A sliced rounded panel on object.
engine::Image* Panel(engine::GameObject* object, Color color, int radius);
// A child label filling its parent.
engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                    Color color, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter, bool bold = true);
// An image of the resource picture, kept in shape.
engine::Image* Icon(engine::GameObject* object, const std::string& resource);
// A child label showing the interface text of key in the current language.
engine::Text* Wording(engine::GameObject* parent, const std::string& name, content::ElementType key, int fontSize,
                      Color color, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                      bool upperCase = false);
// How far a held button sinks.
inline constexpr float pressedScale = 0.93f;
// A held button sinks a little and comes back up when let go (an animator
// driven by ButtonAnim); left alone when the object animates in its own way.
void PressDown(engine::GameObject* button);
// The popup at root opens and closes with a short scale-and-fade of the card
// at cardPath (a popup closed by removing it goes through PopupMotion::Dismiss).
void ScaleAndFade(engine::GameObject* root, const std::string& cardPath);
// A wide pill-shaped button of size, centred, with the upper-case interface text of key.
engine::Button* WideButton(engine::GameObject* parent, const std::string& name, engine::Vector2 size, Color color,
                           Color ink, content::ElementType key, int fontSize);
// A round button of radius with a glyph, centred on offset from point of its parent.
engine::Button* RoundButton(engine::GameObject* parent, const std::string& name, engine::Vector2 point,
                            engine::Vector2 offset, int radius, const std::string& glyph, int fontSize, Color color,
                            Color glyphColor = Color::White());
// A round music (or sound) switch: a note (or a loudspeaker) that a slash
// crosses while the player has it off.
engine::Button* SoundSwitch(engine::GameObject* parent, const std::string& name, engine::Vector2 offset, int radius,
                            bool music, Color color);
// A popup's opening: root stretched over the whole screen and dimmed (shade),
// with its card, a rounded panel of size and colour named "Card", centred on
// it. Returns the card.
engine::GameObject* DimmedCard(engine::GameObject* root, engine::Vector2 size, Color colour, int radius);
// How a burst of particles looks: count of them given out at once, up to
// maxParticles alive (count when 0), flying out at speed, of size, for lifetime
// seconds, falling with gravity, in colour, from a circle of shapeRadius.
struct BurstLook {
    int count = 0;
    int maxParticles = 0;
    float speed = 0;
    float size = 0;
    float lifetime = 0;
    float gravity = 0;
    Color color = Color::White();
    float shapeRadius = 0;
    // Off for a burst that waits to be played.
    bool playOnAwake = true;
};
// A particle system on o that gives out one burst, all round, as look says.
engine::ParticleSystem* Burst(engine::GameObject* o, const BurstLook& look);
// The scene's main canvas (tag "main_canvas") over a full-screen background of colour.
engine::GameObject* MainCanvas(Color colour);

}  // namespace theme

}  // namespace app
