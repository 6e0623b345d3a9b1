// The phone's model identifier and system version. Linux has neither in the
// phone's form (its machine name would read as a simulator), so both are
// settings: $APP_DEVICE_MODEL and $APP_SYSTEM_VERSION, or the setters.
#pragma once

#include <string>

namespace platform {

class DeviceIdentity {
public:
    // The setting, else the "machine" field of uname (for example "x86_64").
    static std::string modelIdentifier();
    // The setting, else the kernel's release text.
    static std::string systemVersion();
    // An empty text returns to the environment and uname.
    static void setModelIdentifier(const std::string &model);
    static void setSystemVersion(const std::string &version);
};

}  // namespace platform
