/*
 * Turns a device's records into the values and visible rows of its edit form, and decides what
 * follows an edit. formOf fills the form and isFormChanged later compares it with the device.
 * After a protocol change, protocolStep decides whether a login is needed and reloadStep judges
 * the state after a reload. No state is kept between calls, but formOf may write a protocol into
 * the device's record.
 */
#include "app/devices/zq_modify_cloud_device_form.h"

#include "app/codes/zq_code_manager.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/net/zq_afnet_work_manager.h"

namespace {

constexpr int32_t kCloudEditWrongPassword = 34;

}  // namespace

ZQModifyCloudDeviceForm ZQModifyCloudDeviceRules::formOf(ZQDeviceInfoBean &device) {
  ZQModifyCloudDeviceForm form;
  form.name = device.getDeviceName();
  form.liveStreamType = device.liveStreamType();
  form.recordingStreamType = device.recordingStreamType();
  auto cloud = device.cloudDeviceInfo();
  if (!cloud) return form;
  form.registrationCode = cloud->serialNumber;
  if (cloud->sdkTypeProtocol.empty())
    cloud->setProtocolKind(device.isACSDevice() ? ZQDeviceKind::SDK3 : ZQDeviceKind::None);
  else
    form.sdkTypeProtocol = cloud->sdkTypeProtocol;
  if (device.isQuickAddDevice()) {
    form.account = cloud->deviceUserName;
    form.password = cloud->dynamicPassword;
  }
  return form;
}

ZQModifyCloudDeviceLayout ZQModifyCloudDeviceRules::layoutOf(const ZQDeviceInfoBean &device) {
  ZQModifyCloudDeviceLayout layout;
  const int32_t dvrType = device.DVRType();
  const bool quick = device.isQuickAddDevice();
  // A DVR type of 2 hides this row, the channel version row and the two rows handled below.
  layout.protocolRowShown = dvrType != 2 && !quick && !device.isACSDevice();
  layout.quickAddRowsShown = quick;
  layout.channelVersionRowShown = dvrType == 1 && !device.isShareDevice() && !quick;
  if (dvrType == 2) {
    layout.playbackRowShown = false;
    layout.addTypeRowShown = false;
  }
  return layout;
}

ZQCloudRenameKind ZQModifyCloudDeviceRules::renameKindOf(const ZQDeviceInfoBean &device) {
  // Sharing is tested first, so a shared device gets a share request even if its record is marked
  // as quickly added.
  if (device.isShareDevice())
    return device.isFuncShareDevice() ? ZQCloudRenameKind::FuncShare : ZQCloudRenameKind::UserShare;
  auto cloud = device.cloudDeviceInfo();
  if (cloud && cloud->isFastAddDevice) return ZQCloudRenameKind::QuickAdd;
  return ZQCloudRenameKind::Own;
}

bool ZQModifyCloudDeviceRules::credentialsChanged(const ZQDeviceInfoBean &device,
                                                  const std::string &account,
                                                  const std::string &password) {
  auto cloud = device.cloudDeviceInfo();
  if (!cloud) return false;
  return account != cloud->deviceUserName || password != cloud->dynamicPassword;
}

bool ZQModifyCloudDeviceRules::isFormChanged(const ZQModifyCloudDeviceForm &form,
                                             const ZQDeviceInfoBean &device) {
  auto cloud = device.cloudDeviceInfo();
  // Only liveStreamType is called through this non-const reference; the other getters take the
  // const device.
  auto &d = const_cast<ZQDeviceInfoBean &>(device);
  if (form.name != device.getDeviceName() || form.liveStreamType != d.liveStreamType() ||
      form.recordingStreamType != device.recordingStreamType())
    return true;
  if (!cloud) return false;
  if (form.sdkTypeProtocol != cloud->sdkTypeProtocol) return true;
  // The quick-add test must stay in front: formOf leaves account and password empty for other
  // devices, and comparing those with the record could report an edit nobody made.
  return device.isQuickAddDevice() && credentialsChanged(device, form.account, form.password);
}

ZQModifyCloudDeviceRules::Outcome ZQModifyCloudDeviceRules::credentialsLoginOutcome(
    const ZQDeviceInfoBean &device, const ZQError &error) {
  if (error.code == 0) return {"保存成功！", false};
  // Comes before the message test, so this code shows the fixed text even when the error carries a
  // message.
  if (error.code == kCloudEditWrongPassword) return {"用户名、密码不匹配", true};
  if (!error.message.empty()) return {error.message, true};
  return {app::ZQCodeManager::errorStringByCode(error.code,
                                                device.sdkKind() == ZQDeviceKind::SDK2 ? 0 : 1),
          true};
}

ZQCloudProtocolStep ZQModifyCloudDeviceRules::protocolStep(
    const std::string &choice, const std::string &oldStored, std::string sdkType,
    const std::function<std::string()> &detect) {
  if (choice == "Default") {
    // The detected protocol replaces the one passed in, for both comparisons below. With "SDK3"
    // stored and "SDK3" detected, choosing "Default" needs no login. An empty detect leaves the
    // passed value in use.
    if (detect) sdkType = detect();
    if (oldStored == sdkType) return ZQCloudProtocolStep::KeepDetectedDefault;
  }
  if (oldStored == "Default" && choice == sdkType) return ZQCloudProtocolStep::KeepStoredDefault;
  return ZQCloudProtocolStep::Relogin;
}

ZQCloudReloadStep ZQModifyCloudDeviceRules::reloadStep(const std::string &wanted,
                                                       const std::string &stored,
                                                       const std::string &sdkType) {
  // Equality is tested first, so "Default" wanted and stored is Done whatever the device runs.
  // With "SDK3" wanted and "Default" stored, a device running "SDK3" gives StopStoredDefault and
  // another protocol gives Again.
  if (stored == wanted) return ZQCloudReloadStep::Done;
  if (wanted == "Default" && stored == sdkType) return ZQCloudReloadStep::StopDetectedDefault;
  if (stored == "Default" && wanted == sdkType) return ZQCloudReloadStep::StopStoredDefault;
  return ZQCloudReloadStep::Again;
}
