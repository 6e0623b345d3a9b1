// The builders of the device and favourite roots; the platform tree is in
// zq_camera_tree_vms.cpp.
#include <algorithm>
#include <unordered_map>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/devices/zq_camera_list_model.h"
#include "app/devices/zq_camera_tree.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_favorites_dao.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "app/system/zq_channel_info_manger.h"
#include "app/text/zq_string_ext.h"

namespace {

// Devices without a cloud record yield an empty state, so callers need no null check.
std::string keepLivingOf(const ZQDeviceInfoBean &device) {
  const auto cloud = device.cloudDeviceInfo();
  return cloud ? cloud->keepLivingState : std::string();
}

// Without a cloud record the alarm flag is false.
bool alarmFlagOf(const ZQDeviceInfoBean &device) {
  const auto cloud = device.cloudDeviceInfo();
  return cloud && cloud->isSupportAlarmSetting;
}

}  // namespace

ZQCameraTreeSources ZQCameraTreeSources::standard() {
  ZQCameraTreeSources s;
  // The lambdas ask the singletons when a build calls them, so a builder made earlier still sees
  // the current device list.
  s.devices = [] { return ZQDeviceInfoManager::sharedInstance().deviceInfoList.snapshot(); };
  s.favoriteGroups = [] { return ZQFavoritesDao::sharedInstance().queryAllFavoritesList(); };
  s.favoriteRows = [](int32_t rowid) {
    return ZQFavoritesChannelDao::sharedInstance().queryFavoritesChannelByFavoritesId(rowid);
  };
  return s;
}

ZQCameraTreeBuilder::ZQCameraTreeBuilder(const ZQCameraTreeFields &fields,
                                         ZQCameraTreeSources sources)
    : ZQCameraTreeFields(fields), sources_(std::move(sources)) {}

struct ZQCameraTreeBuilder::ChannelIndex {
  std::unordered_map<std::string, Channels> byDevice, byParent;
};

ZQCameraTreeBuilder::ChannelIndex &ZQCameraTreeBuilder::channelIndex() {
  if (!channelIndex_) {
    channelIndex_ = std::make_shared<ChannelIndex>();
    // Works on a snapshot, so the whole build sees one state of the store even if channels change
    // meanwhile.
    for (const Channel &c : ZQChannelInfoManger::shareInstance()->channelInfoList().snapshot()) {
      if (!c) continue;
      // Each channel is filed twice, under its device and under its parent key, because recorders
      // look their channels up by either one.
      channelIndex_->byDevice[c->deviceId()].push_back(c);
      channelIndex_->byParent[c->channelDetailInfo()->parentDeviceId()].push_back(c);
    }
  }
  return *channelIndex_;
}

const ZQCameraTreeFields::Channels &ZQCameraTreeBuilder::channelsOfDevice(
    const std::string &deviceId) {
  // Gives the function something lasting to refer to when a device has no channels. References
  // into the index stay valid as long as the builder, since it is not changed after it is filled.
  static const Channels none;
  const auto &index = channelIndex().byDevice;
  const auto it = index.find(deviceId);
  return it == index.end() ? none : it->second;
}

const ZQCameraTreeFields::Channels &ZQCameraTreeBuilder::channelsOfParent(
    const std::string &parentKey) {
  static const Channels none;
  const auto &index = channelIndex().byParent;
  const auto it = index.find(parentKey);
  return it == index.end() ? none : it->second;
}

bool ZQCameraTreeBuilder::matches(const std::string &text) const {
  // Without a keyword everything matches, so containKeyword is true on the nodes built in normal
  // mode.
  return searchKeyWord.empty() || ZQStringExt::containsString(text, searchKeyWord, false, true);
}

const ZQCameraTreeFields::Channels &ZQCameraTreeBuilder::paneList() const {
  // Decides which panes count as playing: the recording ones for playback, the live ones in the
  // other modes.
  return cameraListTypeMode == ZQCameraListPurpose::Playback ? recordingChannelList
                                                             : livingChannelList;
}

