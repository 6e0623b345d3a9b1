#pragma once
// The account a device leaves the factory with, which the add forms fill in
// for the user. The password is a deployment setting (a six-digit text)
// with the factory value as its default, never a constant of a code path.

#include <string>

class ZQAppStorage;

struct ZQDefaultDeviceCredentials {
  static constexpr const char *kUserName = "admin";
  static constexpr const char *kPasswordKey = "ZQ_DEFAULT_DEVICE_PASSWORD";
  static constexpr const char *kPasswordDefault = "580294";

  // The stored value; the default when none, or an empty one, is stored.
  static std::string password(ZQAppStorage &storage);
};
