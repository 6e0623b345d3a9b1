/*
 * Keeps two process-wide tables, screen factories by identifier and shots by name, behind one
 * mutex. Lookups hand out copies, so callers work on them after the lock is gone. Both tables are
 * ordered maps, which is why identifiers and shots come out sorted.
 */
#include "platform/ui/registry.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace platform::ui {

namespace {
// Not recursive: code holding it must not call another function here that locks it.
std::mutex gMutex;
// A function-local static is built on first use, so registering works even during another file's
// static initialisation.
std::map<std::string, ScreenFactory> &screens() {
    static std::map<std::string, ScreenFactory> map;
    return map;
}
std::map<std::string, Shot> &shots() {
    static std::map<std::string, Shot> map;
    return map;
}
}  // namespace

void ScreenRegistry::add(const std::string &identifier, ScreenFactory factory) {
    std::lock_guard<std::mutex> lock(gMutex);
    screens()[identifier] = std::move(factory);
}

bool ScreenRegistry::contains(const std::string &identifier) {
    std::lock_guard<std::mutex> lock(gMutex);
    return screens().count(identifier) != 0;
}

ViewController *ScreenRegistry::make(const std::string &identifier) {
    // Copied under the lock and called after it, so a factory may itself use the registry without
    // deadlocking.
    ScreenFactory factory;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        auto it = screens().find(identifier);
        if (it == screens().end()) return nullptr;
        factory = it->second;
    }
    // An identifier may hold an empty function; calling that would throw, so it yields null.
    return factory ? factory() : nullptr;
}

std::vector<std::string> ScreenRegistry::identifiers() {
    std::lock_guard<std::mutex> lock(gMutex);
    std::vector<std::string> out;
    for (const auto &[id, f] : screens()) out.push_back(id);
    return out;
}

ScreenRegistry::Scoped::Scoped() {
    std::lock_guard<std::mutex> lock(gMutex);
    saved_.assign(screens().begin(), screens().end());
}

ScreenRegistry::Scoped::~Scoped() {
    std::lock_guard<std::mutex> lock(gMutex);
    screens() = std::map<std::string, ScreenFactory>(saved_.begin(), saved_.end());
}

void ShotRegistry::add(Shot shot) {
    std::lock_guard<std::mutex> lock(gMutex);
    // Copied first, because the shot that holds the name is moved from in the next statement.
    std::string name = shot.name;
    shots()[name] = std::move(shot);
}

std::vector<Shot> ShotRegistry::all() {
    std::lock_guard<std::mutex> lock(gMutex);
    std::vector<Shot> out;
    for (const auto &[name, shot] : shots()) out.push_back(shot);
    return out;
}

std::vector<Shot> ShotRegistry::matching(const std::string &pattern) {
    std::vector<Shot> out;
    // "probe.*" gives the stem "probe." and a prefix match; "*" alone leaves an empty stem, which
    // every name starts with.
    const bool prefix = !pattern.empty() && pattern.back() == '*';
    const std::string stem = prefix ? pattern.substr(0, pattern.size() - 1) : pattern;
    // Takes the lock itself and returns a copy, so this function must not lock.
    for (Shot &shot : all()) {
        if (prefix ? shot.name.rfind(stem, 0) == 0 : shot.name == stem) out.push_back(shot);
    }
    return out;
}

}  // namespace platform::ui
