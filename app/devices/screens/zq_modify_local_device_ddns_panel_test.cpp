// The LAN edit's DDNS form against a host of its own: the row's domain and
// server shown and read back, the server sheet filling the server label
// and telling the host once any row was tapped, cancel changing nothing, and
// the layouts that drop its rows.
#include "app/devices/screens/zq_modify_local_device_ddns_panel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/screens/zq_base_screens_test_support.h"

namespace zq_modify_local_device_ddns_panel_test {

struct FakeHost : ZQModifyLocalDeviceDdnsPanel::Host {
  std::vector<std::string> asked;
  void liveChooserTapped() override { asked.push_back("live"); }
  void playbackChooserTapped() override { asked.push_back("playback"); }
  void protocolChooserTapped() override { asked.push_back("protocol"); }
  void serverSheetClosed() override { asked.push_back("server sheet closed"); }
};

class LanEditDdnsPanel : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    panel_ = std::make_unique<ZQModifyLocalDeviceDdnsPanel>(host_);
    panel_->makeViews(&content_, {"cn.ddns.example", "intl.ddns.example"});
    ZQModifyLocalDeviceForm shown;
    shown.isJQDDNS = true;
    shown.name = "Gate";
    shown.domain = "gate01";
    shown.server = "cn.ddns.example";
    shown.userName = "admin";
    shown.password = "pw";
    panel_->show(shown);
  }
  void TearDown() override {
    panel_.reset();
    BaseScreensTest::TearDown();
  }
  // Taps the row of the sheet shown last that reads `text`.
  void tap(const QString &text) {
    ASSERT_TRUE(panel_->switchServerAddressSheet);
    for (QAction *a : panel_->switchServerAddressSheet->actions())
      if (a->text() == text) return a->trigger();
    FAIL() << text.toStdString();
  }
  ZQModifyLocalDeviceForm read() const {
    ZQModifyLocalDeviceForm form;
    panel_->read(form);
    return form;
  }

  QWidget content_;
  FakeHost host_;
  std::unique_ptr<ZQModifyLocalDeviceDdnsPanel> panel_;
};

TEST_F(LanEditDdnsPanel, AServerFromTheSheetIsReadBackWithTheTypedDomain) {
  ZQModifyLocalDeviceDdnsPanel &p = *panel_;
  EXPECT_EQ(p.addJQDDNSDeviceName->text(), "HomeDNS");
  EXPECT_EQ(p.jqDDNSServerAddressTextField->text(), "cn.ddns.example");
  p.jqDDNSDeviceDomainTextField->clear();
  QTest::keyClicks(p.jqDDNSDeviceDomainTextField, "gate02");
  p.jqDDNSServiceButton->click();
  tap("intl.ddns.example");
  EXPECT_EQ(host_.asked, std::vector<std::string>{"server sheet closed"});
  p.showProtocol(QString::fromUtf8("协议3"));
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
  EXPECT_EQ(host_.asked,
            (std::vector<std::string>{"server sheet closed", "live", "playback", "protocol"}));
}

TEST_F(LanEditDdnsPanel, CancelKeepsTheServerAndTheLayoutDropsTheRowsItsKindLacks) {
  ZQModifyLocalDeviceDdnsPanel &p = *panel_;
  p.onSwitchServerButtonClick();
  tap(QString::fromUtf8("取消"));
  EXPECT_EQ(host_.asked, std::vector<std::string>{"server sheet closed"});
  EXPECT_EQ(read().server, "cn.ddns.example");
  QTest::keyClicks(p.jqDDNSDeviceUserNameTextField, QString(25, 'u'));
  EXPECT_EQ(p.jqDDNSDeviceUserNameTextField->text().size(), 20);

  ZQModifyLocalDeviceLayout layout;
  layout.playbackRowShown = false;
  layout.protocolRowShown = true;  // the address form's: not this one
  layout.ddnsProtocolRowShown = false;
  layout.editable = false;  // the demo device is never a DDNS one
  p.applyLayout(layout);
  EXPECT_FALSE(p.jqddnsPlaybackRow->isVisibleTo(&content_));
  EXPECT_FALSE(p.jqddnsProtocolRow->isVisibleTo(&content_));
  EXPECT_TRUE(p.jqddnsLiveRow->isVisibleTo(&content_));
  EXPECT_TRUE(p.jqDDNSDeviceNameTextField->isEnabled());
}

}  // namespace zq_modify_local_device_ddns_panel_test
