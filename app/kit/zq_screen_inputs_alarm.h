#pragma once
// The typed inputs of the alarm screens (app/alarm/screens) opened with
// ZQOpen (app/kit/screens/zq_open.h) from other areas.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_alarm_event_bean.h"
#include "app/foundation/zq_alarm_out_bean.h"
#include "app/foundation/zq_alarm_screen_modes.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_file_bean.h"

struct ZQAlarmSettingInfoBean;  // app/cloud/zq_cloud_records.h
namespace zqalarm {
struct ZQPagerItem;  // app/alarm/zq_alarm_picture_pager_model.h, which its openers include
}

// A device's alarm outputs, as the device answered for them.
struct ZQAlarmOutInput {
  static constexpr const char *kIdentifier = "ZQAlarmOutViewController";
  std::shared_ptr<ZQDeviceInfoBean> device;
  std::vector<ZQAlarmOutBean> outs;
};

// The push settings: no input.
struct ZQPushSettingInput {
  static constexpr const char *kIdentifier = "ZQPushSettingViewController";
};

// The advanced push settings of the account's devices.
struct ZQAlarmAdvanceSettingInput {
  static constexpr const char *kIdentifier = "ZQAlarmAdvanceSettingTableViewController";
  std::vector<std::shared_ptr<ZQDeviceInfoBean>> devices;
};

// Which of a device's records the alarm time settings show.
enum class ZQAlarmTimeSettingSource {
  Cloud = 0,  // the account's setting record of the device
  Local = 1,  // the device's own
};

// The alarm time settings of one device.
struct ZQAlarmTimeSettingInput {
  static constexpr const char *kIdentifier = "ZQAlarmTimeSettingViewController";
  std::string naviTitle;
  std::shared_ptr<ZQDeviceInfoBean> device;
  ZQAlarmTimeSettingSource source = ZQAlarmTimeSettingSource::Cloud;
  bool isFirstSetting = false;
  // A cloud device's setting record; null when none.
  std::shared_ptr<ZQAlarmSettingInfoBean> deviceSettingInfo;
};

// The chooser of an alarm's linked channels.
struct ZQAlarmSelectedChannelsInput {
  static constexpr const char *kIdentifier = "ZQAlarmSelectedChannelsViewController";
  ZQAlarmChannelsStart start = ZQAlarmChannelsStart::Live;
  std::string alarmTime;  // the playback's time
  std::vector<std::shared_ptr<ZQChannelInfoBean>> channels;
};

// The snapshot gallery of an event.
struct ZQAlarmImageInput {
  static constexpr const char *kIdentifier = "ZQAlarmImageController";
  std::vector<ZQFileBean> alarmImageArray;
  std::shared_ptr<ZQDeviceInfoBean> deviceInfo;
  std::shared_ptr<ZQAlarmEventBean> bean;
  std::string filePath;  // the event's folder of saved pictures ("SDK3" only)
};

// The picture pager: the event, its pictures, the page it opens on and the
// page mode, and the events it pages through.
struct ZQAlarmEventPictureDetailInput {
  static constexpr const char *kIdentifier = "ZQAlarmEventPictureDetailViewController";
  std::shared_ptr<ZQAlarmEventBean> eventBean;
  std::vector<zqalarm::ZQPagerItem> alarmImageArray;
  int64_t currentIndex = 0;
  ZQPagerMode pictureModel = ZQPagerMode::Snapshots;
  std::vector<std::shared_ptr<ZQAlarmEventBean>> sourceDataList;
};

// The alarm events' section (its navigation stack), as the root puts it in
// place for an alarm notice: no input.
struct ZQEventsSectionInput {
  static constexpr const char *kIdentifier = "EventsManagerNavigationController";
};
