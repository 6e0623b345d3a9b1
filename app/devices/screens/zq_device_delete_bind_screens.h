#pragma once
// The devices manager's deletion (confirmation, then the deletion by kind)
// and binding to the cloud account (login gate, duplicate check, then the
// binding), over the manager's host.

#include <functional>
#include <memory>

#include "app/devices/zq_device_delete_bind.h"

// The services the two entries use: the app's until a test hands others
// (nullptr: the app's again).
void zqUseDeviceDeleteBindServices(std::shared_ptr<ZQDeviceDeleteBindServices> services);
