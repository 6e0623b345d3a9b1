#pragma once
// A settings file and a keychain in a scratch folder, for the store's tests.

#include <memory>

#include "app/foundation/zq_key_chain.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/foundation_test_support.h"
#include "platform/foundation/secure_store.h"

struct ScratchStorage {
  foundation_test::ScratchFolder folder;
  platform::SecureStore keychain{folder / "keychain"};
  std::unique_ptr<platform::Defaults> defaults =
      std::make_unique<platform::Defaults>(folder / "settings.json");
  ScratchStorage() { ZQKeyChain::useStore(&keychain); }
  ~ScratchStorage() { ZQKeyChain::useStore(nullptr); }
  // The settings file as the next run of the app reads it.
  platform::Defaults &restart() {
    defaults->synchronize();
    defaults = std::make_unique<platform::Defaults>(folder / "settings.json");
    return *defaults;
  }
};
