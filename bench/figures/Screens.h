#pragma once

#include <map>
#include <string>

namespace bench {

// The measurements that run inside a booted game (headless, drawn at
// 1080 x 1920), each in a process of its own so memory figures start clean.
// Each returns "key value" pairs for the table.
using Values = std::map<std::string, double>;

// Frames of the sample menu, browser and level through the renderer against a
// bare replay of the same SDL calls.
Values MeasureFrames();
// Memory after 14 and after 100 levels of a generated 100-task category.
Values MeasureLevels();
// A browser of 1,000 categories: the first frame after Play and the peak memory.
Values MeasureBigBrowser();
// Memory before a 60-picture gallery is opened and after it is walked and closed.
Values MeasureGallery();

}  // namespace bench
