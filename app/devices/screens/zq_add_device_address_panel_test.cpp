// The manual add screen's address form against a host of its own: loaded
// defaults read back with what was typed, the choice rows and the
// start-live button reaching the host, and a reload or the field's rules
// turning away what was typed.
#include "app/devices/screens/zq_add_device_address_panel.h"

#include <gtest/gtest.h>

#include <QTest>

#include "app/devices/screens/zq_device_form_panel_test_support.h"

namespace zq_add_device_address_panel_test {

using device_form_panel_test::FormPanelTest;

// The chooser at the end of the row of `label`.
QPushButton *chooserOf(QLabel *label) { return label->parentWidget()->findChild<QPushButton *>(); }

class AddDeviceAddressPanel : public FormPanelTest<ZQAddDeviceAddressPanel> {
 protected:
  void SetUp() override {
    FormPanelTest::SetUp();
    panel = std::make_unique<ZQAddDeviceAddressPanel>(addFormHost());
    placeAddForm(ZQAddDeviceView::Address);
    owner.resize(390, 700);
    owner.show();
  }
};

TEST_F(AddDeviceAddressPanel, DefaultsAndTypedTextAreReadBackAndTheRowsAskTheHost) {
  ZQAddDeviceAddressPanel &p = *panel;
  p.localDeviceAddressTextField->setText("10.0.0.9");
  p.localDevicePortTextField->setText("8080");
  ZQAddDeviceForm form;
  p.readInto(form);
  EXPECT_EQ(form.name, "我的设备");
  EXPECT_EQ(form.address, "10.0.0.9");
  EXPECT_EQ(form.port, "8080");
  EXPECT_EQ(form.userName, "admin");
  EXPECT_EQ(form.password, "580294");
  p.showChoices("SDK3", 1, 1);
  EXPECT_EQ(p.localSdkTypeLabel->text(), "ZEZE/ONVIF");
  EXPECT_EQ(p.localLiveLabel->text(), "高清");
  EXPECT_EQ(p.localPlaybackLabel->text(), "清晰");
  chooserOf(p.localSdkTypeLabel)->click();
  chooserOf(p.localLiveLabel)->click();
  chooserOf(p.localPlaybackLabel)->click();
  p.startLocalLiveButton->click();
  EXPECT_EQ(asked, (std::vector<std::string>{"sdk", "live", "playback", "start"}));
  p.setShown(false);
  EXPECT_FALSE(p.localDeviceView->isVisible());
  EXPECT_FALSE(p.startLocalView->isVisible());
}

// The password comes filled with the devices' factory password: a note
// under it says so while the field holds it.
TEST_F(AddDeviceAddressPanel, TheFactoryPasswordFilledInIsSaidUnderTheField) {
  ZQAddDeviceAddressPanel &p = *panel;
  auto *hint = owner.findChild<QLabel *>("localPasswordTextFieldHint");
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(p.localPasswordTextField->text(), "580294");
  EXPECT_TRUE(hint->isVisible());
  EXPECT_EQ(hint->text(), "已填入设备出厂密码，如已修改请重新输入");
  p.localPasswordTextField->setText("mine");
  EXPECT_FALSE(hint->isVisible());
  p.load(ZQAddDeviceRules::defaultForm(ZQAddDeviceView::AddressTab, store));
  EXPECT_TRUE(hint->isVisible());
}

TEST_F(AddDeviceAddressPanel, AReloadDiscardsWhatWasTypedAndTheFieldsTurnAwayTheirWrongText) {
  ZQAddDeviceAddressPanel &p = *panel;
  p.localDeviceAddressTextField->setFocus();
  QTest::keyClicks(p.localDeviceAddressTextField, "cam 1/");
  EXPECT_EQ(p.localDeviceAddressTextField->text(), "cam1");
  QTest::keyClicks(p.localDevicePortTextField, "1234567");
  EXPECT_EQ(p.localDevicePortTextField->text(), "80123") << "five characters at most";
  EXPECT_EQ(p.localPasswordTextField->echoMode(), QLineEdit::Password);
  p.localPasswordShowButton->click();
  EXPECT_EQ(p.localPasswordTextField->echoMode(), QLineEdit::Normal);
  EXPECT_EQ(p.localPasswordShowButton->text(), "隐藏");
  p.load(ZQAddDeviceRules::defaultForm(ZQAddDeviceView::AddressTab, store));
  EXPECT_EQ(p.localDeviceAddressTextField->text(), "");
  EXPECT_EQ(p.localDevicePortTextField->text(), "80");
}

}  // namespace zq_add_device_address_panel_test
