// The manual add screen's protocol and stream choices against a host of
// their own: each sheet's row goes to the P2P set or the shared set by the
// form shown and the host redraws; cancel changes no set, and a sheet
// whose row is tapped after the panel went reaches nothing.
#include "app/devices/screens/zq_add_device_choices_panel.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <memory>
#include <utility>
#include <tuple>

#include "app/devices/screens/zq_device_form_panel_test_support.h"

namespace zq_add_device_choices_panel_test {

struct FakeHost : ZQAddDeviceChoicesPanel::Host {
  bool p2p = false;
  int redrawn = 0;
  bool choosesForP2P() const override { return p2p; }
  void choicesChanged() override { ++redrawn; }
};

using device_form_panel_test::FormPanelTest;
using device_form_panel_test::tapRow;

class AddDeviceChoicesPanel : public FormPanelTest<ZQAddDeviceChoicesPanel> {
 protected:
  void SetUp() override {
    FormPanelTest::SetUp();
    auto host = std::make_unique<FakeHost>();
    host_ = host.get();
    panel = std::make_unique<ZQAddDeviceChoicesPanel>(&owner, std::move(host));
  }

  FakeHost *host_ = nullptr;
};

TEST_F(AddDeviceChoicesPanel, ARowGoesToTheSetOfTheFormShownAndTheFormsRedraw) {
  ZQAddDeviceChoicesPanel &p = *panel;
  for (bool p2p : {false, true}) {
    host_->p2p = p2p;
    host_->redrawn = 0;
    p.onSdkTypeButtonClick();
    tapRow(p.sdkTypeSheet, "协议2");
    p.onLiveButtonClick();
    tapRow(p.liveSheet, "标清");
    p.onPlaybackButtonClick();
    tapRow(p.playbackSheet, "清晰");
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
  ZQAddDeviceChoicesPanel &p = *panel;
  host_->p2p = true;
  p.onLiveButtonClick();
  tapRow(p.liveSheet, "取消");
  EXPECT_EQ(p.cloudLiveStreamType, 4);
  EXPECT_EQ(p.localLiveStreamType, 4);
  // The owner keeps the sheet after the panel went.
  p.onSdkTypeButtonClick();
  QPointer<QMenu> sheet = p.sdkTypeSheet;
  panel.reset();
  tapRow(sheet, "协议3");
}

}  // namespace zq_add_device_choices_panel_test
