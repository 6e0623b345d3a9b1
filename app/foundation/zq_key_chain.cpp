/*
 * Reads, writes and removals of items all go through store(), which picks the backing store anew
 * on each call, so a store set by useStore or useHomeStore takes effect from the next call. The
 * push token calls are built on save, load and deleteItem under one fixed service name. The two
 * store pointers are the only state kept here.
 */
#include "app/foundation/zq_key_chain.h"

#include <atomic>

namespace {
std::atomic<platform::SecureStore *> gStore{nullptr};
std::atomic<platform::SecureStore *> gHomeStore{nullptr};
constexpr const char *kPushService = "KeyChain";
constexpr const char *kPushKey = "PushToken";
}  // namespace

platform::SecureStore &ZQKeyChain::store() {
  // Each pointer is read once into `s`, so the null test and the use see the same store even if
  // another thread swaps it in between.
  if (auto *s = gStore.load()) return *s;
  if (auto *s = gHomeStore.load()) return *s;
  return platform::SecureStore::standard();
}

void ZQKeyChain::useStore(platform::SecureStore *s) { gStore.store(s); }

void ZQKeyChain::useHomeStore(platform::SecureStore *s) { gHomeStore.store(s); }

platform::Value::Dict ZQKeyChain::getKeychainQuery(const std::string &service) {
  return {{"class", "genericPassword"},
          {"service", service},
          {"account", service},
          {"accessible", "afterFirstUnlock"}};
}

bool ZQKeyChain::save(const std::string &service, const platform::Value &data) {
  // The item is replaced in one step rather than deleted first, so that a
  // failed write cannot lose the value already stored.
  return store().save(service, data);
}

bool ZQKeyChain::saveAll(const std::vector<std::pair<std::string, platform::Value>> &items) {
  return store().saveAll(items);
}

std::optional<platform::Value> ZQKeyChain::load(const std::string &service) {
  return store().load(service);
}

void ZQKeyChain::deleteItem(const std::string &service) { store().remove(service); }

void ZQKeyChain::keyChainSave(const std::string &token) {
  save(kPushService, platform::Value::Dict{{kPushKey, token}});
}

std::optional<std::string> ZQKeyChain::keyChainLoad() {
  auto v = load(kPushService);
  if (!v) return std::nullopt;
  // An item that holds no string under the key counts as no token.
  if (const auto *s = (*v)[kPushKey].string()) return *s;
  return std::nullopt;
}

void ZQKeyChain::keyChainDelete() { deleteItem(kPushService); }
