#pragma once
// The program's --add-device on the app's window, as a user of a fresh home
// would go: agree to the privacy consent ("同意"), enter without a cloud
// account ("立即体验"), add the LAN device by its address, and open live
// view on the device's online channels, with the pane count of --panes and
// the stream of --stream. With --run-seconds the timed run follows
// (zq_app_timed_run.h).

#include <functional>

#include "app/main/zq_app_options.h"

class ZQAppWindow;

// Starts once the launch has run; `finish` ends the program with an exit
// status: at once when the device was not added, after the timed run when
// there is one. Without one the window stays until it is closed.
void zqRunAddDevice(ZQAppWindow *window, const ZQAppOptions &options,
                    std::function<void(int)> finish);
