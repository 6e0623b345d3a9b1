// The feedback form and the user-experience page offscreen, their mails
// going to tools/smtp_sink.py on 127.0.0.1 and their timers on the test
// clock: the form's limits and pictures, the toasts of each outcome, the
// composer or the share sheet after a failure or the time limit, a late
// success ignored, and the page's switches.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/file_cells/screens/zq_system_share_util.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/settings/screens/settings_screens.h"
#include "app/settings/screens/zq_feedback_view_controller.h"
#include "app/settings/screens/zq_user_experience_view_controller.h"
#include "app/settings/zq_log_mail_account.h"
#include "app/shell/zq_permission_access.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/paths.h"
#include "platform/ui/mail_composer.h"
#include "platform/ui/registry.h"
#include "testsupport/peer_process.h"
#include "testsupport/smtp_sink.h"
#include "testsupport/test_certificates.h"
#include "testsupport/ui_typing.h"

namespace {

namespace fs = std::filesystem;

// Used on both sides: the sink is started with it and the stored account carries it. The composer
// test also expects it as the draft's recipient.
constexpr const char *kMailBox = "diag@talvex.test";
constexpr const char *kMailSecret = "pw-mail";

// A real JPEG of one colour, twice as wide as it is high: 1600 gives 1600 by 800. The form decodes
// and scales picked photos, so made-up bytes would count as damaged.
std::vector<uint8_t> mailScreenJpeg(int width) {
  QImage image(width, width / 2, QImage::Format_RGB32);
  image.fill(QColor(90, 160, 220));
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 80);
  return {jpeg.begin(), jpeg.end()};
}

// Photo access as the test says.
class MailScreensPhotos : public ZQPermissionSystem {
 public:
  explicit MailScreensPhotos(int status) : status_(status) {}
  // Camera and location get fixed answers, since these tests turn on the photo status alone.
  void requestCaptureAccess(bool, std::function<void(bool)> answer) override { answer(false); }
  void requestPhotoAuthorization(std::optional<ZQPhotoAccessLevel>,
                                 std::function<void(int)> answer) override {
    // Answers before returning, so no test has to wait for a permission prompt.
    answer(status_);
  }
  int locationAuthorizationStatus() override { return 0; }
  int locationAccuracyAuthorization() override { return 0; }
  void openApplicationSettings() override {}

 private:
  int status_;
};

