#pragma once
// Waiting for the camera's access point to hand out its address, as both
// set-up flows do before they write to the camera: up to 5 readings for
// the access point's own gateway, then, while there is no address at all
// ("0.0.0.0"), up to 10 more; one second on the app's clock between them.
// The last reading is the answer, "0.0.0.0" when no address came.

#include <string>

struct ZQWiFiSetupServices;

// The gateway the access point hands out (its setting, else the factory
// value).
std::string zqWiFiApGateway(ZQWiFiSetupServices &services);

// `logTag` leads the time-out lines, e.g. "[ConnectAp][sendNetInfoToDeviceByZEZE]".
std::string zqWiFiWaitForGateway(ZQWiFiSetupServices &services, const std::string &logTag);
