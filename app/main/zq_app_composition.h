#pragma once
// The app's one composition root: every service the device manager, the
// login and push models and the shell reach is installed here, with the
// real clients that exist, before the device manager's first use.
// Neighbours not built yet stay empty (a test lists them).

#include <functional>
#include <string>

#include "app/device_manager/zq_device_manager_services.h"

// The device manager's services: the platform's, the facades' seams, the
// stores over the app's database, the cloud clients and the address of the
// app's file server.
ZQDeviceManagerServices zqAppDeviceManagerServices(const std::string &fileServerAddress);

// Fills zqCloudAccountServices() and zqAppShellServices(), installs the
// DDNS lookup of the protocol detection and hands the device manager the
// maker of its services, which reads `fileServerAddress` at the manager's
// first use (in the launch, after the server started). Once, before the
// launch.
void zqComposeApp(std::function<std::string()> fileServerAddress);
