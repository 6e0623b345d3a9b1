#include "app/pickers/screens/zq_live_camera_list_view_controller.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QScrollArea>
#include <QTest>
#include <memory>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/pickers/screens/devices_pickers_screens.h"
#include "app/foundation/zq_favorites_channel_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/kit_screens.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/registry.h"
#include "platform/ui/side_menu_container.h"

namespace {

using Picker = ZQLiveCameraListViewController;
using Channel = Picker::Channel;
using Channels = Picker::Channels;
using Device = Picker::Device;
using Node = Picker::Node;

// The live screen as the picker sees it: what it was handed, in order.
class FakeLiveScreen : public platform::ui::ViewController,
                       public ZQLiveCameraListViewControllerDelegate {
 public:
  void addChannelInfoList(const Channels &list) override {
    calls.push_back("addChannelInfoList");
    // Grows only here, so lists[0] belongs to the first addChannelInfoList in `calls`, not to the
    // first call of any kind: after a group and then a list, calls has two entries and lists has
    // one.
    lists.push_back(list);
  }
  void addFavoritesBean(const std::shared_ptr<ZQFavoritesBean> &group) override {
    calls.push_back("addFavoritesBean:" + (group ? group->favoritesName : std::string("-")));
  }
  void bindChannelInfo(const Channel &channel, int32_t index) override {
    // Name and pane go into one string, so a single comparison checks both: channel Shed bound to
    // pane 2 reads "bindChannelInfo:Shed@2".
    calls.push_back("bindChannelInfo:" + channel->channelDetailInfo()->channelName() + "@" +
                    std::to_string(index));
  }
  std::vector<std::string> calls;
  std::vector<Channels> lists;
};

// What one playback notification carried, copied while it is delivered, so a test can look at it
// after the picker has been popped.
struct Posted {
  Channels bean;
  std::string time, isSingle;
};

class LivePicker : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    // The store is a member of the fixture and the shared instance is only a pointer to it, so
    // TearDown must clear the pointer before the fixture is destroyed.
    ZQChannelInfoManger::setShareInstance(&channels_);
    reachabilityBefore_ = platform::Reachability::status();
    // Tests start on Wi-Fi, where neither the missing-network alert nor the mobile-data toast gets
    // in the way; a test that wants one of them changes the status itself.
    platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
    posted_ = platform::NotificationCenter::defaultCenter().addObserver(
        zqnotice::kStartPlaybackList, [this](const platform::Notification &n) {
          // An entry is added even when the notification brings no channel list. The bean is then
          // empty, so posts.size() still counts the notifications.
          Posted p;
          if (const auto bean = n.userInfo.object<Channels>("bean")) p.bean = *bean;
          p.time = n.userInfo.value("time").asString();
          p.isSingle = n.userInfo.value("isSingle").asString();
          posts.push_back(p);
        });
    refreshViews_ = platform::NotificationCenter::defaultCenter().addObserver(
        zqnotice::kRefreshView, [this](const platform::Notification &) { ++refreshViews; });
  }
  void TearDown() override {
    // The observers go first, since their handlers write to this fixture. The window follows, and
    // the queues are drained after it so that work the picker left behind runs while the device
    // list and the channel store still exist.
    posted_.remove();
    refreshViews_.remove();
    window_.reset();
    settle();
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeAllObjects();
    ZQChannelInfoManger::setShareInstance(nullptr);
    // The network as the next test expects it: the root's launch reads it.
    platform::Reachability::setStatus(reachabilityBefore_);
    BaseScreensTest::TearDown();
  }
  int reachabilityBefore_ = platform::kReachabilityUnknown;

  // A logged-in device of the kind (0 camera, 1 recorder) on `sdk` with
  // channels 1 … named; added by its address, or the account's from the
  // cloud.
  Device device(const std::string &name, int32_t dvrType, std::vector<std::string> names,
                const std::string &sdk = "SDK3", bool fromCloud = false) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    if (fromCloud) {
      auto c = std::make_shared<ZQCloudDeviceInfoBean>();
      c->uid = "U";
      c->deviceJqName = name;
      // Serial numbers and row ids share one counter, so two devices of a test never get the same
      // one, whichever way they were added.
      c->serialNumber = "SN" + std::to_string(++rowid_);
      c->deviceName = name;
      c->keepLivingState = "true";
      d->setCloudDeviceInfo(c);
    } else {
      auto row = std::make_shared<ZQLocalDeviceInfoBean>();
      row->rowid = ++rowid_;
      row->deviceName = name;
      d->setLocalDeviceInfo(row);
    }
    d->setDVRType(dvrType);
    d->setSdkType(sdk);
    // Only the address matters: a static gives a non-null handle that stays valid after this
    // function returns. The devices share it, so it can't tell one from another.
    static int handle = 0;
    d->setUserId1(&handle);
    if (sdk == "SDK2") d->setUserId(7);
    for (size_t i = 0; i < names.size(); ++i) {
      auto c = std::make_shared<ZQChannelInfoBean>();
      c->setDeviceId(d->deviceId());
      // Channel numbers start at 1 while the names are indexed from 0: {"Gate", "Shed"} gives Gate
      // 1 and Shed 2. Tests use these numbers in row() and channelOf().
      c->channelDetailInfo()->setChannelIndex(static_cast<int32_t>(i + 1));
      c->channelDetailInfo()->setChannelName(names[i]);
      c->channelDetailInfo()->setDVRType(dvrType);
      c->channelDetailInfo()->setStatusCode(1);
      c->setPermission(-1);
      channels_.addOrUpdateChannelInfo(c);
    }
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(d);
    return d;
  }
  Channel channelOf(const Device &d, int32_t index) {
    return channels_.channelInfoWithDeviceId(d->deviceId(), index);
  }
  // A favourite group of the tree's with these channels.
  void group(const std::string &name, std::vector<std::pair<Device, int32_t>> members) {
    // The group's row id is its position plus one, so the first group is 1 and its channels are
    // kept in rows_[1]. Each member's name is read through channelOf(), so its device must have
    // been made with that channel beforehand.
    auto g = std::make_shared<ZQFavoritesBean>();
    g->rowid = static_cast<int32_t>(groups_.size() + 1);
    g->favoritesName = name;
    groups_.push_back(g);
    for (const auto &[d, index] : members) {
      auto row = std::make_shared<ZQFavoritesChannelBean>();
      row->deviceId = d->deviceId();
      row->channelIndex = index;
      row->deviceName = d->getDeviceName();
      row->channelName = channelOf(d, index)->channelDetailInfo()->channelName();
      rows_[g->rowid].push_back(row);
    }
  }

  // The picker pushed over the opener (the live screen stand-in) in the
  // side menu's content, on a notched phone; `configure` sets its inputs.
  Picker &open(const std::function<void(Picker &)> &configure, bool land = false) {
    // Each call builds a new window and drops the previous one with the menu inside it. A picker
    // reference from an earlier call, and widgets reached through it, must not be used afterwards;
    // `opener_` also becomes a new screen with no calls recorded.
    const QSize size = land ? QSize(844, 390) : QSize(390, 844);
    window_ = std::make_unique<QWidget>();
    window_->resize(size);
    zqkit::setKeyWindow(window_.get());
    platform::ui::ScreenMetrics::setModePixelSize(QSize(1170, 2532));
    platform::ui::ScreenMetrics::setStatusBarOrientation(
        land ? platform::ui::Orientation::LandscapeRight : platform::ui::Orientation::Portrait);
    menu_ = new platform::ui::SideMenuContainer(window_.get());
    menu_->resize(size);
    navigation_ = new ZQBaseNavigationController;
    menu_->setContentViewController(navigation_);
    opener_ = new FakeLiveScreen;
    navigation_->pushViewController(opener_, false);
    picker_ = new Picker;
    // The sources, the delegate and the inputs are all set before the push, so that the picker has
    // them when it loads. Both lambdas read the fixture's lists when they are called, and a row id
    // without channels gives an empty list.
    picker_->sources.favoriteGroups = [this] { return groups_; };
    picker_->sources.favoriteRows = [this](int32_t rowid) { return rows_[rowid]; };
    picker_->setDelegateObject(opener_);
    configure(*picker_);
    navigation_->pushViewController(picker_, false);
    window_->show();
    QCoreApplication::processEvents();
    settle();
    // Channel rows are shown only under an expanded root. Without this step and the reload, row()
    // would not find them; the last round of events lets the table draw the cells that check()
    // clicks.
    for (const Node &root : picker_->getTreeRootDatas()) root->expand = true;
    picker_->reloadTreeViewWithAnimationDisabled();
    QCoreApplication::processEvents();
    return *picker_;
  }
  Picker &openLive(const Channels &panes = {}) {
    return open([&](Picker &p) {
      // `opener_` has to be read in here and not before the call to open(): open() creates the
      // opener and only then runs this function.
      p.openWith(ZQLiveCameraListInput{.count = ZQCameraPickCount::Several,
                                       .delegate = opener_,
                                       .isCollectionStatus = false,
                                       .livingChannelList = panes});
    });
  }
  Picker &openPlayback(const Channels &panes = {}, bool land = false) {
    return open(
        [&](Picker &p) {
          p.openWith(ZQLiveCameraListInput{.purpose = ZQCameraListPurpose::Playback,
                                           .count = ZQCameraPickCount::Several,
                                           .delegate = opener_,
                                           .recordingChannelList = panes});
        },
        land);
  }

  static void settle() {
    // Background work can queue work on the main queue, which can start background work again. One
    // round follows one such hop there and back, so three rounds cover a chain of three; a longer
    // chain would need more.
    for (int i = 0; i < 3; ++i) {
      platform::DispatchQueue::global(platform::QueuePriority::High)->waitUntilEmpty();
      platform::DispatchQueue::global()->waitUntilEmpty();
      platform::mainQueue()->drain();
    }
  }

  // The shown row of a device's channel, or of a group's channel.
  Node row(const std::string &owner, int32_t index, uint64_t type = RADataObject::kCellChannel) {
    // For a channel of a device the owner is the device id; for a favourite's channel the node
    // holds the group's name there, which is why row("Front", 1, kCellFavoriteChannel) works. The
    // type is needed too, as the same channel number can appear in both kinds of row.
    for (const Node &n : picker_->shownRows())
      if (n->deviceId == owner && n->cellType == type && n->chlId == index) return n;
    // Null when the row is hidden, filtered out or not yet expanded. check() turns that into a
    // failure, but a test that passes the node straight to the picker gets no such message.
    return nullptr;
  }
  Node row(const Device &d, int32_t index) { return row(d->deviceId(), index); }
  // Taps the check button of the row.
  void check(const Node &node) {
    const auto &rows = picker_->shownRows();
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i] == node) {
        // Goes through the real cell, so a tap takes the path from the button to the picker. A
        // failed assertion here ends only this helper; the test that called it runs on.
        auto *cell = dynamic_cast<RATableViewCell *>(
            picker_->treeView()->cellForRowAtIndexPath({0, static_cast<int>(i)}));
        ASSERT_TRUE(cell) << "row " << i << " drawn";
        cell->selectBtn->click();
        // Leaves at once, because the click may rebuild the rows that `rows` refers to.
        return;
      }
    FAIL() << "no such row";
  }
  std::string title() const { return picker_->startLiveButton->text().toStdString(); }
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto &call : presenter->calls())
      if (call.what == "toast") out.push_back(call.text);
    return out;
  }
  QString alertText() const {
    // Reads the newest message box among the picker's children, whether or not it is still open.
    // An earlier alert therefore keeps answering, and the text alone doesn't show that the latest
    // tap raised it.
    const auto boxes = picker_->findChildren<QMessageBox *>();
    return boxes.isEmpty() ? QString() : boxes.last()->text();
  }

  ZQChannelInfoManger channels_;
  int64_t rowid_ = 0;
  std::vector<std::shared_ptr<ZQFavoritesBean>> groups_;
  std::map<int32_t, std::vector<std::shared_ptr<ZQFavoritesChannelBean>>> rows_;
  std::unique_ptr<QWidget> window_;
  platform::ui::SideMenuContainer *menu_ = nullptr;
  ZQBaseNavigationController *navigation_ = nullptr;
  FakeLiveScreen *opener_ = nullptr;
  Picker *picker_ = nullptr;
  platform::ObserverToken posted_, refreshViews_;
  std::vector<Posted> posts;
  int refreshViews = 0;
};