bool ZQCameraTreeBuilder::isShowChannelByPermission(const ZQChannelInfoBean &channel) const {
  // Live viewing, favourite editing and a new device ask for permission type 1, playback for type
  // 2. Remote configuration and the alarm filter show channels without asking.
  switch (cameraListTypeMode) {
    case ZQCameraListPurpose::Live:
    case ZQCameraListPurpose::FavoriteEditing:
    case ZQCameraListPurpose::NewDevice: return channel.hasPermissonType(1);
    case ZQCameraListPurpose::Playback: return channel.hasPermissonType(2);
    case ZQCameraListPurpose::RemoteConfig:
    case ZQCameraListPurpose::AlarmFilter: return true;
  }
  return true;
}

uint64_t ZQCameraTreeBuilder::getInVmsDeviceType(int32_t devType) {
  switch (devType) {
    case 0: return RADataObject::kDeviceCamera;
    case 1: return RADataObject::kDeviceRecorder;
    case 2: return RADataObject::kDevicePlatform;
    case 4: return RADataObject::kDeviceEncoder;
    // Type 3 has no case of its own and ends here with the other unlisted values.
    default: return RADataObject::kDeviceUnknown;
  }
}

// ------------------------------------------------------------------ roots

ZQCameraTreeBuilder::Nodes ZQCameraTreeBuilder::constructDeviceTrees() {
  Nodes roots = constructFavoritesDeviceTrees();
  // At most one of the two parts has roots: the device list is skipped for a new device, and the
  // single device is built only for one.
  for (Nodes part : {constructDeviveInfoDeviceTrees(), constructSingleVmsDeviceTrees()})
    roots.insert(roots.end(), part.begin(), part.end());
  return roots;
}

ZQCameraTreeBuilder::Nodes ZQCameraTreeBuilder::constructFavoritesDeviceTrees() {
  Nodes roots;
  if (cameraListTypeMode == ZQCameraListPurpose::Playback ||
      cameraListTypeMode == ZQCameraListPurpose::FavoriteEditing ||
      cameraListTypeMode == ZQCameraListPurpose::AlarmFilter)
    return roots;
  // Groups are offered only where several channels can be picked.
  if (cameraListMode != ZQCameraPickCount::Several || !sources_.favoriteGroups) return roots;
  for (const auto &group : sources_.favoriteGroups())
    if (group)
      if (Node root = constructFavoritesTree(*group)) roots.push_back(root);
  return roots;
}

ZQCameraTreeBuilder::Nodes ZQCameraTreeBuilder::constructDeviveInfoDeviceTrees() {
  if (cameraListTypeMode == ZQCameraListPurpose::NewDevice || !sources_.devices) return {};
  return constructDeviceTreesWithArray(sources_.devices());
}

ZQCameraTreeBuilder::Nodes ZQCameraTreeBuilder::constructSingleVmsDeviceTrees() {
  // Without an added device the new-device tree is empty.
  if (cameraListTypeMode != ZQCameraListPurpose::NewDevice || !addDeviceInfo) return {};
  return constructDeviceTreesWithArray({addDeviceInfo});
}

ZQCameraTreeBuilder::Nodes ZQCameraTreeBuilder::constructDeviceTreesWithArray(
    const std::vector<Device> &devices) {
  Nodes roots;
  for (const Device &device : devices)
    if (Node root = constructDeviceTree(device)) roots.push_back(root);
  return roots;
}