// Gives each test its own folder, settings and clock, and records toasts and shared items in place
// of showing them. The hooks set in SetUp are global, so each is put back in TearDown; one left
// behind would call into a destroyed fixture.
class MailScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Paths::setAppHome(scratch.folder.path());
    ZQPublicUtil::useStorage(&storage);
    // Time moves only when a test advances this clock, so a time limit cannot run out by chance on
    // a slow machine.
    platform::Clock::install(clock);
    platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
    setQMTKPresenter(toasts);
    ZQSystemShareUtil::setPresenter([this](const std::vector<ZQShareOutput> &items,
                                           platform::ui::ViewController *,
                                           QWidget *) { shared.push_back(items); });
    // Mails still go through the real SMTP client; the wrapper is there to count them.
    ZQMailSendSession::useSender(
        [this](const platform::SmtpAccount &a, const platform::MailMessage &m) {
          platform::SmtpResult r = platform::SmtpSession(a).send(m);
          // Raised once the client has returned, whatever the result, so refusals count too and
          // settle() can wait for either outcome.
          ++reports;
          return r;
        });
    registerSettingsScreens();
  }
  void TearDown() override {
    // The screens go first, while the hooks they may use are still in place. What they left on the
    // main queue is drained next, and only then are the hooks taken away.
    nav.reset();
    platform::mainQueue()->drain();
    ZQMailSendSession::useSender(nullptr);
    ZQSystemShareUtil::setPresenter(nullptr);
    setQMTKPresenter(nullptr);
    platform::Reachability::setStatus(platform::kReachabilityUnknown);
    platform::Clock::install(nullptr);
    ZQPublicUtil::useStorage(nullptr);
    platform::Paths::setAppHome("");
  }
  void startSink(std::vector<std::string> extra = {}) {
    // A failed ASSERT in a helper returns from the helper only: the test is marked as failed but
    // runs on.
    ASSERT_TRUE(certs.ok());
    ASSERT_TRUE(sink.start(testsupport::smtpSinkCommand(certs, kMailBox, kMailSecret, extra)));
    // The sink picks its port itself, so the account can be written only after the port is known.
    const int port = sink.waitPort();
    ASSERT_GT(port, 0) << sink.errors();
    ZQLogMailAccount a;
    a.smtpHost = "127.0.0.1";
    a.port = port;
    a.mailbox = kMailBox;
    // The sink's certificate comes from the test's own authority, so the client has to be pointed
    // at it.
    a.caFile = certs.path("ca.pem");
    a.write(storage.defaults());
    ZQLogMailAccount::savePassword(scratch.keychain, kMailSecret);
  }
  template <class Screen>
  Screen *open(const char *identifier) {
    // Replacing `nav` destroys the screen opened before, so a pointer from an earlier open() must
    // not be used after the next one.
    nav = std::make_unique<ZQBaseNavigationController>();
    // The picture grid's expected height is worked out from this width of 375.
    nav->resize(375, 667);
    // Goes through the registry by name, so registerSettingsScreens() must have run; a missing or
    // wrongly typed screen gives null.
    auto *screen = dynamic_cast<Screen *>(platform::ui::ScreenRegistry::make(identifier));
    EXPECT_TRUE(screen) << identifier;
    if (!screen) return nullptr;
    nav->pushViewController(screen, false);
    nav->show();
    screen->loadViewIfNeeded();
    return screen;
  }
  // Until the mail client has answered `n` times and the answers are handled.
  void settle(int n = 1) {
    // Waiting for the count alone would be too early: `reports` rises before the screen has
    // handled the result on the main queue. So the queue must be empty as well.
    platform::mainQueue()->runUntil(
        [&] { return reports >= n && platform::mainQueue()->pendingCount() == 0; }, 30);
    platform::mainQueue()->drain();
  }
  // A `place` below zero takes toasts from everywhere; otherwise only those shown at that place,
  // such as kTop, are returned, in the order they came.
  std::vector<std::string> toastTexts(int place = -1) const {
    std::vector<std::string> out;
    for (const auto &c : toasts->calls())
      if (c.what == "toast" && (place < 0 || c.place == place)) out.push_back(c.text);
    return out;
  }
  // Tells whether a loading indicator was shown at some time in the test, not whether it is up
  // now.
  bool hudShown() const {
    for (const auto &c : toasts->calls())
      if (c.what == "hud" && c.kind == static_cast<int>(QMTKHudState::Loading)) return true;
    return false;
  }
  // Fills the form without the picker. Names run from IMG_1000.JPG upward, so a test can tell
  // which picture was removed.
  void addPictures(ZQFeedBackViewController *f, int n) {
    for (int i = 0; i < n; ++i) {
      ZQFileBean bean;
      bean.fileName = "IMG_100" + std::to_string(i) + ".JPG";
      bean.imageData = mailScreenJpeg(100 + i);
      f->imageArray.push_back(bean);
    }
    // Pushing into imageArray changes only the data; the cells are built anew here.
    f->refreshView();
  }
  std::string writeLogs(int files) {
    const std::string dir = scratch.folder / "Library/Caches/JQViewLog";
    fs::create_directories(dir);
    // Writes log0.txt, log1.txt and so on, each holding its number. The temporary stream closes at
    // the end of the statement, so the files are complete before anything archives them.
    for (int i = 0; i < files; ++i) std::ofstream(dir + "/log" + std::to_string(i) + ".txt") << i;
    storage.writeLogFilePath(dir);
    return dir;
  }

  // Declared first because `storage` is built on its defaults, and members are destroyed in
  // reverse order: the storage goes before the folder and settings under it.
  ScratchStorage scratch;
  ZQAppStorage storage{*scratch.defaults};
  std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
  std::shared_ptr<QMTKRecordingPresenter> toasts = std::make_shared<QMTKRecordingPresenter>();
  std::vector<std::vector<ZQShareOutput>> shared;
  std::atomic<int> reports{0};
  testsupport::TestCertificates certs{"mail_screens"};
  testsupport::PeerProcess sink;
  std::unique_ptr<ZQBaseNavigationController> nav;
};

