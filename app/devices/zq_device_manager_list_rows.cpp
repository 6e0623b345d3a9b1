#include "app/devices/zq_device_manager_list_rows.h"

#include <algorithm>

#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_share_device_info_bean.h"

namespace zq_device_manager_list {

RowInfo rowInfo(int type) {
  switch (type) {
    case kReloadChannel: return {"update_selected", "更新通道", "", false};
    case kLive: return {"live_video_new", "开始实况", "um_jqview_deviceEdit_startLive", true};
    case kEdit: return {"device_edit", "编辑", "um_jqview_deviceEdit_editDevice", true};
    case kNetworkTest: return {"device_network", "测速", "um_jqview_deviceEdit_speedTest", false};
    case kUpgrade: return {"device_upgrade", "云升级", "um_jqview_deviceEdit_cloudUpgrade", false};
    case kBindToCloud: return {"bind_cloud_account", "绑定至云账号", "", false};
    case kAlarmOut:
      return {"device_alarmout", "告警输出", "um_jqview_deviceEdit_alarmOutput", false};
    case kDiagnosisExport:
      return {"export", "导出诊断信息", "um_jqview_deviceEdit_diagnosisExport", false};
    case kFaceImport: return {"人脸导入图标", "人脸导入", "", false};
    case kCarImport: return {"车牌导入图标", "车牌导入", "", false};
    case kShare: return {"device_share", "共享", "um_jqview_deviceEdit_deviceShare", false};
    case kRename: return {"rename", "重命名", "", false};
    case kDelete: return {"device_delete", "删除", "um_jqview_deviceEdit_deleteDevice", true};
    default: return {};
  }
}

namespace {

struct State {
  bool online, loggedIn, liveReady, hasCode, face, plate;
  int32_t type;
};

State stateOf(ZQDeviceInfoBean &d, bool plentiful) {
  State s{};
  s.online = d.isShowDeviceOnLine();
  s.loggedIn = d.isDeviceSDKLoggedIn();
  s.liveReady = plentiful ? !d.channelList().empty() && s.online : s.loggedIn;
  s.hasCode = !d.getActiveCode().empty();
  s.face = d.isSupportFaceImport();
  s.plate = d.isSupportCarImport();
  s.type = d.DVRType();
  return s;
}

Switches common(const State &s) {
  Switches w;
  w.reloadChannel = s.online;
  w.live = s.liveReady;
  w.faceImport = s.face;
  w.carImport = s.plate;
  return w;
}

Switches lanSwitches(ZQDeviceInfoBean &d, const State &s) {
  if (d.isDemoDevice()) {
    Switches w;
    w.live = true;
    return w;
  }
  Switches w = common(s);
  w.alarmOut = s.type == 0 ? s.loggedIn : s.type == 1;
  w.diagnosis = s.type == 0 || s.type == 1;
  w.bindToCloud = (s.type == 1 || s.type == 2) && s.hasCode;
  return w;
}

Switches quickAddSwitches(const State &s) {
  Switches w = common(s);
  w.alarmOut = s.type == 0 ? s.loggedIn : s.type == 1;
  w.diagnosis = s.type == 0 || s.type == 1;
  return w;
}

Switches cloudSwitches(const State &s) {
  Switches w = common(s);
  w.networkTest = s.type != 2;
  w.upgrade = s.type != 2;
  w.alarmOut = s.type == 0 ? s.loggedIn : s.type == 1;
  w.diagnosis = s.type == 0 || s.type == 1;
  w.share = s.type == 0 || s.type == 1 || s.type == 2;
  return w;
}

Switches sharedSwitches(ZQDeviceInfoBean &d, const State &s) {
  Switches w;
  w.reloadChannel = s.online;
  if (d.deviceShareType() == 3) {
    w.live = s.liveReady && s.online;
    w.alarmOut = s.loggedIn && s.online;
  } else {
    w.live = s.liveReady;
    w.alarmOut = s.type == 0 ? s.loggedIn : s.type == 1;
  }
  return w;
}

}  // namespace

Switches switchesForDevice(ZQDeviceInfoBean &device, bool plentiful) {
  const State s = stateOf(device, plentiful);
  if (device.isCloudDevice() && device.isShareDevice()) return sharedSwitches(device, s);
  if (device.isCloudDevice())
    return device.isQuickAddDevice() ? quickAddSwitches(s) : cloudSwitches(s);
  return lanSwitches(device, s);
}

std::vector<int> rowsOf(const Switches &s, bool plentiful, bool isACSDevice) {
  std::vector<int> rows;
  for (int type : kPlaceOrder) {
    bool on = false;
    switch (type) {
      case kReloadChannel: on = s.reloadChannel && plentiful; break;
      case kLive: on = s.live; break;
      case kEdit: on = s.edit; break;
      case kNetworkTest: on = s.networkTest && !isACSDevice; break;
      case kUpgrade: on = s.upgrade && !isACSDevice; break;
      case kBindToCloud: on = s.bindToCloud; break;
      case kAlarmOut: on = s.alarmOut && !isACSDevice; break;
      case kDiagnosisExport: on = s.diagnosis; break;
      case kFaceImport: on = s.faceImport; break;
      case kCarImport: on = s.carImport; break;
      case kShare: on = s.share; break;
      case kRename: on = s.rename; break;
      case kDelete: on = s.del; break;
    }
    if (on) rows.push_back(type);
  }
  return rows;
}

std::vector<int> rowsForDevice(ZQDeviceInfoBean &device, bool plentiful) {
  return rowsOf(switchesForDevice(device, plentiful), plentiful, device.isACSDevice());
}

std::vector<int> rowsForFavorite(bool isChannelFavorites) {
  if (isChannelFavorites) return {kDelete};
  return {kLive, kEdit, kRename, kDelete};
}

bool isNotchedPhone(int w, int h) {
  static constexpr std::pair<int, int> kSizes[] = {{828, 1792},  {1125, 2436}, {1242, 2688},
                                                   {1080, 2340}, {1170, 2532}, {1284, 2778}};
  for (auto [sw, sh] : kSizes)
    if ((w == sw && h == sh) || (w == sh && h == sw)) return true;
  return false;
}

bool isLargeTablet(int w, int h) {
  return (std::min(w, h) == 1668 && std::max(w, h) == 2388) ||
         (std::min(w, h) == 2048 && std::max(w, h) == 2732);
}

int bottomInset(std::optional<std::pair<int, int>> mode, bool landscape) {
  if (!mode) return 0;
  if (isNotchedPhone(mode->first, mode->second)) return landscape ? 21 : 34;
  if (isLargeTablet(mode->first, mode->second)) return 20;
  return 0;
}

int sideInset(std::optional<std::pair<int, int>> mode, bool landscape) {
  return mode && landscape && isNotchedPhone(mode->first, mode->second) ? 44 : 0;
}

Placement placementFor(int width, int height, int inset, int rows) {
  Placement p;
  const int available = height - inset;
  const int full = kHeaderHeight + kRowHeight * rows;
  p.contentHeight = full;
  if (full <= available) {
    p.visibleRows = rows;
    p.panel = {0, available - full, width, inset + full};
    p.scroll = {0, 0, width, full};
    return p;
  }
  const int fit = std::max(0, (available - kHeaderHeight) / kRowHeight);
  const int visible = kHeaderHeight + kRowHeight * fit;
  p.visibleRows = fit;
  const int rest = available - kHeaderHeight;
  p.panel = {0, rest >= 0 ? rest % kRowHeight : 0, width, inset + visible};
  p.scroll = {0, 0, width, visible};
  return p;
}

}  // namespace zq_device_manager_list
