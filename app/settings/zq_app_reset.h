#pragma once
// The way back for a person who forgot the app lock's code or pattern: the
// lock screen asks for the app's data to be cleared, the app quits, and the
// next start removes what the app keeps in its home before any store opens,
// so the app begins again as at its first start. Only the app's own folders
// go, never anything else that lies in the home folder (its bundled
// resources, a person's own files). The home's keychain items (the lock's
// verifier, the device passwords, the cloud token) go with them, and so
// does the home's keychain identity: the next start asks for no code and
// begins at the consent.

#include <string>

class ZQAppReset {
 public:
  // The marker that asks the next start to clear `home`; false when it
  // could not be written (nothing was asked then).
  static bool request(const std::string &home);
  // The lock screen's reset: the marker, then at once the home's items in
  // the keychain folder `keychain` (they lie outside the home, where a
  // person who never starts the app again would leave them). The folders
  // go at the end of this run or at the next start (applyPending). False
  // when the marker could not be written: nothing was asked, nothing gone.
  static bool clearNow(const std::string &home, const std::string &keychain);
  static bool requested(const std::string &home);
  // Clears the app's items of `home` in the keychain folder `keychain` and
  // its folders when a reset was asked for, and the marker last, so that a
  // start cut short clears again; true when it did.
  static bool applyPending(const std::string &home, const std::string &keychain);

  static constexpr const char *kMarker = ".reset-requested";
};