// The presenter records a toast's place as a number, hence the cast for comparing the two.
constexpr int kTop = static_cast<int>(QMTKToastPlace::Top);

TEST_F(MailScreens, FeedbackFormStartsEmptyWithThePlaceholderOfTheArea) {
  // Area 1 asks for a phone number or an e-mail address, area 3 for an e-mail address only. The
  // form is opened anew each time, after the area is stored.
  for (int64_t area : {1, 3}) {
    storage.writeAppModel(area);
    auto *f = open<ZQFeedBackViewController>("ZQFeedBackViewController");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->textLength->text(), "0/200");
    EXPECT_FALSE(f->submitButton->isEnabled());
    EXPECT_FALSE(f->placeholderLabel->isHidden());
    EXPECT_EQ(f->contactTextField->placeholderText().toStdString(),
              area == 1 ? "  请输入手机号码或邮箱" : "  请输入电子邮箱");
    // Without pictures the grid still has one cell, the bordered one for adding, and that one
    // cannot be deleted.
    ASSERT_EQ(f->cells().size(), 1u);
    EXPECT_TRUE(f->cells()[0]->hasBorderLine());
    EXPECT_TRUE(f->cells()[0]->deleteButton->isHidden());
    EXPECT_TRUE(f->isEnd());
  }
}

TEST_F(MailScreens, DescriptionStopsAtTwoHundredCharacters) {
  auto *f = open<ZQFeedBackViewController>("ZQFeedBackViewController");
  ASSERT_TRUE(f);
  f->textView->setFocus();
  // One short of the limit, so the next commit of two characters has to be split: "a" fits as the
  // 200th and "b" is dropped.
  sendCommit(f->textView, QString(199, QChar(u'字')));
  EXPECT_EQ(f->textLength->text(), "199/200");
  EXPECT_TRUE(f->submitButton->isEnabled());
  EXPECT_TRUE(f->placeholderLabel->isHidden());
  sendCommit(f->textView, "ab");  // a paste past the limit keeps what fits
  EXPECT_EQ(f->textView->toPlainText().size(), 200);
  EXPECT_EQ(f->textView->toPlainText().right(1), "a");
  EXPECT_EQ(toastTexts(kTop), std::vector<std::string>{"最多只能输入200字"});
  sendCommit(f->textView, "c");
  EXPECT_EQ(f->textView->toPlainText().size(), 200);
  EXPECT_EQ(f->textLength->text(), "200/200");
  // Emptying the text must undo both effects of typing: the button goes off and the placeholder
  // comes back.
  f->textView->clear();
  EXPECT_FALSE(f->submitButton->isEnabled());
  EXPECT_FALSE(f->placeholderLabel->isHidden());
}

TEST_F(MailScreens, PictureGridKeepsAtMostFourAndRemovesByIndex) {
  auto *f = open<ZQFeedBackViewController>("ZQFeedBackViewController");
  ASSERT_TRUE(f);
  addPictures(f, 4);
  ASSERT_EQ(f->cells().size(), 4u);
  // At four pictures the adding cell is gone, so each cell shows its delete button.
  for (auto *cell : f->cells()) EXPECT_FALSE(cell->deleteButton->isHidden());
  // A quarter of the width left after 30 of margins, cut to an integer, plus 2: 345 * 0.25 =
  // 86.25, so 86 + 2 = 88.
  EXPECT_EQ(f->pictureHeightConstrant, static_cast<int>((375 - 30) * 0.25) + 2);
  // A picture opens nothing.
  f->collectionViewDidSelectItem(1);
  EXPECT_EQ(f->presentedViewController(), nullptr);
  f->cells()[1]->deleteButton->click();
  ASSERT_EQ(f->imageArray.size(), 3u);
  // Removing index 1 of 1000 to 1003 moves IMG_1002 into its place. Three pictures leave room
  // again, so the fourth cell is the adding one.
  EXPECT_EQ(f->imageArray[1].fileName, "IMG_1002.JPG");
  ASSERT_EQ(f->cells().size(), 4u);
  EXPECT_TRUE(f->cells()[3]->hasBorderLine());
  // An index past the end must be ignored; three pictures are left, so 9 matches none.
  platform::NotificationCenter::defaultCenter().post(
      "deletePicture", nullptr, platform::UserInfo{{"index", platform::Value(int64_t{9})}});
  EXPECT_EQ(f->imageArray.size(), 3u);
}

