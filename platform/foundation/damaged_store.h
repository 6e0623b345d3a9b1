#pragma once
// A store of the app (its settings file, its database) that cannot be read
// is never silently replaced: it is kept aside under its name with the
// time, "<name>.damaged-20261231-201500", logged once with the reason, and
// noted here, so that the app's first screen tells the user, who may still
// want what it held. The app then runs on a fresh store.

#include <string>
#include <vector>

namespace platform {

enum class StoreKind { Settings, Database };

struct DamagedStore {
    StoreKind kind = StoreKind::Settings;
    std::string path;    // where the store was
    std::string keptAs;  // where it is now; empty when it could not be moved
    std::string reason;
};

// Moves the file at `path` aside (with its SQLite companions "-wal",
// "-shm" and "-journal" for a database), logs one line with the reason and
// notes the store for the start-up notice. The new name, or empty when the
// file could not be moved (it is then left where it is, and still noted).
std::string setDamagedStoreAside(StoreKind kind, const std::string &path,
                                 const std::string &reason);

// The name a store at `path` is kept under when set aside at `when`
// (seconds since 1970, local time).
std::string damagedStoreName(const std::string &path, long long when);

// The stores set aside since the last call, oldest first; each is told once.
std::vector<DamagedStore> takeDamagedStores();

}  // namespace platform