ZQCameraTreeBuilder::Node ZQCameraTreeBuilder::constructDeviceTree(const Device &device) {
  if (!device) return nullptr;
  const ZQCameraListPurpose mode = cameraListTypeMode;
  // The exclusions come first, so a device left out here does not count towards hasDevice.
  if (mode == ZQCameraListPurpose::RemoteConfig) {
    if (device->DVRType() == 2) {
      hasVmsDevice = true;
      return nullptr;
    }
    // Demo devices, cloud devices shared by someone else and ACS devices do not appear for remote
    // configuration.
    if (device->isDemoDevice() || (device->isCloudDevice() && device->isShareDevice()) ||
        device->isACSDevice())
      return nullptr;
  }
  if (mode == ZQCameraListPurpose::AlarmFilter && !device->isShowAlarmDevice()) return nullptr;
  if (device->isFuncShareDevice() &&
      (mode == ZQCameraListPurpose::Live || mode == ZQCameraListPurpose::Playback)) {
    const auto share = device->shareDeviceInfo();
    // Live needs share permission 0 and playback 4. A missing share record counts as no
    // permission, and the device then appears as a root without channels.
    if (!share || !share->shareInfoHasPermissType(mode == ZQCameraListPurpose::Live ? 0 : 4))
      return constructNoPremissionFuncShareDeviceTree(device);
  }
  hasDevice = true;
  Node root;
  // The demo test comes before the type tests, so a demo device gets the demo tree whatever its
  // DVRType.
  if (device->isDemoDevice())
    root = constructDemoDeviceTree(device);
  else if (device->DVRType() == 2)
    root = constructVmsDeviceTree(device);
  else if (device->DVRType() == 1)
    root = constructNvrDeviceTree(device);
  else if (device->DVRType() == 0)
    root = constructIpcDeviceTree(device);
  else
    root = constructUnknownDeviceTree(device);
  if (!root) return nullptr;
  // The order matters: a shared device is marked as shared even if it was also added quickly, and
  // a device outside the cloud is LAN before either is asked.
  if (!device->isCloudDevice())
    root->deviceNetType = RADataObject::kNetLan;
  else if (device->isShareDevice())
    root->deviceNetType = RADataObject::kNetShared;
  else if (device->isQuickAddDevice())
    root->deviceNetType = RADataObject::kNetQuickAdd;
  else
    root->deviceNetType = RADataObject::kNetCloud;
  if (cameraListMode == ZQCameraPickCount::One) root->cameraListModeSingle(true);
  if (mode == ZQCameraListPurpose::AlarmFilter) {
    root->cameraListModeAlarmFilter(true);
    // Set after the tree is built, so the device's own filter choice replaces the check state that
    // finishDeviceNode derived from the channels.
    root->setSelected(device->isAlarmFilterDeviceSelected());
  } else if (mode == ZQCameraListPurpose::RemoteConfig) {
    root->cameraListModeRemoteConfig(true);
  } else if (mode == ZQCameraListPurpose::FavoriteEditing) {
    root->cameraListModeFavorite(true);
  }
  return root;
}

// ------------------------------------------------------------ by kind

ZQCameraTreeBuilder::Node ZQCameraTreeBuilder::channelNode(const ZQDeviceInfoBean &device,
                                                           const Node &root, const Channel &channel,
                                                           bool alarmFilterStep, int &prechecked,
                                                           int &held) const {
  const auto detail = channel->channelDetailInfo();
  // The node takes the root's deviceId, by which a tap finds its root and the check lists find its
  // entries. A demo channel gets no keep-living state.
  Node node = RADataObject::dataObjectWithName(
      detail->channelName(), root->serialNumber, RADataObject::kCellChannel,
      RADataObject::kDeviceChannel, root->deviceId, false,
      root->isDemoData ? std::string() : keepLivingOf(device), detail->cameraThumFile());
  node->chlId = detail->channelIndex();
  node->isDemoData = root->isDemoData;
  if (alarmFilterStep && cameraListTypeMode == ZQCameraListPurpose::AlarmFilter &&
      ZQCameraListModel::channelInfoInExistingChannelList(channel, alarmFilterList))
    node->setSelected(true);
  for (const Channel &pane : paneList()) {
    if (!pane || !pane->isSame(*channel)) continue;
    node->isLiving = true;
    // While collecting favourites a playing channel is marked as living but not checked in
    // advance.
    if (!isCollectionStatus) {
      node->setSelected(true);
      ++prechecked;
    }
  }
  // A channel is online only when its device is too, and then by its own state for the current
  // network. Demo channels count as online regardless.
  node->onLine = root->isDemoData ||
                 (root->onLine &&
                  channel->isOnline(device.reachabilityFor(ZQPublicUtil::storage().networkStatus)));
  // Channels the caller already holds are marked and counted, so that finishDeviceNode can mark
  // the root once all of them are held.
  if (ZQCameraListModel::channelInfoInExistingChannelList(channel, existingChannelList)) {
    node->isSelectedInFavorites = true;
    ++held;
  }
  node->containKeyword = matches(node->name);
  return node;
}

void ZQCameraTreeBuilder::finishDeviceNode(const Node &root, size_t channelCount, int prechecked,
                                           int held) const {
  const auto count = static_cast<int>(channelCount);
  // With 4 channels, 4 matches check the root and 3 do not. The count > 0 test matters because a
  // device without channels would otherwise pass as 0 == 0.
  if (count > 0 && prechecked == count) root->setSelected(true);
  if (count > 0 && held == count) root->isSelectedInFavorites = true;
}

