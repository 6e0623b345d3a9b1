#pragma once
// A device tree in place of the device list screen's, for the favourites
// picker's tests: ticks are set by the test, rebuilds and tick taps are
// counted.

#include <string>
#include <vector>

#include "app/live/zq_favorites_camera_list_presenter.h"

class ZQFakeCameraListTree : public ZQCameraListTree {
 public:
  std::vector<Node> ticked;
  std::vector<std::string> tickedDevices;
  std::vector<Channel> existing;
  std::vector<std::string> builtFor;  // the keyword of each rebuild
  int reloads = 0;
  std::vector<Node> tapped;

  std::vector<Node> checkBoxArray() const override { return ticked; }
  std::vector<std::string> selectDeviceList() const override { return tickedDevices; }
  std::vector<Channel> existingChannelList() const override { return existing; }
  void constructDeviceTreesMainWithKeyWord(const std::string &keyWord) override {
    builtFor.push_back(keyWord);
  }
  void reloadTreeViewWithAnimationDisabled() override { ++reloads; }
  void selectSender(const Node &node) override { tapped.push_back(node); }

  static Node channelNode(const std::string &deviceId, int32_t chlId) {
    return Node{kChannelCellType, deviceId, chlId};
  }
};
