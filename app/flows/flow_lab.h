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

// The same inside the Wi-Fi set-up lab (tools/wifi_lab.py) made with
// `labArgs`: the flow runs in its phone namespace, with the lab's control
// socket in WIFILAB_CTL, and the lab's programs' output follows the inner
// run's in what a failure prints.
void runFlowInWiFiLab(const std::vector<std::string> &labArgs);

}  // namespace appflow