TEST_F(MailScreens, OnlyTheAddCellOpensThePickerAndOnlyWithAccess) {
  const std::string album = scratch.folder / "album";
  fs::create_directories(album);
  const std::vector<uint8_t> jpeg = mailScreenJpeg(900);
  std::ofstream(album + "/IMG_5501.JPG", std::ios::binary)
      .write(reinterpret_cast<const char *>(jpeg.data()),
             static_cast<std::streamsize>(jpeg.size()));
  ZQFeedBackViewController::usePickerFolder(album);
  ZQPermissionAccess::setAlertPresenter(nullptr);
  // The refused status runs first, so the picker seen in the second pass cannot be a leftover from
  // an earlier grant.
  for (int status : {2, ZQPermissionSystem::kAuthorized}) {
    ZQPermissionAccess::setSystem(std::make_shared<MailScreensPhotos>(status));
    auto *f = open<ZQFeedBackViewController>("ZQFeedBackViewController");
    ASSERT_TRUE(f);
    f->collectionViewDidSelectItem(0);
    // Lets work queued by the tap run first, so that a missing picker means refusal and not merely
    // that it has yet to appear.
    platform::mainQueue()->drain();
    auto *picker =
        dynamic_cast<platform::ui::PhotoPickerController *>(f->presentedViewController());
    if (status != ZQPermissionSystem::kAuthorized) {
      EXPECT_FALSE(picker);
      EXPECT_FALSE(f->openAlbum);
      continue;
    }
    ASSERT_TRUE(picker);
    EXPECT_TRUE(f->openAlbum);
    ASSERT_EQ(picker->picturePaths().size(), 1);
    picker->choose(0);
    platform::mainQueue()->drain();
    ASSERT_EQ(f->imageArray.size(), 1u);
    EXPECT_EQ(f->imageArray[0].fileName, "IMG_5501.JPG");
    EXPECT_FALSE(f->openAlbum);
    // The chosen picture and, after it, the adding cell.
    EXPECT_EQ(f->cells().size(), 2u);
  }
  // These two hooks are not among those TearDown resets, so the test puts them back itself.
  ZQPermissionAccess::setSystem(nullptr);
  ZQFeedBackViewController::usePickerFolder("");
}

TEST_F(MailScreens, WithoutAMailAccountTheComposerIsNotOffered) {
  auto *f = open<ZQFeedBackViewController>("ZQFeedBackViewController");
  ASSERT_TRUE(f);
  // No account is stored here, so an alert with a single button has to appear in place of the
  // composer.
  f->displayMailComposerSheet();
  EXPECT_EQ(f->presentedViewController(), nullptr);
  auto *alert = f->findChild<QMessageBox *>("noMailAccountAlert");
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->text().toStdString(), "用户没有设置邮件账户");
  EXPECT_EQ(alert->buttons().size(), 1);
  EXPECT_EQ(alert->buttons()[0]->text().toStdString(), "确定");
}

