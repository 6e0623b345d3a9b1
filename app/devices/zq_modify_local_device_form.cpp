/*
 * Converts between a device's stored LAN row and the edit form, and compares the two. A slash in
 * the stored address picks the DDNS shape on loading; from then on the form's `isJQDDNS` flag
 * decides which fields are read. `formOf` loads the form, `localCheck` builds a fresh row from it,
 * and the comparisons tell how much was changed. No state is kept between calls, but `formOf` can
 * write a default protocol into the device's row, and failed checks show a toast.
 */
#include "app/devices/zq_modify_local_device_form.h"

#include <optional>
#include <tuple>

#include "app/codes/zq_code_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/text/zq_verify_input_util.h"
#include "platform/foundation/localizer.h"

namespace {

// Domain and server of a stored DDNS address ("domain/server"); a second
// slash stays in the server part.
std::pair<std::string, std::string> splitDDNS(const std::string &ip) {
  // Splitting at the first slash is undone by the join in `localCheck`: "mycam/a/b" gives "mycam"
  // and "a/b", which join to the same text again.
  const size_t slash = ip.find('/');
  if (slash == std::string::npos) return {ip, {}};
  return {ip.substr(0, slash), ip.substr(slash + 1)};
}

}  // namespace

bool ZQModifyLocalDeviceRules::isJQDDNSAddress(const std::string &ip) {
  return ip.find('/') != std::string::npos;
}

ZQModifyLocalDeviceForm ZQModifyLocalDeviceRules::formOf(ZQDeviceInfoBean &device) {
  ZQModifyLocalDeviceForm form;
  Row row = device.localDeviceInfo();
  // Without a LAN row the form keeps its defaults: empty texts, streams 4 and 3, protocol
  // "Default".
  if (!row) return form;
  form.isJQDDNS = isJQDDNSAddress(row->ip);
  form.name = row->deviceName;
  form.userName = row->deviceUserName;
  form.password = row->password;
  if (form.isJQDDNS) {
    std::tie(form.domain, form.server) = splitDDNS(row->ip);
  } else {
    form.address = row->ip;
    form.port = std::to_string(row->port);
  }
  // Has to follow the copying above, or the row's real port and password would replace the masked
  // ones.
  if (row->isDemo) {
    form.port = kDemoPort;
    form.password = kDemoPassword;
  }
  form.liveStreamType = device.liveStreamType();
  form.recordingStreamType = device.recordingStreamType();
  // Written to the row as well as the form, because `isFormChanged` compares the two and an empty
  // stored protocol would otherwise count as an edit.
  if (row->sdkTypeProtocol.empty()) row->sdkTypeProtocol = "Default";
  form.sdkTypeProtocol = row->sdkTypeProtocol;
  form.allowPlainBasic = row->allowPlainBasic;
  return form;
}

ZQModifyLocalDeviceLayout ZQModifyLocalDeviceRules::layoutOf(const ZQDeviceInfoBean &device) {
  ZQModifyLocalDeviceLayout layout;
  const int32_t dvrType = device.DVRType();
  if (dvrType == 2) {
    layout.playbackRowShown = false;
    layout.protocolRowShown = false;
    layout.ddnsProtocolRowShown = false;
  }
  // Independent of the block above: type 2 loses its rows and gets the offset, type 6 gets the
  // offset alone, types 0 and 1 stay at 0.
  if (dvrType != 0 && dvrType != 1) layout.liveRowTopOffset = 1;
  if (device.isDemoDevice()) {
    layout.editable = false;
    layout.protocolRowShown = false;
  }
  if (device.isACSDevice()) {
    layout.protocolRowShown = false;
    layout.ddnsProtocolRowShown = false;
  }
  return layout;
}

