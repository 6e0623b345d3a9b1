// The program on an English desktop (LANG=en_US.UTF-8, LANGUAGE unset). The
// app carries Chinese texts only, so a screen reads in one language and in
// one hand: the recordings screen's calendar (on the simulated recorder,
// tools/liveview/sim_app_camera.sh) names its weekdays in Chinese under its
// Chinese title and buttons, not in English; the first start's screens draw
// every Chinese text in the app's simplified-Chinese face, never a
// fallback's Japanese forms; and the texts show whole.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLabel>
#include <QRawFont>
#include <QStringList>
#include <QTextLayout>
#include <QWidget>
#include <string>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/kit/screens/zq_calendar_week_view.h"
#include "app/playback/widgets/zq_custom_calendar_view.h"
#include "app/shell/screens/zq_app_window.h"
#include "platform/foundation/foundation_test_support.h"
#include "testsupport/peer_process.h"

// Named: the flows build as one unit, where anonymous names meet.
namespace english_desktop_flow {

using appflow::FlowApp;
using appflow::FlowOptions;

QWidget *topOf(FlowApp &app) { return static_cast<QWidget *>(app.window()); }

// The weekday names of the calendar the window shows, Sunday first; empty
// while none shows.
QStringList weekdayNamesShown(FlowApp &app) {
  for (auto *calendar : topOf(app)->findChildren<ZQCustomCalendarView *>()) {
    if (!calendar->isVisible() || !calendar->weekView || !calendar->weekView->isVisible()) continue;
    QStringList names;
    for (int tag = 1; tag <= 7; ++tag)
      if (QLabel *name = calendar->weekView->viewWithTag(tag)) names << name->text();
    return names;
  }
  return {};
}

// The shown texts that are an English weekday's short name.
QStringList englishWeekdaysShown(FlowApp &app) {
  static const QStringList english = {"Sun", "Mon",  "Tue", "Tues", "Wed",
                                      "Thu", "Thur", "Fri", "Sat"};
  QStringList found;
  for (const appflow::Seen &v : app.seen())
    if (english.contains(v.text.trimmed())) found << v.text;
  return found;
}

bool hasHan(const QString &text) {
  for (QChar c : text)
    if (c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff) return true;
  return false;
}

// The shown labels and buttons whose Chinese text draws in another face
// than the app's own (its font's first family as the desktop resolves it),
// one a line with the face; "" when none.
std::string hanInAnotherFace(FlowApp &app) {
  const QString own = QFontInfo(QApplication::font()).family();
  std::string out;
  for (const appflow::Seen &v : app.seen()) {
    if (!hasHan(v.text) || !v.widget ||
        !(qobject_cast<QLabel *>(v.widget) || qobject_cast<QAbstractButton *>(v.widget)))
      continue;
    QTextLayout layout(v.text, v.widget->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun &run : layout.glyphRuns()) {
      const QString face = run.rawFont().familyName();
      if (face != own && run.glyphIndexes().size() > 0)
        out +=
            v.text.toStdString() + ": " + face.toStdString() + " (not " + own.toStdString() + ")\n";
    }
  }
  return out;
}

// What a screen of the first start must read: its texts whole, none over
// another, the Chinese in the app's face.
void expectReadsWhole(FlowApp &app, const char *screen) {
  const std::vector<appflow::Seen> seen = app.seen();
  EXPECT_EQ(appflow::textsCutOff(seen, topOf(app)), "") << screen;
  EXPECT_EQ(appflow::textsOverlapping(seen, topOf(app)), "") << screen;
  EXPECT_EQ(hanInAnotherFace(app), "") << screen;
}

TEST(EnglishDesktopFlow, TheFirstStartsScreensDrawTheirChineseInTheAppsFace) {
  FlowOptions options;
  options.lang = "en_US.UTF-8";
  FlowApp app("the first start on an English desktop", options);
  ASSERT_TRUE(app.waitFor("同意")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "同意")) << app.screenText();
  app.shot("the consent");
  expectReadsWhole(app, "the consent");
  ASSERT_TRUE(app.click("同意")) << app.screenText();
  ASSERT_TRUE(app.waitFor("立即体验")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "立即体验")) << app.screenText();
  app.shot("the login");
  expectReadsWhole(app, "the login");
  ASSERT_TRUE(app.click("注册")) << app.screenText();
  ASSERT_TRUE(app.waitFor("我已阅读并同意")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "我已阅读并同意")) << app.screenText();
  app.shot("the sign-up");
  expectReadsWhole(app, "the sign-up");
}

TEST(EnglishDesktopFlow, TheRecordingCalendarNamesItsWeekdaysInTheScreensLanguage) {
  foundation_test::ScratchFolder peers;
  testsupport::PeerProcess camera;
  const int port = appflow::startAppCamera(camera, peers.path());
  ASSERT_GT(port, 0) << camera.errors();
  FlowOptions options = appflow::addedByTheProgram(port);
  options.lang = "en_US.UTF-8";
  FlowApp app("the recording calendar on an English desktop", options);
  ASSERT_TRUE(app.waitFor("查看回放", 60)) << app.screenText();
  ASSERT_TRUE(appflow::waitForPictures(app, 1, 60)) << app.screenText();
  app.shot("live view");

  ASSERT_TRUE(app.click("查看回放")) << app.screenText();
  ASSERT_TRUE(app.waitFor("回放", 20)) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return app.clickNamed("searchButton"); }, 20))
      << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return weekdayNamesShown(app).size() == 7; }, 10))
      << app.screenText();
  app.pump(1);
  app.shot("the calendar");
  EXPECT_EQ(weekdayNamesShown(app).join(' ').toStdString(), "周日 周一 周二 周三 周四 周五 周六");
  EXPECT_EQ(englishWeekdaysShown(app).join(' ').toStdString(), "") << app.screenText();
  const std::vector<appflow::Seen> seen = app.seen();
  EXPECT_EQ(appflow::textsCutOff(seen, topOf(app)), "");
  EXPECT_EQ(appflow::textsOverlapping(seen, topOf(app)), "");
  camera.closeInput();
}

}  // namespace english_desktop_flow
