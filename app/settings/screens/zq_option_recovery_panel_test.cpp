// The settings screen's device password recovery against a host of its
// own: a refused camera opening nothing and a granted one the scanner in
// its recovery mode; either login alert answered "取消", or an alert the
// panel does not keep, recording nothing; "去登录" opening the login with
// the code's parts as the host holds them when the alert is answered.
#include "app/settings/screens/zq_option_recovery_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/account/zq_scan_qrcode_record.h"
#include "app/devices/screens/zq_scan_qrcode_view_controller.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_account.h"
#include "app/settings/screens/zq_option_row.h"
#include "app/shell/zq_permission_access.h"
#include "platform/foundation/main_queue.h"

namespace zq_option_recovery_panel_test {

// The camera permission, answered at once.
struct CameraAnswer : ZQPermissionSystem {
  bool granted = false;
  void requestCaptureAccess(bool, std::function<void(bool)> answer) override { answer(granted); }
  void requestPhotoAuthorization(std::optional<ZQPhotoAccessLevel>,
                                 std::function<void(int)> answer) override {
    answer(0);
  }
  int locationAuthorizationStatus() override { return 0; }
  int locationAccuracyAuthorization() override { return 0; }
  void openApplicationSettings() override {}
};

struct FakeHost : ZQOptionRecoveryPanel::Host {
  QWidget &list;
  platform::ui::ViewController &root;
  ScannedCode &code;
  FakeHost(QWidget &l, platform::ui::ViewController &r, ScannedCode &c)
      : list(l), root(r), code(c) {}
  ZQOptionRow *addRow(const char *titleKey) override { return new ZQOptionRow(titleKey, &list); }
  platform::ui::ViewController *screen() override { return &root; }
  ScannedCode scannedCode() override { return code; }
};

class OptionRecoveryPanel : public testing::Test {
 protected:
  void SetUp() override {
    ZQScanQRCodeRecord::reset();
    ZQPermissionAccess::setSystem(camera);
    // A machine whose scanners have a camera: its permission comes first.
    ZQScanQRCodeViewController::useFrameSourceFactory(
        [] { return std::unique_ptr<platform::qrscan::FrameSource>(); });
    root = new ZQBaseViewController;
    nav.pushViewController(root, false);
    nav.resize(375, 667);
    nav.show();
    list.resize(375, 100);
    list.show();
    panel = std::make_unique<ZQOptionRecoveryPanel>(std::make_unique<FakeHost>(list, *root, code));
  }
  void TearDown() override {
    panel.reset();
    ZQPermissionAccess::setSystem(nullptr);
    ZQScanQRCodeViewController::useFrameSourceFactory(nullptr);
    ZQScanQRCodeRecord::reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  void tapRow() {
    QTest::mouseClick(panel->reFindPasswdView, Qt::LeftButton);
    platform::mainQueue()->drain();
    QApplication::processEvents();
  }
  static void press(QMessageBox *box, const char *text) {
    ASSERT_TRUE(box);
    for (QAbstractButton *b : box->buttons())
      if (b->text() == QString::fromUtf8(text)) return b->click();
    ADD_FAILURE() << "no button " << text;
  }
  QString top() const { return nav.topViewController()->identifier(); }

  std::shared_ptr<CameraAnswer> camera = std::make_shared<CameraAnswer>();
  ZQOptionRecoveryPanel::Host::ScannedCode code;
  QWidget list;
  ZQBaseNavigationController nav;
  ZQBaseViewController *root = nullptr;
  std::unique_ptr<ZQOptionRecoveryPanel> panel;
};

TEST_F(OptionRecoveryPanel, OnlyAGrantedCameraOpensTheScannerInItsRecoveryMode) {
  tapRow();
  EXPECT_EQ(nav.topViewController(), root);
  camera->granted = true;
  tapRow();
  auto *scanner = dynamic_cast<ZQScanQRCodeViewController *>(nav.topViewController());
  ASSERT_TRUE(scanner);
  EXPECT_EQ(scanner->qrType, ZQScanQRCodeKind::Recovery);
}

TEST_F(OptionRecoveryPanel, WithoutACameraTheScannerOpensAtOnceOnItsPictureChoice) {
  ZQScanQRCodeViewController::useFrameSourceFactory(nullptr);
  EXPECT_FALSE(ZQScanQRCodeViewController::hasCamera());
  tapRow();
  auto *scanner = dynamic_cast<ZQScanQRCodeViewController *>(nav.topViewController());
  ASSERT_TRUE(scanner) << "no camera to ask for";
  EXPECT_EQ(scanner->qrType, ZQScanQRCodeKind::Recovery);
  ASSERT_TRUE(scanner->_choosePictureButton);
  EXPECT_EQ(scanner->_choosePictureButton->text(), "选择图片");
}

TEST_F(OptionRecoveryPanel, CancelOrAForeignAlertRecordsNothingAndGoToLoginTakesTheCode) {
  panel->showOldPWDAlert();
  press(panel->oldPWDAlert, "取消");
  panel->showEditAlert();
  press(panel->EditAlert, "取消");
  QMessageBox foreign;
  panel->alertViewClickedButtonAtIndex(&foreign, 1);
  EXPECT_EQ(ZQScanQRCodeRecord::current(), ZQScanQRCodeRecord{});
  EXPECT_EQ(nav.topViewController(), root);

  panel->showOldPWDAlert();
  ASSERT_TRUE(panel->oldPWDAlert);
  EXPECT_EQ(panel->oldPWDAlert->text(), QString::fromUtf8("找回设备密码需先登录云账号"));
  code = {"20261230", "ABCDEFGHIJ0123456789"};  // set after the alert showed
  press(panel->oldPWDAlert, "去登录");
  EXPECT_EQ(top(), "CloudLoginViewController");
  EXPECT_EQ(ZQScanQRCodeRecord::current(),
            (ZQScanQRCodeRecord{"20261230", "ABCDEFGHIJ0123456789", true, false}));
  ASSERT_TRUE(zqInputOf<ZQCloudLoginInput>(nav.topViewController()));
  EXPECT_EQ(zqInputOf<ZQCloudLoginInput>(nav.topViewController())->devicePassword,
            ZQCloudLoginDevicePassword::Retrieve);
}

}  // namespace zq_option_recovery_panel_test
