// The manual add screen's DDNS form against a host of its own: the server
// sheet's choice read back with the domain, the area's server restored, and
// a sheet that closes after the form went changing nothing.
#include "app/devices/screens/zq_add_device_ddns_panel.h"

#include <gtest/gtest.h>

#include <QPointer>

#include "app/devices/screens/zq_device_form_panel_test_support.h"

namespace zq_add_device_ddns_panel_test {

using device_form_panel_test::FormPanelTest;
using device_form_panel_test::tapRow;

class AddDeviceDdnsPanel : public FormPanelTest<ZQAddDeviceDdnsPanel> {
 protected:
  void SetUp() override {
    FormPanelTest::SetUp();
    store.defaults().set("ZQ_CLOUD_DDNS_SERVERS", platform::Value(platform::Value::Array{
                                                      platform::Value("cn.ddns.example"),
                                                      platform::Value("intl.ddns.example")}));
    panel = std::make_unique<ZQAddDeviceDdnsPanel>(&owner, store, addFormHost());
    placeAddForm(ZQAddDeviceView::Ddns);
  }
};

TEST_F(AddDeviceDdnsPanel, TheChosenServerIsReadBackWithTheDomainUntilTheAreaIsAskedAgain) {
  ZQAddDeviceDdnsPanel &p = *panel;
  const std::string area = ZQAddDeviceRules::ddnsServerOfArea(store);
  EXPECT_EQ(p.jqDDNSServerAddressLabel->text().toStdString(), area);
  EXPECT_EQ(p.jqDDNSLabel->text(), "HomeDNS");
  const QString other = area == "cn.ddns.example" ? "intl.ddns.example" : "cn.ddns.example";
  p.jqDDNSServiceButton->click();
  tapRow(p.serverSheet, other);
  p.jqDDNSDeviceDomainNameTextField->setText("garage_cam");
  ZQAddDeviceForm form;
  p.readInto(form);
  EXPECT_EQ(form.server, other.toStdString());
  EXPECT_EQ(form.domain, "garage_cam");
  EXPECT_EQ(form.userName, "admin");
  EXPECT_EQ(form.password, "580294");
  p.startJQDDNSLiveButton->click();
  EXPECT_EQ(asked, std::vector<std::string>{"start"});
  p.updateArea();
  EXPECT_EQ(p.jqDDNSServerAddressLabel->text().toStdString(), area);
}

TEST_F(AddDeviceDdnsPanel, CancelOrASheetLeftOpenPastTheFormChangesNothing) {
  ZQAddDeviceDdnsPanel &p = *panel;
  const QString area = p.jqDDNSServerAddressLabel->text();
  p.onSwitchServerButtonClick();
  tapRow(p.serverSheet, "取消");
  EXPECT_EQ(p.jqDDNSServerAddressLabel->text(), area);
  // The owner keeps the sheet; the form's rows go with the panel's views.
  p.onSwitchServerButtonClick();
  QPointer<QMenu> sheet = p.serverSheet;
  delete p.jqDDNSDeviceView;
  panel.reset();
  tapRow(sheet, "intl.ddns.example");
}

}  // namespace zq_add_device_ddns_panel_test
