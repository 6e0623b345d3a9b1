// The local recording player under its routing identifier.
#include "app/files/screens/files_screens.h"
#include "app/files/screens/zq_video_view_controller.h"
#include "platform/ui/registry.h"

void registerVideoPlayerScreens() {
  platform::ui::ScreenRegistry::add("ZQVideoViewController",
                                    [] { return new ZQVideoViewController; });
}
