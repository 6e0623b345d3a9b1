#include "app/library/screens/library_screens.h"

// Placeholder until the area's screens land.
void registerImportResultScreens() {}
void registerImportResultShots() {}

#include "app/library/screens/zq_import_result_pages.h"

void zqSetImportResultInputs(platform::ui::ViewController *, const std::string &, int64_t,
                             std::function<void()>) {}
