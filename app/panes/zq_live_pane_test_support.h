/*
 * Builds a filled pane record in memory, so that tests can bind a pane without a real device.
 */
#pragma once
// Pane records for the pane view's tests: a channel on a named local device.
#include <memory>
#include <string>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/panes/zq_live_cell_bean.h"

namespace zq_live_pane_test {

inline std::shared_ptr<ZQLiveCellBean> paneWithChannel(const std::string &deviceName,
                                                       const std::string &channelName,
                                                       int64_t streamState = 3) {
  auto cell = std::make_shared<ZQLiveCellBean>();
  auto device = std::make_shared<ZQDeviceInfoBean>();
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->rowid = 7;
  row->deviceName = deviceName;
  device->setLocalDeviceInfo(row);
  auto channel = std::make_shared<ZQChannelInfoBean>();
  channel->setDeviceId(device->deviceId());
  channel->channelDetailInfo()->setChannelName(channelName);
  // The default of 3 is a state in which the binding shows no spinner; tests of the spinner pass
  // their own.
  channel->setStreamState(streamState);
  cell->channelInfo = channel;
  cell->setDeviceInfo(device);
  // The binding treats the pane as having a channel when this is 1 and channelInfo is set, so both
  // are filled in here.
  cell->cellStatus = 1;
  return cell;
}

}  // namespace zq_live_pane_test
