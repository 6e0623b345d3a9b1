// The audio import page under its identifier.
#include "app/config/screens/config_screens.h"
#include "app/config/screens/zq_audio_import_to_device_view_controller.h"
#include "platform/ui/registry.h"

void registerAudioImportScreens() {
  platform::ui::ScreenRegistry::add("ZQAudioImportToDeviceViewController",
                                    [] { return new ZQAudioImportToDeviceViewController; });
}
