// The detail screen's card mailed through the desktop's mail composer to an
// SMTP server over TLS on 127.0.0.1 (tools/mail_sim.py), and exported to the
// album folder, with the app's own hooks.

#include <QCoreApplication>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/devices/screens/zq_devices_manager_test_support.h"
#include "app/share/screens/share_screens.h"
#include "app/share/screens/zq_device_qr_code_detail_view_controller.h"
#include "app/share/screens/zq_share_mail_dialog.h"
#include "app/share/zq_share_mail.h"
#include "platform/ui/mail_composer.h"
#include "platform/foundation/foundation_test_support.h"
#include "platform/foundation/paths.h"
#include "testsupport/peer_process.h"
#include "testsupport/test_certificates.h"

namespace {

using Detail = ZQDeviceQRCodeDetailViewController;

// Only the photo permission is replaced here; the model hooks stay unset, so mail and album export
// take the same route as in the app.
class QRCodeMailSimTest : public devices_manager_test::ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    registerShareScreens();
    // The home path is process-wide, so the old one is kept for TearDown; without that, later
    // tests in the same run would inherit this fixture's folder.
    home = platform::Paths::appHome();
    platform::Paths::setAppHome(folder.path());
    ZQQRDetailPlatform p;
    // Answers inside the call, so an export never waits on a permission prompt.
    p.requestPhotoAccess = [](std::function<void(bool)> answer) { answer(true); };
    ZQQRDetailPlatform::install(p);
  }
  void TearDown() override {
    ZQQRDetailPlatform::install({});
    platform::Paths::setAppHome(home);
    ManagerTest::TearDown();
  }
  // Pushes a detail screen built by hand, with no list behind it. The creation date matters: the
  // attachment's and the album file's names are derived from it.
  Detail *openDetail() {
    open();
    auto *detail = new Detail;
    detail->qrCodeBean = std::make_shared<ZQQRCodeInfoBean>();
    detail->qrCodeBean->shareQRid = "M1MMMMMM";
    detail->qrCodeBean->shareDeviceOtherName = "Door";
    detail->qrCodeBean->creationDate = "2026-01-02 03:04:05";
    nav->pushViewController(detail, false);
    pump();
    return detail;
  }
  // A message box may be a window of its own or a child of the screen, so both places are
  // searched. The match is on the exact text and does not look at visibility.
  static bool alertShown(QWidget *screen, const QString &text) {
    for (QWidget *w : QApplication::topLevelWidgets())
      if (auto *box = qobject_cast<QMessageBox *>(w); box && box->text() == text) return true;
    for (auto *box : screen->findChildren<QMessageBox *>())
      if (box->text() == text) return true;
    return false;
  }
  // Null both when nothing is presented and when the presented screen is not a mail composer, so
  // it serves for either check.
  platform::ui::MailComposer *dialog(Detail *detail) {
    return dynamic_cast<platform::ui::MailComposer *>(detail->presentedViewController());
  }
  std::string home;
  foundation_test::ScratchFolder folder;
};

TEST_F(QRCodeMailSimTest, MailReachesTheServerAndTheAlbumGetsTheCard) {
  testsupport::TestCertificates certs("qr_mail");
  ASSERT_TRUE(certs.ok());
  testsupport::PeerProcess server;
  ASSERT_TRUE(
      server.start({"/usr/bin/python3", TALVEX_SOURCE_DIR "/tools/mail_sim.py",
                    certs.path("local.pem"), certs.path("local.key"), "me@talvex.test", "pw-1"}));
  const int port = server.waitPort();
  ASSERT_GT(port, 0);

  Detail *detail = openDetail();
  // No account yet: the alert, no dialog.
  detail->shareSheetChosen(0);
  EXPECT_FALSE(dialog(detail));
  EXPECT_TRUE(alertShown(detail, "用户没有设置邮件账户"));
  // The account carries the path of the test's CA file, since the server presents a certificate
  // made for this run. The password is saved by a separate call.
  zqshare::ZQMailAccount account{"127.0.0.1", port, "me@talvex.test", certs.path("ca.pem")};
  account.write(store.defaults());
  ASSERT_TRUE(zqshare::ZQMailAccount::savePassword("pw-1"));

  detail->shareSheetChosen(0);
  platform::ui::MailComposer *mail = dialog(detail);
  ASSERT_TRUE(mail);
  EXPECT_EQ(mail->subjectLabel->text(), "文件分享");
  mail->toField->setText("friend@talvex.test");
  mail->send();
  // Sending finishes later, so the test pumps until either result appears. Waiting for the failure
  // toast too lets the next check report the server's errors at once.
  ASSERT_TRUE(pumpFor([&] {
    auto t = toasts();
    return !t.empty() && (t.back() == "发送成功！" || t.back() == "发送失败！");
  }));
  EXPECT_EQ(toasts().back(), "发送成功！") << server.errors();
  EXPECT_FALSE(dialog(detail));
  std::optional<std::string> line = server.waitLine("MAIL ");
  ASSERT_TRUE(line);
  nlohmann::json got = nlohmann::json::parse(*line);
  EXPECT_EQ(got["subject"], "文件分享");
  ASSERT_EQ(got["attachments"].size(), 1u);
  EXPECT_EQ(got["attachments"][0]["type"], "image/jpeg");
  EXPECT_EQ(got["attachments"][0]["jpeg"], true);
  // %f prints six decimals, so a whole second N gives "N.000000.jpg". Going through the model's
  // own date parser keeps the expected name independent of the machine's time zone.
  const double created = zqshare::ZQQRCodeModel::timestampFromDateString("2026-01-02 03:04:05");
  char name[64];
  std::snprintf(name, sizeof name, "%f.jpg", created);
  EXPECT_EQ(got["attachments"][0]["name"], name);

  // Text messages cannot be sent on the desktop.
  detail->shareSheetChosen(1);
  pump();
  EXPECT_TRUE(alertShown(detail, "设备不支持短信功能"));

  detail->exportQRCodeWithQRCodeBean();
  EXPECT_EQ(toasts().back(), "二维码导出成功");
  // The album file must bear the same name as the mail attachment.
  const std::filesystem::path card = platform::Paths::documentsPath() + "/Album/" + name;
  EXPECT_TRUE(std::filesystem::exists(card));
}

}  // namespace