// Works byte by byte, so a multi-byte UTF-8 character is refused at its first byte. A slash is
// refused too, since it would turn the address into a DDNS one. Empty text passes.
bool ZQModifyLocalDeviceRules::isAddressText(const std::string &inserted) {
  for (char c : inserted) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

std::string ZQModifyLocalDeviceRules::protocolLabelOnLoad(const std::string &protocol,
                                                          const std::string &sdkType) {
  std::optional<std::string> kind;
  // An empty kind is passed as no value, so the label comes without brackets.
  if (!sdkType.empty()) kind = sdkType;
  return app::ZQCodeManager::sdkTypeStringByProtocolType(protocol, kind);
}

std::string ZQModifyLocalDeviceRules::protocolLabel(const std::string &protocol) {
  return app::ZQCodeManager::sdkTypeStringByCode(protocol);
}

// Compares whole localized texts, so a label such as "默认(协议3)" does not match SDK3 and gives
// "Default".
std::string ZQModifyLocalDeviceRules::protocolOfLabel(const std::string &label) {
  // The choice as the LAN row stores it.
  if (label == platform::Localizer::localizedString("协议2"))
    return zqDeviceKindText(ZQDeviceKind::SDK2);
  if (label == platform::Localizer::localizedString("协议3"))
    return zqDeviceKindText(ZQDeviceKind::SDK3);
  return "Default";
}

ZQModifyLocalDeviceRules::Row ZQModifyLocalDeviceRules::localCheck(
    const ZQModifyLocalDeviceForm &form) {
  // A new row, so what the form does not hold, such as `rowid` and `isDemo`, keeps its defaults.
  // The first failed check returns at once, so one warning is shown. The password is not checked
  // in either form.
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  if (!form.isJQDDNS) {
    if (!ZQVerifyInputUtil::verifyDeviceName(form.name)) return nullptr;
    if (!ZQVerifyInputUtil::verifyIpAddress(form.address)) return nullptr;
    if (!ZQVerifyInputUtil::verifyPort(form.port)) return nullptr;
    if (!ZQVerifyInputUtil::verifyDeviceUserName(form.userName)) return nullptr;
    row->ip = form.address;
    // Relies on `verifyPort` above: `std::stol` throws on text that is no number.
    row->port = static_cast<int32_t>(std::stol(form.port));
  } else {
    if (!ZQVerifyInputUtil::verifyDeviceName(form.name)) return nullptr;
    // The user name comes before the domain here, so with both empty the warning is about the user
    // name.
    if (!ZQVerifyInputUtil::verifyDeviceUserName(form.userName)) return nullptr;
    if (!ZQVerifyInputUtil::verifyIpAddress(form.domain)) return nullptr;
    if (!ZQPublicUtil::isLegalDomainName(form.domain)) {
      // Checks run on the main queue, where toasts are shown.
      QMTKToast::showWarnWithText(platform::Localizer::localizedString("域名不存在"));
      return nullptr;
    }
    // The slash is what makes `isJQDDNSAddress` recognise the row when it is loaded again. The
    // form's port text is ignored and 0 stored.
    row->ip = form.domain + "/" + form.server;
    row->domain = form.domain;
    row->port = 0;
  }
  row->deviceName = form.name;
  row->deviceUserName = form.userName;
  row->password = form.password;
  row->sdkTypeProtocol = form.sdkTypeProtocol;
  row->allowPlainBasic = form.allowPlainBasic;
  return row;
}

// A new name alone needs no login. For DDNS, `ip` holds both parts, so a changed server counts as
// well.
bool ZQModifyLocalDeviceRules::isNeedReload(const ZQLocalDeviceInfoBean &fresh,
                                            const ZQLocalDeviceInfoBean &stored) {
  return fresh.ip != stored.ip || fresh.port != stored.port || !sameCredentials(fresh, stored);
}

bool ZQModifyLocalDeviceRules::sameCredentials(const ZQLocalDeviceInfoBean &fresh,
                                               const ZQLocalDeviceInfoBean &stored) {
  return fresh.password == stored.password && fresh.deviceUserName == stored.deviceUserName &&
         fresh.sdkTypeProtocol == stored.sdkTypeProtocol &&
         fresh.allowPlainBasic == stored.allowPlainBasic;
}

bool ZQModifyLocalDeviceRules::isFormChanged(const ZQModifyLocalDeviceForm &form,
                                             ZQDeviceInfoBean &device) {
  Row row = device.localDeviceInfo();
  // With no row there is nothing to compare, so the form counts as unchanged.
  if (!row) return false;
  bool same = form.name == row->deviceName && form.userName == row->deviceUserName &&
              form.password == row->password;
  if (form.isJQDDNS) {
    const auto [domain, server] = splitDDNS(row->ip);
    same = same && form.domain == domain && form.server == server;
  } else {
    // The port is compared as text, so "080" counts as a change from a stored 80.
    same = same && form.address == row->ip && form.port == std::to_string(row->port);
  }
  same = same && form.liveStreamType == device.liveStreamType() &&
         form.recordingStreamType == device.recordingStreamType() &&
         form.sdkTypeProtocol == row->sdkTypeProtocol &&
         form.allowPlainBasic == row->allowPlainBasic;
  return !same;
}
