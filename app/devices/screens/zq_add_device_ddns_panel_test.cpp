// The manual add screen's DDNS form against a host of its own: the server
// sheet's choice read back with the domain, the area's server restored, and
// a sheet that closes after the form went changing nothing.
#include "app/devices/screens/zq_add_device_ddns_panel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QVBoxLayout>

#include "app/kit/screens/zq_base_screens_test_support.h"

namespace zq_add_device_ddns_panel_test {

struct FakeHost : ZQAddDeviceFormHost {
  std::vector<std::string> asked;
  void chooseSdkType() override { asked.push_back("sdk"); }
  void chooseLiveStream() override { asked.push_back("live"); }
  void choosePlaybackStream() override { asked.push_back("playback"); }
  void startLive() override { asked.push_back("start"); }
};

void chooseRow(QMenu *sheet, const QString &text) {
  ASSERT_TRUE(sheet);
  for (QAction *a : sheet->actions())
    if (a->text() == text) return a->trigger();
  FAIL() << text.toStdString();
}

class AddDeviceDdnsPanel : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    store.defaults().set("ZQ_CLOUD_DDNS_SERVERS", platform::Value(platform::Value::Array{
                                                      platform::Value("cn.ddns.example"),
                                                      platform::Value("intl.ddns.example")}));
    auto host = std::make_unique<FakeHost>();
    host_ = host.get();
    panel_ = std::make_unique<ZQAddDeviceDdnsPanel>(&owner_, store, std::move(host));
    panel_->makeViews(new QVBoxLayout(&owner_));
    panel_->load(ZQAddDeviceRules::defaultForm(2, store));
  }
  void TearDown() override {
    panel_.reset();
    BaseScreensTest::TearDown();
  }

  QWidget owner_;
  FakeHost *host_ = nullptr;
  std::unique_ptr<ZQAddDeviceDdnsPanel> panel_;
};

TEST_F(AddDeviceDdnsPanel, TheChosenServerIsReadBackWithTheDomainUntilTheAreaIsAskedAgain) {
  ZQAddDeviceDdnsPanel &p = *panel_;
  const std::string area = ZQAddDeviceRules::ddnsServerOfArea(store);
  EXPECT_EQ(p.jqDDNSServerAddressLabel->text().toStdString(), area);
  EXPECT_EQ(p.jqDDNSLabel->text(), "HomeDNS");
  const QString other = area == "cn.ddns.example" ? "intl.ddns.example" : "cn.ddns.example";
  p.jqDDNSServiceButton->click();
  chooseRow(p.serverSheet, other);
  p.jqDDNSDeviceDomainNameTextField->setText("garage_cam");
  ZQAddDeviceForm form;
  p.readInto(form);
  EXPECT_EQ(form.server, other.toStdString());
  EXPECT_EQ(form.domain, "garage_cam");
  EXPECT_EQ(form.userName, "admin");
  EXPECT_EQ(form.password, "580294");
  p.startJQDDNSLiveButton->click();
  EXPECT_EQ(host_->asked, std::vector<std::string>{"start"});
  p.updateArea();
  EXPECT_EQ(p.jqDDNSServerAddressLabel->text().toStdString(), area);
}

TEST_F(AddDeviceDdnsPanel, CancelOrASheetLeftOpenPastTheFormChangesNothing) {
  ZQAddDeviceDdnsPanel &p = *panel_;
  const QString area = p.jqDDNSServerAddressLabel->text();
  p.onSwitchServerButtonClick();
  chooseRow(p.serverSheet, "取消");
  EXPECT_EQ(p.jqDDNSServerAddressLabel->text(), area);
  // The owner keeps the sheet; the form's rows go with the panel's views.
  p.onSwitchServerButtonClick();
  QPointer<QMenu> sheet = p.serverSheet;
  delete p.jqDDNSDeviceView;
  panel_.reset();
  chooseRow(sheet, "intl.ddns.example");
}

}  // namespace zq_add_device_ddns_panel_test
