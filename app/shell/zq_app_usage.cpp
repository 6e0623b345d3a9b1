#include "app/shell/zq_app_delegate.h"

void ZQAppDelegate::collectUserInfo() {}
void ZQAppDelegate::saveCollectUserInfo() {}
void ZQAppDelegate::installUncaughtExceptionHandler() {}
