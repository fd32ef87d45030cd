#pragma once

#include <string>

namespace engine {
class GameObject;
}

namespace level {

// The share sheet on a desktop: there is no system sheet to hand the picture
// to, so the screenshot stays in the player's data folder, the message goes to
// the clipboard (when a window is open) and a notice on the level says where
// both went.
class DesktopShare {
public:
    // Writes the last drawn frame to file; false (and a warning) when it failed.
    static bool CaptureScreen(const std::string& file);
    // Shares title and text with the file attached; the notice opens under noticeParent.
    static void Show(const std::string& title, const std::string& text, const std::string& file,
                     engine::GameObject* noticeParent);
    // The notice's wording.
    static std::string NoticeText(bool copied);
};

}  // namespace level
