#pragma once
// The settings file (the platform's user defaults): a thread-safe map of
// Values kept in memory and written to one file by synchronize(). The write
// goes through a temporary file and a rename, so a crash in the middle leaves
// the previous file whole.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/value.h"

namespace platform {

class Defaults {
public:
    // Loads the file when it exists; a file that is there but cannot be
    // read as settings is kept aside for the user (setDamagedStoreAside)
    // and the settings start empty.
    explicit Defaults(std::string path);
    // The app's settings: $APP_HOME/Library/Preferences/settings.json.
    static Defaults &standard();
    static std::string standardPath();

    // Null when absent.
    Value object(const std::string &key) const;
    bool has(const std::string &key) const;
    // Setting null removes the key.
    void set(const std::string &key, Value v);
    void remove(const std::string &key);

    // The platform's typed readings: absent reads as NO, 0 or nothing.
    bool boolFor(const std::string &key) const { return object(key).asBool(); }
    int64_t integerFor(const std::string &key) const { return object(key).asInt(); }
    double doubleFor(const std::string &key) const { return object(key).asDouble(); }
    float floatFor(const std::string &key) const {
        return static_cast<float>(object(key).asDouble());
    }
    std::optional<std::string> stringFor(const std::string &key) const;
    std::optional<Value::Dict> dictionaryFor(const std::string &key) const;
    std::optional<Value::Array> arrayFor(const std::string &key) const;
    std::optional<Value::Bytes> dataFor(const std::string &key) const;

    // Writes the settings to the file; false when the write failed (the old
    // file is then left as it was).
    bool synchronize();
    // Reads the file again, dropping unsaved changes; false when unreadable.
    bool reload();
    Value::Dict snapshot() const;
    const std::string &path() const { return path_; }

    // Largest settings file read back.
    static constexpr size_t kMaxFileBytes = 64u << 20;

private:
    const std::string path_;
    mutable std::mutex mutex_;
    std::mutex writeMutex_;
    Value::Dict values_;
};

// The app's own folder: $APP_HOME, else $HOME/.local/share/talvex, else
// /tmp/talvex.
std::string appHomeFolder();

}  // namespace platform
