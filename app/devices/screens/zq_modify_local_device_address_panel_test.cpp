// The LAN edit's address form against a host of its own: the row's values
// shown and read back with the protocol its label stands for, the choosers
// reaching the host, the typing limits, and the demo device's and the
// platform's layouts.
#include "app/devices/screens/zq_modify_local_device_address_panel.h"

#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/devices/screens/zq_device_form_panel_test_support.h"

namespace zq_modify_local_device_address_panel_test {

using device_form_panel_test::FormPanelTest;

class LanEditAddressPanel : public FormPanelTest<ZQModifyLocalDeviceAddressPanel> {
 protected:
  void SetUp() override {
    FormPanelTest::SetUp();
    panel = std::make_unique<ZQModifyLocalDeviceAddressPanel>(lanHost);
    panel->makeViews(&owner);
  }
};

TEST_F(LanEditAddressPanel, ShowsTheRowReadsItBackAndHandsTheChoosersToTheHost) {
  ZQModifyLocalDeviceAddressPanel &p = *panel;
  ZQModifyLocalDeviceForm shown;
  shown.name = "Porch";
  shown.address = "10.0.0.2";
  shown.port = "8000";
  shown.userName = "admin";
  shown.password = "pw";
  p.show(shown);
  p.deviceNameTextField->clear();
  QTest::keyClicks(p.deviceNameTextField, "Yard");
  struct Case {
    const char *label, *protocol;
  } cases[] = {{"旧设备私有协议", "SDK2"},
               {"ZEZE/ONVIF", "SDK3"},
               {"默认(ZEZE/ONVIF)", "Default"},
               {"", "Default"}};
  for (const Case &c : cases) {
    p.showProtocol(QString::fromUtf8(c.label));
    ZQModifyLocalDeviceForm read;
    read.domain = "untouched";
    p.read(read);
    EXPECT_EQ(read.sdkTypeProtocol, c.protocol) << c.label;
    EXPECT_EQ(read.name, "Yard");
    EXPECT_EQ(read.address, "10.0.0.2");
    EXPECT_EQ(read.port, "8000");
    EXPECT_EQ(read.userName, "admin");
    EXPECT_EQ(read.password, "pw");
    EXPECT_EQ(read.domain, "untouched") << "the DDNS values are not the address form's";
  }
  p.showStreams("High", "Fluent");
  EXPECT_EQ(p.liveLabel->text(), "High");
  EXPECT_EQ(p.playbackLabel->text(), "Fluent");
  for (QPushButton *b : {p.liveButton, p.playbackButton, p.protocolButton}) b->click();
  EXPECT_EQ(asked, (std::vector<std::string>{"live", "playback", "protocol"}));
}

TEST_F(LanEditAddressPanel, TypingStopsAtTheLimitsAndTheDemoAndPlatformLayoutsKeepTheirRows) {
  ZQModifyLocalDeviceAddressPanel &p = *panel;
  QTest::keyClicks(p.deviceAddressTextField, "cam:1/x");
  EXPECT_EQ(p.deviceAddressTextField->text(), "cam1x") << "a colon or a slash is refused";
  QTest::keyClicks(p.devicePortTextField, "1234567");
  EXPECT_EQ(p.devicePortTextField->text(), "12345");
  QTest::keyClicks(p.deviceUserNameTextField, QString(25, 'u'));
  EXPECT_EQ(p.deviceUserNameTextField->text().size(), 20);

  ZQModifyLocalDeviceLayout demo;
  demo.protocolRowShown = false;
  demo.editable = false;
  p.applyLayout(demo);
  EXPECT_FALSE(p.protocolRow->isVisibleTo(&owner));
  EXPECT_TRUE(p.playbackRow->isVisibleTo(&owner));
  for (QWidget *w : std::initializer_list<QWidget *>{p.deviceNameTextField, p.passwordTextField,
                                                     p.liveButton, p.playbackButton})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_TRUE(p.protocolButton->isEnabled());

  ZQModifyLocalDeviceLayout platformKind;
  platformKind.playbackRowShown = false;
  platformKind.protocolRowShown = false;
  platformKind.liveRowTopOffset = 1;
  p.applyLayout(platformKind);
  EXPECT_FALSE(p.playbackRow->isVisibleTo(&owner));
  EXPECT_EQ(p.liveRow->contentsMargins().top(), 1);
  EXPECT_TRUE(p.deviceNameTextField->isEnabled());
  p.setInset(44);
  EXPECT_EQ(p.localDeviceView->contentsMargins(), QMargins(44, 0, 44, 0));
}

}  // namespace zq_modify_local_device_address_panel_test