TEST_F(LivePicker, TheRegistryMakesThePickerWithTheOpenersInputsDeclared) {
  // The real pickers for this test only: other tests open their stand-ins.
  const platform::ui::ScreenRegistry::Scoped registrations;
  registerKitScreens();
  registerDevicesPickerScreens();
  FakeLiveScreen live;
  // The purpose is left out of the input, so the Live mode expected below is the input's default,
  // while count, delegate and pane number must arrive as given.
  std::unique_ptr<platform::ui::ViewController> screen(ZQOpen(
      ZQLiveCameraListInput{.count = ZQCameraPickCount::One, .delegate = &live, .startIndex = 5}));
  auto *picker = dynamic_cast<Picker *>(screen.get());
  ASSERT_TRUE(picker);
  EXPECT_TRUE(picker->dynamicPropertyNames().isEmpty()) << "typed inputs, not kept ones";
  EXPECT_EQ(picker->cameraListMode, ZQCameraPickCount::One);
  EXPECT_EQ(picker->cameraListTypeMode, ZQCameraListPurpose::Live);
  EXPECT_EQ(picker->delegate(), &live);
  EXPECT_EQ(picker->startIndex, 5);
}

// Before the first tap the button counts the panes handed in; after it, the check lists. The group
// holds channels 1 and 3, which are also checked under the device, so checking them there must not
// raise the number.
TEST_F(LivePicker, TheStartButtonCountsThePanesFirstThenTheChecksWithAFavouriteChannelOnce) {
  Device nvr = device("Yard", 1, {"Gate", "Shed", "Lane", "Dock"});
  group("Front", {{nvr, 1}, {nvr, 3}});
  Picker &p =
      openLive({channelOf(nvr, 1), channelOf(nvr, 2), channelOf(nvr, 3), channelOf(nvr, 4)});
  EXPECT_EQ(title(), "开始实况（4）");
  EXPECT_TRUE(p.startLiveButton->isEnabled());
  EXPECT_FALSE(p.bottomBar->isHidden());
  // The bar is 54 high and its top line takes 1, which leaves 53 for the button. The bar's own
  // frame adds the 34 of the bottom inset, so it starts at 844 - 34 - 54 = 756 and is 88 high.
  EXPECT_EQ(p.startLiveButton->height(), 53);
  EXPECT_EQ(p.bottomBar->geometry(), QRect(0, 844 - 34 - 54, 390, 54 + 34));
  // The first tap counts the check lists: the panes' four less one.
  check(row(nvr, 4));
  EXPECT_TRUE(p.hasClicked);
  EXPECT_EQ(title(), "开始实况（3）");
  // Gate is checked on its own and now in the group too: it counts once.
  check(row("Front", 1, RADataObject::kCellFavoriteChannel));
  EXPECT_EQ(p.checkFavoritesArray.size(), 1u);
  EXPECT_EQ(title(), "开始实况（3）");
  check(row("Front", 3, RADataObject::kCellFavoriteChannel));
  EXPECT_EQ(title(), "开始实况（3）");
  // Channel 4 is already off, so this clears the rest of the device's checks. The two group rows
  // still hold channels 1 and 3, and only when they are cleared too does the number vanish and the
  // button go off.
  for (int32_t i : {1, 2, 3}) check(row(nvr, i));
  check(row("Front", 1, RADataObject::kCellFavoriteChannel));
  check(row("Front", 3, RADataObject::kCellFavoriteChannel));
  EXPECT_EQ(title(), "开始实况");
  EXPECT_FALSE(p.startLiveButton->isEnabled());
  EXPECT_EQ(p.startLiveButton->property("titleColor").toString(), "#b2b2b2");
}

