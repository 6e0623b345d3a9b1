// The quick-add screens under their identifiers.
#include "app/devices/screens/zq_quick_add_screens.h"
#include "platform/ui/registry.h"

// Both factories return a new screen without a parent on each call, so the caller has to place it
// in a parent or delete it.
void registerQuickAddScreens() {
  platform::ui::ScreenRegistry::add("ZQQuickAddDeviceViewController",
                                    [] { return new ZQQuickAddDeviceViewController; });
  platform::ui::ScreenRegistry::add("ZQDeviceNameInputViewController",
                                    [] { return new ZQDeviceNameInputViewController; });
}