TEST_F(MailScreens, APickedPhotoIsReencodedAndADamagedOneRefused) {
  auto *f = open<ZQFeedBackViewController>("ZQFeedBackViewController");
  ASSERT_TRUE(f);
  f->collectionViewDidSelectItem(0);
  const std::vector<uint8_t> jpeg = mailScreenJpeg(1600);
  // The pick is handed in directly, so no album folder is needed. Only the last part of the path
  // is kept as the name.
  f->didFinishPickingPhoto(platform::ui::PhotoPickerController::Picked{
      "/album/IMG_7731.JPG",
      QByteArray(reinterpret_cast<const char *>(jpeg.data()), static_cast<int>(jpeg.size()))});
  ASSERT_EQ(f->imageArray.size(), 1u);
  EXPECT_EQ(f->imageArray[0].fileName, "IMG_7731.JPG");
  const QImage stored = QImage::fromData(f->imageArray[0].imageData.data(),
                                         static_cast<int>(f->imageArray[0].imageData.size()));
  // A picture 1600 wide is stored at 828, so what goes into the mail is the smaller, newly encoded
  // copy.
  EXPECT_EQ(stored.width(), 828);
  EXPECT_FALSE(f->openAlbum);
  // These bytes decode to no picture: the list keeps its single entry and the user is told.
  f->didFinishPickingPhoto(platform::ui::PhotoPickerController::Picked{"/album/x.JPG", "junk"});
  EXPECT_EQ(f->imageArray.size(), 1u);
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"该图片已损坏，请选择其他图片。"});
}

TEST_F(MailScreens, FeedbackGoesOutWithThreePicturesAndClearsTheForm) {
  startSink();
  auto *f = open<ZQFeedBackViewController>("ZQFeedBackViewController");
  ASSERT_TRUE(f);
  f->textView->setPlainText("离线");
  f->contactTextField->setText("ann@example.com");
  addPictures(f, 3);
  f->submitButton->click();
  // Checked before settle(), while the mail is still on its way: the loading indicator and the
  // timer start with the tap.
  EXPECT_TRUE(hudShown());
  EXPECT_TRUE(f->timerRunning());
  settle();
  std::optional<std::string> line = sink.waitLine("MAIL ");
  ASSERT_TRUE(line);
  const nlohmann::json got = nlohmann::json::parse(*line);
  EXPECT_EQ(got["subject"], "用户意见反馈（iOS）");
  ASSERT_EQ(got["attachments"].size(), 3u);
  // All attachments carry the same fixed name, whatever the pictures are called in the form.
  for (const auto &a : got["attachments"]) EXPECT_EQ(a["name"], "IMG_0296.jpeg");
  // rfind from position 0 is a prefix test: the body must begin with the text and the contact, and
  // what follows is left open.
  EXPECT_EQ(got["text"]["body"].get<std::string>().rfind(
                "【Descirption】:离线\n【Contact】:ann@example.com\n", 0),
            0u);
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"发送成功"});
  // Only a successful send empties the form; the failure tests check that the text stays.
  EXPECT_TRUE(f->imageArray.empty());
  EXPECT_TRUE(f->textView->toPlainText().isEmpty());
  EXPECT_FALSE(f->timerRunning());
}

TEST_F(MailScreens, WithoutNetworkNothingIsSent) {
  auto *f = open<ZQFeedBackViewController>("ZQFeedBackViewController");
  ASSERT_TRUE(f);
  f->textView->setPlainText("x");
  // Set after the form is open, since the network is looked at when the button is pressed. No
  // timer or loading indicator may start then.
  platform::Reachability::setStatus(platform::kReachabilityNotReachable);
  f->submitButton->click();
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"网络不可用，请检查网络设置"});
  EXPECT_FALSE(f->timerRunning());
  EXPECT_FALSE(hudShown());
}

