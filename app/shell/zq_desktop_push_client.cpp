#include "app/shell/zq_desktop_push_client.h"

#include "platform/foundation/application.h"

void ZQDesktopPushClient::setApplicationIconBadgeNumber(int64_t number) {
  platform::Application::shared().setApplicationIconBadgeNumber(number);
}
