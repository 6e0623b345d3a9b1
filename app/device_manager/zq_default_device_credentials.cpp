/*
 * Looks the password up in the app's defaults on each call, so a changed setting applies at once.
 */
#include "app/device_manager/zq_default_device_credentials.h"

#include "app/foundation/zq_app_storage.h"

std::string ZQDefaultDeviceCredentials::password(ZQAppStorage &storage) {
  const auto stored = storage.defaults().stringFor(kPasswordKey);
  return stored && !stored->empty() ? *stored : std::string(kPasswordDefault);
}
