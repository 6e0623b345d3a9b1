#pragma once
// The screenshot tool's scenes: the app composed and started as the program
// starts it, then driven through its window to each scene.

#include <string>
#include <vector>

// `args` are the program's own options (talvex_app --help), --add-device
// among them for the scenes of a device's channels; without --home the app
// runs in a scratch home of its own. DIR/app.*.png for each scene reached;
// answers the tool's exit status. Ends the process's main loop, once.
int runScenes(int argc, char **argv, const std::string &dir, const std::vector<std::string> &args);
