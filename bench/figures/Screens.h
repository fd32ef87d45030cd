#pragma once

#include <map>
#include <string>

namespace bench {

// The measurements that run inside a booted game (headless, drawn at 1080 x
// 1920 unless told), each in a process of its own so memory figures start clean.
// Each returns "key value" pairs for the table.
using Values = std::map<std::string, double>;

// Whole frames (input, update, routines, layout, drawing) at the given device
// size: the sample's menu, its browser, a level of each mode, and while
// scratching and while the crosshair moves.
Values MeasureFrames(int width, int height);
// Memory after 14 and after 100 levels of a generated 100-task category.
Values MeasureLevels();
// A browser of count categories: the first frame after Play and the peak memory.
Values MeasureBigBrowser(int count);
// Memory before a 100-picture gallery is opened, at its peak during the walk,
// and after it is walked and closed.
Values MeasureGallery();

}  // namespace bench
