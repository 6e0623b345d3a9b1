#include "app/library/screens/library_screens.h"

// Placeholder until the area's screens land.
void registerFaceCameraScreens() {}
void registerFaceCameraShots() {}

#include "app/library/screens/zq_face_photo_flow.h"

platform::ui::ViewController *zqMakeFaceCameraScreen(ZQFacePhotoHandler) { return nullptr; }
