#include "platform/foundation/device_identity.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <mutex>

namespace platform {

namespace {

std::mutex g_mutex;
std::string g_model;
std::string g_version;

std::string setting(const std::string &set, const char *envName, bool machine) {
    if (!set.empty()) return set;
    const char *v = std::getenv(envName);
    if (v && *v) return v;
    utsname u{};
    if (uname(&u) != 0) return "";
    return machine ? u.machine : u.release;
}

}  // namespace

std::string DeviceIdentity::modelIdentifier() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return setting(g_model, "APP_DEVICE_MODEL", true);
}

std::string DeviceIdentity::systemVersion() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return setting(g_version, "APP_SYSTEM_VERSION", false);
}

void DeviceIdentity::setModelIdentifier(const std::string &model) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_model = model;
}

void DeviceIdentity::setSystemVersion(const std::string &version) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_version = version;
}

}  // namespace platform
