/*
 * Drives the camera picker tree and its refresh helper with devices built in memory and compares
 * the resulting rows, checks and flags. A fixture feeds the tree through callbacks that read its
 * vectors, and fills a channel manager plus the process-wide VMS managers. The usual order is to
 * add devices, set the picker modes, call constructDeviceTreesMainWithKeyWord, then read or tap
 * nodes. Modes and device data take effect at a build, so a test that changes them builds again.
 * The last test needs no tree: it moves a manual clock and counts reloads.
 */
#include "app/devices/zq_camera_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_favorites_bean.h"
#include "app/foundation/zq_favorites_channel_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "app/system/zq_channel_info_manger.h"
#include "app/system/zq_in_vms_managers.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"

namespace {

using Node = RADataObject::Node;
using Device = std::shared_ptr<ZQDeviceInfoBean>;

// The helpers below register data as a side effect: device() in channels_ and devices_, the others
// in the VMS singletons. gtest makes a new fixture object for each test, so the member vectors and
// rowid_ start afresh, while the singletons do not.
class CameraTree : public ::testing::Test {
 protected:
  void SetUp() override {
    ZQChannelInfoManger::setShareInstance(&channels_);
    ZQPublicUtil::storage().networkStatus = 2;
    // The callbacks capture this and read the members when called, not now. A test can therefore
    // fill devices_ or groups_ after SetUp and still see them in the next build.
    sources_.devices = [this] { return devices_; };
    sources_.favoriteGroups = [this] { return groups_; };
    // Only the group with rowid 1 has rows, so a test that wants channels in its favourites group
    // must give it that rowid.
    sources_.favoriteRows = [this](int32_t rowid) {
      return rowid == 1 ? rows_ : std::vector<ZQCameraTreeSources::Row>{};
    };
  }
  // The VMS managers outlive the fixture, so their records are removed device by device; otherwise
  // organisations, devices and channels of one test could turn up in the next. This relies on each
  // platform having been added to devices_, which device() does.
  void TearDown() override {
    for (const Device &d : devices_) {
      ZQInVmsOrganizationInfoBeanManager::sharedInstance()
          .deleteInVmsOrganizationInfoBeanListByVmsDeviceId(d->deviceId());
      ZQInVmsDeviceInfoManager::sharedInstance().deleteInVmsDeviceInfoBeanListByVmsDeviceId(
          d->deviceId());
      ZQInVmsChannelInfoManager::sharedInstance().deleteInVmsChannelInfoBeanListByVmsDeviceId(
          d->deviceId());
    }
    // channels_ is a member and dies with the fixture, so the global pointer to it must be dropped
    // first.
    ZQChannelInfoManger::setShareInstance(nullptr);
    // Takes out the manual clock that the refresh test installs, so later tests do not run on
    // stopped time.
    platform::Clock::install(nullptr);
  }

