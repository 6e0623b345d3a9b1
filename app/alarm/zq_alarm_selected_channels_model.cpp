/*
 * Keeps the chooser's ticks and derives the titles and the channels to start from them. A tap
 * enters through toggleRow, which has checkSelectedChannelCounts adjust the count first and writes
 * the row's entry only when that succeeds, so a refused tap leaves both untouched. The start title
 * reads the count, while chosenChannels reads the entries.
 */
#include "app/alarm/zq_alarm_selected_channels_model.h"

bool ZQAlarmSelectedChannelsModel::checkSelectedChannelCounts(bool adding) {
  if (viewTypeMode == ZQAlarmChannelsStart::Playback && adding &&
      selectedChannelCounts >= kPlaybackLimit)
    return false;
  selectedChannelCounts += adding ? 1 : -1;
  if (selectedChannelCounts < 0) selectedChannelCounts = 0;
  return true;
}

bool ZQAlarmSelectedChannelsModel::toggleRow(int row, bool selected) {
  if (row < 0 || static_cast<size_t>(row) >= channelsArray.size()) return false;
  // `selected` is the state before the tap, so false means that this tap adds a tick.
  const bool adding = !selected;
  if (!checkSelectedChannelCounts(adding)) return false;
  selectedChannelDic[std::to_string(row)] = adding ? "Yes" : "No";
  return true;
}

std::string ZQAlarmSelectedChannelsModel::stateOfRow(int row) const {
  const auto it = selectedChannelDic.find(std::to_string(row));
  return it == selectedChannelDic.end() ? std::string() : it->second;
}

std::string ZQAlarmSelectedChannelsModel::navTitle() const {
  return viewTypeMode == ZQAlarmChannelsStart::Playback ? "联动回放" : "联动实况";
}

std::string ZQAlarmSelectedChannelsModel::startTitle() const {
  const std::string text = viewTypeMode == ZQAlarmChannelsStart::Playback ? "开始回放" : "开始实况";
  if (selectedChannelCounts <= 0) return text;
  return text + "（" + std::to_string(selectedChannelCounts) + "）";
}

ZQAlarmSelectedChannelsModel::Channels ZQAlarmSelectedChannelsModel::chosenChannels() const {
  Channels chosen;
  for (size_t row = 0; row < channelsArray.size(); ++row) {
    const auto it = selectedChannelDic.find(std::to_string(row));
    // An unticked row keeps its entry as "No", so having an entry is not enough to be chosen.
    if (it != selectedChannelDic.end() && it->second != "No") chosen.push_back(channelsArray[row]);
  }
  return chosen;
}
