// The manual add screen's P2P form against a host of its own: the
// scanner's code taken over once and read back with the name, the
// start-live button reaching the host, and no code or an over-long one
// leaving the field empty or cut.
#include "app/devices/screens/zq_add_device_p2p_panel.h"

#include <gtest/gtest.h>

#include <QTest>

#include "app/devices/screens/zq_device_form_panel_test_support.h"
#include "platform/foundation/defaults.h"

namespace zq_add_device_p2p_panel_test {

using device_form_panel_test::FormPanelTest;

constexpr const char *kKey = "qrCodeData";

class AddDeviceP2PPanel : public FormPanelTest<ZQAddDeviceP2PPanel> {
 protected:
  void SetUp() override {
    FormPanelTest::SetUp();
    panel = std::make_unique<ZQAddDeviceP2PPanel>(addFormHost());
    placeAddForm(ZQAddDeviceView::RegistrationCode);
  }
};

TEST_F(AddDeviceP2PPanel, TheScannedCodeIsTakenOnceAndReadBackWithTheName) {
  ZQAddDeviceP2PPanel &p = *panel;
  store.defaults().set(kKey, platform::Value("ABCDEFGHJK1234567890ABCDE"));
  p.takeScannedCode(store.defaults(), kKey);
  EXPECT_FALSE(store.defaults().stringFor(kKey).has_value());
  ZQAddDeviceForm form;
  p.readInto(form);
  EXPECT_EQ(form.name, "我的设备");
  EXPECT_EQ(form.regCode, "ABCDEFGHJK1234567890ABCDE");
  p.startCloudLiveButton->click();
  EXPECT_EQ(asked, std::vector<std::string>{"start"});
  p.showChoices("SDK2", 2, 3);
  EXPECT_EQ(p.cloudSdkTypeLabel->text(), "旧设备私有协议");
  EXPECT_EQ(p.cloudLiveLabel->text(), "标清");
  EXPECT_EQ(p.cloudPlaybackLabel->text(), "流畅");
}

TEST_F(AddDeviceP2PPanel, NoCodeLeavesTheFieldEmptyAndTypingStopsAtTwentyFive) {
  ZQAddDeviceP2PPanel &p = *panel;
  p.QrCodeTextField->setText("left from before");
  p.takeScannedCode(store.defaults(), kKey);
  EXPECT_EQ(p.QrCodeTextField->text(), "");
  QTest::keyClicks(p.QrCodeTextField, QString(30, 'A'));
  EXPECT_EQ(p.QrCodeTextField->text(), QString(25, 'A'));
  p.load(ZQAddDeviceRules::defaultForm(ZQAddDeviceView::RegistrationCode, store));
  EXPECT_EQ(p.QrCodeTextField->text(), "");
}

}  // namespace zq_add_device_p2p_panel_test
