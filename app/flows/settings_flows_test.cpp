// The help and settings pages as a person opens them on a computer with no
// way out to the internet: every help row opens a page of real text, the
// agreements of the about page open the app's own copies; the feedback page
// on a wide, low window scrolls only up and down and shows 提交 whole; and
// the Wi-Fi camera set-up, on a computer without Wi-Fi, says so and what to
// do instead and leads back to the add page's LAN search, by its newer way
// and its older one.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QString>
#include <QTextBrowser>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/shell/screens/zq_app_window.h"

namespace settings_flow {

using appflow::FlowApp;
using appflow::FlowOptions;
using appflow::Seen;

// Opens a section from the side menu, brought out by a rightward drag
// over the content (its first screen has no menu button without devices).
bool openSection(FlowApp &app, const QString &section) {
  return appflow::openSectionFromSideMenu(app, section);
}

// The text of the web page shown (its text view), empty when none shows.
QString pageText(FlowApp &app) {
  QString text;
  for (QTextBrowser *page : app.window()->findChildren<QTextBrowser *>())
    if (page->isVisible()) text += page->toPlainText();
  return text;
}

// Back a step by the bar's back button (Esc does the same).
void back(FlowApp &app) {
  app.key(Qt::Key_Escape);
  app.pump(0.5);
}

}  // namespace settings_flow

TEST(SettingsFlow, EveryHelpRowOpensItsPageAndTheAgreementsReadOffline) {
  appflow::FlowOptions options;
  options.consented = true;
  appflow::FlowApp app("every help row opens its page", options);
  ASSERT_TRUE(app.waitFor("去添加")) << app.screenText();

  ASSERT_TRUE(settings_flow::openSection(app, "帮助")) << app.screenText();
  ASSERT_TRUE(app.waitFor("常见问题", 10)) << app.screenText();
  app.shot("the help section");
  ASSERT_TRUE(app.click("常见问题"));
  ASSERT_TRUE(app.waitUntil(
      [&] { return settings_flow::pageText(app).contains("添加设备时提示连接失败"); }, 10))
      << settings_flow::pageText(app).toStdString();
  app.shot("the questions page");
  settings_flow::back(app);
  ASSERT_TRUE(app.waitFor("功能介绍", 10)) << app.screenText();
  ASSERT_TRUE(app.click("功能介绍"));
  const char *topics[] = {"图标说明帮助", "云账号帮助", "实况帮助",     "回放帮助", "设备管理",
                          "文件管理",     "收藏夹帮助", "告警推送帮助", "远程配置"};
  for (const char *topic : topics) {
    ASSERT_TRUE(app.waitFor(topic, 10)) << app.screenText();
    ASSERT_TRUE(app.click(topic)) << topic;
    // A page of its own, its title at its head.
    ASSERT_TRUE(app.waitUntil([&] { return settings_flow::pageText(app).size() > 30; }, 10))
        << topic << ": " << app.screenText();
    EXPECT_TRUE(settings_flow::pageText(app).startsWith(QString(topic).remove("帮助")))
        << settings_flow::pageText(app).toStdString();
    app.shot(std::string("help: ") + topic);
    settings_flow::back(app);
  }

  // The about page's agreements, with no way out to their host: the app's
  // own copies, titled as their rows, as the consent shows them.
  ASSERT_TRUE(settings_flow::openSection(app, "选项")) << app.screenText();
  ASSERT_TRUE(app.waitFor("关于", 10)) << app.screenText();
  ASSERT_TRUE(app.click("关于"));
  ASSERT_TRUE(app.waitFor("服务协议", 10)) << app.screenText();
  app.shot("the about page");
  const struct {
    const char *row, *says;
  } agreements[] = {{"隐私政策", "talvex-keychain"}, {"服务协议", "录像与抓拍"}};
  for (const auto &agreement : agreements) {
    ASSERT_TRUE(app.click(agreement.row)) << app.screenText();
    ASSERT_TRUE(
        app.waitUntil([&] { return settings_flow::pageText(app).contains(agreement.says); }, 15))
        << agreement.row << ": " << app.screenText();
    EXPECT_TRUE(settings_flow::pageText(app).startsWith(agreement.row))
        << settings_flow::pageText(app).toStdString();
    EXPECT_FALSE(app.shows("页面加载失败，请检查电脑的网络连接后重试。")) << app.screenText();
    app.shot(std::string("the agreement: ") + agreement.row);
    settings_flow::back(app);
    ASSERT_TRUE(app.waitFor("用户体验计划", 10)) << app.screenText();
  }
}

