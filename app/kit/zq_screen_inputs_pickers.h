#pragma once
// The typed inputs of the channel pickers on the device tree: the live and
// playback picker (app/pickers/screens), opened by live view, the
// recordings screen and the add of a device, and the playback grids' channel
// picker (app/playback/camera_list). Opened with ZQOpen
// (app/kit/screens/zq_open.h).

#include <cstdint>
#include <memory>
#include <vector>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_favorites_bean.h"
#include "app/kit/zq_camera_list_modes.h"

class QObject;

// The live and playback picker. The delegate (held weakly) gets the live
// choice when it is a ZQLiveCameraListViewControllerDelegate.
struct ZQLiveCameraListInput {
  static constexpr const char *kIdentifier = "ZQLiveCameraListViewController";
  // Live, Playback or NewDevice.
  ZQCameraListPurpose purpose = ZQCameraListPurpose::Live;
  ZQCameraPickCount count = ZQCameraPickCount::One;
  QObject *delegate = nullptr;
  // The pane a single choice binds to.
  int64_t startIndex = 0;
  // The live screen shows a favourite group (its collection button is on).
  bool isCollectionStatus = false;
  std::vector<std::shared_ptr<ZQChannelInfoBean>> livingChannelList;
  std::vector<std::shared_ptr<ZQChannelInfoBean>> recordingChannelList;
  // Held by the opener: not to be checked again.
  std::vector<std::shared_ptr<ZQChannelInfoBean>> existingChannelList;
  std::shared_ptr<ZQFavoritesBean> currentFavorite;
  std::shared_ptr<ZQDeviceInfoBean> addDeviceInfo;
};

// How a screen opened over another is laid out at first.
enum class ZQPickerLayout { Portrait, Landscape };

// The playback grids' picker of the channel for one pane.
struct ZQRecordingCameraListInput {
  static constexpr const char *kIdentifier = "ZQRecordingCameraListViewController";
  ZQPickerLayout layout = ZQPickerLayout::Portrait;
  // The channels the grid plays.
  std::vector<std::shared_ptr<ZQChannelInfoBean>> recordingChannelList;
};