TEST_F(LivePicker, TheLiveHandOffRefusesNothingAndTwoGroupsAndNeedsTheNetwork) {
  // A cloud device, because one added by its address would let the hand-off go ahead without a
  // network and the last refusal would not appear.
  Device nvr = device("Yard", 1, {"Gate", "Shed"}, "SDK3", true);
  group("Front", {{nvr, 1}});
  group("Back", {{nvr, 2}});
  Picker &p = openLive();
  // A disabled button takes no click, so the refusal of an empty choice is reached by calling the
  // method itself.
  p.startLive();
  EXPECT_EQ(toasts(), std::vector<std::string>{"请选择通道"});
  check(row("Front", 1, RADataObject::kCellFavoriteChannel));
  check(row("Back", 2, RADataObject::kCellFavoriteChannel));
  p.onStartLiveButtonClick();
  EXPECT_EQ(toasts().back(), "只允许一次播放一个收藏");
  // A second tap takes the group Back out again. With one group left the choice is valid, so the
  // alert that follows can only come from the network.
  check(row("Back", 2, RADataObject::kCellFavoriteChannel));
  platform::Reachability::setStatus(platform::kReachabilityNotReachable);
  p.onStartLiveButtonClick();
  EXPECT_EQ(alertText(), "当前网络不可用");
  EXPECT_TRUE(opener_->calls.empty());
  EXPECT_EQ(navigation_->topViewController(), &p);
}

