#pragma once
// The recent share users: one property-list dictionary, keyed by the uid of
// the logged-in cloud account, each value the names that account shared
// with, oldest first. Every write replaces the whole file atomically; a
// missing or unreadable file is an empty store.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/zq_share_beans.h"

class ZQShareUsersStore {
 public:
  using Lists = std::map<std::string, std::vector<std::string>>;

  explicit ZQShareUsersStore(std::string path);
  // "<documents>/shareUsersList.plist".
  static std::string getPlistPath();
  const std::string &path() const { return path_; }

  // The whole store as on disk (empty when missing or unreadable).
  Lists readAll() const;
  // The account's names newest first; nothing when the store is empty, an
  // empty list when only the account has none.
  std::optional<std::vector<std::string>> readShareUsers(const std::string &uid) const;
  // Adds the served names of `targets` (blanks removed, split at ";"; empty
  // names dropped; for "POk" the reply's unserved `dest`s removed): appended
  // to the account's list when not held yet. Writes only when a name remains.
  bool saveShareUsers(const std::string &uid, const std::string &targets, const std::string &info,
                      const std::vector<ZQShareSetResultBean> &unserved);
  // Removes every occurrence of `name` from `shown` (newest first) and stores
  // the rest under the account (its key dropped when none remains).
  bool removeShareUser(const std::string &uid, const std::string &name,
                       std::vector<std::string> &shown);
  // Empties the account's list, keeping its key.
  bool clearShareUsers(const std::string &uid, std::vector<std::string> &shown);

 private:
  bool writeAll(const Lists &lists) const;
  std::string path_;
};
