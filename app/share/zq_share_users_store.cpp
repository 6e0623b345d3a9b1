#include "app/share/zq_share_users_store.h"

#include <algorithm>
#include <cstdlib>

#include "app/cloud/zq_plist_file.h"
#include "platform/foundation/atomic_file.h"
#include "platform/foundation/paths.h"

namespace {

// The store is a few names per account; anything far larger is not ours.
constexpr size_t kMaxShareUsersBytes = 4 * 1024 * 1024;

std::vector<std::string> shareUserNamesOf(plist_t array) {
  std::vector<std::string> names;
  if (!array || plist_get_node_type(array) != PLIST_ARRAY) return names;
  for (uint32_t i = 0; i < plist_array_get_size(array); ++i)
    if (auto t = zqplist::textOf(plist_array_get_item(array, i))) names.push_back(*t);
  return names;
}

std::vector<std::string> shareUserTargetNames(const std::string &targets) {
  std::string compact;
  for (char c : targets)
    if (c != ' ') compact += c;
  std::vector<std::string> names;
  size_t start = 0;
  for (;;) {
    const size_t end = compact.find(';', start);
    names.push_back(compact.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return names;
}

}  // namespace

ZQShareUsersStore::ZQShareUsersStore(std::string path) : path_(std::move(path)) {}

std::string ZQShareUsersStore::getPlistPath() {
  return platform::Paths::documentsPath() + "/shareUsersList.plist";
}

ZQShareUsersStore::Lists ZQShareUsersStore::readAll() const {
  Lists lists;
  zqplist::Plist root = zqplist::readPlistFile(path_, kMaxShareUsersBytes);
  plist_t dict = root.get();
  if (!dict || plist_get_node_type(dict) != PLIST_DICT) return lists;
  plist_dict_iter it = nullptr;
  plist_dict_new_iter(dict, &it);
  for (;;) {
    char *key = nullptr;
    plist_t value = nullptr;
    plist_dict_next_item(dict, it, &key, &value);
    if (!key) break;
    lists[key] = shareUserNamesOf(value);
    free(key);
  }
  free(it);
  return lists;
}

bool ZQShareUsersStore::writeAll(const Lists &lists) const {
  zqplist::Plist dict = zqplist::own(plist_new_dict());
  for (const auto &[uid, names] : lists) {
    plist_t array = plist_new_array();
    for (const auto &n : names) plist_array_append_item(array, plist_new_string(n.c_str()));
    plist_dict_set_item(dict.get(), uid.c_str(), array);
  }
  auto xml = zqplist::xmlOf(dict.get());
  return xml && platform::writeFileAtomically(path_, *xml, 0600);
}

std::optional<std::vector<std::string>> ZQShareUsersStore::readShareUsers(
    const std::string &uid) const {
  const Lists lists = readAll();
  if (lists.empty()) return std::nullopt;
  auto it = lists.find(uid);
  if (it == lists.end()) return std::vector<std::string>{};
  return std::vector<std::string>(it->second.rbegin(), it->second.rend());
}

bool ZQShareUsersStore::saveShareUsers(const std::string &uid, const std::string &targets,
                                       const std::string &info,
                                       const std::vector<ZQShareSetResultBean> &unserved) {
  Lists lists = readAll();
  std::vector<std::string> names = shareUserTargetNames(targets);
  // An empty field (";;") names nobody: it is not kept.
  std::erase(names, std::string());
  if (info == "POk") {
    for (const auto &entry : unserved) std::erase(names, entry.dest);
  }
  if (names.empty()) return false;
  auto it = lists.find(uid);
  if (it == lists.end()) {
    lists[uid] = names;
  } else {
    for (const auto &n : names)
      if (std::find(it->second.begin(), it->second.end(), n) == it->second.end())
        it->second.push_back(n);
  }
  return writeAll(lists);
}

bool ZQShareUsersStore::removeShareUser(const std::string &uid, const std::string &name,
                                        std::vector<std::string> &shown) {
  Lists lists = readAll();
  std::erase(shown, name);
  if (shown.empty())
    lists.erase(uid);
  else
    lists[uid] = std::vector<std::string>(shown.rbegin(), shown.rend());
  return writeAll(lists);
}

bool ZQShareUsersStore::clearShareUsers(const std::string &uid, std::vector<std::string> &shown) {
  Lists lists = readAll();
  shown.clear();
  lists[uid] = {};
  return writeAll(lists);
}
