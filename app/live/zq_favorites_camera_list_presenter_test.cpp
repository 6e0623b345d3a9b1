#include "app/live/zq_favorites_camera_list_presenter.h"

#include <gtest/gtest.h>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_notification_names.h"
#include "app/live/zq_favorites_test_support.h"

namespace {

using PickChannel = ZQFavoritesCameraListPresenter::Channel;
using PickOutcome = ZQFavoritesCameraListPresenter::SaveOutcome;

PickChannel favPickKnownChannel(const std::string &deviceId, int32_t index) {
  auto c = std::make_shared<ZQChannelInfoBean>();
  c->setDeviceId(deviceId);
  c->channelDetailInfo()->setChannelIndex(index);
  return c;
}

std::vector<std::string> favPickNames(const std::vector<PickChannel> &list) {
  std::vector<std::string> out;
  for (const auto &c : list)
    out.push_back(c->deviceId() + "/" + std::to_string(c->channelDetailInfo()->channelIndex()));
  return out;
}

class FavoritesCameraListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setQMTKPresenter(toasts_);
    store_.addChannelInfoList(
        {favPickKnownChannel("d1", 0), favPickKnownChannel("d1", 1), favPickKnownChannel("d2", 0)});
    presenter_.initData();
    presenter_.cameraListMode = ZQCameraPickCount::Several;
  }
  void TearDown() override { setQMTKPresenter(nullptr); }
  std::vector<std::string> toastTexts() {
    std::vector<std::string> out;
    for (auto &c : toasts_->calls()) out.push_back(c.text);
    toasts_->clear();
    return out;
  }

  std::shared_ptr<QMTKRecordingPresenter> toasts_ = std::make_shared<QMTKRecordingPresenter>();
  ZQChannelInfoManger store_;
  ZQFakeCameraListTree tree_;
  platform::NotificationCenter center_;
  int pops_ = 0, focus_ = 0;
  ZQFavoritesCameraListPresenter presenter_{
      tree_, store_,
      ZQFavoritesCameraListPresenter::Routes{[this] { ++pops_; }, [this] { ++focus_; }}, center_};
};

TEST_F(FavoritesCameraListTest, SaveRefusesUntilAKnownChannelIsTicked) {
  struct Case {
    const char *name;
    std::vector<ZQCameraListTree::Node> ticked;
    std::vector<std::string> devices;
    PickOutcome outcome;
    const char *toast;
  };
  const Case cases[] = {
      {"nothing ticked", {}, {}, PickOutcome::NoChannelChosen, "请至少选择一个通道"},
      {"unknown channel",
       {ZQFakeCameraListTree::channelNode("d9", 0)},
       {},
       PickOutcome::NoChannelChosen,
       "请至少选择一个通道"},
      {"device without known channels",
       {},
       {"d9"},
       PickOutcome::NoChannelOfDevice,
       "收藏失败，当前设备下无通道"},
      {"device and an unknown channel",
       {ZQFakeCameraListTree::channelNode("d9", 3)},
       {"d9"},
       PickOutcome::NoChannelOfDevice,
       "收藏失败，当前设备下无通道"},
  };
  int posted = 0;
  auto token = center_.addObserver(zqnotice::kGetFavroites, [&](const auto &) { ++posted; });
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    tree_.ticked = c.ticked;
    tree_.tickedDevices = c.devices;
    EXPECT_EQ(presenter_.onSaveButtonClick(), c.outcome);
    EXPECT_EQ(toastTexts(), std::vector<std::string>{c.toast});
  }
  EXPECT_EQ(posted, 0);
  EXPECT_EQ(pops_, 0);
  EXPECT_TRUE(presenter_.allFavoritesArray.empty());
}

