#include "app/cloud/zq_login_accounts.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

#include "app/cloud/zq_account_storage.h"
#include "app/cloud/zq_plist_file.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_key_chain.h"
#include "app/text/zq_string_ext.h"
#include "platform/foundation/atomic_file.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/paths.h"

namespace {

// Property-list files are small; anything larger is not one of ours.
constexpr size_t kMaxListBytes = 4u << 20;

using zqplist::own;
using zqplist::Plist;
using zqplist::textOf;

std::optional<ZQAccountEntryValue> valueOf(plist_t node) {
  if (auto t = textOf(node)) return ZQAccountEntryValue::ofText(*t);
  if (!node || plist_get_node_type(node) != PLIST_ARRAY) return std::nullopt;
  std::vector<std::string> list;
  for (uint32_t i = 0; i < plist_array_get_size(node); ++i)
    list.push_back(textOf(plist_array_get_item(node, i)).value_or(""));
  return ZQAccountEntryValue::ofList(std::move(list));
}

plist_t nodeOf(const ZQAccountEntryValue &v) {
  if (!v.isList) return plist_new_string(v.text.c_str());
  plist_t a = plist_new_array();
  for (const auto &t : v.list) plist_array_append_item(a, plist_new_string(t.c_str()));
  return a;
}

Plist readPlistFile(const std::string &path) { return zqplist::readPlistFile(path, kMaxListBytes); }

// Every (key, value) of a dictionary node, in the file's order.
std::vector<std::pair<std::string, ZQAccountEntryValue>> dictEntries(plist_t dict) {
  std::vector<std::pair<std::string, ZQAccountEntryValue>> out;
  if (!dict || plist_get_node_type(dict) != PLIST_DICT) return out;
  plist_dict_iter it = nullptr;
  plist_dict_new_iter(dict, &it);
  for (;;) {
    char *key = nullptr;
    plist_t val = nullptr;
    plist_dict_next_item(dict, it, &key, &val);
    if (!key) break;
    if (auto v = valueOf(val)) out.emplace_back(key, *v);
    free(key);
  }
  free(it);
  return out;
}

std::string &digestSlot(ZQAccountEntryValue &v) {
  if (!v.isList) return v.text;
  if (v.list.empty()) v.list.emplace_back();
  return v.list[0];
}

int64_t firstIndexOf(const ZQAccountModel::Entries &entries, const std::string &key) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].first == key) return static_cast<int64_t>(i);
  return -1;
}

}  // namespace

ZQAccountModel::ZQAccountModel(std::string documentsFolder)
    : folder_(documentsFolder.empty() ? platform::Paths::documentsPath()
                                      : std::move(documentsFolder)) {
  readAccountInfoFromOldPlist();
}

std::string ZQAccountModel::getPlistPathWithName(const std::string &name) const {
  return folder_ + "/" + name + ".plist";
}

std::string ZQAccountModel::passwordItemName(const std::string &account) {
  return "ZQ_ACCOUNT_DIGEST:" + account;
}

std::optional<ZQAccountModel::Entries> ZQAccountModel::readList(const std::string &name) {
  const std::string path = getPlistPathWithName(name);
  if (!std::filesystem::exists(path)) return std::nullopt;
  Plist root = readPlistFile(path);
  Entries entries;
  plist_t array = root.get();
  if (array && plist_get_node_type(array) == PLIST_ARRAY)
    for (uint32_t i = 0; i < plist_array_get_size(array); ++i)
      for (auto &e : dictEntries(plist_array_get_item(array, i))) entries.push_back(std::move(e));
  if (name != kAccountList) return entries;
  // Digests an older version left in the file move to the keychain; the file
  // is rewritten only once each of them is there.
  bool moved = false;
  for (auto &[account, value] : entries) {
    std::string &digest = digestSlot(value);
    if (digest.empty()) continue;
    if (!ZQKeyChain::save(passwordItemName(account), platform::Value(digest))) return entries;
    digest.clear();
    moved = true;
  }
  if (moved) writeList(name, entries);
  return entries;
}

bool ZQAccountModel::writeList(const std::string &name, const Entries &entries) const {
  Plist array = own(plist_new_array());
  for (const auto &[key, value] : entries) {
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, key.c_str(), nodeOf(value));
    plist_array_append_item(array.get(), dict);
  }
  auto xml = zqplist::xmlOf(array.get());
  if (!xml) return false;
  const bool ok = platform::writeFileAtomically(getPlistPathWithName(name), *xml, 0600);
  if (!ok) APP_LOG_INFO("could not write %@", name);
  return ok;
}

void ZQAccountModel::saveAccountUid(const std::string &key, const ZQAccountEntryValue &value,
                                    const std::string &name) {
  Entries entries = readList(name).value_or(Entries{});
  const int64_t at = firstIndexOf(entries, key);
  if (at >= 0) entries.erase(entries.begin() + at);
  entries.emplace_back(key, value);
  writeList(name, entries);
}

void ZQAccountModel::saveAccount(const std::string &account,
                                 const std::vector<std::string> &userInfo) {
  saveAccountValue(account, ZQAccountEntryValue::ofList(userInfo));
}

