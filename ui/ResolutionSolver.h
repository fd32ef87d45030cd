#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine {
class GridLayoutGroup;
}

namespace ui {

// Fits the task screen to the device. It sits on the letter pool's grid: it
// sizes the letter cells from the screen's shape and the pool's rows, enlarges
// the canvas of a very tall screen, and makes room for a loaded banner: smaller
// cells at the top of the pool, and with the banner at the top the tagged screen
// elements moved below it, and back when the banner goes.
class ResolutionSolver : public engine::Component {
public:
    // What the ad network reports of its banner.
    struct Banner {
        bool ready = false;
        // In device pixels.
        int32_t height = 0;
    };

    // The canvas's extent along the longer screen side, in canvas units.
    int32_t canvasWidth = 0;
    // The width of one letter cell, in canvas units.
    int32_t sizeX = 0;
    engine::GridLayoutGroup* layout = nullptr;
    // The cell size and row count last given to the grid: a pool that fits its
    // tiles itself keeps within them.
    engine::Vector2 cells;
    int32_t rows = 2;

    // Longer screen side over the shorter.
    static inline float ratio = 0;
    // A very tall screen: the long side at least twice the short one.
    static inline bool ratio2 = false;
    // (0, banner height in canvas units, 0) of the last reduction, for the restore.
    static inline engine::Vector3 shift{};
    // The banner's state; the app connects the ad network (none: no banner).
    static inline std::function<Banner()> banner;
    // Puts the loaded banner on the screen once room is made for it.
    static inline std::function<void()> showBanner;

    // Makes room for a loaded banner.
    void ReduceSizeForBanner();
    // Undoes ReduceSizeForBanner (the banner was closed or removed).
    void DefaultSize();
    // For each tag in order, the first object carrying it has value added to its local position.
    static void ChangeLocalPosition(std::initializer_list<const char*> tags, engine::Vector3 value);
    // The task screen's solver while one lives.
    static ResolutionSolver* Current();
    static void ResetStatics();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Cells as tall as the pool's rows allow: reduced for a banner or not.
    void SetCells(bool reduced);

    // This screen's elements are moved below a top banner.
    bool moved = false;
};

}  // namespace ui
