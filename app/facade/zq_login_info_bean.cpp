#include "app/facade/zq_login_info_bean.h"

#include "app/facade/zq_facade_support.h"
#include "vextal/base/vextal_sdk_api.h"

std::shared_ptr<ZQLoginInfoBean> ZQLoginInfoBean::loginInfoWithUserID(int32_t userId) {
  tagVEXTALLoginInfo info{};
  if (VEXTAL_GetLoginInfo(userId, &info) != 1) return nullptr;
  std::shared_ptr<ZQLoginInfoBean> bean(new ZQLoginInfoBean);
  // The SDK's text may fill its field without a terminator.
  bean->address = zqfacade::fieldText(info.szAddress, sizeof info.szAddress);
  bean->port = info.iPort;
  bean->loginHandle = static_cast<int32_t>(info.ulLoginHandle);
  return bean;
}
