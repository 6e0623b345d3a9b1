#pragma once
// A store of the app (its settings file, its database) that cannot be read
// is never silently replaced: it is kept aside under its name with the
// time, "<name>.damaged-20261231-201500", logged once with the reason, and
// noted here, so that the app's first screen tells the user, who may still
// want what it held. The app then runs on a fresh store.
//
// A start that shows no window (a headless run, a window closed before the
// alert) must not swallow the notice: a hidden marker beside the kept copy,
// ".<kept name>.untold" holding the reason, stands until the notice is shown,
// and the store's next opening notes it again.

#include <string>
#include <vector>

namespace platform {

// Keychain: the secure store's key, without which no stored secret opens.
// ReadOnly and DamagedAtRun are told, not kept aside: a database that can
// only be read (keptAs empty), or whose pages SQLite found torn while the
// app ran (keptAs empty; the next start sets it aside).
enum class StoreKind { Settings, Database, Keychain, ReadOnlyDatabase, DatabaseDamagedAtRun };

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

// Notes a store that is no damage to set aside but still to be told (a
// database that can only be read, or one torn while the app runs), once
// per process and path; false when it was noted before. NotificationCenter
// posts kDamagedStoreNoted so that a window already up tells it.
bool noteStoreTrouble(StoreKind kind, const std::string &path, const std::string &reason);
inline constexpr const char *kDamagedStoreNoted = "PlatformDamagedStoreNoted";

// Notes again the stores kept aside beside `path` by an earlier run whose
// notice was never shown (their markers stand); the store calls it when it
// opens. Markers whose copy is gone are removed.
void recallUntoldDamagedStores(StoreKind kind, const std::string &path);

// The stores set aside since the last call, oldest first; each is handed
// out once per process.
std::vector<DamagedStore> takeDamagedStores();

// The notice of these stores was shown: their markers go.
void markDamagedStoresTold(const std::vector<DamagedStore> &stores);

// Forgets what this process noted, as a new process would (tests).
void forgetDamagedStoresForTests();

// The marker of a kept copy.
std::string untoldMarkerOf(const std::string &keptAs);

}  // namespace platform