  // A logged-in LAN device (0 camera, 1 recorder, 2 platform) with online
  // channels 1 … named.
  Device device(const std::string &name, int32_t dvrType, std::vector<std::string> names = {}) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto row = std::make_shared<ZQLocalDeviceInfoBean>();
    // Counting up gives each device of a test its own rowid; the first one gets 1.
    row->rowid = ++rowid_;
    row->deviceName = name;
    d->setLocalDeviceInfo(row);
    d->setDVRType(dvrType);
    d->setSdkType("SDK3");
    // Only the address matters: a non-null user id makes the device count as logged in. It is
    // static so that the pointer stays valid after the helper returns. A platform gets the second
    // id as well.
    static int handle = 0;
    d->setUserId1(&handle);
    if (dvrType == 2) d->setUserId2(&handle);
    for (size_t i = 0; i < names.size(); ++i) {
      auto c = std::make_shared<ZQChannelInfoBean>();
      c->setDeviceId(d->deviceId());
      // Channel indexes start at 1 while the names start at 0: {"N1", "N2"} gives N1 index 1 and
      // N2 index 2. Favourites rows and channelOf() use this index, but a node's children are
      // still counted from 0.
      c->channelDetailInfo()->setChannelIndex(static_cast<int32_t>(i + 1));
      c->channelDetailInfo()->setChannelName(names[i]);
      c->channelDetailInfo()->setDVRType(dvrType);
      c->channelDetailInfo()->setStatusCode(1);
      // As a signed integer -1 has every bit set, so the channel carries the live and the playback
      // right alike.
      c->setPermission(-1);
      channels_.addOrUpdateChannelInfo(c);
    }
    devices_.push_back(d);
    return d;
  }
  std::shared_ptr<ZQChannelInfoBean> channelOf(const Device &d, int32_t index) {
    return channels_.channelInfoWithDeviceId(d->deviceId(), index);
  }
  // Parent 0 marks the top organisation. Nothing is checked here, so a test can enter loops or a
  // parent that does not exist.
  void org(const Device &p, int32_t id, int32_t parent, const std::string &name) {
    auto o = std::make_shared<ZQInVmsOrganizationBean>();
    o->setVmsDeviceId(p->deviceId());
    o->setOrgId(id);
    o->setParentOrgId(parent);
    o->setOrgName(name);
    ZQInVmsOrganizationInfoBeanManager::sharedInstance().addInVmsOrganization(o);
  }
  // In the expected trees devType decides the drawing: 0 is a camera shown by its channel alone, 1
  // a recorder that needs channels to appear, and 4 an encoder that appears even without them.
  void vmsDevice(const Device &p, int32_t id, int32_t orgId, int32_t devType,
                 const std::string &name) {
    auto d = std::make_shared<ZQInVmsDeviceInfoBean>();
    d->setVmsDeviceId(p->deviceId());
    d->setDevId(id);
    d->setOrgId(orgId);
    d->setDevType(devType);
    d->setDevName(name);
    d->setDevStat(1);
    ZQInVmsDeviceInfoManager::sharedInstance().addInVmsDevice(d);
  }
  // Returns the channel so that a caller can go on changing it after it was added, as the custom
  // organisation case does. The default permission grants everything; passing 2 leaves playback
  // only.
  std::shared_ptr<ZQInVmsChannelInfoBean> vmsChannel(const Device &p, int32_t id, int32_t devId,
                                                     const std::string &name,
                                                     int32_t permission = -1) {
    auto c = std::make_shared<ZQInVmsChannelInfoBean>();
    c->setVmsDeviceId(p->deviceId());
    c->setChlId(id);
    c->setDevId(devId);
    c->setChlName(name);
    c->setPermission(permission);
    c->setChlStat(1);
    ZQInVmsChannelInfoManager::sharedInstance().addInVmsChannel(c);
    return c;
  }

  // "name" per node, depth-first, indented two blanks a level; "*" when
  // checked, "~" for a platform camera's channel.
  static void draw(const Node &n, int depth, std::vector<std::string> &out) {
    // A checked node at depth 2 named N1 becomes four blanks followed by "N1*". The expand flag is
    // ignored, so children of collapsed nodes are listed too.
    out.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + n->name +
                  (n->selected ? "*" : "") + (n->isVmsUnderIPC ? "~" : ""));
    for (const Node &c : n->children) draw(c, depth + 1, out);
  }
  static std::vector<std::string> drawn(const RADataObject::Nodes &roots) {
    std::vector<std::string> out;
    for (const Node &r : roots) draw(r, 0, out);
    return out;
  }

  ZQChannelInfoManger channels_;
  ZQCameraTreeSources sources_;
  std::vector<Device> devices_;
  std::vector<ZQCameraTreeSources::Group> groups_;
  std::vector<ZQCameraTreeSources::Row> rows_;
  int64_t rowid_ = 0;
};

