#include "app/wifi/zq_wifi_setup_settings.h"

#include "app/foundation/zq_app_storage.h"

namespace {

std::string storedOr(ZQAppStorage &storage, const char *key, const char *fallback) {
  const auto stored = storage.defaults().stringFor(key);
  return stored && !stored->empty() ? *stored : std::string(fallback);
}

}  // namespace

std::string ZQWiFiSetupSettings::apPassphrase(ZQAppStorage &storage) {
  return storedOr(storage, kApPassphraseKey, kApPassphraseDefault);
}

std::string ZQWiFiSetupSettings::apGateway(ZQAppStorage &storage) {
  return storedOr(storage, kApGatewayKey, kApGatewayDefault);
}

std::string ZQWiFiSetupSettings::wifiInterface(ZQAppStorage &storage) {
  return storedOr(storage, kWiFiInterfaceKey, "");
}
