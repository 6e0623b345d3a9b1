#include "app/library/screens/library_screens.h"

// Placeholder until the area's screens land.
void registerFaceCropScreens() {}
void registerFaceCropShots() {}

#include "app/library/screens/zq_face_photo_flow.h"

platform::ui::ViewController *zqMakeFaceCropScreen(const QImage &, ZQFacePhotoHandler) {
  return nullptr;
}
