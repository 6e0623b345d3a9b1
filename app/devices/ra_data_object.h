#pragma once
// One node of the device and channel tree the camera-list screens show:
// favourite groups with their channels, devices with their channels, and
// below a video-management platform its organisations, the recorders and
// encoders inside it and their channels. The node carries what one row
// needs, the identifiers that tie it back to the device and channel
// records, the picker's mode flags and the row's check state. Every rule of
// checking lives here: a checked node checks its subtree, an inner node's
// state follows from its leaves, and the queries collect the checked
// channels of a subtree.
//
// A node owns its children; the two ring links of a custom-organisation
// channel do not. Nodes are made and changed on one thread at a time: the
// builders make new ones in the background, the screen changes the shown
// ones on the main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RADataObject : public std::enable_shared_from_this<RADataObject> {
 public:
  using Node = std::shared_ptr<RADataObject>;
  using Nodes = std::vector<Node>;

  // Kinds of node (`cellType`).
  static constexpr uint64_t kCellDevice = 0;  // a device at the root
  static constexpr uint64_t kCellOrganization = 1;
  static constexpr uint64_t kCellVmsDevice = 2;  // a device inside a platform
  static constexpr uint64_t kCellChannel = 3;
  static constexpr uint64_t kCellFavorites = 4;  // a favourite group (root)
  static constexpr uint64_t kCellFavoriteChannel = 5;
  // Kinds of device shown (`deviceType`).
  static constexpr uint64_t kDeviceRecorder = 0;
  static constexpr uint64_t kDeviceCamera = 1;  // also a recorder shared as one channel
  static constexpr uint64_t kDevicePlatform = 2;
  static constexpr uint64_t kDeviceEncoder = 3;
  static constexpr uint64_t kDeviceFavorites = 4;
  static constexpr uint64_t kDeviceUnknown = 5;
  static constexpr uint64_t kDeviceChannel = 6;  // a channel, organisation or favourite
  // How the device is reached (`deviceNetType`).
  static constexpr uint64_t kNetLan = 0;
  static constexpr uint64_t kNetCloud = 1;
  static constexpr uint64_t kNetShared = 2;
  static constexpr uint64_t kNetInVms = 4;
  static constexpr uint64_t kNetQuickAdd = 5;
  // Check state of a subtree (`childSelected`).
  static constexpr uint64_t kSelectedNone = 1;
  static constexpr uint64_t kSelectedSome = 2;
  static constexpr uint64_t kSelectedAll = 4;
  // The queries of `querySubDatasWithType`.
  enum Query : uint64_t {
    kQueryChls = 0,
    kQueryUnSelChls = 1,
    kQuerySelChls = 2,
    kQuerySelFavChls = 3,
    kQueryNvrDevsInVms = 4,
    kQuerySelNvrDevsInVms = 5,
    kQueryIpcDevsInVms = 6,
  };

  // A node of those values with no children; everything else zero or empty.
  static Node dataObjectWithName(const std::string &name, const std::string &serialNumber,
                                 uint64_t cellType, uint64_t deviceType,
                                 const std::string &deviceId, bool isSupportAlarmSetting,
                                 const std::string &keepLivingState,
                                 const std::string &camerThumbImageFile);

  std::string name;          // the row's text (a favourite channel: its device's name)
  std::string serialNumber;  // of the node's device
  Nodes children;
  // The device record; every node of a platform tree the platform's; a
  // favourite group and its channels the group's name.
  std::string deviceId;
  std::string favChlDevId;   // favourite channel: the channel's real device
  int32_t orgId = 0;         // the organisation holding the node (its parent's)
  int32_t selfDeviceId = 0;  // device inside a platform, or a platform camera's channel
  int32_t selfOrgId = 0;     // organisation: its own identifier
  int32_t chlId = 0;         // channel index, or channel id inside a platform
  uint64_t cellType = kCellDevice;
  uint64_t deviceType = kDeviceRecorder;
  uint64_t deviceNetType = kNetLan;
  uint64_t childSelected = 0;
  int64_t level = 0;  // depth of the row, 0 for a root; set when drawn
  // Read freely; written through setSelected so ring copies follow.
  bool selected = false;
  bool expand = false;
  bool onLine = false;
  bool single = false;  // single-choice picker: no check button
  bool isSelectedInFavorites = false;
  bool isFavoriteListMode = false;
  bool isRemoteConfigListMode = false;
  bool isAlarmFilterListMode = false;
  bool isAcceptPush = false;
  bool isSupportAlarmSetting = false;
  std::string keepLivingState;
  std::string camerThumbImageFile;
  bool containKeyword = false;  // the node's own text matches the search keyword
  std::string favortiesChannelName;
  bool isLiving = false;       // shown in the caller's panes
  bool isVmsUnderIPC = false;  // a platform camera's channel shown in its organisation
  bool isDemoData = false;
  bool isCustomOrgRaChl = false;  // one copy of a channel listed in custom organisations
  bool isFilitedDuplicate = false;
  // The ring of copies of one custom-organisation channel; a ring of one
  // links to itself.
  std::weak_ptr<RADataObject> customOrgRaChlHead;
  std::weak_ptr<RADataObject> customOrgRaChlNext;

  // Not while walking the node's own `children`.
  void addChild(const Node &child);     // a null child is ignored
  void removeChild(const Node &child);  // by identity
  bool hasChild() const { return !children.empty(); }

  // Stores the value; every other copy in the ring takes it too.
  void setSelected(bool value);
  // The whole subtree takes the value.
  void selectRADataTree(bool value);
  // The node and its online descendants take the value; offline children
  // and their subtrees keep theirs.
  void selectOnlineRADataTree(bool value);
  // Each child's own state pushed down its subtree.
  void selectSomeRADataTree();
  // Bottom-up check state: a leaf by its `selected`, an inner node by the
  // OR of its children (all 4: checked; 1: none; else partly and unchecked).
  uint64_t calcChildrenSelectedStutas();

  // Set the mode flag on the node and every descendant.
  void cameraListModeSingle(bool value);
  void cameraListModeFavorite(bool value);
  void cameraListModeRemoteConfig(bool value);
  void cameraListModeAlarmFilter(bool value);

  // The subtree's nodes of the query's kind, depth first, the node itself
  // included, each custom-organisation channel once (its first copy).
  Nodes querySubDatasWithType(uint64_t type);
  Nodes queryChls();
  Nodes queryUnSelChls();
  Nodes querySelChls();
  Nodes querySelFavChls();
  Nodes queryNvrDevsInVms();
  Nodes querySelNvrDevsInVms();
  Nodes queryIpcDevsInVms();

  // Both stand for the same thing: the same device and, by kind, the same
  // organisation, device inside the platform or channel number.
  bool isSameObject(const RADataObject &other) const;
  // Takes the other's description (children shared), keeping its own check,
  // expansion, favourite device and ring.
  void copyDataObject(const RADataObject &other);
  // Prunes the subtree to the keyword's matches; true when something is
  // left. A child kept for a match below it is expanded.
  bool filiterChildren();
  // The other copies of a custom-organisation channel, in ring order after
  // this node.
  Nodes allCustomOrgRaChls() const;
  // Makes the node a ring of one.
  void makeCustomOrgRing();
  // Puts `copy` into this node's ring right after it.
  void insertIntoCustomOrgRing(const Node &copy);

 private:
  template <class Take>
  void collect(Nodes &out, const Take &take);
  Nodes dedupeCustomOrgCopies(Nodes found);
};
