#pragma once
// The flows' process: where a flow's home and pictures go.

#include <filesystem>
#include <string>

namespace appflow {

// A fresh folder of this process for a flow's home and keychain, removed
// when the process's flows are over unless TALVEX_FLOW_KEEP is set.
std::filesystem::path flowScratch();

// Removes what flowScratch made, unless TALVEX_FLOW_KEEP is set; at the
// process's end.
void removeFlowScratch();

// Where the flows' pictures go: TALVEX_FLOW_SHOTS, or flow-shots/ in the
// build tree; each flow has a folder of its own there.
std::filesystem::path flowShotsRoot();

}  // namespace appflow
