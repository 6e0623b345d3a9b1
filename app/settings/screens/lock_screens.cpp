/*
 * Puts the app lock's screens, the protection page and the checking and changing of text and
 * gesture passwords, into the screen registry. Each entry is a function that makes a new screen on
 * every call, so one opening never hands out the object of another.
 */
#include "app/settings/screens/settings_screens.h"
#include "app/settings/screens/zq_gesture_pwd_screens.h"
#include "app/settings/screens/zq_pwd_protection_view_controller.h"
#include "app/settings/screens/zq_text_pwd_screens.h"
#include "platform/ui/registry.h"

// The app lock's screens, under the identifiers the settings screen, the
// choice screen and the root container open them by.
void registerLockScreens() {
  using platform::ui::ScreenRegistry;
  ScreenRegistry::add("ZQPasswordProtectionViewController",
                      [] { return new ZQPasswordProtectionViewController; });
  ScreenRegistry::add("ZQTextPWDCheckViewController",
                      [] { return new ZQTextPWDCheckViewController; });
  ScreenRegistry::add("ZQModifyTextPasswordViewController",
                      [] { return new ZQModifyTextPasswordViewController; });
  ScreenRegistry::add("ZQReSetTextPasswordProtectionViewController",
                      [] { return new ZQReSetTextPasswordProtectionViewController; });
  // The name is a plain string the compiler can't check against its users: keep this spelling
  // unless every place that opens the screen changes with it.
  ScreenRegistry::add("ZQGeustruePWDCheckViewController",
                      [] { return new ZQGeustruePWDCheckViewController; });
  ScreenRegistry::add("ZQModifyGesturePasswordViewController",
                      [] { return new ZQModifyGesturePasswordViewController; });
}