ZQCameraTreeBuilder::Node ZQCameraTreeBuilder::constructIpcDeviceTree(const Device &device) {
  // A copy, because a single-channel share cuts the list down below while the index must stay
  // complete.
  std::vector<Channel> records = channelsOfDevice(device->deviceId());
  // Share type 3 covers one channel: the list shrinks to the record with that index, or to nothing
  // when there is none. Without share information, index 0 is looked for.
  if (device->isFuncShareDevice() && device->deviceShareType() == 3) {
    const auto share = device->shareDeviceInfo();
    const int32_t shared = share ? share->shareChlId : 0;
    const auto it = std::find_if(records.begin(), records.end(), [&](const Channel &c) {
      return c->channelDetailInfo()->channelIndex() == shared;
    });
    records = it == records.end() ? std::vector<Channel>{} : std::vector<Channel>{*it};
  }
  Node root = RADataObject::dataObjectWithName(
      device->getDeviceName(), device->getserialNumber(), RADataObject::kCellDevice,
      RADataObject::kDeviceCamera, device->deviceId(), false, keepLivingOf(*device), "");
  root->onLine = device->isShowDeviceOnLine();
  root->containKeyword = matches(root->name);
  // Returns after the name, online state and keyword match are set, so the root is complete but
  // has no channel rows.
  if (cameraListTypeMode == ZQCameraListPurpose::RemoteConfig)
    return root;  // configured as a whole
  int prechecked = 0, held = 0;
  for (const Channel &c : records)
    root->addChild(channelNode(*device, root, c, true, prechecked, held));
  finishDeviceNode(root, records.size(), prechecked, held);
  return root;
}

ZQCameraTreeBuilder::Node ZQCameraTreeBuilder::constructNvrDeviceTree(const Device &device) {
  std::vector<Channel> records;
  bool alarm = false;
  // Three sources in order of preference: channels stored in the cloud are found by parent key,
  // those of a quick-added or logged-in device by device id, and the rest by parent key again. The
  // last case leaves the alarm flag false.
  if (device->isSupportCloudStroeChlInfo()) {
    records = channelsOfParent(device->getTempChannelParentDeviceId());
    // Here the alarm flag also requires the device to be online, unlike in the next branch.
    alarm = device->isShowDeviceOnLine() && alarmFlagOf(*device);
  } else if (device->isQuickAddDevice() || device->isDeviceSDKLoggedIn()) {
    records = channelsOfDevice(device->deviceId());
    alarm = alarmFlagOf(*device);
  } else {
    records = channelsOfParent(device->getTempChannelParentDeviceId());
  }
  // A recorder that shares one channel is shown as a camera.
  const bool singleShare = device->isFuncShareDevice() && device->deviceShareType() == 3;
  Node root = RADataObject::dataObjectWithName(
      device->getDeviceName(), device->getserialNumber(), RADataObject::kCellDevice,
      singleShare ? RADataObject::kDeviceCamera : RADataObject::kDeviceRecorder, device->deviceId(),
      alarm, "", "");
  // Set before the channels are built, because channelNode reads the root's online state.
  root->onLine = device->isShowDeviceOnLine();
  root->containKeyword = matches(root->name);
  int prechecked = 0, held = 0;
  for (const Channel &c : records)
    if (isShowChannelByPermission(*c))
      root->addChild(channelNode(*device, root, c, true, prechecked, held));
  finishDeviceNode(root, records.size(), prechecked, held);
  return root;
}

ZQCameraTreeBuilder::Node ZQCameraTreeBuilder::constructDemoDeviceTree(const Device &device) {
  Node root = RADataObject::dataObjectWithName(
      device->getDeviceName(), device->getserialNumber(), RADataObject::kCellDevice,
      RADataObject::kDeviceRecorder, device->deviceId(), false, "", "");
  // Both marks must be set before the loop, since channelNode takes the channels' online state and
  // demo mark from the root.
  root->onLine = true;
  root->isDemoData = true;
  root->containKeyword = matches(root->name);
  const std::vector<Channel> records = channelsOfDevice(device->deviceId());
  int prechecked = 0, held = 0;
  for (const Channel &c : records)
    root->addChild(channelNode(*device, root, c, false, prechecked, held));
  finishDeviceNode(root, records.size(), prechecked, held);
  return root;
}

