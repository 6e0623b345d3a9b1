#pragma once
// The app's services for the network test and for deletion and binding:
// the cloud device service client, the device manager, the stores and the
// device facades of the shared instances.

#include <memory>

#include "app/devices/zq_device_delete_bind.h"
#include "app/devices/zq_device_network_tester.h"

std::shared_ptr<ZQDeviceNetworkTestServices> zqMakeDeviceNetworkTestServices();
std::shared_ptr<ZQDeviceDeleteBindServices> zqMakeDeviceDeleteBindServices();
