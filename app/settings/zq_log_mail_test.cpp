// The feedback and log mails as tools/smtp_sink.py receives them (parsed
// there with Python's email module): headers, the 8bit text, the pictures
// and the log archive; the archive read back with zipinfo; the account's
// settings and keychain; and the send outcomes on the test clock.

#include "app/settings/zq_log_mail.h"

#include <gtest/gtest.h>
#include <mbedtls/sha256.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/settings/zq_log_mail_account.h"
#include "app/settings/zq_mail_send_session.h"
#include "platform/foundation/application.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/device_identity.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/paths.h"
#include "testsupport/peer_process.h"
#include "testsupport/smtp_sink.h"
#include "testsupport/test_certificates.h"

namespace {

namespace fs = std::filesystem;
using Outcome = ZQMailSendSession::Outcome;

constexpr const char *kBox = "diag@talvex.test";
constexpr const char *kSecret = "s3cret-pw";

std::string logMailTestHex(const std::string &data) {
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

std::string logMailTestRead(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

ZQMailFacts logMailTestFacts() {
  ZQMailFacts f;
  f.appVersion = "2.4.1";
  f.deviceName = "iPhone 12";
  f.systemVersion = "14.2";
  return f;
}

class LogMailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Paths::setAppHome(scratch.folder.path());
    ZQPublicUtil::useStorage(&storage);
    clock = std::make_shared<platform::ManualClock>();
    platform::Clock::install(clock);
    platform::Logger::setSink([this](platform::LogLevel, const std::string &line) {
      std::lock_guard<std::mutex> lock(logMutex);
      logLines += line + "\n";
    });
  }
  void TearDown() override {
    platform::Logger::setSink(nullptr);
    ZQMailSendSession::useSender(nullptr);
    platform::mainQueue()->drain();
    platform::Clock::install(nullptr);
    ZQPublicUtil::useStorage(nullptr);
    platform::Paths::setAppHome("");
  }
  void startSink(std::vector<std::string> extra = {}) {
    ASSERT_TRUE(certs.ok());
    extra.insert(extra.begin(), {"--save", scratch.folder / "sink"});
    ASSERT_TRUE(sink.start(testsupport::smtpSinkCommand(certs, kBox, kSecret, extra)));
    port = sink.waitPort();
    ASSERT_GT(port, 0) << sink.errors();
  }
  ZQLogMailAccount account() const {
    ZQLogMailAccount a;
    a.smtpHost = "127.0.0.1";
    a.port = port;
    a.mailbox = kBox;
    a.caFile = certs.path("ca.pem");
    a.mailPassword = kSecret;
    return a;
  }
  nlohmann::json sendAndReceive(const platform::MailMessage &m) {
    const platform::SmtpResult r = platform::SmtpSession(account().smtpAccount()).send(m);
    EXPECT_TRUE(r.sent) << r.error << sink.errors();
    std::optional<std::string> line = sink.waitLine("MAIL ");
    return line ? nlohmann::json::parse(*line) : nlohmann::json();
  }
  std::string logFolder(int files) {
    const std::string dir = scratch.folder / "Library/Caches/JQViewLog";
    fs::create_directories(dir + "/old");
    for (int i = 0; i < files; ++i)
      std::ofstream(dir + (i == 2 ? "/old/" : "/") + "2026-12-3" + std::to_string(i) + ".txt")
          << "log line " << i << std::string(500, 'x');
    return dir;
  }

  ScratchStorage scratch;
  ZQAppStorage storage{*scratch.defaults};
  testsupport::TestCertificates certs{"log_mail"};
  testsupport::PeerProcess sink;
  int port = 0;
  std::shared_ptr<platform::ManualClock> clock;
  std::mutex logMutex;
  std::string logLines;
};

TEST_F(LogMailTest, FeedbackMailHasItsHeadersTextAndThreePicturesNamedAlike) {
  startSink();
  std::vector<ZQFileBean> pictures(3);
  for (int i = 0; i < 3; ++i) {
    pictures[i].fileName = "IMG_00" + std::to_string(10 + i) + ".HEIC";
    const std::string bytes = "\xff\xd8\xff\xe0 picture " + std::to_string(i);
    pictures[i].imageData.assign(bytes.begin(), bytes.end());
  }
  const nlohmann::json got = sendAndReceive(
      zqFeedbackMail(kBox, "门口摄像机离线", "ann@example.com", logMailTestFacts(), pictures));
  EXPECT_EQ(got["subject"], "用户意见反馈（iOS）");
  EXPECT_EQ(got["from"], kBox);
  EXPECT_EQ(got["to"], nlohmann::json::array({kBox}));
  EXPECT_EQ(got["tls"], true);
  std::vector<std::string> order;
  for (const auto &h : got["headers"])
    if (h == "Date" || h == "Message-ID" || h == "From" || h == "To" || h == "Subject")
      order.push_back(h);
  EXPECT_EQ(order, (std::vector<std::string>{"Date", "Message-ID", "From", "To", "Subject"}));
  EXPECT_EQ(got["text"]["type"], "text/plain");
  EXPECT_EQ(got["text"]["cte"], "8bit");
  EXPECT_EQ(got["text"]["body"].get<std::string>(),
            "【Descirption】:门口摄像机离线\n【Contact】:ann@example.com\n\n【APP】:Keepsight "
            "Store\n【APPVersion】: 2.4.1\n【DeviceName】:iPhone 12\n【SystemVersion】:14.2\n"
            "【UserInfo】: (null)");
  ASSERT_EQ(got["attachments"].size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const auto &a = got["attachments"][i];
    EXPECT_EQ(a["name"], "IMG_0296.jpeg");
    EXPECT_EQ(a["type"], "image/jpeg");
    EXPECT_EQ(a["params"]["x-unix-mode"], "0644");
    EXPECT_EQ(a["cte"], "base64");
    const std::string data(pictures[i].imageData.begin(), pictures[i].imageData.end());
    EXPECT_EQ(a["sha256"], logMailTestHex(data));
    std::map<std::string, std::string> headers;
    for (const auto &h : a["raw_headers"]) headers[h[0]] = h[1];
    EXPECT_EQ(headers["Content-Type"],
              "image/jpeg;\r\n\tx-unix-mode=0644;\r\n\tname=\"IMG_0296.jpeg\"");
    EXPECT_EQ(headers["Content-Disposition"], "attachment;\r\n\tfilename=\"IMG_0296.jpeg\"");
  }
}

TEST_F(LogMailTest, FactsTellTheStoredUserOrNull) {
  platform::DeviceIdentity::setModelIdentifier("iPhone13,2");
  platform::DeviceIdentity::setSystemVersion("15.1");
  EXPECT_EQ(ZQMailFacts::current().userInfo, "(null)");
  auto user = std::make_shared<ZQUserInfoBean>();
  user->username = "ann";
  user->userType = "1";
  user->areaCode = "VL";
  user->serverAddress = "h";
  storage.writeUserInfo(user);
  const ZQMailFacts facts = ZQMailFacts::current();
  EXPECT_EQ(facts.userInfo, "\nuserName:ann,userType:1,areaCode:VN,serverAddress:h\n");
  EXPECT_EQ(facts.appName, "Keepsight Store");
  EXPECT_EQ(facts.systemVersion, "15.1");
  EXPECT_EQ(facts.deviceName, ZQPublicUtil::deviceNameForIdentifier("iPhone13,2"));
  EXPECT_EQ(facts.appVersion, platform::Application::shortVersionString());
  platform::DeviceIdentity::setModelIdentifier("");
  platform::DeviceIdentity::setSystemVersion("");
}

TEST_F(LogMailTest, LogMailCarriesTheFolderAsOneArchive) {
  startSink();
  const std::string folder = logFolder(3);
  std::optional<platform::MailMessage> m = zqLogMail(kBox, logMailTestFacts(), folder);
  ASSERT_TRUE(m);
  const std::string archive = scratch.folder / "Library/Caches/logFiles.zip";
  ASSERT_TRUE(fs::exists(archive));
  int status = -1;
  std::string names = foundation_test::ScratchFolder::run("zipinfo -1 '" + archive + "'", &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(names.find("2026-12-30.txt\n"), std::string::npos) << names;
  EXPECT_NE(names.find("2026-12-31.txt\n"), std::string::npos) << names;
  EXPECT_NE(names.find("old/2026-12-32.txt\n"), std::string::npos) << names;
  const nlohmann::json got = sendAndReceive(*m);
  EXPECT_EQ(got["subject"], "日志记录（iOS）");
  EXPECT_EQ(got["text"]["body"].get<std::string>(),
            "【APP】:Keepsight Store\n【APPVersion】: 2.4.1\n【DeviceName】:iPhone 12\n"
            "【SystemVersion】:14.2\n【UserInfo】: (null)");
  ASSERT_EQ(got["attachments"].size(), 1u);
  EXPECT_EQ(got["attachments"][0]["name"], "sdk.zip");
  EXPECT_EQ(got["attachments"][0]["type"], "text/zip");
  EXPECT_EQ(got["attachments"][0]["params"]["x-unix-mode"], "0644");
  EXPECT_EQ(got["attachments"][0]["sha256"], logMailTestHex(logMailTestRead(archive)));
  // The next send packs anew over the old archive.
  std::ofstream(folder + "/2026-12-39.txt") << "later";
  ASSERT_TRUE(zqLogMail(kBox, logMailTestFacts(), folder));
  names = foundation_test::ScratchFolder::run("zipinfo -1 '" + archive + "'");
  EXPECT_NE(names.find("2026-12-39.txt\n"), std::string::npos) << names;
  EXPECT_EQ(zqLogShareFiles(folder), std::vector<std::string>{archive});
  EXPECT_NE(logLines.find("zip Log File Success"), std::string::npos);
}

TEST_F(LogMailTest, WhenPackingFailsEachFileGoesAsSdkLog) {
  startSink();
  const std::string folder = logFolder(3);
  // An archive path that cannot become a file.
  fs::create_directories(scratch.folder / "Library/Caches/logFiles.zip/x");
  std::optional<platform::MailMessage> m = zqLogMail(kBox, logMailTestFacts(), folder);
  ASSERT_TRUE(m);
  EXPECT_NE(logLines.find("zip Log File Failed"), std::string::npos);
  const nlohmann::json got = sendAndReceive(*m);
  ASSERT_EQ(got["attachments"].size(), 3u);
  for (const auto &a : got["attachments"]) {
    EXPECT_EQ(a["name"], "sdk.log");
    EXPECT_EQ(a["type"], "text/log");
    EXPECT_EQ(a["size"], 510);
  }
  const std::vector<std::string> files = zqLogShareFiles(folder);
  ASSERT_EQ(files.size(), 3u);
  for (const std::string &f : files) EXPECT_EQ(f.rfind(folder + "/", 0), 0u) << f;
  EXPECT_FALSE(fs::exists(scratch.folder / "Library/Caches/logFiles.zip.part"));
}

TEST_F(LogMailTest, NoFolderOrAnEmptyOneMakesNoMail) {
  const std::string empty = scratch.folder / "empty";
  fs::create_directories(empty);
  EXPECT_FALSE(zqLogMail(kBox, logMailTestFacts(), std::nullopt));
  EXPECT_FALSE(zqLogMail(kBox, logMailTestFacts(), empty));
  EXPECT_FALSE(zqLogMail(kBox, logMailTestFacts(), scratch.folder / "missing"));
  EXPECT_FALSE(zqZipFileWithFilePath(empty));
}

TEST_F(LogMailTest, AccountSettingsKeepThePasswordInTheKeychainOnly) {
  EXPECT_FALSE(ZQLogMailAccount::read());
  ZQLogMailAccount a;
  a.smtpHost = "relay.talvex.test";
  a.mailbox = kBox;
  a.write(storage.defaults());
  storage.defaults().set(ZQLogMailAccount::kPortKey, int64_t{0});
  EXPECT_FALSE(ZQLogMailAccount::read());  // no password yet
  ASSERT_TRUE(ZQLogMailAccount::savePassword(scratch.keychain, kSecret));
  std::optional<ZQLogMailAccount> read = ZQLogMailAccount::read();
  ASSERT_TRUE(read);
  EXPECT_EQ(read->port, 25);
  EXPECT_EQ(read->mailPassword, kSecret);
  const platform::SmtpAccount smtp = read->smtpAccount();
  EXPECT_TRUE(smtp.startTls);
  EXPECT_EQ(smtp.address, kBox);
  EXPECT_EQ(smtp.port, 25);
  scratch.restart();
  EXPECT_EQ(logMailTestRead(scratch.folder / "settings.json").find(kSecret), std::string::npos);
}

// The session's outcomes, on the test clock.
class MailSendTest : public LogMailTest {
 protected:
  void SetUp() override {
    LogMailTest::SetUp();
    ZQMailSendSession::useSender(
        [this](const platform::SmtpAccount &a, const platform::MailMessage &m) {
          platform::SmtpResult r = platform::SmtpSession(a).send(m);
          ++reports;
          return r;
        });
  }
  void start(const std::optional<platform::SmtpAccount> &a) {
    session.start(a, zqFeedbackMail(kBox, "d", "c", logMailTestFacts(), {}));
  }
  // Until the client has reported and its report has been handled.
  void settle(int expectedReports = 1) {
    platform::mainQueue()->runUntil(
        [&] { return reports >= expectedReports && platform::mainQueue()->pendingCount() == 0; },
        30);
    platform::mainQueue()->drain();
  }
  std::atomic<int> reports{0};
  std::vector<std::pair<Outcome, int>> outcomes;
  ZQMailSendSession session{[this](Outcome o, int code) { outcomes.push_back({o, code}); }};
};

TEST_F(MailSendTest, ASentMailIsOneOutcome) {
  startSink();
  start(account().smtpAccount());
  EXPECT_FALSE(session.isEnd());
  EXPECT_TRUE(session.timerRunning());
  settle();
  EXPECT_EQ(outcomes, (std::vector<std::pair<Outcome, int>>{{Outcome::kSent, 0}}));
  EXPECT_TRUE(session.isEnd());
  EXPECT_FALSE(session.timerRunning());
  platform::mainQueue()->advanceClock(*clock, 9);
  EXPECT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(logLines.find(kSecret), std::string::npos);
}

TEST_F(MailSendTest, ARefusedMailFails) {
  startSink({"--refuse"});
  start(account().smtpAccount());
  settle();
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].first, Outcome::kFailed);
  EXPECT_NE(outcomes[0].second, ZQMailSendSession::kTimeOutCode);
  EXPECT_FALSE(session.timerRunning());
}