// The root is a single row: a device of unknown type gets no channel children, even if the store
// has some.
ZQCameraTreeBuilder::Node ZQCameraTreeBuilder::constructUnknownDeviceTree(const Device &device) {
  Node root = RADataObject::dataObjectWithName(
      device->getDeviceName(), device->getserialNumber(), RADataObject::kCellDevice,
      RADataObject::kDeviceUnknown, device->deviceId(), alarmFlagOf(*device), "", "");
  root->onLine = device->isShowDeviceOnLine();
  root->containKeyword = matches(root->name);
  return root;
}

ZQCameraTreeBuilder::Node ZQCameraTreeBuilder::constructNoPremissionFuncShareDeviceTree(
    const Device &device) {
  const int32_t dvr = device->DVRType();
  // Platforms, DVRType 2, fall under unknown here, like the types that are not listed.
  const uint64_t kind = dvr == 1   ? RADataObject::kDeviceRecorder
                        : dvr == 0 ? RADataObject::kDeviceCamera
                                   : RADataObject::kDeviceUnknown;
  Node root = RADataObject::dataObjectWithName(device->getDeviceName(), device->getserialNumber(),
                                               RADataObject::kCellDevice, kind, device->deviceId(),
                                               alarmFlagOf(*device), "", "");
  root->onLine = device->isShowDeviceOnLine();
  root->containKeyword = matches(root->name);
  // Set here because constructDeviceTree returns this root before its own net type step.
  root->deviceNetType = RADataObject::kNetShared;
  return root;
}

ZQCameraTreeBuilder::Node ZQCameraTreeBuilder::constructFavoritesTree(
    const ZQFavoritesBean &group) {
  // The group name doubles as the root's deviceId, so the group is found under its name in the
  // tree's dictionary.
  Node root = RADataObject::dataObjectWithName(
      group.favoritesName, "", RADataObject::kCellFavorites, RADataObject::kDeviceFavorites,
      group.favoritesName, false, "", "");
  root->onLine = true;
  root->containKeyword = matches(group.favoritesName);
  ZQChannelInfoManger *store = ZQChannelInfoManger::shareInstance();
  const auto rows = sources_.favoriteRows ? sources_.favoriteRows(group.rowid)
                                          : std::vector<ZQCameraTreeSources::Row>{};
  for (const auto &row : rows) {
    if (!row) continue;
    // A row whose channel record is gone still gets a node, only without a thumbnail;
    // channelListWithFavorites drops such rows.
    const Channel record = store->channelInfoWithDeviceId(row->deviceId, row->channelIndex);
    row->cameraThumFile = record ? record->channelDetailInfo()->cameraThumFile() : std::string();
    Node node = RADataObject::dataObjectWithName(
        row->deviceName, "", RADataObject::kCellFavoriteChannel, RADataObject::kDeviceChannel,
        group.favoritesName, false, "", row->cameraThumFile);
    node->onLine = true;
    node->favortiesChannelName = row->channelName;
    node->containKeyword = matches(row->channelName);
    // One matching channel is enough to mark the group. The later filter then keeps the group with
    // its other channels as well.
    if (node->containKeyword) root->containKeyword = true;
    // The node's deviceId holds the group name, so the real device is kept separately.
    node->favChlDevId = row->deviceId;
    node->chlId = row->channelIndex;
    // Compares with the live panes in every mode, since favourite groups are not built for
    // playback.
    for (const Channel &pane : livingChannelList) {
      if (!pane || pane->deviceId() != row->deviceId ||
          pane->channelDetailInfo()->channelIndex() != row->channelIndex)
        continue;
      node->isLiving = true;
      const auto from = pane->favorites();
      // Checked in advance only while collecting, and only if the pane was opened from this group.
      // The same channel in another group is marked as living but stays unchecked.
      if (from && from->rowid == group.rowid && isCollectionStatus) node->setSelected(true);
    }
    root->addChild(node);
  }
  // Can only be decided after the loop, because a channel may have marked the group as matching.
  if (!searchKeyWord.empty() && !root->containKeyword) return nullptr;
  return root;
}
