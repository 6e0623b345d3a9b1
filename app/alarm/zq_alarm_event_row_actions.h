#pragma once
// What a row of the alarm events list opens, without Qt: the linked channel
// of an event (a camera's first channel, a platform's input channel, a
// recorder's input linkage read from the device, else the event's own
// channel), the playback start 6 s before the alarm, the chooser of several
// linked channels in the device's order, the event's cloud pictures for the
// picture pager and what the pager is handed.
//
// Everything it reaches is one replaceable table; the app's pieces fill
// `zqAlarmRowActionDefaultCalls()`, tests fill fakes. What it decides goes
// to a sink the events screen implements.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/alarm/zq_alarm_picture_fetch.h"
#include "app/alarm/zq_alarm_picture_pager_model.h"
#include "app/foundation/zq_alarm_event_bean.h"
#include "app/foundation/zq_alarm_screen_modes.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include <nlohmann/json.hpp>

namespace zqalarm {

inline constexpr const char *kRowNoChannelToast = "通道不存在！";
inline constexpr const char *kRowLinkageFailedText = "获取联动配置失败";
inline constexpr const char *kRowNoLinkageToast = "未查询到联动配置";
inline constexpr const char *kRowDeviceOfflineToast = "该设备已离线，请检查设备状态";
constexpr int64_t kRowNotLoggedInCode = 103;

struct ZQAlarmRowActionCalls {
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  using Task = std::function<void()>;

  std::function<Device(const std::string &deviceId)> deviceByDeviceId;
  std::function<std::vector<Channel>(const std::string &deviceId)> channelInfoListByDeviceId;
  std::function<Channel(const std::string &deviceId, int32_t channelIndex)> channelInfoWithDeviceId;
  // The platform's channel number of an alarm input.
  std::function<int32_t(const Device &, int32_t channelIndex, int32_t inputId)> inputSwitchChannel;
  // The `deviceType` of the platform's channel record; -1 when none.
  std::function<int32_t(const std::string &deviceId, int32_t channelNumber)> inVmsChannelDeviceType;
  std::function<bool()> isPlentifulModel;
  std::function<void(const Device &, Task done)> reloadDeviceAndChannelList;
  // The recorder's "LinkageActions" of an alarm input: (code, reply).
  std::function<void(const Device &, int32_t inputId,
                     std::function<void(int64_t, const nlohmann::json &)>)>
      queryInputLinkage;
  std::function<bool()> readRecodTimeSynFlag;
  std::function<void(Task)> runOnMain;
};
ZQAlarmRowActionCalls zqAlarmRowActionDefaultCalls();

// What the events screen does with a decision.
struct ZQAlarmRowActionSink {
  using Channel = ZQAlarmRowActionCalls::Channel;
  std::function<void(const Channel &)> startLive;
  std::function<void(const Channel &, const std::string &time)> startPlayback;
  // The chooser of the linked channels, for what they start.
  std::function<void(const std::vector<Channel> &, const std::string &time,
                     ZQAlarmChannelsStart start)>
      openChooser;
  std::function<void(const std::string &)> toast;
  std::function<void()> dismissLoading;
};

// The video channel IDs of a linkage reply: "Data" → "Actions" → the first
// action whose "ActID" is 3 with an "ActParam" → its "IDs". Every level is
// type-checked; IDs that are no whole numbers are skipped and at most
// `channelCount` are kept. Nothing when the reply has no such action.
std::optional<std::vector<int32_t>> zqResolveLinkageResponse(const nlohmann::json &reply,
                                                             int32_t channelCount);

// The playback start of an event on its device.
std::string zqRowPlaybackStartText(const ZQAlarmRowActionCalls &calls,
                                   const ZQAlarmEventBean &event, const ZQDeviceInfoBean *device);

// Resolves the event's channel or channels and hands live view, playback,
// the chooser or a toast to the sink (on the main queue for the recorder's
// linkage reply). The caller has shown the loading indicator.
void zqStartLinkagePlay(const ZQAlarmRowActionCalls &calls, const ZQAlarmRowActionSink &sink,
                        bool live, const std::shared_ptr<ZQAlarmEventBean> &event);

// ---- pictures

// The pager's mode for a row's cloud pictures: FaceMatch, TwoPictures for
// exactly two cloud pictures, else Events.
ZQPagerMode zqRowPagerMode(const ZQAlarmEventBean &event);
// The event's cloud pictures in the order shoot, face library, other (one
// of each kind, the later replacing the earlier), each from the cache,
// downloaded, or downloaded after its address is renewed (expiring within
// 180 s); a picture that cannot be had is the placeholder. `done` on the
// main queue.
void zqFetchRowCloudPictures(const ZQAlarmPictureFetchCalls &calls,
                             const std::shared_ptr<ZQAlarmEventBean> &event,
                             std::function<void(ZQPagerItems)> done);

// What a row's picture button does: the cloud pictures into the pager, the
// device snapshots of a cloud event that offers them (looked up first) or
// of a device event, or nothing (the loading indicator goes).
enum class ZQRowPictureAction { CloudPictures, LookUpThenDevicePictures, DevicePictures, Nothing };
ZQRowPictureAction zqRowPictureAction(const ZQAlarmEventBean &event);

// The gallery of a device event's snapshots: opened for a logged-in
// device (with the snapshots' folder for an "SDK3" device), else the
// offline toast.
struct ZQRowGalleryOpening {
  bool open = false;
  std::string toast;
  std::string filePath;
};
ZQRowGalleryOpening zqRowGalleryOpening(const ZQAlarmEventBean &event,
                                        const ZQDeviceInfoBean *device);

// What the picture pager opens with: the list shown and the row in it, so
// that a filtered list pages through what the user sees.
struct ZQRowPagerOpening {
  std::shared_ptr<ZQAlarmEventBean> eventBean;
  int64_t currentIndex = 0;
  ZQPagerMode pictureModel = ZQPagerMode::Events;
  std::vector<std::shared_ptr<ZQAlarmEventBean>> sourceDataList;
  ZQPagerItems alarmImageArray;
};
ZQRowPagerOpening zqRowPagerOpening(const std::vector<std::shared_ptr<ZQAlarmEventBean>> &shown,
                                    int64_t row, ZQPagerItems pictures);
// The access-control detail: Events with the placeholder picture.
ZQRowPagerOpening zqRowAccessControlOpening(
    const std::vector<std::shared_ptr<ZQAlarmEventBean>> &shown, int64_t row);

}  // namespace zqalarm
