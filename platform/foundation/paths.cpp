/*
 * Works out the app's folders on each call: a path set by a setter comes first, then the
 * environment, then a default. Nothing is cached, so a changed variable shows at the next call;
 * g_mutex guards only the two overrides.
 */
#include "platform/foundation/paths.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "platform/foundation/defaults.h"

namespace platform {

namespace {

std::mutex g_mutex;
std::string g_home;
std::string g_resources;

std::string env(const char *name) {
    const char *v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string made(const std::string &path) {
    std::error_code ec;
    // The error_code form does not throw; on failure the path is returned all the same.
    std::filesystem::create_directories(path, ec);
    return path;
}

}  // namespace

std::string Paths::appHome() {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_home.empty()) return g_home;
    }
    return appHomeFolder();  // the same home the settings file lives in
}

std::string Paths::resourcePath() {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_resources.empty()) return g_resources;
    }
    std::string res = env("APP_RESOURCES");
    // The lock is released by now, as appHome() takes the same non-recursive mutex.
    return res.empty() ? appHome() + "/Resources" : res;
}

std::string Paths::documentsPath() { return made(appHome() + "/Documents"); }

std::string Paths::cachesPath() { return made(appHome() + "/Library/Caches"); }

std::string Paths::resource(const std::string &name) {
    if (name.empty() || name[0] == '/') return "";
    // Compares whole path steps: "a..b" passes, while "web/../x" is refused although it would stay
    // inside.
    for (const auto &step : std::filesystem::path(name)) {
        if (step == "..") return "";
    }
    return resourcePath() + "/" + name;
}

void Paths::setAppHome(const std::string &path) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_home = path;
}

void Paths::setResourcePath(const std::string &path) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_resources = path;
}

}  // namespace platform