TEST_F(LivePicker, TheLiveHandOffGivesTheGroupAndTheChannelsToANewLiveSection) {
  Device nvr = device("Yard", 1, {"Gate", "Shed", "Lane"});
  group("Front", {{nvr, 1}, {nvr, 2}});
  // The live section the picker opens when no live screen is below it, for
  // this test only.
  const platform::ui::ScreenRegistry::Scoped registrations;
  // The factory below captures nothing and can reach this pointer only because it is static. It is
  // set when the picker opens the section, so it must not be read before the start button is
  // clicked.
  static FakeLiveScreen *fresh = nullptr;
  platform::ui::ScreenRegistry::add("LiveNavigationController", [] {
    auto *nav = new ZQBaseNavigationController;
    fresh = new FakeLiveScreen;
    nav->pushViewController(fresh, false);
    return nav;
  });
  platform::Reachability::setStatus(platform::kReachabilityViaWWAN);
  store.isAgreePlayIn3G = false;
  Picker &p = openLive();
  std::vector<std::string> asked;
  // Replaces the favourites' store and notes each name asked for, which shows that the group is
  // looked up once, by its name, although two of its channels could be checked.
  p.favoritesByName = [this, &asked](const std::string &name) {
    asked.push_back(name);
    return groups_[0];
  };
  check(row("Front", 2, RADataObject::kCellFavoriteChannel));
  check(row(nvr, 3));
  check(row(nvr, 1));
  // Shed comes from the group, Lane and Gate from the device: three different channels. Gate is
  // also a member of the group but isn't checked there.
  EXPECT_EQ(title(), "开始实况（3）");
  p.startLiveButton->click();
  EXPECT_EQ(toasts(), std::vector<std::string>{"您正在使用数据流量，可能产生额外费用。"});
  EXPECT_TRUE(store.isAgreePlayIn3G);
  EXPECT_EQ(asked, std::vector<std::string>{"Front"});
  // The group is handed over before the list. The list holds only the two channels checked under
  // the device; Shed, checked in the group alone, is not in it.
  EXPECT_EQ(opener_->calls,
            (std::vector<std::string>{"addFavoritesBean:Front", "addChannelInfoList"}));
  ASSERT_EQ(opener_->lists[0].size(), 2u);
  // A device's checks in its tree's order.
  EXPECT_EQ(opener_->lists[0][0]->channelDetailInfo()->channelName(), "Gate");
  EXPECT_EQ(opener_->lists[0][1]->channelDetailInfo()->channelName(), "Lane");
  EXPECT_EQ(store.currentIdentifier, "LiveNavigationController");
  auto *section =
      dynamic_cast<platform::ui::NavigationController *>(menu_->contentViewController());
  ASSERT_TRUE(section);
  EXPECT_EQ(section->topViewController(), fresh);
  // The new section's screen gets the channel list but no group, unlike the opener, which gets
  // both.
  EXPECT_EQ(fresh->calls, std::vector<std::string>{"addChannelInfoList"});
  EXPECT_EQ(fresh->lists[0].size(), 2u);
}

