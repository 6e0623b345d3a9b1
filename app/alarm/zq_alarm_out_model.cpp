/*
 * Arranges one device's alarm outputs into the sections and rows of a list. With deviceInfo and
 * alarmOutArray set, initData chooses between a single flat section and foldable groups and keeps
 * the channels that own outputs. groupOfSection maps a section to its group: group 0 holds the
 * recorder's own outputs and group n belongs to channelArray[n - 1]. Row counts, rows and headers
 * build on that mapping, and showArray holds which sections are unfolded.
 */
#include "app/alarm/zq_alarm_out_model.h"

#include <algorithm>

#include "app/foundation/zq_share_device_info_bean.h"

bool ZQAlarmOutModel::isChannelShare() const {
  if (!deviceInfo) return false;
  auto share = deviceInfo->shareDeviceInfo();
  return share && share->deviceShareType == kChannelShareType;
}

int32_t ZQAlarmOutModel::channelIndexOf(const Channel &channel) {
  auto detail = channel ? channel->channelDetailInfo() : nullptr;
  return detail ? detail->channelIndex() : -1;
}

void ZQAlarmOutModel::initData(const std::vector<Channel> &deviceChannels) {
  // A channel share is not treated as a recorder, so its outputs appear as one flat list.
  isNVR = deviceInfo && !isChannelShare() && deviceInfo->DVRType() == 1;
  showArray.clear();
  channelArray.clear();
  for (const Channel &channel : deviceChannels) {
    if (!channel || !channel->channelDetailInfo()) continue;
    const int32_t index = channelIndexOf(channel);
    const bool owns = std::any_of(alarmOutArray.begin(), alarmOutArray.end(),
                                  [index](const Bean &b) { return b && b->chlIndex == index; });
    // Each channel index is kept once, so the loop for shares below cannot add the same output
    // twice.
    const bool listed =
        std::any_of(channelArray.begin(), channelArray.end(),
                    [index](const Channel &c) { return channelIndexOf(c) == index; });
    if (owns && !listed) channelArray.push_back(channel);
  }
  // For a share, alarmOutArray itself is cut down to the kept channels and regrouped in their
  // order. The dropped outputs are gone from the model afterwards.
  if (!isChannelShare()) return;
  std::vector<Bean> narrowed;
  for (const Channel &channel : channelArray)
    for (const Bean &bean : alarmOutArray)
      if (bean && bean->chlIndex == channelIndexOf(channel)) narrowed.push_back(bean);
  alarmOutArray = std::move(narrowed);
}

std::vector<ZQAlarmOutModel::Bean> ZQAlarmOutModel::getChannelAlarmOutBeanWithSection(
    int group) const {
  std::vector<Bean> out;
  // The upper bound is inclusive because group 0 comes before the channels: with 3 channels,
  // groups 0 to 3 are valid.
  if (group < 0 || group > static_cast<int>(channelArray.size())) return out;
  const bool sdk3 = deviceInfo && deviceInfo->sdkKind() == ZQDeviceKind::SDK3;
  const int32_t index = group == 0 ? 0 : channelIndexOf(channelArray[group - 1]);
  auto listedChannel = [this](int32_t chl) {
    return std::any_of(channelArray.begin(), channelArray.end(),
                       [chl](const Channel &c) { return channelIndexOf(c) == chl; });
  };
  for (const Bean &bean : alarmOutArray) {
    if (!bean) continue;
    const bool own = sdk3 ? bean->chlIndex == 0 : bean->deviceType == kRecorderOwnDeviceType;
    // An output of a channel the device did not list stays reachable.
    if (group == 0 ? own || !listedChannel(bean->chlIndex) : bean->chlIndex == index)
      out.push_back(bean);
  }
  return out;
}

// Unless `whole` is set, keeps the outputs of one channel plus the recorder's own. For "SDK3" with
// channel 2 and outputs on channels 0, 1 and 2, those on 0 and 2 stay; for a channel share only
// the one on 2 does.
std::vector<ZQAlarmOutBean> ZQAlarmOutModel::paneOutputs(
    const std::vector<ZQAlarmOutBean> &reported, bool whole, bool sdk3, bool channelShare,
    int32_t channelIndex) {
  if (whole) return reported;
  std::vector<ZQAlarmOutBean> shown;
  for (const ZQAlarmOutBean &out : reported) {
    const bool recorders = sdk3 ? out.chlIndex == 0 : out.deviceType == kRecorderOwnDeviceType;
    if (out.chlIndex == channelIndex || (recorders && !channelShare)) shown.push_back(out);
  }
  return shown;
}