TEST_F(FavoritesCameraListTest, SaveHandsBackTheNewChannelsThenTheGroupsOwn) {
  tree_.existing = {favPickKnownChannel("d1", 1)};  // bare records, as the channel list makes them
  tree_.ticked = {ZQFakeCameraListTree::channelNode("d2", 0),
                  ZQFakeCameraListTree::channelNode("d9", 4),  // not known: left out
                  ZQFakeCameraListTree::channelNode("d1", 1),  // already in the group
                  ZQFakeCameraListTree::channelNode("d1", 0)};
  std::vector<ZQFavoritesCameraListPresenter::Result> results;
  auto token = center_.addObserver(zqnotice::kGetFavroites, [&](const platform::Notification &n) {
    EXPECT_FALSE(n.object);
    results.push_back(ZQFavoritesCameraListPresenter::Result::fromNotification(n));
  });
  EXPECT_EQ(presenter_.onSaveButtonClick(), PickOutcome::Saved);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(favPickNames(results[0].checkBoxArray), (std::vector<std::string>{"d2/0", "d1/0"}));
  EXPECT_EQ(favPickNames(results[0].allFavoritesArray),
            (std::vector<std::string>{"d2/0", "d1/0", "d1/1"}));
  // The records handed back are the store's own.
  EXPECT_EQ(results[0].checkBoxArray[0], store_.channelInfoWithDeviceId("d2", 0));
  EXPECT_EQ(favPickNames(presenter_.allFavoritesArray), favPickNames(results[0].allFavoritesArray));
  EXPECT_EQ(pops_, 1);
  EXPECT_TRUE(toastTexts().empty());
}

TEST_F(FavoritesCameraListTest, OnlyAChangedKeywordRebuildsTheTrees) {
  presenter_.viewDidLoad();
  for (const char *text : {"", "ca", "ca", "cam", "cam", ""})
    presenter_.searchTextEditingChange(text);
  EXPECT_EQ(tree_.builtFor, (std::vector<std::string>{"", "ca", "cam", ""}));
  EXPECT_EQ(tree_.reloads, 3);
  EXPECT_EQ(presenter_.tempKeyword, "");
}

TEST_F(FavoritesCameraListTest, TheSearchIconCentresUntilTheFieldIsEdited) {
  // (375 - 120 - 56 - 18 - 5) / 2
  presenter_.initViews(375, 56, 200);
  EXPECT_EQ(presenter_.leftConstrant, 88);
  EXPECT_EQ(presenter_.searchImageLeftConstant, 88);
  ZQFavoritesCameraListPresenter wide{tree_, store_, {}, center_};
  wide.initViews(375, 250, 200);  // wider than the field: the icon stays where it was
  EXPECT_EQ(wide.searchImageLeftConstant, 0);

  struct Case {
    double screen, placeholder, left, icon;
  };
  const Case frames[] = {{812, 56, 306.5, 306.5}, {375, 207, 12.5, 12.5}, {375, 208, 12, 11}};
  for (const auto &c : frames) {
    SCOPED_TRACE(c.placeholder);
    presenter_.setLandFrame(c.screen, c.placeholder);
    EXPECT_EQ(presenter_.leftConstrant, c.left);
    EXPECT_EQ(presenter_.searchImageLeftConstant, c.icon);
  }

  presenter_.setFrame(375, 56);
  presenter_.textFieldDidBeginEditing();
  EXPECT_TRUE(presenter_.isEditing);
  EXPECT_EQ(focus_, 1);
  presenter_.setFrame(812, 56);  // a rotation while editing leaves the icon
  EXPECT_EQ(presenter_.searchImageLeftConstant, 11);
  presenter_.textFieldDidEndEditing("cam");
  EXPECT_TRUE(presenter_.isEditing);
  EXPECT_EQ(presenter_.searchImageLeftConstant, 11);
  presenter_.textFieldDidEndEditing("");
  EXPECT_FALSE(presenter_.isEditing);
  EXPECT_EQ(presenter_.searchImageLeftConstant, 306.5);
}

TEST_F(FavoritesCameraListTest, ATapOnAChannelRowTicksItInMultipleChoice) {
  EXPECT_EQ(presenter_.cameraListTypeMode, ZQCameraListPurpose::FavoriteEditing);
  const auto channel = ZQFakeCameraListTree::channelNode("d1", 0);
  presenter_.treeViewDidSelectRowForItem(channel);
  presenter_.treeViewDidSelectRowForItem({1, "d1", 0});  // the device row
  presenter_.cameraListMode = ZQCameraPickCount::One;
  presenter_.treeViewDidSelectRowForItem(channel);
  ASSERT_EQ(tree_.tapped.size(), 1u);
  EXPECT_EQ(tree_.tapped[0].deviceId, "d1");
}

}  // namespace
