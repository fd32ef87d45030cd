#pragma once

#include "level/ModePresenter.h"

namespace modes {

// Mode FourImages: one word answers four pictures. The task picture makes
// room: its own sprite goes, its tint turns the level colour into a faint
// backdrop, and the "FourPictures" template takes its place with the task's
// four pictures.
class FourPicturesPresenter : public level::ModePresenter {
public:
    void OnStart(std::shared_ptr<content::LevelInfo> data) override;
};

}  // namespace modes
