#pragma once
// The live screen as the program drives it; zq_app_live_run.cpp is the
// program's one file that knows the screen's class.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/main/zq_app_add_device.h"
#include "app/main/zq_app_live_report.h"

class QWidget;
namespace platform::ui {
class ViewController;
}

// A fresh "ZQLiveViewController" that opens on `channels`: set before its
// view loads, as the add-device screen hands a new device's channels over.
platform::ui::ViewController *zqMakeLiveScreen(const ZQAppChannels &channels);

// What the pane-count chooser does with `count` (1, 4, 6, 9, 12 or 16) on
// the screen, its view loaded first; the page is laid out again a moment
// later, on the main queue. Nothing when `screen` is not the live screen.
void zqSetLivePaneCount(platform::ui::ViewController *screen, uint64_t count);

// The panes of the screen's current page in grid order, their rectangles
// in `window`'s coordinates; nothing when `screen` is not the live screen.
std::optional<std::vector<ZQAppPane>> zqLivePanes(platform::ui::ViewController *screen,
                                                  const QWidget *window);

// Whether the screen shows its bars (the head bar and the tool columns
// laid over the panes in a wide window; they hide by themselves when left
// alone); false when `screen` is not the live screen.
bool zqLiveBarsShown(platform::ui::ViewController *screen);

// Records the selected pane through the screen's model, as its record
// button does. Starting answers whether the pane holds a channel to record;
// stopping answers the file written, empty when there is none.
bool zqStartLiveRecording(platform::ui::ViewController *screen);
std::string zqStopLiveRecording(platform::ui::ViewController *screen);