TEST_F(MailScreens, TimeLimitOffersTheComposerAndALateSuccessIsIgnored) {
  // The sink holds back its answer, so the mail is still under way when the limit passes on the
  // test clock.
  startSink({"--delay", "10"});
  // The user's own mail account, for the composer.
  platform::SmtpAccount own;
  own.host = "smtp.example.test";
  own.address = "ann@example.test";
  own.write(storage.defaults());
  // This account is separate from the one startSink() stores: that one sends the feedback by
  // itself, this one lets the composer open.
  platform::SmtpAccount::savePassword(scratch.keychain, "own-pw");
  auto *f = open<ZQFeedBackViewController>("ZQFeedBackViewController");
  ASSERT_TRUE(f);
  f->textView->setPlainText("慢");
  f->contactTextField->setText("ann");
  addPictures(f, 2);
  f->submitButton->click();
  // Moves the test clock by the full limit of 8 at once; the test does not wait that long.
  platform::mainQueue()->advanceClock(*clock, 8);
  EXPECT_EQ(toastTexts(kTop), std::vector<std::string>{"提交超时，请选择邮箱发送"});
  ASSERT_TRUE(f->mailSheet);
  QList<QAction *> actions = f->mailSheet->actions();
  // A heading, the mail entry and cancel; actions[1] below is therefore the one that opens the
  // composer.
  ASSERT_EQ(actions.size(), 3);
  EXPECT_EQ(actions[0]->text().toStdString(), "添加方式");
  EXPECT_EQ(actions[2]->text().toStdString(), "取消");
  // The mail arrives at the sink later: its report changes nothing.
  ASSERT_TRUE(sink.waitLine("MAIL "));
  settle();
  // Still the one toast of the time limit: the late success neither reports itself nor clears the
  // pictures.
  EXPECT_EQ(toastTexts().size(), 1u);
  EXPECT_EQ(f->imageArray.size(), 2u);
  actions[1]->trigger();
  auto *composer = dynamic_cast<platform::ui::MailComposer *>(f->presentedViewController());
  ASSERT_TRUE(composer);
  const platform::MailMessage &draft = composer->draft();
  EXPECT_EQ(draft.subject, "意见反馈(iOS)");
  EXPECT_EQ(draft.to, std::vector<std::string>{kMailBox});
  // The text, an empty line, then the contact. This layout differs from that of the mail the app
  // sends by itself.
  EXPECT_EQ(draft.body, "慢\n\nann");
  ASSERT_EQ(draft.attachments.size(), 2u);
  // ".jpg" is added to the stored name even if that already ends in .JPG, so IMG_1000.JPG becomes
  // IMG_1000.JPG.jpg.
  EXPECT_EQ(draft.attachments[0].fileName, "IMG_1000.JPG.jpg");
  EXPECT_EQ(draft.attachments[0].mimeType, "image/jpeg");
  composer->cancel();
  platform::mainQueue()->drain();
  EXPECT_EQ(toastTexts().back(), "取消发送！");
  // Cancelling keeps the pictures and the text, so the user can try again.
  EXPECT_EQ(f->imageArray.size(), 2u);
  EXPECT_EQ(f->textView->toPlainText(), "慢");
}

TEST_F(MailScreens, ARefusedFeedbackSaysSoAndOffersMail) {
  startSink({"--refuse"});
  auto *f = open<ZQFeedBackViewController>("ZQFeedBackViewController");
  ASSERT_TRUE(f);
  f->textView->setPlainText("x");
  f->submitButton->click();
  settle();
  // The test clock never moves here, so this message can come only from the refusal and not from
  // the time limit.
  EXPECT_EQ(toastTexts(kTop), std::vector<std::string>{"提交失败，请选择邮箱发送"});
  EXPECT_TRUE(f->mailSheet);
  EXPECT_EQ(f->textView->toPlainText(), "x");
}

TEST_F(MailScreens, ExperienceSwitchesAreStoredAndShowTheButton) {
  auto *e = open<ZQExperienceViewController>("ZQExperienceViewController");
  ASSERT_TRUE(e);
  EXPECT_FALSE(e->logSwitch->isChecked());
  EXPECT_FALSE(e->betaPlanButton->isChecked());
  // With the switch off the button is hidden and its height is 0 as well, so it leaves no gap;
  // turning the switch on gives it 30 and a top distance of 10.
  EXPECT_TRUE(e->sendLogButton->isHidden());
  EXPECT_EQ(e->sendLogButtonHeightConstraint, 0);
  EXPECT_TRUE(e->userExperienceView->isHidden());
  e->logSwitch->click();
  EXPECT_FALSE(e->sendLogButton->isHidden());
  EXPECT_EQ(e->sendLogButtonHeightConstraint, 30);
  EXPECT_EQ(e->sendLogButtonTopConstraint, 10);
  e->betaPlanButton->click();
  EXPECT_TRUE(storage.readLogSwitchFlag());
  EXPECT_TRUE(storage.readBetaPlanFlag());
  // A newly built page has to read the flags back from storage, which shows that they were stored
  // and not just held by the first page.
  e = open<ZQExperienceViewController>("ZQExperienceViewController");
  EXPECT_TRUE(e->logSwitch->isChecked());
  EXPECT_FALSE(e->sendLogButton->isHidden());
}