TEST_F(CameraTree, APlatformPlacesItsDevicesAndChannelsAndPrunesEmptyOrganisations) {
  Device p = device("VMS", 2);
  org(p, 1, 0, "root");
  org(p, 2, 1, "Floor 1");
  org(p, 3, 2, "Empty");
  org(p, 4, 5, "Loop A");  // a loop of parents: refused, never shown
  org(p, 5, 4, "Loop B");
  org(p, 6, 6, "Self");
  vmsDevice(p, 10, 2, 1, "NVR");
  vmsDevice(p, 11, 1, 0, "Cam");
  vmsDevice(p, 12, 2, 1, "Bare NVR");
  vmsDevice(p, 13, 1, 4, "Encoder");
  vmsDevice(p, 14, 4, 1, "Lost NVR");
  vmsChannel(p, 100, 10, "N1");
  vmsChannel(p, 101, 10, "N2 no live", 2);  // playback only
  vmsChannel(p, 110, 11, "Cam main");
  vmsChannel(p, 111, 11, "Cam second");
  vmsChannel(p, 140, 14, "Lost");
  // The channel has device id 0 and hangs directly on organisations. It is linked to organisations
  // 2 and 1, so it appears twice: under Floor 1 and at the top level of the platform.
  auto custom = vmsChannel(p, 200, 0, "Shared cam");
  custom->setIsCustomOrgChl(true);
  custom->setOrgId(2);
  custom->linkIntoCustomOrg(2);
  custom->linkIntoCustomOrg(1);
  ZQCameraTree tree(sources_);
  tree.cameraListMode = ZQCameraPickCount::Several;
  tree.constructDeviceTreesMainWithKeyWord("");
  // The top organisation gets no row of its own; its content sits directly under VMS. Empty and
  // Bare NVR lack channels and vanish, Lost NVR goes with its looped organisation, and N2 lacks
  // the live right. Of Cam's two channels only the first is shown, without a row for the camera.
  EXPECT_EQ(drawn(tree.allRootDatasArray),
            (std::vector<std::string>{"VMS", "  Floor 1", "    Shared cam", "    NVR", "      N1",
                                      "  Shared cam", "  Encoder", "  Cam main~"}));
  const Node root = tree.allRootDatasArray[0];
  EXPECT_EQ(root->deviceType, RADataObject::kDevicePlatform);
  EXPECT_EQ(root->children[2]->deviceNetType, RADataObject::kNetInVms);
  // The camera has no row, so its channel's node carries the camera's device id, 11, rather than
  // the channel id 110.
  EXPECT_EQ(root->children[3]->selfDeviceId, 11);
  EXPECT_EQ(custom->deviceType(), 0u);  // untouched: its parent is an organisation
  // The two copies are checked together and counted once.
  root->children[1]->setSelected(true);
  EXPECT_TRUE(root->children[0]->children[0]->selected);
  // setSelected changed the nodes only; this call gathers the checked ones into checkBoxArray. Two
  // nodes are checked here, but both stand for channel 200, so one entry is expected.
  tree.reselectedTreeViewCellButton();
  ASSERT_EQ(tree.checkBoxArray.size(), 1u);
  EXPECT_EQ(tree.checkBoxArray[0]->chlId, 200);
  // The playback picker lists the channel with the playback right.
  tree.cameraListTypeMode = ZQCameraListPurpose::Playback;
  tree.constructDeviceTreesMainWithKeyWord("");
  // Row 5 follows VMS, Floor 1, Shared cam, NVR and N1. N1 keeps its place because its permission
  // covers playback too.
  EXPECT_EQ(drawn(tree.allRootDatasArray)[5], "      N2 no live");
}

// No route beyond the LAN: a recorder added by its address that is logged in
// has its channels online in the picker.
TEST_F(CameraTree, WithoutANetworkARecorderAddedByItsAddressHasItsChannelsOnline) {
  // Replaces the 2 from SetUp for this test; the next SetUp puts it back.
  ZQPublicUtil::storage().networkStatus = 0;
  device("NVR", 1, {"N1", "N2"});
  ZQCameraTree tree(sources_);
  tree.cameraListMode = ZQCameraPickCount::Several;
  tree.constructDeviceTreesMainWithKeyWord("");
  ASSERT_EQ(drawn(tree.allRootDatasArray), (std::vector<std::string>{"NVR", "  N1", "  N2"}));
  const Node root = tree.allRootDatasArray[0];
  EXPECT_TRUE(root->onLine);
  for (const Node &channel : root->children) EXPECT_TRUE(channel->onLine) << channel->name;
}