TEST_F(LivePicker, ASingleChoiceBindsThePaneOnlineAndStaysOffline) {
  Device nvr = device("Yard", 1, {"Gate", "Shed"}, "SDK3", true);
  Picker &p = open([this](Picker &p) {
    p.openWith(ZQLiveCameraListInput{
        .count = ZQCameraPickCount::One, .delegate = opener_, .startIndex = 2});
  });
  // A single choice has nothing to start, so the bar goes and the tree takes its room: everything
  // below the 88 of the head bar, 756 in height.
  EXPECT_TRUE(p.bottomBar->isHidden());
  EXPECT_EQ(p.treeView()->height(), 844 - 88);
  // The refusal must come before anything is bound: the picker stays on top and the opener has
  // heard nothing, so the same row can be tapped again once there is a network.
  platform::Reachability::setStatus(platform::kReachabilityNotReachable);
  p.treeViewDidSelectRowForItem(row(nvr, 2));
  EXPECT_EQ(alertText(), "当前网络不可用");
  EXPECT_EQ(navigation_->topViewController(), &p);
  EXPECT_TRUE(opener_->calls.empty());
  platform::Reachability::setStatus(platform::kReachabilityViaWWAN);
  store.isAgreePlayIn3G = false;
  p.treeViewDidSelectRowForItem(row(nvr, 2));
  EXPECT_EQ(toasts(), std::vector<std::string>{"您正在使用数据流量，可能产生额外费用。"});
  // On mobile data the toast warns but doesn't hold the pick up. The name shows which row was
  // taken and the number after @ is the startIndex of the input, not the channel's number,
  // although both are 2 here.
  EXPECT_EQ(opener_->calls, std::vector<std::string>{"bindChannelInfo:Shed@2"});
  settle();
  EXPECT_EQ(navigation_->topViewController(), opener_);
}

// On a LAN without a gateway the network reads as none, and a device added
// by its address still answers: a pick, live and playback of its channels go
// ahead; those of a cloud device alone still say the network is missing.
TEST_F(LivePicker, WithoutAGatewayTheDevicesAddedByTheirAddressAreStillPicked) {
  Device nvr = device("Yard", 1, {"Gate", "Shed"});
  Device away = device("Away", 0, {"Hall"}, "SDK3", true);
  platform::Reachability::setStatus(platform::kReachabilityNotReachable);
  {
    Picker &p = open([this](Picker &p) {
      p.openWith(ZQLiveCameraListInput{
          .count = ZQCameraPickCount::One, .delegate = opener_, .startIndex = 1});
    });
    p.treeViewDidSelectRowForItem(row(away, 1));
    EXPECT_EQ(alertText(), "当前网络不可用");
    EXPECT_TRUE(opener_->calls.empty());
    // Row 2 with startIndex 1 gives Shed@1, which keeps channel number and pane number apart.
    p.treeViewDidSelectRowForItem(row(nvr, 2));
    EXPECT_EQ(opener_->calls, std::vector<std::string>{"bindChannelInfo:Shed@1"});
  }
  {
    Picker &p = openLive();
    // One channel of a device added by its address is enough for the whole choice to go ahead: the
    // cloud device's channel is handed over with it, so the list has two entries.
    check(row(nvr, 1));
    check(row(away, 1));
    p.onStartLiveButtonClick();
    EXPECT_EQ(opener_->calls, std::vector<std::string>{"addChannelInfoList"});
    ASSERT_EQ(opener_->lists.size(), 1u);
    EXPECT_EQ(opener_->lists[0].size(), 2u);
  }
  {
    Picker &p = openPlayback();
    check(row(away, 1));
    p.onStartLiveButtonClick();
    EXPECT_EQ(alertText(), "当前网络不可用");
    EXPECT_TRUE(posts.empty());
    // The refused choice is kept, so adding the recorder's channel makes two, and the same start
    // button now works.
    check(row(nvr, 2));
    p.onStartLiveButtonClick();
    settle();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].bean.size(), 2u);
  }
}

TEST_F(LivePicker, ARowTapInMultipleChoiceChecksTheRow) {
  Device nvr = device("Yard", 1, {"Gate", "Shed"});
  Picker &p = openLive();
  // Calls the row tap directly, without the check button, and expects the same result as check():
  // the node in checkBoxArray and the button counting it.
  p.treeViewDidSelectRowForItem(row(nvr, 2));
  ASSERT_EQ(p.checkBoxArray.size(), 1u);
  EXPECT_EQ(p.checkBoxArray[0]->chlId, 2);
  EXPECT_EQ(title(), "开始实况（1）");
}

