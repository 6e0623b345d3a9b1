#pragma once
// One node of the device tree the camera-list screens show: a device at the
// root with its channels below it. The node carries what its row needs and
// the identifiers that tie it back to the device and channel records.
//
// Declared as far as the channel pickers need it until the device list
// screens are built: no organisations, favourite groups or check rules yet.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RADataObject {
 public:
  using Node = std::shared_ptr<RADataObject>;

  // Kinds of node (`cellType`).
  static constexpr uint64_t kCellDevice = 0;  // a device at the root
  static constexpr uint64_t kCellOrganization = 1;
  static constexpr uint64_t kCellVmsDevice = 2;  // a device inside a platform
  static constexpr uint64_t kCellChannel = 3;
  static constexpr uint64_t kCellFavorites = 4;
  static constexpr uint64_t kCellFavoriteChannel = 5;
  // Kinds of device shown (`deviceType`).
  static constexpr uint64_t kDeviceRecorder = 0;
  static constexpr uint64_t kDeviceCamera = 1;
  static constexpr uint64_t kDevicePlatform = 2;
  static constexpr uint64_t kDeviceUnknown = 5;
  static constexpr uint64_t kDeviceChannel = 6;  // a channel, organisation or favourite

  // A node of those values with no children; everything else zero or empty.
  static Node dataObjectWithName(const std::string &name, const std::string &serialNumber,
                                 uint64_t cellType, uint64_t deviceType,
                                 const std::string &deviceId, bool isSupportAlarmSetting,
                                 const std::string &keepLivingState,
                                 const std::string &camerThumbImageFile);

  std::string name;          // the row's text
  std::string serialNumber;  // of the node's device
  std::vector<Node> children;
  std::string deviceId;  // the device record the node belongs to
  int32_t chlId = 0;     // channel index
  uint64_t cellType = kCellDevice;
  uint64_t deviceType = kDeviceRecorder;
  int64_t level = 0;  // depth of the row, 0 for a root
  bool selected = false;
  bool expand = false;
  bool onLine = false;
  bool isSupportAlarmSetting = false;
  std::string keepLivingState;
  std::string camerThumbImageFile;
  bool containKeyword = true;  // the node's own text matches the search keyword
  bool isLiving = false;       // the channel already plays in the caller's panes
  bool isVmsUnderIPC = false;  // a platform's camera channel shown under the camera
  bool isDemoData = false;

  void addChild(const Node &child);  // a null child is ignored
  bool hasChild() const { return !children.empty(); }
};