TEST_F(CameraTree, APlatformWithoutItsRootOrganisationIsAChildlessRow) {
  Device p = device("VMS", 2);
  // Floor names organisation 1 as its parent, but no such organisation is added. Building starts
  // from the top organisation, so the whole branch with its recorder and channel is out of reach
  // and only the platform row remains.
  org(p, 2, 1, "Floor");
  vmsDevice(p, 10, 2, 1, "NVR");
  vmsChannel(p, 100, 10, "N1");
  ZQCameraTree tree(sources_);
  tree.constructDeviceTreesMainWithKeyWord("");
  EXPECT_EQ(drawn(tree.allRootDatasArray), (std::vector<std::string>{"VMS"}));
  EXPECT_EQ(tree.allRootDatasArray[0]->cellType, RADataObject::kCellDevice);
}

TEST_F(CameraTree, EachPickerBuildsItsOwnRoots) {
  Device cam = device("Cam", 0, {"C1"});
  Device nvr = device("NVR", 1, {"N1", "N2"});
  Device vms = device("VMS", 2);
  Device shared = device("Shared", 1, {"S1"});
  auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
  shared->setCloudDeviceInfo(cloud);
  // Removing the local record also removes the name given to device(), which is why the expected
  // roots ask getDeviceName() instead of spelling out "Shared".
  shared->setLocalDeviceInfo(nullptr);
  auto share = std::make_shared<ZQShareDeviceInfoBean>();
  shared->setShareDeviceInfo(share);
  // Only this recorder gets the alarm flags. The first makes it the sole root of the alarm filter,
  // the second makes it start out checked there.
  nvr->setIsShowAlarmDevice(true);
  nvr->setIsAlarmFilterDeviceSelected(true);
  auto group = std::make_shared<ZQFavoritesBean>();
  group->rowid = 1;
  group->favoritesName = "Fav";
  groups_ = {group};
  auto row = std::make_shared<ZQFavoritesChannelBean>();
  row->deviceId = nvr->deviceId();
  row->channelIndex = 2;
  row->deviceName = "NVR";
  row->channelName = "N2";
  rows_ = {row};
  struct Case {
    ZQCameraListPurpose mode;
    ZQCameraPickCount listMode;
    std::vector<std::string> roots;
    bool hasVms;
  };
  using P = ZQCameraListPurpose;
  using N = ZQCameraPickCount;
  // Roots are expected in order, with favourites groups ahead of devices. Remote configuration
  // leaves out the platform and the shared device and reports the platform through hasVmsDevice
  // instead; the other modes expect that flag to be false.
  const Case cases[] = {
      {P::Live, N::Several, {"Fav", "Cam", "NVR", "VMS", shared->getDeviceName()}, false},
      {P::Live,
       N::One,
       {"Cam", "NVR", "VMS", shared->getDeviceName()},
       false},  // single choice: no groups
      {P::Playback, N::Several, {"Cam", "NVR", "VMS", shared->getDeviceName()}, false},
      {P::FavoriteEditing, N::Several, {"Cam", "NVR", "VMS", shared->getDeviceName()}, false},
      {P::RemoteConfig, N::Several, {"Fav", "Cam", "NVR"}, true},
      {P::AlarmFilter, N::Several, {"NVR"}, false},
      {P::NewDevice, N::Several, {"Fav", "NVR"}, false},
  };
  for (const Case &c : cases) {
    ZQCameraTree tree(sources_);
    tree.cameraListTypeMode = c.mode;
    tree.cameraListMode = c.listMode;
    // Set in every case on purpose of comparison: only NewDevice narrows the devices to this one,
    // the other modes list theirs regardless.
    tree.addDeviceInfo = nvr;
    tree.constructDeviceTreesMainWithKeyWord("");
    std::vector<std::string> names;
    for (const Node &r : tree.allRootDatasArray) names.push_back(r->name);
    EXPECT_EQ(names, c.roots) << static_cast<int>(c.mode);
    EXPECT_EQ(tree.hasVmsDevice, c.hasVms) << static_cast<int>(c.mode);
    const Node n = tree.getDataObjWithDeviceId(nvr->deviceId());
    // The recorder is a root in every case of the table, so the lookup must succeed; the assertion
    // stops the test before a null node is used below.
    ASSERT_TRUE(n) << static_cast<int>(c.mode);
    EXPECT_EQ(n->single, c.listMode == ZQCameraPickCount::One);
    EXPECT_EQ(n->isFavoriteListMode, c.mode == ZQCameraListPurpose::FavoriteEditing);
    EXPECT_EQ(n->isRemoteConfigListMode, c.mode == ZQCameraListPurpose::RemoteConfig);
    EXPECT_EQ(n->isAlarmFilterListMode, c.mode == ZQCameraListPurpose::AlarmFilter);
    EXPECT_EQ(n->selected, c.mode == ZQCameraListPurpose::AlarmFilter);
    if (c.mode == ZQCameraListPurpose::RemoteConfig) {
      // The camera does have channel C1, but remote configuration works on devices and shows no
      // channels beneath it.
      EXPECT_FALSE(tree.getDataObjWithDeviceId(cam->deviceId())->hasChild());
    }
  }
  // The shared device is a cloud device shown with the shared icon.
  ZQCameraTree tree(sources_);
  tree.constructDeviceTreesMainWithKeyWord("");
  EXPECT_EQ(tree.getDataObjWithDeviceId(shared->deviceId())->deviceNetType,
            RADataObject::kNetShared);
}