// The feedback page in a landscape window of 1280×712: one scroll bar at
// most, up and down, and its 提交 within the page, whole.
TEST(SettingsFlow, TheFeedbackPageInAWideLowWindowShowsItsSubmitButtonWhole) {
  appflow::FlowOptions options;
  options.consented = true;
  options.args = {"--window", "1280x712"};
  appflow::FlowApp app("the feedback page at 1280x712", options);
  ASSERT_TRUE(app.waitFor("去添加")) << app.screenText();
  ASSERT_TRUE(settings_flow::openSection(app, "帮助")) << app.screenText();
  ASSERT_TRUE(app.waitFor("意见反馈", 10)) << app.screenText();
  ASSERT_TRUE(app.click("意见反馈"));
  ASSERT_TRUE(app.waitFor("提交", 10)) << app.screenText();
  app.pump(1);
  app.shot("the feedback page");
  QScrollArea *page = nullptr;
  for (auto *area : app.window()->findChildren<QScrollArea *>("scrollView"))
    if (area->isVisible() && area->widget() && area->widget()->objectName() == "feedbackContent")
      page = area;
  ASSERT_TRUE(page) << app.screenText();
  EXPECT_FALSE(page->horizontalScrollBar()->isVisible());
  EXPECT_LE(page->widget()->width(), page->viewport()->width());
  QPushButton *submit = nullptr;
  for (auto *b : page->widget()->findChildren<QPushButton *>())
    if (b->text() == "提交") submit = b;
  ASSERT_TRUE(submit);
  const QRect shown(submit->mapTo(page->viewport(), QPoint(0, 0)), submit->size());
  EXPECT_TRUE(page->viewport()->rect().contains(shown))
      << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height() << " in "
      << page->viewport()->width() << "x" << page->viewport()->height();
}

// The choice lists by keyboard, in the window `options` gives: the first
// ↓ moves off the chosen row, so in 温度温标 one ↓ and Enter pick 华氏度;
// in 抓拍张数 (1x chosen) one ↓ and Enter pick 3x, then one ↑ and Enter
// 1x again; Esc leaves a list with the choice as it was.
namespace settings_flow {

void chooseByKeyboard(FlowOptions options, const std::string &flow) {
  options.consented = true;
  FlowApp app(flow, options);
  ASSERT_TRUE(app.waitFor("去添加")) << app.screenText();
  ASSERT_TRUE(openSection(app, "选项")) << app.screenText();
  ASSERT_TRUE(app.waitFor("温度温标", 10)) << app.screenText();
  ASSERT_TRUE(app.click("温度温标"));
  ASSERT_TRUE(app.waitFor("华氏度（℉）", 10)) << app.screenText();
  app.pump(0.5);
  app.key(Qt::Key_Down);
  app.pump(0.3);
  app.shot("温度温标, one ↓: the keyboard on 华氏度");
  app.key(Qt::Key_Return);
  ASSERT_TRUE(app.waitGone("摄氏度（℃）", 10)) << "the list stayed open: " << app.screenText();
  ASSERT_TRUE(app.waitFor("抓拍张数", 10)) << app.screenText();
  EXPECT_TRUE(app.waitFor("华氏度（℉）", 10)) << app.screenText();
  app.shot("back in the settings, ℉ kept");

  ASSERT_TRUE(app.shows("1x")) << app.screenText();
  struct Step {
    int key;
    const char *picked;
  } steps[] = {{Qt::Key_Down, "3x"}, {Qt::Key_Up, "1x"}, {Qt::Key_Escape, "1x"}};
  for (const Step &step : steps) {
    ASSERT_TRUE(app.click("抓拍张数"));
    ASSERT_TRUE(app.waitFor("5x", 10)) << app.screenText();
    ASSERT_TRUE(app.waitGone("温度温标", 10)) << app.screenText();
    app.pump(0.5);
    app.key(step.key);
    app.pump(0.3);
    app.shot(std::string("抓拍张数 after the keys, for ") + step.picked);
    if (step.key != Qt::Key_Escape) app.key(Qt::Key_Return);
    ASSERT_TRUE(app.waitFor("温度温标", 10)) << "the list stayed open: " << app.screenText();
    ASSERT_TRUE(app.waitGone("5x", 10)) << app.screenText();
    EXPECT_TRUE(app.shows(step.picked)) << step.picked << ": " << app.screenText();
    app.shot(std::string("back in the settings, ") + step.picked);
  }
}

}  // namespace settings_flow

