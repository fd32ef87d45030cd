/*
 * Saves the screen to a picture file and announces a share through the clipboard, a log line and a
 * short-lived notice. CaptureScreen and Show are separate calls that meet only in the file path:
 * Show does not check that the picture exists, so a caller captures first and shows on success. No
 * state is kept between calls.
 */
#include "level/DesktopShare.h"

#include <SDL.h>

#include "content/CommonResources.h"
#include "engine/backend/Screenshot.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/Text.h"

namespace level {

namespace {
constexpr float noticeSeconds = 4;
}

bool DesktopShare::CaptureScreen(const std::string& file) {
    engine::Backend* backend = engine::Application::GetBackend();
    std::string error;
    if (!backend || !engine::SaveScreenshot(*backend, file, &error)) {
        engine::Log::Warning("Screenshot for sharing failed: " + (backend ? error : std::string("no screen")));
        return false;
    }
    return true;
}

void DesktopShare::Show(const std::string& title, const std::string& text, const std::string& file,
                        engine::GameObject* noticeParent) {
    // The clipboard needs SDL's video part, so it is tried only while that runs; SDL reports
    // success with 0.
    bool copied = SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(text.c_str()) == 0;
    engine::Log::Message("Shared \"" + title + "\": " + file);
    const engine::Template* notice = Common::CreateFromPrefab("ShareNotice");
    // Copying and logging are already done, so a missing parent or template costs only the notice.
    if (!noticeParent || !notice) return;
    engine::GameObject* shown = engine::Object::Instantiate(notice, noticeParent);
    if (auto* label = shown->GetComponentInChildren<engine::Text>()) label->text = NoticeText(copied);
    engine::Object::Destroy(shown, noticeSeconds);
}

std::string DesktopShare::NoticeText(bool copied) {
    // What happened, in words; the file's place is in the log.
    return copied ? "Picture saved and message copied to the clipboard \u2014 paste it to a friend"
                  : "Picture saved \u2014 share it with a friend";
}

}  // namespace level