TEST_F(CameraTree, TheLivePickerChecksThePanesChannelsOrTheAppliedGroups) {
  Device nvr = device("NVR", 1, {"N1", "N2"});
  auto group = std::make_shared<ZQFavoritesBean>();
  group->rowid = 1;
  group->favoritesName = "Fav";
  groups_ = {group};
  auto row = std::make_shared<ZQFavoritesChannelBean>();
  row->deviceId = nvr->deviceId();
  row->channelIndex = 2;
  row->deviceName = "NVR";
  row->channelName = "N2";
  rows_ = {row};
  // The group is attached to the object from copyCurrentObj, the way a pane remembers the group it
  // was opened from. The list below holds this object and the registered channel, both for index
  // 2, and still expects a single check.
  auto pane = channelOf(nvr, 2)->copyCurrentObj();
  pane->setFavorites(group);
  // Without collection status the playing channel is checked; with it the group is checked in its
  // place and the channel stays unchecked. The channel is marked as living both times.
  for (bool collection : {false, true}) {
    ZQCameraTree tree(sources_);
    tree.cameraListMode = ZQCameraPickCount::Several;
    tree.isCollectionStatus = collection;
    tree.livingChannelList = {pane, channelOf(nvr, 2)};
    tree.constructDeviceTreesMainWithKeyWord("");
    tree.reselectedTreeViewCellButton();
    const Node n2 = tree.getDataObjWithDeviceId(nvr->deviceId())->children[1];
    EXPECT_TRUE(n2->isLiving);
    EXPECT_EQ(n2->selected, !collection);
    EXPECT_EQ(tree.checkBoxArray.size(), collection ? 0u : 1u);
    EXPECT_EQ(tree.checkFavoritesArray.size(), collection ? 1u : 0u);
  }
}

