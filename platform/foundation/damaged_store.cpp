/*
 * Moves unreadable stores aside and keeps a list of notices for the app to show. A notice lives in
 * memory in notices() and, for a kept copy, also on disk as a marker file. The app takes the list,
 * shows it, then calls markDamagedStoresTold; until that call the marker lets
 * recallUntoldDamagedStores raise the notice again in a later run. One mutex guards the list and
 * the set of what was already noted, while file work and posting happen outside it.
 */
#include "platform/foundation/damaged_store.h"

#include <dirent.h>
#include <sys/stat.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>

#include "platform/foundation/atomic_file.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/notification_center.h"

namespace platform {

namespace {

std::mutex &noticesLock() {
    static std::mutex *m = new std::mutex();
    return *m;
}

std::vector<DamagedStore> &notices() {
    static auto *v = new std::vector<DamagedStore>();
    return *v;
}

// Paths told of trouble in this process (noteStoreTrouble), and kept
// copies noted in it, so that neither is told twice.
std::set<std::string> &noted() {
    static auto *s = new std::set<std::string>();
    return *s;
}

// lstat does not follow links, so a dangling link also counts as a taken name.
bool exists(const std::string &path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

std::string folderOf(const std::string &path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string nameOf(const std::string &path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool endsWith(const std::string &s, const std::string &end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

constexpr const char *kMarkerEnd = ".untold";

void postNoted() { NotificationCenter::defaultCenter().post(kDamagedStoreNoted); }

}  // namespace

// The marker of "/data/app.db.damaged-20261231-201500" is
// "/data/.app.db.damaged-20261231-201500.untold". recallUntoldDamagedStores undoes this form, so
// the two must change together.
std::string untoldMarkerOf(const std::string &keptAs) {
    return folderOf(keptAs) + "/." + nameOf(keptAs) + kMarkerEnd;
}

std::string damagedStoreName(const std::string &path, long long when) {
    const std::time_t t = static_cast<std::time_t>(when);
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    return path + ".damaged-" + stamp;
}

std::string setDamagedStoreAside(StoreKind kind, const std::string &path,
                                 const std::string &reason) {
    // Two stores damaged in the same second (or a second start within it)
    // keep their own copies.
    const std::string base = damagedStoreName(path, static_cast<long long>(std::time(nullptr)));
    std::string kept = base;
    // rename would silently replace an existing file, so a free name is looked for first: the
    // plain one, then "-1" up to "-99". If all are taken, the store is not moved.
    for (int n = 1; exists(kept) && n < 100; ++n) kept = base + "-" + std::to_string(n);
    std::string error;
    if (exists(kept) || std::rename(path.c_str(), kept.c_str()) != 0) {
        error = exists(kept) ? "name taken" : std::strerror(errno);
        // An empty `kept` means from here on that nothing was moved: no marker is written, but the
        // notice is still added and posted.
        kept.clear();
    } else if (kind == StoreKind::Database) {
        // A journal left beside a database belongs to it: replayed onto a
        // fresh file it would tear that one too.
        for (const char *suffix : {"-wal", "-shm", "-journal"})
            if (exists(path + suffix))
                std::rename((path + suffix).c_str(), (kept + suffix).c_str());
    }
    // Until the notice is shown, whichever start that is.
    if (!kept.empty() && !writeFileAtomically(untoldMarkerOf(kept), reason, 0600))
        APP_LOG_ERROR("[Store] no marker for the notice of %s: %s", kept.c_str(),
                      std::strerror(errno));
    const char *what = kind == StoreKind::Database   ? "database"
                       : kind == StoreKind::Keychain ? "keychain key"
                                                     : "settings file";
    if (!kept.empty())
        APP_LOG_ERROR("[Store] the %s %s cannot be read (%s): kept as %s, a fresh one is used",
                      what, path.c_str(), reason.c_str(), kept.c_str());
    else
        APP_LOG_ERROR("[Store] the %s %s cannot be read (%s) and could not be kept aside: %s", what,
                      path.c_str(), reason.c_str(), error.c_str());
    {
        std::lock_guard<std::mutex> lock(noticesLock());
        notices().push_back({kind, path, kept, reason});
        // The marker still stands on disk, so without this entry a recall in the same process
        // would add the notice a second time.
        if (!kept.empty()) noted().insert(kept);
    }
    // Posted after the lock is released, so an observer run by the post can call
    // takeDamagedStores.
    postNoted();
    return kept;
}

bool noteStoreTrouble(StoreKind kind, const std::string &path, const std::string &reason) {
    {
        std::lock_guard<std::mutex> lock(noticesLock());
        // The kind is part of the key, so one path can be told once as read-only ("3:" before the
        // path) and once as damaged at run ("4:").
        if (!noted().insert(std::to_string(static_cast<int>(kind)) + ":" + path).second)
            return false;
        notices().push_back({kind, path, std::string(), reason});
    }
    APP_LOG_ERROR("[Store] %s: %s", path.c_str(), reason.c_str());
    postNoted();
    return true;
}

void recallUntoldDamagedStores(StoreKind kind, const std::string &path) {
    const std::string folder = folderOf(path);
    const std::string prefix = "." + nameOf(path) + ".damaged-";
    DIR *dir = opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> markers;
    while (const dirent *entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // Both ends must match. A temporary file left by an interrupted marker write ends in
        // ".tmp." and six characters, so it is not taken for a marker.
        if (name.rfind(prefix, 0) == 0 && endsWith(name, kMarkerEnd)) markers.push_back(name);
    }
    closedir(dir);
    // The names hold the time: in name order, oldest first.
    std::sort(markers.begin(), markers.end());
    std::vector<DamagedStore> found;
    for (const std::string &name : markers) {
        const std::string marker = folder + "/" + name;
        // Drops the leading dot and the ".untold" ending, which gives back the name of the kept
        // copy.
        const std::string kept =
            folder + "/" + name.substr(1, name.size() - 1 - std::strlen(kMarkerEnd));
        if (!exists(kept)) {
            // The user took the copy away: nothing left to tell of.
            unlink(marker.c_str());
            continue;
        }
        const auto reason = readWholeFile(marker, 4096);
        // A marker that is unreadable or over 4096 bytes still yields a notice, with an empty
        // reason.
        found.push_back({kind, path, kept, reason ? *reason : std::string()});
    }
    if (found.empty()) return;
    bool added = false;
    {
        std::lock_guard<std::mutex> lock(noticesLock());
        for (auto &store : found) {
            // Skips copies this process has already noted, so a store opened several times adds no
            // repeats and causes no further post.
            if (!noted().insert(store.keptAs).second) continue;
            notices().push_back(std::move(store));
            added = true;
        }
    }
    if (added) postNoted();
}

// Leaves the marker files alone, so a recall afterwards finds them as a new process would.
void forgetDamagedStoresForTests() {
    std::lock_guard<std::mutex> lock(noticesLock());
    notices().clear();
    noted().clear();
}

void markDamagedStoresTold(const std::vector<DamagedStore> &stores) {
    for (const auto &store : stores)
        if (!store.keptAs.empty()) unlink(untoldMarkerOf(store.keptAs).c_str());
}

std::vector<DamagedStore> takeDamagedStores() {
    std::lock_guard<std::mutex> lock(noticesLock());
    std::vector<DamagedStore> out;
    // The swap empties the shared list in the same locked step, so two callers cannot get the same
    // notice. Markers stay, since taking a notice does not mean it was shown.
    out.swap(notices());
    return out;
}

}  // namespace platform
