#pragma once

// The fixed names by which the game's parts meet in a scene: the two scenes in
// build order, the tags the scene builders give the objects that other parts
// look up, and the names of the children a template builds and a component
// finds under its object. Both sides use these constants, so a rename cannot
// part them.
namespace scenes {

inline constexpr int menu = 0;
inline constexpr int level = 1;

}  // namespace scenes

namespace tags {

// The scene's main canvas, parent of popups opened from outside the scene's own code.
inline constexpr const char* mainCanvas = "main_canvas";
// The coin count of the level's top bar.
inline constexpr const char* coinText = "coinText";
// The picture the full win popup shows.
inline constexpr const char* winImage = "winImage";
// The level's top bar, picture frame, answer slots, cleaning buttons and letter pool.
inline constexpr const char* topBar = "top_elem";
inline constexpr const char* task = "task";
inline constexpr const char* answer = "answer";
inline constexpr const char* clear = "clear";
inline constexpr const char* letters = "letters";
// What an object is tagged when nobody tagged it.
inline constexpr const char* untagged = "Untagged";

}  // namespace tags

namespace children {

// A label under its button or card: the language buttons', the hint buttons'.
inline constexpr const char* label = "Text";
// The characters of the hints popup, the main menu and the level's pause menu,
// and the full win popup.
inline constexpr const char* hintMan = "HintMan";
inline constexpr const char* menuMan = "MenuMan";
inline constexpr const char* winMan = "WinMan";
// The hints popup's rewarded-coins side; a build without rewarded video has none.
inline constexpr const char* adCanvas = "ADcanvas";
// The rewarded-coins button's mark while the video is on its way.
inline constexpr const char* noConnection = "noConnection";
// A priced hint button's coin and, under it, the price.
inline constexpr const char* costCoin = "Image";
inline constexpr const char* cost = "cost";
// A category or group card of the browser: its picture, title, count, padlock,
// and the progress bar's track with the bar that slides in it.
inline constexpr const char* cardPicture = "Image";
inline constexpr const char* cardTitle = "Text1";
inline constexpr const char* cardCount = "Text2";
inline constexpr const char* cardLock = "Lock";
inline constexpr const char* progressTrack = "Bar";
inline constexpr const char* progressBar = "ProgressBar";
// The coin beside a coin count, where the win popups' coins fly to.
inline constexpr const char* coinsIcon = "Icon";
// The backdrop a mode's button sits on, hidden with it.
inline constexpr const char* modeButton = "ModeButton";
// The main menu's settings row and the promotion framework's consent card,
// which the daily gift's card and the record's button are placed by.
inline constexpr const char* settingsRow = "Settings";
// A menu header's coin pill, its count a label under it.
inline constexpr const char* coinsPill = "Coins";
inline constexpr const char* consentCard = "DevGdprPanel";

}  // namespace children
