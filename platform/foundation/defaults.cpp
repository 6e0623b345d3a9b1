/*
 * Keeps the app's settings as a dictionary in memory, loaded from one file at construction and
 * written back only by synchronize(). Setters change memory alone, so whatever is not synchronized
 * is lost at exit. A file that exists but cannot be used is set aside at construction, before any
 * save could replace it. Two mutexes divide the work: mutex_ guards the values, writeMutex_ orders
 * the writers.
 */
#include "platform/foundation/defaults.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/foundation/atomic_file.h"
#include "platform/foundation/damaged_store.h"

namespace platform {

std::string appHomeFolder() {
    // A variable that is set but empty counts as unset, so the paths never start from an empty
    // folder name.
    if (const char *home = std::getenv("APP_HOME"); home && *home) return home;
    if (const char *user = std::getenv("HOME"); user && *user)
        return std::string(user) + "/.local/share/talvex";
    return "/tmp/talvex";
}

std::string Defaults::standardPath() {
    return appHomeFolder() + "/Library/Preferences/settings.json";
}

Defaults &Defaults::standard() {
    // Deliberately never deleted, so code running during static destruction can still use the
    // settings.
    static Defaults *const d = new Defaults(standardPath());
    return *d;
}

Defaults::Defaults(std::string path) : path_(std::move(path)) {
    // A copy an earlier start set aside and never told of.
    recallUntoldDamagedStores(StoreKind::Settings, path_);
    if (reload()) return;
    // A file that is there but holds no settings (torn, emptied, written
    // over) is kept for the user rather than overwritten by the next save.
    struct stat st {};
    // No entry at the path is an ordinary first start, with nothing to set aside. lstat looks at a
    // link itself, so a symbolic link counts as "not a file".
    if (lstat(path_.c_str(), &st) != 0) return;
    std::string reason;
    if (!S_ISREG(st.st_mode)) {
        reason = "not a file";
    } else if (st.st_size == 0) {
        reason = "empty";
    } else if (static_cast<unsigned long long>(st.st_size) > kMaxFileBytes) {
        reason = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
    } else if (!readWholeFile(path_, kMaxFileBytes)) {
        reason = std::string("unreadable: ") + std::strerror(errno);
    } else {
        reason = "not a settings text of this app (" + std::to_string(st.st_size) + " bytes)";
    }
    setDamagedStoreAside(StoreKind::Settings, path_, reason);
}

bool Defaults::reload() {
    // Reading and parsing happen before the lock, so other threads wait just for the swap of
    // values.
    auto text = readWholeFile(path_, kMaxFileBytes);
    std::optional<Value> v = text ? Value::deserialize(*text) : std::nullopt;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!v || !v->dict()) {
        values_.clear();
        return false;
    }
    values_ = std::move(*v->dict());
    return true;
}

Value Defaults::object(const std::string &key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    return it == values_.end() ? Value() : it->second;
}

bool Defaults::has(const std::string &key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.count(key) != 0;
}

void Defaults::set(const std::string &key, Value v) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Storing null is the same as removing the key, which remove() relies on.
    if (v.isNull())
        values_.erase(key);
    else
        values_[key] = std::move(v);
}

void Defaults::remove(const std::string &key) { set(key, Value()); }

std::optional<std::string> Defaults::stringFor(const std::string &key) const {
    Value v = object(key);
    if (const std::string *s = v.string()) return *s;
    return std::nullopt;
}

std::optional<Value::Dict> Defaults::dictionaryFor(const std::string &key) const {
    Value v = object(key);
    // `v` is a private copy made under the lock, so moving out of it leaves the stored settings
    // intact.
    if (Value::Dict *d = v.dict()) return std::move(*d);
    return std::nullopt;
}

std::optional<Value::Array> Defaults::arrayFor(const std::string &key) const {
    Value v = object(key);
    if (Value::Array *a = v.array()) return std::move(*a);
    return std::nullopt;
}

std::optional<Value::Bytes> Defaults::dataFor(const std::string &key) const {
    Value v = object(key);
    if (const Value::Bytes *b = v.bytes()) return *b;
    return std::nullopt;
}

bool Defaults::synchronize() {
    // One writer at a time, so the last synchronize's settings are the ones
    // left in the file.
    std::lock_guard<std::mutex> writing(writeMutex_);
    std::string text;
    {
        // Taken inside writeMutex_ and released before the disk work, so readers and setters do
        // not wait for the file.
        std::lock_guard<std::mutex> lock(mutex_);
        text = Value(values_).serialize(true);
    }
    auto slash = path_.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(path_.substr(0, slash), 0700))
        return false;
    return writeFileAtomically(path_, text, 0600);
}

Value::Dict Defaults::snapshot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_;
}

}  // namespace platform
