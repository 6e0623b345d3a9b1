#include "app/shell/zq_app_delegate.h"

void ZQAppDelegate::setSDKCallBack() {}
