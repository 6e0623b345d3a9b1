#pragma once
// The typed inputs of the sharing screens (app/share/screens), opened with
// ZQOpen (app/kit/screens/zq_open.h) by the device list and by the sharing
// screens themselves.

#include <cstdint>
#include <memory>
#include <string>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"

struct ZQQRCodeInfoBean;  // app/cloud/zq_cloud_records.h

// A new share, or a change to one the share-record list holds.
enum class ZQShareMode { New = 0, Change = 1 };

// What is shared, or in change mode, which kind of share is changed.
enum class ZQShareTarget {
  Device = 0,    // a camera, or a whole recorder
  Channel = 1,   // one channel of a recorder
  Platform = 2,  // a platform (DVR type 2)
  RoleShare = 3,
  FunctionShare = 4,
};

// The password step of a share taken from a scanned share code.
struct ZQDeviceSharePasswordInput {
  static constexpr const char *kIdentifier = "ZQDeviceSharePasswordViewController";
  std::string qrid;  // the share code's id
};

// A recorder's channel chooser, before the share form.
struct ZQShareChannelsChooseInput {
  static constexpr const char *kIdentifier = "ZQShareChannelsChooseViewController";
  std::shared_ptr<ZQDeviceInfoBean> device;
};

// The share form.
struct ZQShareDeviceInput {
  static constexpr const char *kIdentifier = "ZQShareDeviceViewController";
  ZQShareMode mode = ZQShareMode::New;
  ZQShareTarget target = ZQShareTarget::Device;
  std::shared_ptr<ZQDeviceInfoBean> device;
  std::shared_ptr<ZQChannelInfoBean> channel;
  // The share-record list names the device by its cloud name and the
  // channel by its index (0: the whole device) and name.
  std::string deviceJqName;
  int32_t channelIndex = 0;
  std::string channelName;
  // The share a change starts from.
  struct Record {
    std::string account, permission, expired, secName;
    double date = 0;
  };
  Record record;
};

// The share-record list and the list of the share codes made: no input.
struct ZQDeviceShareRecordInput {
  static constexpr const char *kIdentifier = "ZQDeviceShareRecordViewController";
};
struct ZQDeviceQRCodeRecordInput {
  static constexpr const char *kIdentifier = "ZQDeviceQRCodeRecordViewController";
};

// One share code's page.
struct ZQDeviceQRCodeDetailInput {
  static constexpr const char *kIdentifier = "ZQDeviceQRCodeDetailViewController";
  std::shared_ptr<ZQQRCodeInfoBean> record;
  // Opened by the share form just after the code was made, over the list.
  bool calledByShareDevice = false;
};
