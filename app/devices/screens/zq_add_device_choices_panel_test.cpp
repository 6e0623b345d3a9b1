// The manual add screen's protocol and stream choices against a host of
// their own: each sheet's row goes to the P2P set or the shared set by the
// form shown and the host redraws; cancel changes no set, and a sheet
// whose row is tapped after the panel went reaches nothing.
#include "app/devices/screens/zq_add_device_choices_panel.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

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
  // Each set gets rows of its own, so a row gone to the other set shows.
  struct Case {
    bool p2p;
    const char *protocol, *live, *playback;
  };
  for (const Case &c :
       {Case{false, "旧设备私有协议", "标清", "清晰"}, Case{true, "ZEZE/ONVIF", "高清", "流畅"}}) {
    host_->p2p = c.p2p;
    host_->redrawn = 0;
    p.onSdkTypeButtonClick();
    tapRow(p.sdkTypeSheet, c.protocol);
    p.onLiveButtonClick();
    tapRow(p.liveSheet, c.live);
    p.onPlaybackButtonClick();
    tapRow(p.playbackSheet, c.playback);
    EXPECT_EQ(host_->redrawn, 3) << c.p2p;
  }
  EXPECT_EQ(std::tie(p.localSdkType, p.localLiveStreamType, p.localRecordingStreamType),
            std::make_tuple(std::string("SDK2"), 2, 1));
  EXPECT_EQ(std::tie(p.cloudSdkType, p.cloudLiveStreamType, p.cloudRecordingStreamType),
            std::make_tuple(std::string("SDK3"), 1, 3));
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
  tapRow(sheet, "ZEZE/ONVIF");
}

}  // namespace zq_add_device_choices_panel_test
