// First start, as a new user meets it: the consent in the desktop's
// language, answering the keyboard, nothing sent anywhere before it is
// agreed, and the app once it is.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QString>
#include <QTextBrowser>
#include <atomic>
#include <string>
#include <thread>

#include "app/flows/flow_app.h"
#include "app/shell/screens/zq_app_window.h"
#include "platform/foundation/application.h"

namespace {

using appflow::FlowApp;
using appflow::FlowOptions;

// A port on 127.0.0.1 that counts the connections made to it, standing in
// for the cloud's service hosts.
class CountingPort {
 public:
  CountingPort() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 ||
        listen(fd_, 64) != 0 || getsockname(fd_, reinterpret_cast<sockaddr *>(&a), &len) != 0)
      return;
    port = ntohs(a.sin_port);
    thread_ = std::thread([this] {
      while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        const int c = accept(fd_, nullptr, nullptr);
        if (c < 0) continue;
        ++connections;
        close(c);
      }
    });
  }
  ~CountingPort() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
  }
  int port = 0;
  std::atomic<int> connections{0};

 private:
  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Chinese characters in a text.
bool hasHan(const QString &text) {
  for (QChar c : text)
    if (c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff) return true;
  return false;
}

// The consent's body: the longest text shown.
QString consentBody(const FlowApp &app) {
  QString body;
  for (const appflow::Seen &v : app.seen())
    if (v.text.size() > body.size()) body = v.text;
  return body;
}

// The text of the web page shown (its text view), empty when none shows.
QString pageText(FlowApp &app) {
  QString text;
  for (QTextBrowser *page : app.window()->findChildren<QTextBrowser *>())
    if (page->isVisible()) text += page->toPlainText();
  return text;
}

}  // namespace

TEST(FirstStartFlow, TheConsentInChineseAndNothingSentBeforeAgreeing) {
  CountingPort cloud;
  ASSERT_GT(cloud.port, 0);
  const std::string host = "127.0.0.1:" + std::to_string(cloud.port);
  FlowOptions options;
  options.lang = "zh_CN.UTF-8";
  // Both service areas' hosts are the counting port.
  options.settings = {{"ZQ_DEFAULT_HOST_CHINA", host}, {"ZQ_DEFAULT_HOST_FOREIGN", host}};
  FlowApp app("the consent in Chinese, nothing sent before agreeing", options);
  ASSERT_TRUE(app.waitFor("同意")) << app.screenText();
  app.pump(3);  // what the launch would send meanwhile
  app.shot("the consent");
  const QString body = consentBody(app);
  EXPECT_TRUE(hasHan(body)) << body.toStdString();
  EXPECT_EQ(cloud.connections, 0) << "the app went online before the user agreed";

  ASSERT_TRUE(app.click("同意")) << app.screenText();
  ASSERT_TRUE(app.waitFor("立即体验")) << app.screenText();
  app.shot("agreed");
  // The login screen's title is the app's own name, as every dialog's is.
  const QString appName = QString::fromStdString(platform::Application::displayName());
  EXPECT_TRUE(app.shows(appName)) << appName.toStdString() << " not shown:\n" << app.screenText();
  // Once agreed, the launch's requests go out.
  EXPECT_TRUE(app.waitUntil([&] { return cloud.connections > 0; }, 30));
}

// The consent by keyboard alone: Tab goes round its four buttons and
// stays in the dialog, Shift+Tab goes back, and Enter presses the button
// the keyboard is on: 服务协议 opens the agreement; back, Tab round to 同意
// and Enter agrees.
TEST(FirstStartFlow, TheConsentAnswersTabAndEnter) {
  FlowApp app("the consent by keyboard", FlowOptions{});
  ASSERT_TRUE(app.waitFor("同意")) << app.screenText();
  app.pump(1);
  const auto focused = [&]() -> QString {
    QWidget *w = QApplication::focusWidget();
    auto *button = qobject_cast<QPushButton *>(w);
    return button ? button->text() : QString();
  };
  EXPECT_EQ(focused().toStdString(), "同意");
  app.shot("the consent, 同意 on the keyboard");
  const char *round[] = {"服务协议", "隐私政策", "取消", "同意", "服务协议"};
  for (const char *next : round) {
    app.key(Qt::Key_Tab);
    app.pump(0.2);
    EXPECT_EQ(focused().toStdString(), next);
  }
  app.key(Qt::Key_Backtab, Qt::ShiftModifier);
  app.pump(0.2);
  EXPECT_EQ(focused().toStdString(), "同意");
  app.key(Qt::Key_Tab);
  app.pump(0.2);
  ASSERT_EQ(focused().toStdString(), "服务协议");
  app.shot("服务协议 on the keyboard");
  app.key(Qt::Key_Return);
  ASSERT_TRUE(app.waitUntil([&] { return pageText(app).contains("录像与抓拍"); }, 15))
      << app.screenText();
  app.shot("the agreement opened by Enter");
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitFor("同意", 10)) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return !pageText(app).contains("录像与抓拍"); }, 10));
  app.pump(0.5);
  for (int i = 0; i < 8 && focused() != "同意"; ++i) {
    app.key(Qt::Key_Tab);
    app.pump(0.2);
  }
  ASSERT_EQ(focused().toStdString(), "同意");
  app.key(Qt::Key_Return);
  ASSERT_TRUE(app.waitFor("立即体验")) << app.screenText();
  app.shot("agreed by Enter");
}

// The app carries Chinese texts only: on a desktop in another language the
// dialog is Chinese throughout, never an English body under a Chinese title
// and buttons. Its documents open from the app's own copies, which read the
// same with no network and go nowhere before consent. One start a test: a
// second app in the same process could find the first one's dialog.
static void consentInOneLanguageAndItsDocumentsOffline(const char *lang) {
  CountingPort policyHost;
  ASSERT_GT(policyHost.port, 0);
  const std::string host = "127.0.0.1:" + std::to_string(policyHost.port);
  FlowOptions options;
  options.lang = lang;
  options.settings = {{"ZQ_POLICY_WEB_HOST_CHINA", host}, {"ZQ_POLICY_WEB_HOST_FOREIGN", host}};
  FlowApp app(std::string("the consent on a ") + lang + " desktop", options);
  ASSERT_TRUE(app.waitFor("同意")) << app.screenText();
  app.shot("the consent");
  const QString body = consentBody(app);
  EXPECT_TRUE(hasHan(body)) << lang << ": " << body.toStdString();
  EXPECT_TRUE(app.shows("服务协议及隐私政策")) << app.screenText();

  ASSERT_TRUE(app.click("隐私政策")) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return pageText(app).contains("密钥存储"); }, 15))
      << lang << ": " << pageText(app).toStdString();
  app.shot("the privacy policy, from the app's own copy");
  EXPECT_FALSE(app.shows("网络不可用，请检查网络设置"));
  EXPECT_EQ(policyHost.connections, 0) << "a document went to the network before consent";
}

TEST(FirstStartFlow, TheConsentInOneLanguageOnAnEnglishDesktopAndItsDocumentsReadOffline) {
  consentInOneLanguageAndItsDocumentsOffline("en_GB.UTF-8");
}

TEST(FirstStartFlow, TheConsentInOneLanguageOnACDesktopAndItsDocumentsReadOffline) {
  consentInOneLanguageAndItsDocumentsOffline("C.UTF-8");
}
