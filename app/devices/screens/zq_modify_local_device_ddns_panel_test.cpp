// The LAN edit's DDNS form against a host of its own: the row's domain and
// server shown and read back, the server sheet filling the server label
// and telling the host once any row was tapped, cancel changing nothing, and
// the layouts that drop its rows.
#include "app/devices/screens/zq_modify_local_device_ddns_panel.h"

#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/devices/screens/zq_device_form_panel_test_support.h"

namespace zq_modify_local_device_ddns_panel_test {

using device_form_panel_test::FormPanelTest;
using device_form_panel_test::tapRow;

class LanEditDdnsPanel : public FormPanelTest<ZQModifyLocalDeviceDdnsPanel> {
 protected:
  void SetUp() override {
    FormPanelTest::SetUp();
    panel = std::make_unique<ZQModifyLocalDeviceDdnsPanel>(lanHost);
    panel->makeViews(&owner, {"cn.ddns.example", "intl.ddns.example"});
    ZQModifyLocalDeviceForm shown;
    shown.isJQDDNS = true;
    shown.name = "Gate";
    shown.domain = "gate01";
    shown.server = "cn.ddns.example";
    shown.userName = "admin";
    shown.password = "pw";
    panel->show(shown);
  }
  // Taps the row of the sheet shown last that reads `text`.
  void tap(const QString &text) { tapRow(panel->switchServerAddressSheet, text); }
  ZQModifyLocalDeviceForm read() const {
    ZQModifyLocalDeviceForm form;
    panel->read(form);
    return form;
  }
};

TEST_F(LanEditDdnsPanel, AServerFromTheSheetIsReadBackWithTheTypedDomain) {
  ZQModifyLocalDeviceDdnsPanel &p = *panel;
  EXPECT_EQ(p.addJQDDNSDeviceName->text(), "HomeDNS");
  EXPECT_EQ(p.jqDDNSServerAddressTextField->text(), "cn.ddns.example");
  p.jqDDNSDeviceDomainTextField->clear();
  QTest::keyClicks(p.jqDDNSDeviceDomainTextField, "gate02");
  p.jqDDNSServiceButton->click();
  tap("intl.ddns.example");
  EXPECT_EQ(asked, std::vector<std::string>{"server sheet closed"});
  p.showProtocol(QString::fromUtf8("ZEZE/ONVIF"));
  const ZQModifyLocalDeviceForm form = read();
  EXPECT_EQ(form.name, "Gate");
  EXPECT_EQ(form.domain, "gate02");
  EXPECT_EQ(form.server, "intl.ddns.example");
  EXPECT_EQ(form.userName, "admin");
  EXPECT_EQ(form.password, "pw");
  EXPECT_EQ(form.sdkTypeProtocol, "SDK3");
  EXPECT_TRUE(form.address.empty() && form.port.empty()) << "the address form's values";
  for (QPushButton *b : {p.jqDDNSLiveButton, p.jqDDNSPlaybackButton, p.jqDDNSProtocolButton})
    b->click();
  EXPECT_EQ(asked,
            (std::vector<std::string>{"server sheet closed", "live", "playback", "protocol"}));
}

TEST_F(LanEditDdnsPanel, CancelKeepsTheServerAndTheLayoutDropsTheRowsItsKindLacks) {
  ZQModifyLocalDeviceDdnsPanel &p = *panel;
  p.onSwitchServerButtonClick();
  tap(QString::fromUtf8("取消"));
  EXPECT_EQ(asked, std::vector<std::string>{"server sheet closed"});
  EXPECT_EQ(read().server, "cn.ddns.example");
  QTest::keyClicks(p.jqDDNSDeviceUserNameTextField, QString(25, 'u'));
  EXPECT_EQ(p.jqDDNSDeviceUserNameTextField->text().size(), 20);

  ZQModifyLocalDeviceLayout layout;
  layout.playbackRowShown = false;
  layout.protocolRowShown = true;  // the address form's: not this one
  layout.ddnsProtocolRowShown = false;
  layout.editable = false;  // the demo device is never a DDNS one
  p.applyLayout(layout);
  EXPECT_FALSE(p.jqddnsPlaybackRow->isVisibleTo(&owner));
  EXPECT_FALSE(p.jqddnsProtocolRow->isVisibleTo(&owner));
  EXPECT_TRUE(p.jqddnsLiveRow->isVisibleTo(&owner));
  EXPECT_TRUE(p.jqDDNSDeviceNameTextField->isEnabled());
}

}  // namespace zq_modify_local_device_ddns_panel_test
