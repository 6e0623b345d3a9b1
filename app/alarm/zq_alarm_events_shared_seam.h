#pragma once
// The app's alarm engine as the device manager, the cloud account services
// and the settings store reach it. The engine is made at the first call
// that needs it, not when the seam is installed: its making reads the
// alarm table and may look devices up, and the composition root installs
// the seam before the device manager exists (and inside the making of the
// device manager's own services).

#include <functional>
#include <memory>
#include <string>

#include "app/device_manager/zq_device_manager_services.h"

class ZQAlarmEventsManager;

std::shared_ptr<ZQAlarmEventsSeam> zqAlarmEventsSharedSeam();

// The same seam over `engine`, reached at each call.
std::shared_ptr<ZQAlarmEventsSeam> zqAlarmEventsSeamOn(
    std::function<ZQAlarmEventsManager &()> engine);

// The settings store's re-keying of a push dictionary: the listed device of
// that unique id (else of that device id) has its entry moved as the engine
// moves it; NO when no such device is listed.
bool zqAlarmUpdatePushStateDictionary(platform::Value::Dict &dictionary,
                                      const std::string &deviceId, const std::string &deviceOnlyId);
