#pragma once
// The access-point page's shots "wifi.ap.*": the instructions, the working
// view and each kind of failure, on a notched phone both ways and a tablet.

void registerWifiConnectApShots();
