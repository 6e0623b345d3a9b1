#pragma once
// The alarm outputs screen's state without widgets: the device's outputs
// grouped by their owner (the recorder itself, then each channel that owns
// one, in the device's channel order), which groups are unfolded, what each
// header and row shows, where the table scrolls after a fold, and which
// path switches an output (a camera over ZEZE, a recorder through the
// "SDK3" or the older SDK).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_alarm_out_bean.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"

class ZQAlarmOutModel {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Bean = std::shared_ptr<ZQAlarmOutBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  // A share of this type lists only the outputs of its shared channels,
  // flat.
  static constexpr uint64_t kChannelShareType = 3;
  // The recorder's own outputs on the older SDK carry this device type.
  static constexpr int32_t kRecorderOwnDeviceType = 16;
  static constexpr int kHeaderHeight = 50;
  static constexpr int kFooterHeight = 10;
  static constexpr int kRowHeight = 45;
  // Where a folded section scrolls: its number times this.
  static constexpr int kFoldedScrollStep = 58;

  enum class SwitchPath { Camera, SDK3, SDK2 };

  Device deviceInfo;
  std::vector<Bean> alarmOutArray;
  bool isNVR = false;
  std::vector<Channel> channelArray;
  // The unfolded sections, each as its number in decimal text.
  std::vector<std::string> showArray;

  // Once, before the views: the grouping flag, the channels that own an
  // output (from the device's channel list, in its order) and, for a share
  // of type 3, the outputs narrowed to those channels.
  void initData(const std::vector<Channel> &deviceChannels);

  // Group 0: the recorder's own outputs, and those of a channel the
  // device's channel list does not have (they would show nowhere else);
  // group g ≥ 1: those of channelArray[g - 1].
  std::vector<Bean> getChannelAlarmOutBeanWithSection(int group) const;

  // Live view's alarm output sheet for a pane of channel `channelIndex`:
  // every output of a camera or an access-control device (`whole`); of a
  // recorder, those of the pane's channel and the recorder's own (channel
  // 0 on "SDK3", device type 16 on the older SDK), which no channel's pane
  // would list otherwise; a share of type 3 keeps to its channel's.
  static std::vector<ZQAlarmOutBean> paneOutputs(const std::vector<ZQAlarmOutBean> &reported,
                                                 bool whole, bool sdk3, bool channelShare,
                                                 int32_t channelIndex);

  int numberOfSections() const;
  // Nothing to list: the screen shows its no-content text instead.
  bool isEmpty() const { return numberOfSections() == 0; }
  // The group a section shows (section s + 1 when the recorder has no
  // outputs of its own).
  int groupOfSection(int section) const;
  bool isUnfolded(int section) const;
  int numberOfRowsInSection(int section) const;
  Bean beanAt(int section, int row) const;
  // Only the last row of a section shows the bottom line.
  bool showsBottomLine(int section, int row) const;
  // "告警输出" followed by the row's number from 1.
  static std::string rowLabel(const std::string &prefix, int row);

  struct HeaderLook {
    std::string title;
    std::string icon;  // empty: the header's own ("本地设备")
    bool channelIcon = false;
    std::string arrow;  // "unfold_two" or "fold_two"
  };
  HeaderLook headerLook(int section) const;

  // Folds or unfolds a section; false for a section that is not there.
  bool toggleSection(int section);
  struct ScrollTarget {
    bool toFirstRow = false;
    int y = 0;  // when not to the first row
  };
  ScrollTarget scrollTargetFor(int section) const;

  int headerHeight() const { return isNVR ? kHeaderHeight : 0; }
  int footerHeight() const { return isNVR ? kFooterHeight : 0; }

  static SwitchPath switchPath(const ZQDeviceInfoBean &device);
  static int32_t runMode(bool on) { return on ? 2 : 1; }

 private:
  bool isChannelShare() const;
  static int32_t channelIndexOf(const Channel &channel);
};