TEST_F(LivePicker, ASearchRebuildsTheTreeAndEmptiesTheChecksItHides) {
  Device nvr = device("Yard", 1, {"Gate", "Shed"});
  device("Door", 0, {"Porch"});
  Picker &p = openLive();
  check(row(nvr, 1));
  EXPECT_EQ(title(), "开始实况（1）");
  QTest::keyClicks(p.searchPanel->searchTextField, "Door");
  // The tree is rebuilt through the queues, so the checks and the roots may be read only after
  // they are drained. Yard's check must go with its row, or the button would start a channel that
  // can't be seen.
  settle();
  EXPECT_EQ(p.searchPanel->tempKeyword, "Door");
  EXPECT_TRUE(p.checkBoxArray.empty());
  EXPECT_EQ(title(), "开始实况");
  EXPECT_FALSE(p.startLiveButton->isEnabled());
  ASSERT_EQ(p.getTreeRootDatas().size(), 1u);
  EXPECT_EQ(p.getTreeRootDatas()[0]->name, "Door");
}

TEST_F(LivePicker, BackPopsOrInNewDeviceModeShowsTheSectionItCameFrom) {
  device("Yard", 1, {"Gate"});
  Picker &p = openLive();
  p.navigationBar()->backButton->click();
  settle();
  EXPECT_EQ(refreshViews, 1);
  EXPECT_EQ(navigation_->topViewController(), opener_);
  // In new-device mode back swaps the side menu's content instead of popping. The recordings
  // section is shown again when it was the current one; the live screen's name and no name at all
  // both lead to the device manager.
  struct Case {
    std::optional<std::string> current;
    std::string shown;
  } cases[] = {{"RecordingsNavigationController", "RecordingsNavigationController"},
               {"ZQLiveViewController", "DevicesManagerNavigationController"},
               {std::nullopt, "DevicesManagerNavigationController"}};
  registerKitScreens();
  for (const Case &c : cases) {
    store.currentIdentifier = c.current;
    Picker &added = open([this](Picker &p) {
      p.openWith(
          ZQLiveCameraListInput{.purpose = ZQCameraListPurpose::NewDevice, .delegate = opener_});
    });
    EXPECT_TRUE(added.searchPanel->bgView->isHidden());
    EXPECT_TRUE(added.rightBarButton->isHidden());
    added.onNavigationBackButtonClick();
    auto *section = dynamic_cast<ZQStubNavigationController *>(menu_->contentViewController());
    ASSERT_TRUE(section);
    EXPECT_EQ(section->objectName().toStdString(), c.shown);
  }
}

TEST_F(LivePicker, TheAddButtonPushesTheAddMenu) {
  registerKitScreens();
  device("Yard", 1, {"Gate"});
  Picker &p = openLive();
  p.rightBarButton->click();
  auto *menu = dynamic_cast<ZQStubViewController *>(navigation_->topViewController());
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->identifier(), "ZQAddDeviceTypeChooseViewController");
}

// ----------------------------------------------------------------- playback

TEST_F(LivePicker, PlaybackRefusesAFifthChannelAndHandsOverEachChannelsRecordListType) {
  Device nvr = device("Yard", 1, {"Gate", "Shed", "Lane", "Dock", "Pier"});
  Device camera = device("Door", 0, {"Porch"});
  Device old = device("Barn", 1, {"Loft"}, "SDK2");
  // One pane and three checks fill the limit of four, spread over a recorder, a camera and an SDK2
  // recorder so that the record-list types below can differ. The fifth tap must leave both the
  // check list and the count as they were.
  Picker &p = openPlayback({channelOf(nvr, 1)});
  EXPECT_EQ(title(), "开始回放（1）");
  EXPECT_EQ(p.channelInfoList.size(), 1u);
  check(row(camera, 1));
  check(row(old, 1));
  check(row(nvr, 2));
  EXPECT_EQ(p.checkBoxArray.size(), 4u);
  check(row(nvr, 3));
  EXPECT_EQ(alertText(), "最多支持4路回放");
  EXPECT_EQ(p.checkBoxArray.size(), 4u);
  EXPECT_EQ(title(), "开始回放（4）");
  ASSERT_EQ(p.channelInfoList.size(), 4u);
  // Motion and alarm only.
  p.eventTypesPanel->smartTypeButton->click();
  p.eventTypesPanel->normalTypeButton->click();
  EXPECT_EQ(p.eventTypesPanel->recordType(), 9);
  EXPECT_FALSE(p.eventTypesPanel->allTpyeButton->isChecked());
  p.startLiveButton->click();
  EXPECT_TRUE(posts.empty()) << "posted on a later turn";
  EXPECT_EQ(navigation_->topViewController(), &p);
  settle();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].isSingle, "NO");
  EXPECT_EQ(posts[0].time, p.startTimePanel->time);
  std::map<std::string, int32_t> types;
  // Collected by name, so the order of the handed-over channels doesn't matter. The event list's 9
  // reaches only the SDK3 recorder's two channels; the camera's and the SDK2 recorder's carry 1.
  for (const Channel &c : posts[0].bean)
    types[c->channelDetailInfo()->channelName()] = c->currentRecordListTpye();
  EXPECT_EQ(types,
            (std::map<std::string, int32_t>{{"Gate", 9}, {"Shed", 9}, {"Porch", 1}, {"Loft", 1}}));
  EXPECT_EQ(opener_->calls, std::vector<std::string>{"addChannelInfoList"});
  EXPECT_EQ(navigation_->topViewController(), opener_);
}

