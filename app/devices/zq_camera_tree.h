#pragma once
// The device and channel tree of the camera-list screens without the
// screen: the picker's fields, the builders of every kind of root, the
// roots shown with and without a keyword, the carrying over of expansion
// and checks from the previous roots, the keyword filter, the check lists
// and the rules of a tapped check button, and the coalescing of refresh
// events to one per second.
//
// `ZQCameraTreeBuilder` holds a copy of the picker's fields and makes new
// nodes only: it runs on any thread (a global queue) and reads the device
// manager, channel store, platform stores and favourite DAOs. Everything
// else of `ZQCameraTree` belongs to the main thread: a rebuild's roots are
// installed there (`installDeviceTrees`) before the view reloads.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/devices/ra_data_object.h"
#include "app/kit/zq_camera_list_modes.h"

class ZQChannelInfoBean;
class ZQDeviceInfoBean;
class ZQInVmsDeviceInfoBean;
struct ZQFavoritesBean;
struct ZQFavoritesChannelBean;

// Where the builders read the device list and the favourite groups; the
// default reads the device manager and the favourite DAOs.
struct ZQCameraTreeSources {
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Group = std::shared_ptr<ZQFavoritesBean>;
  using Row = std::shared_ptr<ZQFavoritesChannelBean>;
  std::function<std::vector<Device>()> devices;
  std::function<std::vector<Group>()> favoriteGroups;
  std::function<std::vector<Row>(int32_t)> favoriteRows;  // by the group's rowid
  static ZQCameraTreeSources standard();
};

// The picker's fields the builders read (and the three flags they set).
struct ZQCameraTreeFields {
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  using Channels = std::vector<Channel>;
  using VmsDevice = std::shared_ptr<ZQInVmsDeviceInfoBean>;
  ZQCameraListPurpose cameraListTypeMode = ZQCameraListPurpose::Live;
  ZQCameraPickCount cameraListMode = ZQCameraPickCount::One;
  std::string searchKeyWord;
  bool isCollectionStatus = false;
  Channels existingChannelList;  // held by the caller: not to be checked again
  Channels livingChannelList;
  Channels recordingChannelList;
  Channels alarmFilterList;
  std::vector<VmsDevice> alarmFilterVmsToNvrList;
  std::shared_ptr<ZQFavoritesBean> currentFavorite;
  std::shared_ptr<ZQDeviceInfoBean> addDeviceInfo;
  bool hasVmsDevice = false;  // a platform was left out of a remote-configuration tree
  bool hasDevice = false;     // at least one device tree was built
  bool hasExpand = false;     // the single-device tree was expanded once
};

// One builder serves one build: it reads the channel store once, at its
// first channel lookup.
class ZQCameraTreeBuilder : public ZQCameraTreeFields {
 public:
  using Node = RADataObject::Node;
  using Nodes = RADataObject::Nodes;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;

  ZQCameraTreeBuilder(const ZQCameraTreeFields &fields, ZQCameraTreeSources sources);

  // Favourite groups, then the device list's trees, then the added device.
  Nodes constructDeviceTrees();
  Nodes constructFavoritesDeviceTrees();
  Nodes constructDeviveInfoDeviceTrees();
  Nodes constructSingleVmsDeviceTrees();
  Nodes constructDeviceTreesWithArray(const std::vector<Device> &devices);
  // The root of one device, or null when the picker leaves it out.
  Node constructDeviceTree(const Device &device);
  Node constructFavoritesTree(const ZQFavoritesBean &group);
  Node constructDemoDeviceTree(const Device &device);
  Node constructIpcDeviceTree(const Device &device);
  Node constructNvrDeviceTree(const Device &device);
  Node constructVmsDeviceTree(const Device &device);
  Node constructUnknownDeviceTree(const Device &device);
  Node constructNoPremissionFuncShareDeviceTree(const Device &device);
  bool isShowChannelByPermission(const ZQChannelInfoBean &channel) const;
  static uint64_t getInVmsDeviceType(int32_t devType);
  bool matches(const std::string &text) const;

