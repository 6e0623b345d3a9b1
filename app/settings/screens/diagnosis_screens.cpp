// The diagnosis export and a recorder's channel choice under their class
// names (the device manager opens them so).
#include "app/settings/screens/settings_screens.h"
#include "app/settings/screens/zq_device_list_view_controller.h"
#include "app/settings/screens/zq_diagnosis_export_view_controller.h"
#include "platform/ui/registry.h"

void registerDiagnosisScreens() {
  platform::ui::ScreenRegistry::add("ZQDiagnosisExportViewController",
                                    [] { return new ZQDiagnosisExportViewController; });
  platform::ui::ScreenRegistry::add("ZQDeviceListViewController",
                                    [] { return new ZQDeviceListViewController; });
}