void ZQAccountModel::saveAccountValue(const std::string &account, ZQAccountEntryValue value) {
  // The keychain item follows the entry: an entry saved without a digest
  // must not read back one remembered earlier for the same account.
  std::string &digest = digestSlot(value);
  if (digest.empty())
    ZQKeyChain::deleteItem(passwordItemName(account));
  else
    ZQKeyChain::save(passwordItemName(account), platform::Value(digest));
  digest.clear();
  saveAccountUid(account, value, kAccountList);
}

void ZQAccountModel::saveAccountUidWithNoticeContent(const std::string &uid,
                                                     const std::string &content) {
  saveAccountUid(uid, ZQAccountEntryValue::ofText(content), kNoticeContentList);
}

void ZQAccountModel::saveAccountUidWithNoticeOccurredFlag(const std::string &uid,
                                                          const std::string &flag) {
  saveAccountUid(uid, ZQAccountEntryValue::ofText(flag), kNoticeFlagList);
}

void ZQAccountModel::deleteAccount(const std::string &account) {
  ZQKeyChain::deleteItem(passwordItemName(account));
  auto entries = readList(kAccountList);
  if (!entries) return;
  const int64_t at = firstIndexOf(*entries, account);
  if (at >= 0) entries->erase(entries->begin() + at);
  writeList(kAccountList, *entries);
}

void ZQAccountModel::deletePasswordWithAccount(const std::string &account) {
  if (!existAccount(account)) return;
  auto entries = readList(kAccountList);
  if (!entries) return;
  const int64_t at = firstIndexOf(*entries, account);
  if (at < 0) return;
  ZQAccountEntryValue &v = (*entries)[static_cast<size_t>(at)].second;
  if (!v.isList) {
    v = ZQAccountEntryValue::ofList({"", "", ""});
  } else {
    v.list.resize(std::max<size_t>(v.list.size(), 3));
    v.list = {"", v.list[1], v.list[2]};
  }
  ZQKeyChain::deleteItem(passwordItemName(account));
  writeList(kAccountList, *entries);
}

std::optional<std::vector<std::string>> ZQAccountModel::readAccounts() {
  auto entries = readList(kAccountList);
  if (!entries) return std::nullopt;
  std::vector<std::string> a, b, k;
  for (auto it = entries->rbegin(); it != entries->rend(); ++it) {
    const std::string &key = it->first;
    const ZQAccountEntryValue &v = it->second;
    const bool email = ZQStringExt::isEmail(key);
    const std::string country = v.isList && v.list.size() > 1 ? v.list[1] : "";
    if (v.isList && !country.empty() && !email) a.push_back(key);
    if (!v.isList || (country.empty() && !email)) b.push_back(key);
    if (v.isList && !ZQStringExt::onlyContainsNumber(key)) k.push_back(key);
  }
  ZQAppStorage &s = zqAccountStorage();
  if (s.readAppModel() == 1) return b;
  return s.readLoginType() == 1 ? a : k;
}

std::optional<std::vector<std::string>> ZQAccountModel::readPasswordWithAccount(
    const std::string &account) {
  auto entries = readList(kAccountList);
  if (!entries) return std::nullopt;
  const int64_t at = firstIndexOf(*entries, account);
  if (at < 0) return std::nullopt;
  const ZQAccountEntryValue &v = (*entries)[static_cast<size_t>(at)].second;
  std::vector<std::string> out = v.isList ? v.list : std::vector<std::string>{v.text, "", ""};
  out.resize(std::max<size_t>(out.size(), 3));
  if (auto d = ZQKeyChain::load(passwordItemName(account)); d && d->string()) out[0] = *d->string();
  if (out[1] == "Vietnam_Local") out[1] = "Vietnam";
  return out;
}

std::optional<std::string> ZQAccountModel::readInfomationWithAccountUid(const std::string &uid,
                                                                        const std::string &name) {
  auto entries = readList(name);
  if (!entries) return name == kNoticeFlagList ? std::optional<std::string>("false") : std::nullopt;
  const int64_t at = firstIndexOf(*entries, uid);
  if (at < 0) return std::nullopt;
  const ZQAccountEntryValue &v = (*entries)[static_cast<size_t>(at)].second;
  return v.isList ? (v.list.empty() ? "" : v.list[0]) : v.text;
}

bool ZQAccountModel::existAccount(const std::string &account) {
  showArray = readAccounts().value_or(std::vector<std::string>{});
  return std::find(showArray.begin(), showArray.end(), account) != showArray.end();
}

void ZQAccountModel::readAccountInfoFromOldPlist() {
  const std::string path = folder_ + "/" + kOldAccountFile;
  if (!std::filesystem::exists(path)) return;
  Plist root = readPlistFile(path);
  for (const auto &[account, value] : dictEntries(root.get())) {
    saveAccountValue(account, value);
  }
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

void ZQAccountModel::deleteLatestLoginAccount(const std::string &documentsFolder) {
  ZQAccountModel model(documentsFolder);
  auto accounts = model.readAccounts();
  if (accounts && !accounts->empty()) model.deleteAccount(accounts->front());
}