TEST_F(MailSendTest, AServerWithoutStartTlsIsRefusedBeforeAnyLogin) {
  startSink({"--no-starttls"});
  start(account().smtpAccount());
  settle();
  EXPECT_EQ(outcomes, (std::vector<std::pair<Outcome, int>>{{Outcome::kFailed, 64}}));
  EXPECT_EQ(sink.output().find("MAIL "), std::string::npos);
  EXPECT_EQ(logLines.find(kSecret), std::string::npos);
}

TEST_F(MailSendTest, WithoutAnAccountTheSendFailsAtOnce) {
  start(std::nullopt);
  platform::mainQueue()->drain();
  EXPECT_EQ(
      outcomes,
      (std::vector<std::pair<Outcome, int>>{{Outcome::kFailed, ZQMailSendSession::kNotSentCode}}));
}

TEST_F(MailSendTest, TheTimeLimitWinsOverALateSuccess) {
  startSink({"--delay", "10"});
  start(account().smtpAccount());
  platform::mainQueue()->advanceClock(*clock, 7.9);
  EXPECT_TRUE(outcomes.empty());
  platform::mainQueue()->advanceClock(*clock, 0.1);
  EXPECT_EQ(outcomes, (std::vector<std::pair<Outcome, int>>{
                          {Outcome::kTimeLimit, ZQMailSendSession::kTimeOutCode}}));
  EXPECT_TRUE(session.isEnd());
  // The sink takes the mail ten seconds later; that report is dropped.
  ASSERT_TRUE(sink.waitLine("MAIL "));
  settle();
  EXPECT_EQ(outcomes.size(), 1u);
}

}  // namespace
