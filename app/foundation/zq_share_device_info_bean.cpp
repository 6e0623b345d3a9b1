#include "app/foundation/zq_share_device_info_bean.h"

#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_share_beans.h"

bool ZQShareDeviceInfoBean::shareInfoHasPermissType(std::size_t position) const {
  return ZQSharePermission::flagAt(permissionStr, position);
}

void ZQShareDeviceInfoBean::updateShowInfosLoginResultWithCurrentShowInfo(
    const ZQDeviceInfoBean &current) {
  // The count is read again each round: records may join meanwhile.
  for (int64_t i = 0; i < showInfoArray->count(); ++i) {
    auto s = showInfoArray->objectAtIndex(static_cast<unsigned long>(i));
    if (!s || s.get() == &current || !current.isDeviceSDKLoggedIn()) continue;
    s->funcShareInfoUpdateLoginResultInfo(current);
    s->setAlreadyLoginFlag(true);
  }
}

void ZQShareDeviceInfoBean::unlockShowInfosWithCurrentShowInfo(const ZQDeviceInfoBean &current) {
  for (int64_t i = 0; i < showInfoArray->count(); ++i) {
    auto s = showInfoArray->objectAtIndex(static_cast<unsigned long>(i));
    if (s && s.get() != &current) s->loginLock.unlock();
  }
}
