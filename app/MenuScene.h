#pragma once

namespace app {

// Builds the start scene: the long-lived data object and sound player, the main
// menu with its buttons and about panel, and the category browser.
void BuildMenuScene();
// Registers the start scene (at the next build index) and the templates of the
// menu and of the win popups.
void RegisterMenuScene();
// Starts decoding the menu's pictures (its own and the language flags) and
// drawing its icons on threads of their own; the next menu build takes them.
void DecodeMenuPicturesAhead();
// Decodes one more of those pictures on this thread; false once none is left
// (the page's start, which has no threads, decodes one a task so).
bool DecodeNextMenuPicture();
// Drops pictures decoded ahead and not taken (a run that ends before its menu).
void ForgetMenuPicturesAhead();

}  // namespace app