TEST(SettingsFlow, TheChoiceListsTakeTheArrowsAndEnter) {
  settings_flow::chooseByKeyboard({}, "the choice lists by keyboard");
}

TEST(SettingsFlow, TheChoiceListsTakeTheArrowsAndEnterInALandscapeWindow) {
  appflow::FlowOptions options;
  options.desktopWindow = true;
  settings_flow::chooseByKeyboard(options, "the choice lists by keyboard, landscape");
}

TEST(SettingsFlow, TheWiFiSetUpOnAComputerWithoutWiFiSaysSoAndWhatToDoInstead) {
  appflow::FlowOptions options;
  options.consented = true;
  appflow::FlowApp app("the Wi-Fi set-up without Wi-Fi", options);
  ASSERT_TRUE(app.waitFor("去添加")) << app.screenText();
  ASSERT_TRUE(app.click("去添加"));
  ASSERT_TRUE(app.waitFor("Wi-Fi摄像机配置", 10)) << app.screenText();
  ASSERT_TRUE(app.click("Wi-Fi摄像机配置"));
  ASSERT_TRUE(app.waitFor("准备配置", 10)) << app.screenText();
  app.shot("the prepare step");
  // The older set-up's ways are a link away, and back.
  ASSERT_TRUE(app.click("其他添加方式：设备扫码或AP热点")) << app.screenText();
  ASSERT_TRUE(app.waitFor("设备扫码添加", 10)) << app.screenText();
  EXPECT_TRUE(app.shows("AP热点添加")) << app.screenText();
  app.shot("the other ways");
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitFor("准备配置", 10)) << app.screenText();
  ASSERT_TRUE(app.waitGone("设备扫码添加", 10)) << app.screenText();
  ASSERT_TRUE(app.clickNamed("checkDevBtn"));
  ASSERT_TRUE(app.click("Wi-Fi单品添加为本地设备"));
  ASSERT_TRUE(app.waitFor("这台电脑没有无线网卡，", 10)) << app.screenText();
  EXPECT_TRUE(app.shows("局域网搜索")) << app.screenText();
  EXPECT_FALSE(app.shows("请将手机连接至Wi-Fi")) << app.screenText();
  EXPECT_FALSE(app.shows("去设置")) << "no Wi-Fi settings to go to: " << app.screenText();
  app.shot("told there is no Wi-Fi");
  // Nothing on the set-up can go on without Wi-Fi: 我知道了 leads to the add
  // page the text points to.
  ASSERT_TRUE(app.click("我知道了"));
  ASSERT_TRUE(app.waitGone("这台电脑没有无线网卡，", 10)) << app.screenText();
  ASSERT_TRUE(app.waitGone("配置设备", 10)) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "局域网搜索")) << app.screenText();
  EXPECT_TRUE(app.shows("IP/域名添加")) << app.screenText();
  EXPECT_TRUE(app.shows("免注册添加设备")) << app.screenText();
  app.shot("back on the add page");

  // The older set-up, by the camera's QR code, ends the same way.
  ASSERT_TRUE(app.click("Wi-Fi摄像机配置"));
  ASSERT_TRUE(app.waitFor("准备配置", 10)) << app.screenText();
  ASSERT_TRUE(app.click("其他添加方式：设备扫码或AP热点")) << app.screenText();
  ASSERT_TRUE(app.waitFor("设备扫码添加", 10)) << app.screenText();
  ASSERT_TRUE(app.click("设备扫码添加"));
  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("QPushButton", "checkButton"); }, 10))
      << app.screenText();
  ASSERT_TRUE(app.clickNamed("checkButton"));
  ASSERT_TRUE(app.clickNamed("localDeviceButton"));
  ASSERT_TRUE(app.waitFor("这台电脑没有无线网卡，", 15)) << app.screenText();
  app.shot("the older set-up told there is no Wi-Fi");
  ASSERT_TRUE(app.click("我知道了"));
  ASSERT_TRUE(app.waitGone("这台电脑没有无线网卡，", 10)) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "局域网搜索")) << app.screenText();
  EXPECT_TRUE(app.shows("免注册添加设备")) << app.screenText();
  app.shot("the older set-up back on the add page");

  // And the LAN search is a click away.
  ASSERT_TRUE(app.click("局域网搜索"));
  EXPECT_TRUE(app.waitFor("自动搜索", 10)) << app.screenText();
  app.shot("the LAN search");
}
