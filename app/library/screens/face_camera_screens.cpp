// The face camera under its identifiers (its own, and the device
// storyboard's face shot scene, which is this screen: made plain, given its
// photo handler by the opener), and its maker for the person form.
#include "app/library/screens/library_screens.h"
#include "app/library/screens/zq_camera_view_controller.h"
#include "app/library/screens/zq_face_photo_flow.h"
#include "platform/ui/registry.h"

platform::ui::ViewController *zqMakeFaceCameraScreen(ZQFacePhotoHandler handler) {
  auto *screen = new ZQCameraViewController;
  screen->addDidSelectPhotoBlock(std::move(handler));
  return screen;
}

void registerFaceCameraScreens() {
  for (const char *identifier : {"ZQCameraViewController", "ZQFaceScreenshotViewController"})
    platform::ui::ScreenRegistry::add(identifier, [] { return new ZQCameraViewController; });
}