int ZQAlarmOutModel::numberOfSections() const {
  if (!isNVR) return alarmOutArray.empty() ? 0 : 1;
  const int channels = static_cast<int>(channelArray.size());
  return getChannelAlarmOutBeanWithSection(0).empty() ? channels : channels + 1;
}

// An empty group 0 gets no section, which shifts the numbering by one. With 3 channels, section 0
// is group 0 of four sections if the recorder has outputs, else it is group 1 of three.
int ZQAlarmOutModel::groupOfSection(int section) const {
  return getChannelAlarmOutBeanWithSection(0).empty() ? section + 1 : section;
}

// Keys are section numbers as text, not groups, so they hold only while the sections stay the
// same; initData clears them.
bool ZQAlarmOutModel::isUnfolded(int section) const {
  const std::string key = std::to_string(section);
  return std::find(showArray.begin(), showArray.end(), key) != showArray.end();
}

int ZQAlarmOutModel::numberOfRowsInSection(int section) const {
  if (section < 0 || section >= numberOfSections()) return 0;
  if (!isNVR) return static_cast<int>(alarmOutArray.size());
  if (!isUnfolded(section)) return 0;
  return static_cast<int>(getChannelAlarmOutBeanWithSection(groupOfSection(section)).size());
}

ZQAlarmOutModel::Bean ZQAlarmOutModel::beanAt(int section, int row) const {
  // numberOfRowsInSection is 0 for a folded or unknown section, so such a request gives null and
  // the indexing below stays in range.
  if (row < 0 || row >= numberOfRowsInSection(section)) return nullptr;
  if (!isNVR) return alarmOutArray[static_cast<size_t>(row)];
  return getChannelAlarmOutBeanWithSection(groupOfSection(section))[static_cast<size_t>(row)];
}

bool ZQAlarmOutModel::showsBottomLine(int section, int row) const {
  // With 3 rows the line goes under row 2. The first test keeps row -1 from matching a section
  // without rows.
  return row >= 0 && row == numberOfRowsInSection(section) - 1;
}

std::string ZQAlarmOutModel::rowLabel(const std::string &prefix, int row) {
  return prefix + std::to_string(row + 1);
}

ZQAlarmOutModel::HeaderLook ZQAlarmOutModel::headerLook(int section) const {
  HeaderLook look;
  look.arrow = isUnfolded(section) ? "unfold_two" : "fold_two";
  if (!deviceInfo) return look;
  const std::string name = deviceInfo->getDeviceName();
  const int group = groupOfSection(section);
  if (group == 0) {
    look.title = name;
    // The first match wins, so a shared device that was also quick-added shows the share icon.
    if (deviceInfo->isShareDevice())
      look.icon = "共享设备";
    else if (deviceInfo->isQuickAddDevice())
      look.icon = "免注册添加设备";
    else if (deviceInfo->isCloudDevice())
      look.icon = "云设备";
    return look;
  }
  if (group > static_cast<int>(channelArray.size())) return look;
  const Channel &channel = channelArray[static_cast<size_t>(group - 1)];
  // initData admits only channels that have detail info, which this dereference relies on.
  look.title = name + "-" + channel->channelDetailInfo()->channelName();
  look.icon = "通道";
  look.channelIcon = true;
  return look;
}

bool ZQAlarmOutModel::toggleSection(int section) {
  if (!isNVR || section < 0 || section >= numberOfSections()) return false;
  const std::string key = std::to_string(section);
  auto it = std::find(showArray.begin(), showArray.end(), key);
  if (it != showArray.end())
    showArray.erase(it);
  else
    showArray.push_back(key);
  return true;
}

ZQAlarmOutModel::ScrollTarget ZQAlarmOutModel::scrollTargetFor(int section) const {
  ScrollTarget target;
  // A folded section has no first row to scroll to, so the target is an offset instead: the
  // section number times one fixed step, whether or not the sections above are unfolded.
  if (numberOfRowsInSection(section) > 0)
    target.toFirstRow = true;
  else
    target.y = section * kFoldedScrollStep;
  return target;
}

ZQAlarmOutModel::SwitchPath ZQAlarmOutModel::switchPath(const ZQDeviceInfoBean &device) {
  // The type is tested before the SDK kind, so an "SDK3" device with DVRType 0 still takes the
  // camera path.
  if (device.DVRType() == 0) return SwitchPath::Camera;
  return device.sdkKind() == ZQDeviceKind::SDK3 ? SwitchPath::SDK3 : SwitchPath::SDK2;
}
