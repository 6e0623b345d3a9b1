// The face crop screen's opening seam.
#include "app/library/screens/zq_face_photo_flow.h"
#include "app/library/screens/zq_face_screen_tailoring_view_controller.h"

namespace {

// The largest zoom the camera screen gives: five times the fitted size.
constexpr int kFaceCropZoomLimit = 5;

}  // namespace

platform::ui::ViewController *zqMakeFaceCropScreen(const QImage &photo,
                                                   ZQFacePhotoHandler handler) {
  auto *screen = new ZQFaceScreenTailoringViewController(photo, kFaceCropZoomLimit);
  screen->setPhotoImageBlock(std::move(handler));
  return screen;
}
