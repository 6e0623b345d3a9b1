#pragma once
// The keychain: small Values kept one item per service name, each in a file
// of its own under a folder outside the app's folder, so that items outlive
// a removal of the app. Item contents are sealed with AES-256-GCM under a key
// kept in the folder; file names are keyed hashes of the service name, so
// neither names nor values can be read off the disk. The folder is 0700, the
// files 0600 (a folder an older build left wider is narrowed to these modes,
// file by file, when the store is first used). An item whose file was
// altered, renamed or comes from another store reads as absent; a save
// replaces an item whole, so a failed save leaves the previous value.
//
// A store may be one owner's part of the folder (its scope: one home of the
// app among several a user runs): the scope's items are named and sealed
// under keys of their own, so that no other scope, nor the unscoped store,
// reads, lists or replaces them.

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/value.h"

namespace platform {

class SecureStore {
public:
    explicit SecureStore(std::string folder, std::string scope = {});
    // The process's store in defaultFolder().
    static SecureStore &standard();
    // $TALVEX_KEYCHAIN_DIR, else $XDG_DATA_HOME/talvex-keychain, else
    // $HOME/.local/share/talvex-keychain, else /tmp/talvex-keychain: beside
    // the app's folder, not in it.
    static std::string defaultFolder();

    // False when the item could not be written (the old value then stays).
    bool save(const std::string &service, const Value &value);
    // Several items, each replaced whole, the files reaching the disk
    // together; an item already holding its value is not written again.
    // False when any could not be written (each item then holds its
    // previous value or its new one).
    bool saveAll(const std::vector<std::pair<std::string, Value>> &items);
    // Nothing when there is no item or it cannot be opened.
    std::optional<Value> load(const std::string &service) const;
    // True when no item of the service is left.
    bool remove(const std::string &service);
    // The services of the scope's items (in no set order); the other
    // scopes' items, and files that open as no item, are not listed.
    std::vector<std::string> services() const;
    // Every item of the scope goes; true when none is left.
    bool removeAll();

    const std::string &folder() const { return folder_; }
    const std::string &scope() const { return scope_; }
    // The item file of a service (for tests and tools).
    std::string itemPath(const std::string &service) const;

    static constexpr size_t kMaxItemBytes = 16u << 20;

private:
    bool ready() const;  // makes the folder and key on first use
    std::string itemName(const std::string &service) const;
    // The sealed file of an item; nothing when it cannot be made.
    std::optional<Value> loadNamed(const std::string &name, const std::string &service) const;
    // The service of the item in the file `name` when it is one of the
    // scope's; nothing otherwise.
    std::optional<std::string> serviceOf(const std::string &name) const;
    std::optional<Value> open(const std::string &name) const;
    std::vector<std::string> itemNames() const;
    std::optional<std::string> seal(const std::string &name, const std::string &service,
                                    const Value &value) const;

    const std::string folder_;
    const std::string scope_;
    mutable std::mutex mutex_;
    mutable bool ready_ = false;
    mutable std::array<uint8_t, 32> sealKey_{};
    mutable std::array<uint8_t, 32> nameKey_{};
};

}  // namespace platform
