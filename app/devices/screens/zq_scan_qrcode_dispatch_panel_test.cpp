// Where the scanner leads, against a host of its own over a real stack: a
// device code of the add scanner opens the add screen with the code in
// the slot and latches, the registration scanner's manual button hands ""
// on and goes back; a text that is no code of ours toasts, pushes nothing
// and lets the user scan again.
#include "app/devices/screens/zq_scan_qrcode_dispatch_panel.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/devices/screens/zq_device_pwd_recovery_test_support.h"
#include "app/devices/zq_scan_qrcode_dispatch.h"

namespace zq_scan_qrcode_dispatch_panel_test {

struct FakeHost : ZQScanQRCodeDispatchPanel::Host {
  ZQScanQRCodeKind type = ZQScanQRCodeKind::AddDevice;
  platform::ui::NavigationController *nav = nullptr;
  std::vector<std::string> codes;
  int taken = 0;
  ZQScanQRCodeKind qrType() override { return type; }
  platform::ui::NavigationController *navigation() override { return nav; }
  void registerCode(const std::string &code) override { codes.push_back(code); }
  void codeTaken() override { ++taken; }
};

class ScanDispatchPanel : public recovery_test::RecoveryScreensTest {
 protected:
  void make(ZQScanQRCodeKind type) {
    // The scanner's place on the stack, for the panel's pops.
    nav->pushViewController(new ZQStubViewController("ZQScanQRCodeViewController"), false);
    auto host = std::make_unique<FakeHost>();
    host->type = type;
    host->nav = nav.get();
    host_ = host.get();
    panel_ = std::make_unique<ZQScanQRCodeDispatchPanel>(std::move(host));
  }
  std::string stored() {
    auto value = store.defaults().stringFor(zqdevices::kZQQRCodeDataKey);
    return value ? *value : std::string("<none>");
  }
  void TearDown() override {
    panel_.reset();
    RecoveryScreensTest::TearDown();
  }

  FakeHost *host_ = nullptr;
  std::unique_ptr<ZQScanQRCodeDispatchPanel> panel_;
};

TEST_F(ScanDispatchPanel, ADeviceCodeOpensTheAddScreenOnceAndTheManualButtonHandsOnNothing) {
  make(ZQScanQRCodeKind::AddDevice);
  panel_->changeControllerWithDataString("http://x/?SN-1");
  ASSERT_TRUE(settlesAt(3));
  EXPECT_EQ(topIdentifier(), "ZQAddDeviceViewController");
  EXPECT_EQ(stored(), "SN-1");
  EXPECT_EQ(host_->taken, 1);
  EXPECT_TRUE(panel_->isViewDisappear);
  panel_->changeControllerWithDataString("http://x/?SN-2");
  EXPECT_EQ(stored(), "SN-1") << "latched";
  EXPECT_EQ(host_->taken, 1);
  // The registration scanner's manual button: "" and back.
  nav->popToRootViewControllerAnimated(false);
  make(ZQScanQRCodeKind::RegisterCode);
  panel_->onEditButtonClick();
  ASSERT_TRUE(settlesAt(1));
  EXPECT_EQ(host_->codes, std::vector<std::string>{""});
}

TEST_F(ScanDispatchPanel, ATextThatIsNoCodeOfOursToastsAndLetsTheUserScanAgain) {
  make(ZQScanQRCodeKind::Recovery);
  panel_->changeControllerWithDataString("http://app.talvex.com/QRcode.html?");
  EXPECT_EQ(lastToast(), "二维码格式不正确");
  EXPECT_FALSE(panel_->isViewDisappear);
  EXPECT_EQ(topIdentifier(), "ZQScanQRCodeViewController");
  EXPECT_EQ(nav->viewControllers().size(), 2);
  EXPECT_EQ(stored(), "") << "the slot holds no code";
}

}  // namespace zq_scan_qrcode_dispatch_panel_test
