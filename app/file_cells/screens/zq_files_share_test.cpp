// The system share over the desktop's share sheet, and local files mailed
// through the mail composer to tools/smtp_sink.py (STARTTLS, a throw-away
// CA) on 127.0.0.1: names, types and bytes of the attachments as the sink
// parsed them, the alerts without an account or text messages, the toasts.

#include <gtest/gtest.h>
#include <mbedtls/sha256.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMessageBox>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/file_cells/screens/zq_files_mail_share.h"
#include "app/file_cells/screens/zq_system_share_util.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/paths.h"
#include "platform/foundation/smtp_session.h"
#include "platform/ui/mail_composer.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/share_sheet.h"
#include "testsupport/peer_process.h"
#include "testsupport/smtp_sink.h"
#include "testsupport/test_certificates.h"

namespace {

// Gives the digest as 64 lower-case hex digits, to compare with the sink's "sha256" field. The
// final 0 asks for SHA-256 and not SHA-224, and %02x keeps leading zeros: byte 10 becomes "0a".
std::string filesShareSha(const std::string &data) {
  unsigned char digest[32];
  mbedtls_sha256_ret(reinterpret_cast<const unsigned char *>(data.data()), data.size(), digest, 0);
  std::string out;
  char two[3];
  for (unsigned char b : digest) {
    std::snprintf(two, sizeof two, "%02x", b);
    out += two;
  }
  return out;
}

// Gives each test its own storage, app home and host screen, and records toasts in place of
// showing them.
class FilesShareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setQMTKPresenter(nullptr);
    // The cast leaves presenter null if another kind of presenter is in place; toasts() then
    // returns an empty list, so tests that expect a toast fail and do not crash.
    presenter = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter());
    ZQPublicUtil::useStorage(&storage);
    platform::Paths::setAppHome(scratch.folder.path());
    host.resize(375, 667);
    host.show();
  }
  // Runs before the members are destroyed, so the global pointers let go of storage and of the
  // scratch folder while both still exist.
  void TearDown() override {
    ZQSystemShareUtil::setPresenter(nullptr);
    ZQPublicUtil::useStorage(nullptr);
    platform::Paths::setAppHome("");
  }
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    if (presenter)
      for (const auto &call : presenter->calls())
        if (call.what == "toast") out.push_back(call.text);
    return out;
  }
  // Looks through the top-level windows and then below host, so a box counts whether it stands
  // alone or is embedded. The text has to match in full.
  bool alertShown(const QString &text) const {
    for (QWidget *w : QApplication::topLevelWidgets())
      if (auto *box = qobject_cast<QMessageBox *>(w); box && box->text() == text) return true;
    for (auto *box : host.findChildren<QMessageBox *>())
      if (box->text() == text) return true;
    return false;
  }
  // Writes the bytes into the scratch folder and returns a bean for them. The stream is a
  // temporary that closes at the end of its statement, so the file is complete on return. The
  // ending ".mp4" alone makes it a recording, whatever the bytes are.
  ZQFileBean file(const std::string &name, const std::string &bytes) {
    ZQFileBean f;
    f.fileName = name;
    f.path = scratch.folder / name;
    f.isVideo = name.size() > 4 && name.substr(name.size() - 4) == ".mp4";
    std::ofstream(f.path, std::ios::binary) << bytes;
    return f;
  }
  // A real, decodable picture, since sharing drops a ".jpg" whose bytes are no picture, as the
  // first test shows.
  static std::string jpeg() {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes.toStdString();
  }

  // The order matters: storage is built from scratch.defaults and must be destroyed before it.
  ScratchStorage scratch;
  ZQAppStorage storage{*scratch.defaults};
  std::shared_ptr<QMTKRecordingPresenter> presenter;
  platform::ui::ViewController host;
};

// An empty list and a list whose one file is unreadable as a picture end alike: no sheet and no
// toast.
TEST_F(FilesShareTest, NothingToShareOpensNoSheet) {
  ZQSystemShareUtil::sharePictureAndVideoWithFileList({}, &host, nullptr);
  ZQSystemShareUtil::sharePictureAndVideoWithFileList({file("broken.jpg", "not a picture")}, &host,
                                                      nullptr);
  EXPECT_EQ(host.presentedViewController(), nullptr);
  EXPECT_TRUE(toasts().empty());
}

