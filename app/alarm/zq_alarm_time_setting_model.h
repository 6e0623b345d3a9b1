#pragma once
// What the alarm time settings screen decides, without widgets: the sources
// (the device and its channels) with "全选", the weekday windows and the zone
// of a cloud device, the alarm types; loading them from the phone's settings
// store or the device's cloud record, the rules that refuse a window, the
// zone check and switch, and the two saves (the settings store for a LAN
// device, "AlarmSetDetail" for a cloud device).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/alarm/zq_alarm_advance_setting_model.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "platform/foundation/value.h"

class ZQAppStorage;

// The fields of one cloud post, in the forms the service takes.
struct ZQAlarmCloudSettingFields {
  std::string sn, at, ac, tz, tb, wk;
  bool operator==(const ZQAlarmCloudSettingFields &o) const {
    return sn == o.sn && at == o.at && ac == o.ac && tz == o.tz && tb == o.tb && wk == o.wk;
  }
};

struct ZQAlarmTimeSettingServices {
  using Channels = std::vector<std::shared_ptr<ZQChannelInfoBean>>;
  using Task = std::function<void()>;
  std::function<Channels(const std::string &deviceId)> channelInfoListByDeviceId;
  // The settings store and its user defaults.
  std::function<ZQAppStorage &()> storage;
  // The phone zone's offset east of UTC now, in seconds.
  std::function<int64_t()> phoneOffsetSeconds;
  std::function<int64_t()> networkStatus;  // 0: none
  // The cloud post; `done` runs on the main queue.
  std::function<void(const ZQAlarmCloudSettingFields &, std::function<void(bool ok)> done)> post;
  std::function<void(Task)> runInBackground;
  static ZQAlarmTimeSettingServices app();
};

struct ZQAlarmTimeWindow {
  std::string number, start, end;  // "1" or "2"; "HH:MM"
  bool operator==(const ZQAlarmTimeWindow &o) const {
    return number == o.number && start == o.start && end == o.end;
  }
};

class ZQAlarmTimeSettingModel {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;

  // One row of the sources tab: the "全选" text, the device, or a channel.
  struct Source {
    enum Kind { Text, DeviceRow, ChannelRow };
    Kind kind = Text;
    std::string text;
    Channel channel;
  };

  // What the screen shows of a save or a switch; every call on the main queue.
  struct Routes {
    std::function<void(const std::string &)> warn;   // warning toast
    std::function<void(const std::string &)> toast;  // plain toast
    std::function<void()> showLoading;
    std::function<void()> dismissLoading;
    std::function<void()> pop;
  };

  ZQAlarmTimeSettingModel(ZQAlarmTimeSettingServices services, ZQAlarmTimeSettingInputs inputs);

  const ZQAlarmTimeSettingInputs &inputs() const { return inputs_; }
  bool isLocal() const { return inputs_.isLocalDevice; }

  // --- working state
  std::vector<Source> channelList;
  std::vector<bool> channelSelectStateList;
  std::vector<std::string> channelData;
  std::map<std::string, bool> typeData;
  std::string zone;                        // "+08:00"; empty for a LAN device
  std::vector<ZQAlarmTimeWindow> windows;  // one or two; none for a LAN device
  std::vector<std::string> weekdays;       // "1" Monday … "7" Sunday
  bool noWarnningAgain = false;

  void loadChannelData();
  void loadTimeSettingData();
  void loadTypeData();
  void load() {
    loadChannelData();
    loadTimeSettingData();
    loadTypeData();
  }

  // The source code of a row from row 1 on: "0" for the device.
  std::string codeOfRow(size_t row) const;
  // The alarm type code of a types-tab row: "1" … "4", then "0".
  static std::string typeCodeOfRow(int row);
  static const std::vector<std::string> &typeNameKeys();

  // --- edits; each answers whether the whole table wants reloading
  bool selectChannel(size_t row);
  void selectAllChannel();
  void settingWeek(int row);
  bool isWeekdayChosen(int row) const;
  void changeSwitchStatus(int row);
  // Sets window `index`'s start or end; false (nothing changed) when refused.
  bool setWindowTime(size_t index, bool start, const std::string &time);
  // The double picker's preset for a second window.
  std::pair<std::string, std::string> addWindowPreset() const;
  bool addWindow(const std::string &start, const std::string &end);
  void deleteWindow(size_t index);
  bool canAddWindow() const { return windows.size() < 2; }

  // --- the zone
  std::string currentZone() const;
  bool isNeedWarnningSectionChange() const;
  void warningCancelled(bool tick);
  // Posts only the zone and shows it at once with the full-day window.
  void switchZone(bool tick, const Routes &routes);

  // --- saving
  void saveLocal(const Routes &routes);
  void saveCloud(const Routes &routes);
  // The fields a cloud save would post, or the refusal's toast.
  std::optional<ZQAlarmCloudSettingFields> cloudFields(std::string *refusal) const;

  // --- texts
  // "HH:MM" (hours 0–23, minutes 0–59) in minutes; -1 for anything else.
  static int changeTime(const std::string &text);
  static std::string changeToHourFromSecondTime(int64_t seconds);
  // "+08:00" → "+480"; empty for a text that is not a zone.
  static std::string zoneForCloud(const std::string &zoneText);
  static bool isDoubleTime(const ZQAlarmTimeWindow &a, const ZQAlarmTimeWindow &b);
  static std::string join(const std::vector<std::string> &items, char separator);

  static constexpr const char *kLastZoneKey = "lastZone";
  static constexpr const char *kNoWarnningFlagKey = "noWarnningFlag";
  static constexpr const char *kNeedLoadKey = "isNeedLoadAlarmSettingInfo";
  static constexpr const char *kSourcesKey = "STORAGE_CHANNEL_PUSH_DICTIONARY";

 private:
  void checkCodeRows(const std::string &code, bool on);
  void syncSelectAll();
  void fullDayWindow();
  ZQAppStorage &storage() const { return services_.storage(); }
  ZQAlarmTimeSettingServices services_;
  ZQAlarmTimeSettingInputs inputs_;
};
