#pragma once
// The program's timed live run (--run-seconds S --out DIR): once every pane
// with a channel has drawn a picture, S seconds of play, then the window in
// portrait (DIR/live-portrait.png) and turned to landscape
// (DIR/live-landscape.png), four seconds of the selected pane recorded by
// the live model (DIR/live.mp4) and the panes' report (DIR/live.json); a
// line per pane and the time to the first picture on standard output,
// then exit status 0. With --measure-only the window is neither grabbed
// nor turned and nothing is recorded: the S seconds start once the bars
// laid over the panes have hidden (or 10 s after every pane had a
// picture; a line says which), and after them come live.json and the
// panes' lines, then exit status 0. With --panes the run waits for a
// page of that many panes before it counts the pictures. Panes still
// without a picture 30 s after live view opened end it with their error
// texts and status 1, as does a recording no picture reached (the writers
// keep none such), saying so.

#include <functional>

#include "app/main/zq_app_options.h"

class ZQAppWindow;
namespace platform::ui {
class ViewController;
}

void zqRunTimedLive(ZQAppWindow *window, platform::ui::ViewController *live,
                    const ZQAppOptions &options, std::function<void(int)> finish);
