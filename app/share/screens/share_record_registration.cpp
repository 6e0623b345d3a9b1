/*
 * Registers the records area by calling the registration steps of the password, record list and
 * channel chooser screens in turn.
 */
#include "app/share/screens/share_screens.h"
#include "app/share/screens/zq_device_share_password_view_controller.h"
#include "app/share/screens/zq_device_share_record_view_controller.h"
#include "app/share/screens/zq_share_channels_choose_view_controller.h"

void registerShareRecordScreens() {
  registerSharePasswordScreens();
  registerShareRecordListScreens();
  registerShareChannelsChooseScreens();
}
