// The manual add screen's protocol and stream choices against a host of
// their own: each sheet's row goes to the P2P set or the shared set by the
// form shown and the host redraws; cancel changes no set, and a sheet
// whose row is tapped after the panel went reaches nothing.
#include "app/devices/screens/zq_add_device_choices_panel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <tuple>

#include "app/kit/screens/zq_base_screens_test_support.h"

namespace zq_add_device_choices_panel_test {

struct FakeHost : ZQAddDeviceChoicesPanel::Host {
  bool p2p = false;
  int redrawn = 0;
  bool choosesForP2P() const override { return p2p; }
  void choicesChanged() override { ++redrawn; }
};

void pick(QMenu *sheet, const QString &text) {
  ASSERT_TRUE(sheet);
  for (QAction *a : sheet->actions())
    if (a->text() == text) return a->trigger();
  FAIL() << text.toStdString();
}

class AddDeviceChoicesPanel : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    auto host = std::make_unique<FakeHost>();
    host_ = host.get();
    panel_ = std::make_unique<ZQAddDeviceChoicesPanel>(&owner_, std::move(host));
  }
  void TearDown() override {
    panel_.reset();
    BaseScreensTest::TearDown();
  }

  QWidget owner_;
  FakeHost *host_ = nullptr;
  std::unique_ptr<ZQAddDeviceChoicesPanel> panel_;
};

TEST_F(AddDeviceChoicesPanel, ARowGoesToTheSetOfTheFormShownAndTheFormsRedraw) {
  ZQAddDeviceChoicesPanel &p = *panel_;
  for (bool p2p : {false, true}) {
    host_->p2p = p2p;
    host_->redrawn = 0;
    p.onSdkTypeButtonClick();
    pick(p.sdkTypeSheet, "协议2");
    p.onLiveButtonClick();
    pick(p.liveSheet, "标清");
    p.onPlaybackButtonClick();
    pick(p.playbackSheet, "清晰");
    EXPECT_EQ(host_->redrawn, 3) << p2p;
  }
  for (const auto &set :
       {std::tie(p.localSdkType, p.localLiveStreamType, p.localRecordingStreamType),
        std::tie(p.cloudSdkType, p.cloudLiveStreamType, p.cloudRecordingStreamType)}) {
    EXPECT_EQ(std::get<0>(set), "SDK2");
    EXPECT_EQ(std::get<1>(set), 2);
    EXPECT_EQ(std::get<2>(set), 1);
  }
  p.reset();
  EXPECT_EQ(p.localSdkType, "Default");
  EXPECT_EQ(p.cloudLiveStreamType, 4);
  EXPECT_EQ(p.localRecordingStreamType, 3);
}

TEST_F(AddDeviceChoicesPanel, CancelKeepsBothSetsAndASheetPastThePanelReachesNothing) {
  ZQAddDeviceChoicesPanel &p = *panel_;
  host_->p2p = true;
  p.onLiveButtonClick();
  pick(p.liveSheet, "取消");
  EXPECT_EQ(p.cloudLiveStreamType, 4);
  EXPECT_EQ(p.localLiveStreamType, 4);
  // The owner keeps the sheet after the panel went.
  p.onSdkTypeButtonClick();
  QPointer<QMenu> sheet = p.sdkTypeSheet;
  panel_.reset();
  pick(sheet, "协议3");
}

}  // namespace zq_add_device_choices_panel_test