TEST_F(FilesShareTest, PictureAndRecordingWarnThenShowTheSheet) {
  const ZQFileBean picture = file("a.jpg", jpeg());
  const ZQFileBean movie = file("2024-01-02 10-11-12-123_hnvr.mp4", "not really a movie");
  ZQSystemShareUtil::sharePictureAndVideoWithFileList({picture, movie}, &host, nullptr);
  ASSERT_FALSE(toasts().empty());
  EXPECT_EQ(toasts().front(), "图片和视频可能无法同时分享");
  auto *sheet = dynamic_cast<platform::ui::ShareSheet *>(host.presentedViewController());
  ASSERT_TRUE(sheet);
  // Both files survive the warning and keep the order of the list, so index 0 is the picture and
  // index 1 the recording.
  ASSERT_EQ(sheet->items().size(), 2u);
  EXPECT_EQ(sheet->items()[0].kind, platform::ui::ShareSheetItem::kPicture);
  EXPECT_EQ(sheet->items()[0].mimeType, "image/jpeg");
  EXPECT_EQ(sheet->items()[1].path, movie.path);
  sheet->perform(platform::ui::kShareActivityCopy);
  // Checked without pumping, so the sheet has to be gone by the time perform() returns.
  EXPECT_EQ(host.presentedViewController(), nullptr);
  EXPECT_EQ(toasts().size(), 1u);  // copying reports nothing
}

TEST_F(FilesShareTest, WithoutANetworkTheToastThenTheSheetFromAnyThread) {
  // The status is set through a static call and outlives this test's objects, so it is put back
  // below, before the expectations.
  platform::Reachability::setStatus(platform::kReachabilityNotReachable);
  const ZQFileBean picture = file("a.jpg", jpeg());
  // The call runs on a second thread while this one pumps the main queue, where the sheet has to
  // appear. Joining comes after the pump, so a call waiting for the main queue would not be stuck;
  // it also comes before picture, captured by reference, goes away.
  std::thread other(
      [&] { ZQSystemShareUtil::sharePictureAndVideoWithFileList({picture}, &host, nullptr); });
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return host.presentedViewController(); }, 30));
  other.join();
  platform::Reachability::setStatus(platform::kReachabilityUnknown);
  EXPECT_EQ(toasts(), (std::vector<std::string>{"网络不可用，请检查网络设置"}));
  EXPECT_TRUE(dynamic_cast<platform::ui::ShareSheet *>(host.presentedViewController()));
}

TEST_F(FilesShareTest, OnlyMailReportsItsOutcome) {
  ZQSystemShareUtil::shareCompleted(platform::ui::kShareActivityMail, true, "");
  ZQSystemShareUtil::shareCompleted(platform::ui::kShareActivityMail, false, "");
  ZQSystemShareUtil::shareCompleted(platform::ui::kShareActivitySaveToFolder, true, "");
  ZQSystemShareUtil::shareCompleted("", false, "");
  // Four completions give two toasts: mail done and mail not done. Saving to a folder and closing
  // without a choice add none.
  EXPECT_EQ(toasts(), (std::vector<std::string>{"分享完成", "分享失败或取消分享"}));
}

TEST_F(FilesShareTest, ClosingDismissesOnlyTheTopScreen) {
  // With nothing presented, closing has no effect and host itself counts as the top screen.
  ZQSystemShareUtil::closeShareControllerWithCurrentViewController(&host);
  EXPECT_EQ(ZQSystemShareUtil::getTheTopViewController(&host), &host);
  auto *first = new platform::ui::ViewController;
  auto *second = new platform::ui::ViewController;
  host.presentViewController(first, false);
  first->presentViewController(second, false);
  EXPECT_EQ(ZQSystemShareUtil::getTheTopViewController(&host), second);
  // The chain is host, first, second. One close takes second away and leaves first on host.
  ZQSystemShareUtil::closeShareControllerWithCurrentViewController(&host);
  EXPECT_EQ(host.presentedViewController(), first);
  EXPECT_EQ(first->presentedViewController(), nullptr);
}