 private:
  const Channels &paneList() const;
  // A channel row of a camera, recorder or demo device under `device`;
  // counts the pre-checked and already-held matches.
  Node channelNode(const ZQDeviceInfoBean &device, const Node &root, const Channel &channel,
                   bool alarmFilterStep, int &prechecked, int &held) const;
  void finishDeviceNode(const Node &root, size_t channelCount, int prechecked, int held) const;
  // The channel store read once per build and grouped by device and by
  // parent key, in store order: one pass instead of one per device.
  struct ChannelIndex;
  const Channels &channelsOfDevice(const std::string &deviceId);
  const Channels &channelsOfParent(const std::string &parentKey);
  ChannelIndex &channelIndex();
  ZQCameraTreeSources sources_;
  std::shared_ptr<ChannelIndex> channelIndex_;
};

class ZQCameraTree : public ZQCameraTreeFields {
 public:
  using Node = RADataObject::Node;
  using Nodes = RADataObject::Nodes;
  using Dict = std::map<std::string, Node>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;

  explicit ZQCameraTree(ZQCameraTreeSources sources = ZQCameraTreeSources::standard());

  Nodes allRootDatasArray;
  Dict allRootDatasDict;
  Nodes searchResultRootDatasArray;
  Dict searchResultRootDatasDict;
  // Device roots whose check button was toggled an odd number of times.
  Nodes selectDeviceList;
  // Checked channels of the device trees and of the favourite groups,
  // grouped by root in the order the roots were last touched.
  Nodes checkBoxArray;
  Nodes checkFavoritesArray;
  // A new root that had no earlier one starts expanded, all the way down.
  bool expandsNewRoots = false;

  bool isSearchModel() const { return !searchKeyWord.empty(); }
  const Nodes &getTreeRootDatas() const;
  Dict &getTreeRootDatasDict();
  Node getDataObjWithDeviceId(const std::string &deviceId);

  // A builder over a copy of the fields, for a build on any thread.
  ZQCameraTreeBuilder builder(const std::string &keyword) const;
  // Rebuilds here and installs the roots (on the main thread).
  void constructDeviceTreesMainWithKeyWord(const std::string &keyword);
  // Installs what a builder made for `keyword`: its flags, the carried-over
  // state, the filter.
  void installDeviceTrees(Nodes roots, const ZQCameraTreeBuilder &built,
                          const std::string &keyword);
  void saveSelectedAndExpendStatusForDeviceTrees(const Nodes &roots);
  static void setAllChilrenExpandAndSelected(const Node &fresh, const Node &old);
  Nodes filiterSearchKeyWordData(const Nodes &roots) const;

  // Check states recomputed and the check lists collected again.
  void reselectedTreeViewCellButton();
  // The root's entries of the list replaced by its current query.
  void replaceCheckEntries(const Node &root);

  // What a check-button tap did beyond the tree.
  struct TapOutcome {
    bool handled = false;
    bool playbackLimitExceeded = false;  // "最多支持4路回放": the tap was undone
  };
  // The check button of `node` was tapped (the button has toggled to
  // `buttonState`). A device not logged in is logged in in the background.
  TapOutcome buttonSelected(const Node &node, bool buttonState);
  static constexpr size_t kMaxPlaybackChannels = 4;

  // Empty state after a rebuild.
  struct EmptyState {
    bool noDataLabel = false;  // "未搜索到结果"
    bool picture = false;      // "no_devices" with the empty-list label
  };
  EmptyState emptyState() const;
  const char *emptyListText() const;

  ZQCameraTreeSources sources;
};

// Refresh events coalesced to one rebuild a second and held back while the
// user drags the tree. `reload` rebuilds and reloads (it calls reloadDone
// when the reload is over); `searching` says a keyword is set (the search
// result is left alone). Main thread; the delay runs on the main queue's
// clock.
class ZQCameraTreeRefresh {
 public:
  std::function<void()> reload;
  std::function<bool()> searching;
  static constexpr double kDelaySeconds = 1.0;

  ZQCameraTreeRefresh();
  ~ZQCameraTreeRefresh();
  void handleReloadNotification();
  void scrollViewWillBeginDragging();
  // A drag that ends without momentum comes to rest now.
  void scrollViewDidEndDragging(bool willDecelerate);
  void scrollViewDidEndDecelerating();
  void reloadDone() { isReloading = false; }

  bool isDragging = false;
  bool isReloading = false;
  bool hasReloadNotification = false;

 private:
  void fire();
  void cameToRest();
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