TEST_F(LivePicker, TheEventListOpensWithEveryTypeWhenNoneIsLeftAndMovesTheTree) {
  device("Yard", 1, {"Gate"});
  Picker &p = openPlayback();
  EXPECT_TRUE(p.eventTypesPanel->alarmEventView->isHidden());
  EXPECT_EQ(p.eventTypesPanel->alarmImageView->property("image").toString(), "箭头右");
  EXPECT_EQ(p.treeView()->y(), 56);
  p.eventTypesPanel->allAlarmEventButton->click();
  EXPECT_FALSE(p.eventTypesPanel->alarmEventView->isHidden());
  EXPECT_EQ(p.eventTypesPanel->alarmImageView->property("image").toString(), "箭头下");
  // The open list takes 220 of the tree's room: 56 + 220 = 276. The toggle goes through the host
  // to layoutFor(), so the tree moves without waiting for another layout pass.
  EXPECT_EQ(p.treeView()->y(), 276);
  p.eventTypesPanel->allTpyeButton->click();
  for (QPushButton *b : p.eventTypesPanel->typeButtonArrary()) EXPECT_FALSE(b->isChecked());
  EXPECT_EQ(p.eventTypesPanel->recordType(), 1);
  p.eventTypesPanel->motionTypeButton->click();
  p.eventTypesPanel->smartTypeButton->click();
  p.eventTypesPanel->alarmTypeButton->click();
  EXPECT_FALSE(p.eventTypesPanel->allTpyeButton->isChecked());
  EXPECT_EQ(p.eventTypesPanel->recordType(), 12);
  // The last missing type turns the "all" button on by itself, just as taking a single type away
  // turned it off in the test above.
  p.eventTypesPanel->normalTypeButton->click();
  EXPECT_TRUE(p.eventTypesPanel->allTpyeButton->isChecked());
  // Every type is on at this point, so one click each leaves none. Closing the list keeps that
  // empty choice; opening it again fills it with all types.
  for (QPushButton *b : p.eventTypesPanel->typeButtonArrary()) b->click();
  p.eventTypesPanel->allAlarmEventButton->click();
  EXPECT_TRUE(p.eventTypesPanel->alarmEventView->isHidden());
  EXPECT_EQ(p.treeView()->y(), 56);
  p.eventTypesPanel->allAlarmEventButton->click();
  EXPECT_TRUE(p.eventTypesPanel->allTpyeButton->isChecked());
  for (QPushButton *b : p.eventTypesPanel->typeButtonArrary()) EXPECT_TRUE(b->isChecked());
}

