#pragma once

// The fixed names by which the game's parts meet in a scene: the two scenes in
// build order, and the tags the scene builders give the objects that other
// parts look up.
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
