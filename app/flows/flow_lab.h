#pragma once
// Flows on a LAN of network namespaces (tools/discovery_lab.py): the flow's
// process runs itself again, only that flow, in the lab's app namespace,
// where the program's LAN is the lab's and its fixed ports are its own.
//
//   TEST(LanFlow, X) {
//     if (!appflow::insideLab()) return appflow::runFlowInLab({"--zeze-sim"});
//     ... the flow, on the lab's LAN ...
//   }

#include <string>
#include <vector>

namespace appflow {

// Whether this is the run inside the lab.
bool insideLab();

// Runs the current flow inside the lab made with `labArgs`, and fails the
// flow with the inner run's output if that run fails (skipped where no
// network namespaces can be made).
void runFlowInLab(const std::vector<std::string> &labArgs);

}  // namespace appflow