TEST_F(LivePicker, TheTimePanelNeedsAChannelMarksTheMonthAndTakesTheChosenTime) {
  Device nvr = device("Yard", 1, {"Gate", "Shed"});
  Picker &p = openPlayback();
  EXPECT_EQ(p.startTimePanel->timeButton->geometry(), QRect(60, 96, 390 - 120, 30));
  EXPECT_EQ(p.startTimePanel->timeButton->text().toStdString(), " " + p.startTimePanel->time);
  // With no channel checked there is nothing to search for recordings, so the panel stays shut and
  // only the toast appears.
  p.startTimePanel->timeButton->click();
  EXPECT_EQ(toasts(), std::vector<std::string>{"请选择通道"});
  EXPECT_TRUE(p.startTimePanel->dateTimeView->isHidden());
  std::vector<int32_t> asked;
  p.startTimePanel->monthQuery = [&asked](const ZQDeviceInfoBean &,
                                          const ZQChannelInfoBean &channel, int32_t, int32_t) {
    asked.push_back(channel.channelDetailInfo()->channelIndex());
    std::vector<int32_t> days(31, 0);
    // The days are indexed from 0: channel 1 marks index 4, the 5th, and channel 2 marks index 9,
    // the 10th. The calendar must show both, that is, the channels' days joined and not the last
    // answer alone.
    days[channel.channelDetailInfo()->channelIndex() == 1 ? 4 : 9] = 1;
    return days;
  };
  check(row(nvr, 1));
  check(row(nvr, 2));
  p.startTimePanel->timeButton->click();
  EXPECT_FALSE(p.startTimePanel->dateTimeView->isHidden());
  EXPECT_FALSE(p.startTimePanel->blackView->isHidden());
  // Over the bottom bar, also after another layout pass.
  p.setFrame();
  // A later child is drawn above an earlier one. Each layout pass raises the bottom bar, so the
  // panel has to be put back on top after it, or the bar would cover the panel's lower end.
  EXPECT_GT(p.children().indexOf(p.startTimePanel->dateTimeView),
            p.children().indexOf(p.bottomBar));
  EXPECT_GT(p.children().indexOf(p.startTimePanel->blackView),
            p.children().indexOf(p.startTimePanel->timeButton));
  settle();
  EXPECT_EQ(asked, (std::vector<int32_t>{1, 2}));
  std::vector<int> marked;
  // The grid also has cells of the neighbouring months, whose day numbers can repeat, so only the
  // shown month's cells are looked at.
  for (ZQCalendarComponentView *cell : p.startTimePanel->calendarView->cells())
    if (cell->representedDate.inMonth && !cell->dotView->isHidden())
      marked.push_back(cell->representedDate.day);
  EXPECT_EQ(marked, (std::vector<int>{5, 10}));
  EXPECT_EQ(p.startTimePanel->calendarTitleView->textLabel->text().toStdString(),
            p.startTimePanel->calendarView->navigationBarTitle());
  // The panel's height follows the month's week rows.
  for (int k = 0; k < 12; ++k) {
    // Twelve steps take the panel through months of different length. It is 573 high, or 623 with
    // a sixth week row, and its lower edge stays at 844, so its top lies at 271 or 221.
    p.startTimePanel->jumpToNextMonth();
    EXPECT_EQ(p.startTimePanel->extraHeight, p.startTimePanel->calendarView->rows() >= 6 ? 50 : 0);
    EXPECT_EQ(p.startTimePanel->dateTimeView->height(),
              44 + 272 + static_cast<int>(p.startTimePanel->extraHeight) + 223 + 34);
    EXPECT_EQ(p.startTimePanel->dateTimeView->y() + p.startTimePanel->dateTimeView->height(), 844);
  }
  // OK: the calendar's day and the wheels' time.
  const std::string day = p.startTimePanel->calendarView->dateString();
  p.startTimePanel->tureDatePickerWithTime("08:30:00");
  EXPECT_TRUE(p.startTimePanel->dateTimeView->isHidden());
  EXPECT_TRUE(p.startTimePanel->blackView->isHidden());
  EXPECT_EQ(p.startTimePanel->time, day + " 08:30:00");
  EXPECT_EQ(p.startTimePanel->timeButton->text().toStdString(), " " + day + " 08:30:00");
  // A tap on the dimming view closes without a choice.
  p.startTimePanel->timeButton->click();
  QTest::mouseClick(p.startTimePanel->blackView, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(p.startTimePanel->dateTimeView->isHidden());
  EXPECT_EQ(p.startTimePanel->time, day + " 08:30:00");
  // `asked` is captured by reference, so a month search still queued has to finish before this
  // function ends.
  settle();
}

// Landscape on a notched phone: the head bar's buttons 44 in from the
// notch, the time button clear of it, the panel a box in the middle, and
// the event list scrolling in the little room there is.
TEST_F(LivePicker, LandscapeFramesTheTimeButtonThePanelAndTheScrollingEventList) {
  Device nvr = device("Yard", 1, {"Gate"});
  Picker &p = openPlayback({}, true);
  EXPECT_TRUE(p.isLandScreen);
  EXPECT_EQ(p.navigationBar()->height(), 64);
  EXPECT_EQ(p.startTimePanel->timeButton->geometry(), QRect(104, 72, 844 - 208, 30));
  EXPECT_EQ(p.bottomBar->geometry(), QRect(0, 390 - 21 - 54, 844, 54 + 21));
  // The time button opens its panel only when a channel is checked, so this check must come before
  // the click below.
  check(row(nvr, 1));
  p.eventTypesPanel->allAlarmEventButton->click();
  // In portrait the list takes 220. Here it gets less, while its content stays 264 high, and the
  // difference is reached by scrolling.
  EXPECT_LT(p.eventTypesPanel->alarmEventView->height(), 220);
  EXPECT_EQ(static_cast<QScrollArea *>(p.eventTypesPanel->alarmEventView)->widget()->height(), 264);
  p.startTimePanel->timeButton->click();
  // Calendar and wheels stand side by side in landscape, so the height is just 44 + 272, plus 50
  // for a sixth week row: 316 or 366, centred at y 37 or 12. The widths 406 and 230 add up to the
  // box's 636.
  const int h = 316 + static_cast<int>(p.startTimePanel->extraHeight);
  EXPECT_EQ(p.startTimePanel->dateTimeView->geometry(),
            QRect((844 - 636) / 2, (390 - h) / 2, 636, h));
  EXPECT_EQ(p.startTimePanel->calendarView->geometry(), QRect(0, 44, 406, h - 44));
  EXPECT_EQ(p.startTimePanel->datePickerView->geometry(), QRect(406, 44, 230, h - 44));
  settle();
}

}  // namespace
