// The frame every kit prompt is drawn in: its cover over the window, its
// panel in the middle through a resize, Esc and Enter as its answers, and
// nothing left once the window goes.
#include "app/kit/screens/zq_kit_alert_frame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "app/kit/screens/zq_alert_keys.h"
#include "app/kit/screens/zq_kit_alert_test_support.h"

namespace zq_kit_alert_frame_test {

// Builds a frame with a 201 by 120 panel and records its answers in order. The member order
// matters: the frame has to exist before the panel that is created as its child.
struct KitAlertFrame : ::testing::Test {
  KitPromptHost host;
  std::vector<std::string> answers;
  QPointer<ZQKitAlertFrame> frame = new ZQKitAlertFrame;
  QPointer<QWidget> panel = new QWidget(frame);

  void SetUp() override {
    host.window->activateWindow();
    QApplication::setActiveWindow(host.window.get());
    panel->resize(201, 120);
    frame->setAlertPanel(panel);
    frame->setAnswers([this] { answers.push_back("cancel"); },
                      [this] { answers.push_back("default"); });
  }
  // The pointer is null if the test has already had the frame deleted, and deleting null does
  // nothing. Otherwise the panel goes with its parent.
  void TearDown() override { delete frame.data(); }
  // Distance between the two centres in pixels, across plus down.
  int offCentre() const {
    return (panel->geometry().center() - frame->rect().center()).manhattanLength();
  }
};

}  // namespace zq_kit_alert_frame_test

using zq_kit_alert_frame_test::KitAlertFrame;

TEST_F(KitAlertFrame, EscGivesTheCancelAnswerAndEnterTheDefault) {
  const std::pair<Qt::Key, const char *> cases[] = {
      {Qt::Key_Escape, "cancel"}, {Qt::Key_Return, "default"}, {Qt::Key_Enter, "default"}};
  ASSERT_TRUE(frame->presentIn(host.window.get()));
  for (auto [key, expected] : cases) {
    answers.clear();
    // The key goes to whatever holds the focus, so the case also requires presenting the frame to
    // have brought the focus inside it.
    QWidget *to = QApplication::focusWidget();
    ASSERT_TRUE(to && (to == frame || frame->isAncestorOf(to)));
    QTest::keyClick(to, key);
    EXPECT_EQ(answers, std::vector<std::string>{expected}) << key;
  }
  EXPECT_EQ(ZQAlertKeys::topmostIn(host.window.get()), frame.data());
  // Taken down, it is no longer the window's alert.
  frame->takeDown(false);
  EXPECT_EQ(frame->parentWidget(), host.window.get());
  EXPECT_FALSE(ZQAlertKeys::topmostIn(host.window.get()));
}

TEST_F(KitAlertFrame, CoversTheWindowAndKeepsThePanelCentredThroughAResize) {
  frame->setPanelLift(20);
  ASSERT_TRUE(frame->presentIn(host.window.get()));
  EXPECT_EQ(frame->geometry(), host.window->rect());
  // In the 390 by 844 window the panel's left edge is at 94, and its top is at 362 less the lift
  // of 20, so 342.
  EXPECT_EQ(panel->geometry(), QRect((390 - 201) / 2, (844 - 120) / 2 - 20, 201, 120));
  for (QSize size : {QSize(844, 390), QSize(601, 777), QSize(390, 844)}) {
    host.window->resize(size);
    EXPECT_EQ(frame->geometry(), QRect(QPoint(), size));
    // One pixel is allowed for integer halving: at a height of 777 the panel's top is 328 and its
    // centre 387, while the frame's centre is 388. A lift still in force would show up as about
    // 20.
    EXPECT_LE(offCentre(), 1) << size.width() << "x" << size.height();
  }
  // A press on the cover reaches nothing under it.
  auto *under = new QPushButton("under", host.window.get());
  under->setGeometry(0, 0, 80, 30);
  under->show();
  // The button was added after the frame and would otherwise stand above it.
  frame->raise();
  int clicks = 0;
  QObject::connect(under, &QPushButton::clicked, [&] { ++clicks; });
  EXPECT_EQ(QApplication::widgetAt(under->mapToGlobal(QPoint(5, 5))), frame.data());
  QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(clicks, 0);
}

TEST_F(KitAlertFrame, ClosingTheWindowWithItUpLeavesNothingBehind) {
  ASSERT_TRUE(frame->presentIn(host.window.get()));
  // Counted after presenting, because until then the parentless frame is a top-level widget
  // itself.
  const int windows = QApplication::topLevelWidgets().size();
  frame->animateIn();
  ASSERT_TRUE(frame->isVisible());
  // Released from the unique_ptr because WA_DeleteOnClose hands the deletion to Qt; keeping it
  // there would delete the window twice.
  QWidget *window = host.window.release();
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->close();
  KitPromptHost::flushDeletes();
  EXPECT_FALSE(frame) << "it goes with its window";
  EXPECT_FALSE(panel);
  EXPECT_FALSE(ZQAlertKeys::topmostIn(nullptr));
  EXPECT_EQ(QApplication::topLevelWidgets().size(), windows - 1);
}

TEST_F(KitAlertFrame, RemovedItLeavesItsWindowAsItWas) {
  ASSERT_TRUE(frame->presentIn(host.window.get()));
  const QObjectList before = host.window->children();
  frame->takeDown(true);
  EXPECT_FALSE(frame->parentWidget());
  KitPromptHost::flushDeletes();
  EXPECT_FALSE(frame);
  QObjectList after = host.window->children();
  // The frame was in the first list, so exactly one child fewer is expected.
  EXPECT_EQ(after.size() + 1, before.size());
  host.window->resize(500, 500);  // the window no longer reaches a frame
  EXPECT_FALSE(ZQAlertKeys::topmostIn(host.window.get()));
}