TEST_F(CameraTree, ARebuildKeepsExpansionAndChecksByIdentity) {
  Device p = device("VMS", 2);
  org(p, 1, 0, "root");
  org(p, 2, 1, "Floor");
  vmsDevice(p, 10, 2, 1, "NVR");
  vmsChannel(p, 100, 10, "N1");
  vmsChannel(p, 101, 10, "N2");
  Device cam = device("Cam", 0, {"C1", "C2"});
  ZQCameraTree tree(sources_);
  tree.constructDeviceTreesMainWithKeyWord("");
  const Node floor = tree.allRootDatasArray[0]->children[0];
  floor->expand = true;
  floor->children[0]->children[1]->setSelected(true);
  tree.allRootDatasArray[1]->children[0]->setSelected(true);
  tree.constructDeviceTreesMainWithKeyWord("");
  const Node fresh = tree.allRootDatasArray[0]->children[0];
  // Compares the handles themselves: a rebuild makes new nodes, and the state is carried over to
  // them. A node taken before a rebuild, like floor, no longer belongs to the shown tree and must
  // be looked up again.
  EXPECT_NE(fresh, floor);
  EXPECT_TRUE(fresh->expand);
  EXPECT_FALSE(fresh->children[0]->children[0]->selected);
  EXPECT_TRUE(fresh->children[0]->children[1]->selected);
  EXPECT_TRUE(tree.allRootDatasArray[1]->children[0]->selected);
  // A keyword shows the matches, expanded, and leaves the full tree alone.
  tree.constructDeviceTreesMainWithKeyWord(" n 2");
  // N2 is checked in the full tree but is drawn without a star here, because the search nodes do
  // not take over that check.
  EXPECT_EQ(drawn(tree.getTreeRootDatas()),
            (std::vector<std::string>{"VMS", "  Floor", "    NVR", "      N2"}));
  EXPECT_TRUE(tree.getTreeRootDatas()[0]->expand);
  EXPECT_EQ(tree.allRootDatasArray.size(), 2u);
  // Search results keep their own state; the full tree finds its own again.
  tree.constructDeviceTreesMainWithKeyWord("");
  EXPECT_TRUE(tree.allRootDatasArray[0]->children[0]->children[0]->children[1]->selected);
  tree.constructDeviceTreesMainWithKeyWord("nothing");
  // A search without matches shows the text label and not the picture.
  EXPECT_TRUE(tree.emptyState().noDataLabel);
  EXPECT_FALSE(tree.emptyState().picture);
}

TEST_F(CameraTree, TappingAPartlyCheckedDeviceChecksItsOnlineChannelsThenClearsThem) {
  Device nvr = device("NVR", 1, {"A", "B", "C", "D"});
  ZQCameraTree tree(sources_);
  tree.cameraListMode = ZQCameraPickCount::Several;
  tree.constructDeviceTreesMainWithKeyWord("");
  const Node d = tree.allRootDatasArray[0];
  d->children[0]->setSelected(true);
  d->children[1]->setSelected(true);
  // Two of four channels are checked beforehand. The tap completes the set instead of clearing it,
  // and since device() creates each channel online, all four end up in checkBoxArray.
  tree.buttonSelected(d, true);
  EXPECT_EQ(tree.checkBoxArray.size(), 4u);
  EXPECT_EQ(tree.selectDeviceList, (RADataObject::Nodes{d}));
  tree.buttonSelected(d, false);
  EXPECT_TRUE(tree.checkBoxArray.empty());
  EXPECT_TRUE(tree.selectDeviceList.empty());
  EXPECT_FALSE(d->selected);
  // A device without channels cannot stay checked.
  Device bare = device("Bare", 0);
  // The second device was added after the first build, so it has no node until the tree is built
  // again.
  tree.constructDeviceTreesMainWithKeyWord("");
  const Node b = tree.getDataObjWithDeviceId(bare->deviceId());
  tree.buttonSelected(b, true);
  EXPECT_FALSE(b->selected);
}