TEST_F(FilesShareTest, MailReachesTheSinkWithTheFilesIntact) {
  ZQFilesManagerModel model;
  // The bytes need not be a film: the name makes it a recording, and the sink's hash is compared
  // with these same bytes.
  const std::string movieBytes(70000, 'm');
  const std::string pictureBytes = jpeg();
  const ZQFileBean movie = file("2024-01-02 10-11-12-123_hnvr.mp4", movieBytes);
  const ZQFileBean picture = file("a.jpg", pictureBytes);

  // No account: the alert and no composer.
  zqShareFileList(model, {movie, picture}, 0, &host);
  // Platform is 0, yet the list holds a recording and so goes by mail. This part has to come
  // before account.write() below, while the scratch storage has no account.
  EXPECT_TRUE(alertShown("用户没有设置邮件账户"));
  EXPECT_EQ(host.presentedViewController(), nullptr);
  // A picture by text message: the desktop cannot.
  zqShareFileList(model, {picture}, 0, &host);
  EXPECT_TRUE(alertShown("设备不支持短信功能"));
  EXPECT_EQ(host.presentedViewController(), nullptr);

  testsupport::TestCertificates certs("files_mail");
  ASSERT_TRUE(certs.ok());
  testsupport::PeerProcess sink;
  ASSERT_TRUE(sink.start(testsupport::smtpSinkCommand(certs, "me@talvex.test", "pw-1",
                                                      {"--save", scratch.folder / "sink"})));
  // The sink reports the port it listens on, so it has to be running before the account can be
  // filled in.
  const int port = sink.waitPort();
  ASSERT_GT(port, 0);
  platform::SmtpAccount account;
  account.host = "127.0.0.1";
  account.port = port;
  account.address = "me@talvex.test";
  // Names the test's own CA, which signs for the sink, so that the client can verify its
  // certificate over STARTTLS.
  account.caFile = certs.path("ca.pem");
  account.startTls = true;
  account.write(storage.defaults());
  // The password is kept apart from the other settings, in the keychain, and has to equal the one
  // the sink was started with.
  ASSERT_TRUE(platform::SmtpAccount::savePassword(ZQKeyChain::store(), "pw-1"));

  zqShareFileList(model, {movie, picture}, 0, &host);
  auto *composer = dynamic_cast<platform::ui::MailComposer *>(host.presentedViewController());
  ASSERT_TRUE(composer);
  EXPECT_EQ(composer->subjectLabel->text(), "文件分享");
  composer->toField->setText("friend@talvex.test");
  composer->send();
  // Sending goes on in the background, so the loop pumps until it reports. The alerts above were
  // not toasts, so the first toast is the outcome of this mail.
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return !toasts().empty(); }, 30));
  EXPECT_EQ(toasts().back(), "发送成功！") << sink.errors();
  EXPECT_EQ(host.presentedViewController(), nullptr);

  std::optional<std::string> line = sink.waitLine("MAIL ");
  ASSERT_TRUE(line);
  nlohmann::json got = nlohmann::json::parse(*line);
  EXPECT_EQ(got["subject"], "文件分享");
  EXPECT_EQ(got["tls"], true);
  ASSERT_EQ(got["attachments"].size(), 2u);
  // The name is rebuilt from the digits of date and time: "2024-01-02 10-11-12" becomes
  // "20240102101112", without the "-123_hnvr" part.
  EXPECT_EQ(got["attachments"][0]["name"], "20240102101112.mp4");
  EXPECT_EQ(got["attachments"][0]["type"], "video/mp4");
  EXPECT_EQ(got["attachments"][0]["sha256"], filesShareSha(movieBytes));
  // A name without such a time is kept whole and still gets the ending of its type, hence the
  // doubled ".jpg".
  EXPECT_EQ(got["attachments"][1]["name"], "a.jpg.jpg");
  EXPECT_EQ(got["attachments"][1]["type"], "image/jpeg");
  EXPECT_EQ(got["attachments"][1]["sha256"], filesShareSha(pictureBytes));
  EXPECT_TRUE(std::filesystem::exists(got["file"].get<std::string>()));
}

TEST_F(FilesShareTest, ASavedDraftToastsSaved) {
  platform::SmtpAccount account;
  account.host = "127.0.0.1";
  account.address = "me@talvex.test";
  account.write(storage.defaults());
  ASSERT_TRUE(platform::SmtpAccount::savePassword(ZQKeyChain::store(), "pw-1"));
  ZQFilesManagerModel model;
  // Platform 1 sends even a single picture by mail; with 0 the same list would end in the text
  // message alert.
  zqShareFileList(model, {file("a.jpg", jpeg())}, 1, &host);
  auto *composer = dynamic_cast<platform::ui::MailComposer *>(host.presentedViewController());
  ASSERT_TRUE(composer);
  composer->saveDraft();
  // Read straight after saveDraft() without pumping, so the callback has to toast and dismiss
  // before that call returns. No sink is running here, as a draft needs no server.
  EXPECT_EQ(toasts(), (std::vector<std::string>{"保存成功！"}));
  EXPECT_EQ(host.presentedViewController(), nullptr);
}

}  // namespace