TEST_F(MailScreens, NoLogsNoMail) {
  storage.writeLogSwitchFlag(true);
  auto *e = open<ZQExperienceViewController>("ZQExperienceViewController");
  ASSERT_TRUE(e);
  e->sendLogButton->click();  // no folder stored
  fs::create_directories(scratch.folder / "emptyLogs");
  storage.writeLogFilePath(scratch.folder / "emptyLogs");
  // The second press finds a stored folder with nothing in it. Both cases give the same message,
  // hence two equal toasts and no sending.
  e->sendLogButton->click();
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"无日志可用", "无日志可用"}));
  EXPECT_FALSE(hudShown());
  EXPECT_FALSE(e->timerRunning());
}

TEST_F(MailScreens, LogsGoOutAsTheArchive) {
  startSink();
  writeLogs(2);
  storage.writeLogSwitchFlag(true);
  auto *e = open<ZQExperienceViewController>("ZQExperienceViewController");
  ASSERT_TRUE(e);
  e->sendLogButton->click();
  settle();
  std::optional<std::string> line = sink.waitLine("MAIL ");
  ASSERT_TRUE(line);
  const nlohmann::json got = nlohmann::json::parse(*line);
  EXPECT_EQ(got["subject"], "日志记录（iOS）");
  ASSERT_EQ(got["attachments"].size(), 1u);
  // The archive is called logFiles.zip on disk but goes out as sdk.zip; the two names are checked
  // separately.
  EXPECT_EQ(got["attachments"][0]["name"], "sdk.zip");
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"发送成功"});
  EXPECT_TRUE(fs::exists(scratch.folder / "Library/Caches/logFiles.zip"));
  // The share sheet is the way out after a failure, so a success must not open it.
  EXPECT_TRUE(shared.empty());
}

TEST_F(MailScreens, LogTimeLimitSharesTheArchiveAndIgnoresTheLateSuccess) {
  startSink({"--delay", "10"});
  writeLogs(2);
  storage.writeLogSwitchFlag(true);
  auto *e = open<ZQExperienceViewController>("ZQExperienceViewController");
  ASSERT_TRUE(e);
  e->sendLogButton->click();
  // Stops just short of the limit of 8 to show that nothing happens early; the next 0.1 reaches it
  // exactly.
  platform::mainQueue()->advanceClock(*clock, 7.9);
  EXPECT_TRUE(toastTexts().empty());
  platform::mainQueue()->advanceClock(*clock, 0.1);
  EXPECT_EQ(toastTexts(kTop), std::vector<std::string>{"发送超时，请选择邮箱发送"});
  ASSERT_EQ(shared.size(), 1u);
  ASSERT_EQ(shared[0].size(), 1u);
  EXPECT_EQ(shared[0][0].kind, ZQShareOutput::kFileURL);
  // The archive itself is shared, as a file, so the user can send by other means what the app
  // could not.
  EXPECT_EQ(shared[0][0].text, scratch.folder / "Library/Caches/logFiles.zip");
  ASSERT_TRUE(sink.waitLine("MAIL "));
  settle();
  EXPECT_EQ(toastTexts().size(), 1u);
  // The late report must not open a second share sheet either.
  EXPECT_EQ(shared.size(), 1u);
}

TEST_F(MailScreens, ARefusedLogMailSaysSoAndShares) {
  startSink({"--refuse"});
  writeLogs(1);
  storage.writeLogSwitchFlag(true);
  auto *e = open<ZQExperienceViewController>("ZQExperienceViewController");
  ASSERT_TRUE(e);
  e->sendLogButton->click();
  settle();
  // A refusal says that sending failed and the time limit says that it took too long, but both end
  // in the same share sheet.
  EXPECT_EQ(toastTexts(kTop), std::vector<std::string>{"发送失败，请选择邮箱发送"});
  EXPECT_EQ(shared.size(), 1u);
}

}  // namespace
