#include "platform/foundation/damaged_store.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#include "platform/foundation/logger.h"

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

bool exists(const std::string &path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

}  // namespace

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
    for (int n = 1; exists(kept) && n < 100; ++n) kept = base + "-" + std::to_string(n);
    std::string error;
    if (exists(kept) || std::rename(path.c_str(), kept.c_str()) != 0) {
        error = exists(kept) ? "name taken" : std::strerror(errno);
        kept.clear();
    } else if (kind == StoreKind::Database) {
        // A journal left beside a database belongs to it: replayed onto a
        // fresh file it would tear that one too.
        for (const char *suffix : {"-wal", "-shm", "-journal"})
            if (exists(path + suffix))
                std::rename((path + suffix).c_str(), (kept + suffix).c_str());
    }
    const char *what = kind == StoreKind::Database ? "database" : "settings file";
    if (!kept.empty())
        APP_LOG_ERROR("[Store] the %s %s cannot be read (%s): kept as %s, a fresh one is used",
                      what, path.c_str(), reason.c_str(), kept.c_str());
    else
        APP_LOG_ERROR("[Store] the %s %s cannot be read (%s) and could not be kept aside: %s", what,
                      path.c_str(), reason.c_str(), error.c_str());
    std::lock_guard<std::mutex> lock(noticesLock());
    notices().push_back({kind, path, kept, reason});
    return kept;
}

std::vector<DamagedStore> takeDamagedStores() {
    std::lock_guard<std::mutex> lock(noticesLock());
    std::vector<DamagedStore> out;
    out.swap(notices());
    return out;
}

}  // namespace platform