TEST_F(CameraTree, ThePlaybackPickerUndoesATapBeyondFourChannels) {
  Device one = device("One", 1, {"A", "B", "C"});
  Device two = device("Two", 1, {"D", "E"});
  ZQCameraTree tree(sources_);
  tree.cameraListMode = ZQCameraPickCount::Several;
  tree.cameraListTypeMode = ZQCameraListPurpose::Playback;
  tree.constructDeviceTreesMainWithKeyWord("");
  const Node first = tree.getDataObjWithDeviceId(one->deviceId());
  const Node second = tree.getDataObjWithDeviceId(two->deviceId());
  EXPECT_FALSE(tree.buttonSelected(first, true).playbackLimitExceeded);
  // Three channels are already checked and Two would add two more, making five. The tap is refused
  // as a whole: neither D nor E is kept to fill the fourth place, and the checks of One stay as
  // they were.
  EXPECT_TRUE(tree.buttonSelected(second, true).playbackLimitExceeded);
  EXPECT_EQ(tree.checkBoxArray, first->children);
  EXPECT_FALSE(second->selected || second->children[0]->selected);
  second->children[0]->setSelected(true);
  // D is the fourth channel and still fits; E would be the fifth, so only its own check is taken
  // back.
  EXPECT_FALSE(tree.buttonSelected(second->children[0], true).playbackLimitExceeded);
  EXPECT_TRUE(tree.buttonSelected(second->children[1], true).playbackLimitExceeded);
  EXPECT_EQ(tree.checkBoxArray.size(), 4u);
  EXPECT_FALSE(second->children[1]->selected);
}

TEST_F(CameraTree, ThreeNoticesInASecondRebuildOnceAndADragHoldsTheRebuildBack) {
  auto clock = std::make_shared<platform::ManualClock>();
  // Must come before the first notice, so that the delay is measured on the manual clock and the
  // test needs no real waiting.
  platform::Clock::install(clock);
  auto queue = platform::mainQueue();
  ZQCameraTreeRefresh refresh;
  int reloads = 0;
  bool searching = false;
  refresh.reload = [&] {
    ++reloads;
    // The reload reports its end at once. The refresh depends on this call to know that a rebuild
    // is over and later notices can start another.
    refresh.reloadDone();
  };
  refresh.searching = [&] { return searching; };
  // Notices arrive at 0, 0.3 and 0.6 seconds and the clock stands at 0.9 after the loop, too early
  // for a reload. At 1.1 exactly one has run, so the delay counts from the first notice;
  // restarting it at 0.6 would put a one-second delay at 1.6.
  for (int i = 0; i < 3; ++i) {
    refresh.handleReloadNotification();
    queue->advanceClock(*clock, 0.3);
  }
  EXPECT_EQ(reloads, 0);
  queue->advanceClock(*clock, 0.2);
  EXPECT_EQ(reloads, 1);
  // Held while the user drags; a drag ending without momentum runs it.
  refresh.scrollViewWillBeginDragging();
  refresh.handleReloadNotification();
  queue->advanceClock(*clock, 1.0);
  EXPECT_EQ(reloads, 1);
  EXPECT_TRUE(refresh.hasReloadNotification);
  // True means the list keeps gliding after the finger lifts, so the held rebuild waits for the
  // end of the deceleration. With false, further down, there is no such event to wait for and it
  // runs right away.
  refresh.scrollViewDidEndDragging(true);
  EXPECT_EQ(reloads, 1);
  refresh.scrollViewDidEndDecelerating();
  EXPECT_EQ(reloads, 2);
  refresh.scrollViewWillBeginDragging();
  refresh.handleReloadNotification();
  queue->advanceClock(*clock, 1.0);
  refresh.scrollViewDidEndDragging(false);
  EXPECT_EQ(reloads, 3);
  // With a keyword the search result stays and the next event is taken.
  searching = true;
  refresh.handleReloadNotification();
  queue->advanceClock(*clock, 1.0);
  EXPECT_EQ(reloads, 3);
  // While searching, reload is not called and so neither is reloadDone; the refresh has to leave
  // the reloading state by itself, or later notices would stay blocked.
  EXPECT_FALSE(refresh.isReloading);
}

}  // namespace
