// The settings screen as a person goes through it: from the side menu's
// 选项, every row that leads somewhere is pressed in turn and opens the
// screen it names (its own texts, the settings rows gone) or, where the
// desktop has nothing to set, a prompt that says so; Esc comes back to the
// settings each time. The about page shows the app's name and version,
// and its rows open their pages. The machine's camera is a folder with a
// picture in it (--scan-frames), as a webcam the scanner may use.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRegularExpression>
#include <QString>
#include <QTextBrowser>
#include <string>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/shell/screens/zq_app_window.h"
#include "platform/foundation/foundation_test_support.h"

namespace settings_rows_flow {

using appflow::FlowApp;
using appflow::FlowOptions;

// A text only the settings screen itself shows (a switch row's title).
constexpr const char *kSettingsOnly = "播放时长限制";

// Opens a section from the side menu, brought out by a rightward drag
// over the content.
bool openSection(FlowApp &app, const QString &section) {
  return appflow::openSectionFromSideMenu(app, section);
}

// Back to the settings with Esc: their own row shows whole again.
bool backToSettings(FlowApp &app) {
  app.key(Qt::Key_Escape);
  return app.waitFor(kSettingsOnly, 10) && app.waitFor("选项", 10);
}

}  // namespace settings_rows_flow

TEST(SettingsRowsFlow, EverySettingsRowOpensWhatItNames) {
  using settings_rows_flow::kSettingsOnly;
  foundation_test::ScratchFolder camera;
  QImage frame(640, 480, QImage::Format_RGB32);
  frame.fill(QColor(90, 90, 90));
  ASSERT_TRUE(frame.save(QString::fromStdString(camera / "frame.png")));
  appflow::FlowOptions options;
  options.consented = true;
  options.args = {"--scan-frames", camera.path()};
  appflow::FlowApp app("every settings row opens what it names", options);
  ASSERT_TRUE(app.waitFor("去添加")) << app.screenText();

  ASSERT_TRUE(settings_rows_flow::openSection(app, "选项")) << app.screenText();
  ASSERT_TRUE(app.waitFor(kSettingsOnly, 10)) << app.screenText();
  app.shot("the settings");

  // Each row that leads somewhere, and a text only what it opens shows.
  struct Row {
    const char *title;
    const char *opened;
    bool prompt;  // a prompt over the settings, not a screen of its own
  };
  const Row rows[] = {
      {"抓拍张数", "5x", false},
      {"即时回放时长", "15s", false},
      {"云台转速", "9", false},
      {"温度温标", "华氏度（℉）", false},
      {"密码保护", "手势密码", false},
      {"消息免打扰",
       "本应用的消息通知由电脑系统管理：如需免打扰，请在系统的通知设置中关闭本应用的通知，或开启系"
       "统的勿扰模式。",
       true},
      {"Wi-Fi配置", "开始配置", false},
      {"找回设备密码", "在NVR人机或Web界面点击<忘记密码>后扫描", false},
      {"流量统计", "清空数据", false},
  };
  for (const Row &row : rows) {
    ASSERT_TRUE(app.click(row.title)) << row.title << ": " << app.screenText();
    ASSERT_TRUE(app.waitFor(row.opened, 10)) << row.title << ": " << app.screenText();
    if (!row.prompt) {
      // A screen of its own over the settings, titled as the row.
      ASSERT_TRUE(app.waitGone(kSettingsOnly, 10)) << row.title << ": " << app.screenText();
      if (std::string(row.title) != "找回设备密码") {
        EXPECT_TRUE(app.shows(row.title)) << row.title << ": " << app.screenText();
      }
    }
    app.shot(std::string("opened: ") + row.title);
    ASSERT_TRUE(settings_rows_flow::backToSettings(app)) << row.title << ": " << app.screenText();
    if (row.prompt) {
      ASSERT_TRUE(app.waitGone(row.opened, 10)) << app.screenText();
    }
  }

  // The about page: the app's name and version, and its rows' pages (the
  // agreements, with no way out to their host, the app's own copies).
  ASSERT_TRUE(app.click("关于"));
  ASSERT_TRUE(app.waitFor("Talvex", 10)) << app.screenText();
  ASSERT_TRUE(app.waitGone(kSettingsOnly, 10)) << app.screenText();
  bool version = false;
  for (const appflow::Seen &v : app.seen())
    version = version || v.text.contains(QRegularExpression("^版本 \\d+\\.\\d+\\.\\d+"));
  EXPECT_TRUE(version) << app.screenText();
  app.shot("the about page");
  ASSERT_TRUE(app.click("用户体验计划"));
  ASSERT_TRUE(app.waitFor("Beta计划", 10)) << app.screenText();
  EXPECT_TRUE(app.shows("日志开关")) << app.screenText();
  app.shot("the user experience programme");
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitFor("隐私政策", 10)) << app.screenText();
  ASSERT_TRUE(app.waitGone("Beta计划", 10)) << app.screenText();
  for (const char *agreement : {"隐私政策", "服务协议"}) {
    ASSERT_TRUE(app.click(agreement)) << app.screenText();
    ASSERT_TRUE(app.waitGone("用户体验计划", 10)) << agreement << ": " << app.screenText();
    // The app's own copy, its page titled as its row: nothing to load.
    ASSERT_TRUE(app.waitUntil(
        [&] {
          for (QTextBrowser *page : app.window()->findChildren<QTextBrowser *>())
            if (page->isVisible() && page->toPlainText().startsWith(agreement) &&
                page->toPlainText().size() > 100)
              return true;
          return false;
        },
        15))
        << agreement << ": " << app.screenText();
    EXPECT_FALSE(app.shows("页面加载失败，请检查电脑的网络连接后重试。")) << app.screenText();
    app.shot(std::string("the agreement: ") + agreement);
    app.key(Qt::Key_Escape);
    ASSERT_TRUE(app.waitFor("用户体验计划", 10)) << app.screenText();
  }
  ASSERT_TRUE(settings_rows_flow::backToSettings(app)) << app.screenText();
  app.shot("back in the settings");
}
