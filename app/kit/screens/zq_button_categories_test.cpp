/*
 * Drives real widgets with simulated mouse input and reads back what they would show, without
 * comparing pixels on a screen. The button cases set a look, press or check the button, and read
 * state, colour and picture through the category's getters. The label cases follow copied text to
 * the clipboard and a long press through a clock moved by hand. Clipboard, localizer and clock are
 * shared by the whole process, so what one case leaves there is visible to the next.
 */
#include "app/kit/screens/zq_button_categories.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>

#include "app/kit/screens/zq_base_navigation_button.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_label_copy.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/main_queue.h"

namespace {

// A null image gives an invalid colour, which equals no real one, so a missing picture fails the
// comparison instead of reading a pixel that is not there.
QColor topLeft(const QImage &image) { return image.isNull() ? QColor() : image.pixelColor(0, 0); }

TEST(ZQButtonCategory, NeitherNameNorColourLeavesTheButtonAlone) {
  QPushButton button;
  ZQButtonCategory::setImageWithName(&button, std::nullopt, std::nullopt,
                                     ZQControlState::Highlighted);
  // A look would be created by the first setter to run, so its absence shows that none ran.
  EXPECT_EQ(button.findChild<QObject *>("zq_button_look"), nullptr);
  EXPECT_TRUE(ZQButtonCategory::adjustsImageWhenHighlighted(&button));
}

TEST(ZQButtonCategory, AColourBecomesTheBackgroundPictureOfItsStateOnly) {
  QPushButton button;
  button.resize(40, 20);
  button.setCheckable(true);
  ZQButtonCategory::setImageWithName(&button, std::nullopt, QColor("#ff0000"),
                                     ZQControlState::Highlighted);
  ZQButtonCategory::setBackgroundColour(&button, QColor("#00ff00"), ZQControlState::Selected);
  EXPECT_FALSE(ZQButtonCategory::adjustsImageWhenHighlighted(&button));
  EXPECT_TRUE(ZQButtonCategory::currentBackgroundImage(&button).isNull());  // normal: none
  // setDown emits no pressed signal; the getters still answer because they read the button's state
  // afresh.
  button.setDown(true);
  EXPECT_EQ(ZQButtonCategory::currentState(&button), ZQControlState::Highlighted);
  EXPECT_EQ(ZQButtonCategory::currentBackgroundImage(&button).size(), QSize(40, 20));
  EXPECT_EQ(topLeft(ZQButtonCategory::currentBackgroundImage(&button)), QColor("#ff0000"));
  // Let go first: held down ranks before checked, so the red picture would otherwise still be the
  // answer.
  button.setDown(false);
  button.setChecked(true);
  // The size tells the two setters apart: setBackgroundColour stores 1 x 1, while the highlighted
  // picture was made at the button's 40 x 20.
  EXPECT_EQ(ZQButtonCategory::currentBackgroundImage(&button).size(), QSize(1, 1));
  EXPECT_EQ(topLeft(ZQButtonCategory::currentBackgroundImage(&button)), QColor("#00ff00"));
  EXPECT_EQ(ZQButtonCategory::imageWithColor(Qt::blue).size(), QSize(1, 1));
}

TEST(ZQButtonCategory, NormalStateColourIsSetOnceAndWiresNothing) {
  QPushButton button;
  button.resize(40, 20);
  // White gives the next call something to remember: it becomes the old colour and red the changed
  // one, although Normal wires no signal.
  ZQButtonCategory::setViewBackgroundColor(&button, Qt::white);
  ZQButtonCategory::setBackgroundColor(&button, Qt::red, ZQControlState::Normal);
  EXPECT_EQ(ZQButtonCategory::backgroundColor(&button), QColor(Qt::red));
  ZQButtonCategory::setViewBackgroundColor(&button, Qt::white);
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(ZQButtonCategory::backgroundColor(&button), QColor(Qt::white));
  EXPECT_EQ(button.property("oldbackgroundColor").value<QColor>(), QColor(Qt::white));
  EXPECT_EQ(button.property("changedbackgroundColor").value<QColor>(), QColor(Qt::red));
}

TEST(ZQButtonCategory, HighlightedColourShowsWhileHeldAndTheOldOneReturns) {
  for (bool liftInside : {true, false}) {
    QWidget window;
    window.resize(200, 100);
    QPushButton button(&window);
    button.setGeometry(10, 10, 40, 20);
    ZQButtonCategory::setViewBackgroundColor(&button, Qt::white);
    // White is recorded here as the colour to return to, before the change to grey.
    ZQButtonCategory::setBackgroundColor(&button, Qt::red, ZQControlState::Highlighted);
    EXPECT_EQ(ZQButtonCategory::backgroundColor(&button), QColor(Qt::white));
    ZQButtonCategory::setViewBackgroundColor(&button, Qt::gray);  // later change: not restored
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(ZQButtonCategory::backgroundColor(&button), QColor(Qt::red));
    if (liftInside) {
      QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
    } else {
      // The point is in button coordinates: (150, 80) lies outside the 40 x 20 button but, at
      // (160, 90), still within the window.
      QTest::mouseMove(&button, QPoint(150, 80));
      QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(150, 80));
    }
    EXPECT_EQ(ZQButtonCategory::backgroundColor(&button), QColor(Qt::white)) << liftInside;
  }
}

TEST(ZQButtonCategory, ALaterCallReplacesTheHeldColourWithoutWiringTwice) {
  QPushButton button;
  button.resize(40, 20);
  int presses = 0;
  ZQButtonCategory::setBackgroundColor(&button, Qt::red, ZQControlState::Selected);
  ZQButtonCategory::setBackgroundColor(&button, Qt::blue, ZQControlState::Highlighted);
  // Connected after the category's own slot, and slots run in the order of connection, so the
  // background has already changed when this one looks.
  QObject::connect(&button, &QPushButton::pressed, [&] {
    ++presses;
    EXPECT_EQ(ZQButtonCategory::backgroundColor(&button), QColor(Qt::blue));
  });
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(presses, 1);
  // The button had no colour of its own at either call.
  EXPECT_EQ(ZQButtonCategory::backgroundColor(&button), QColor(Qt::transparent));
}

TEST(ZQBaseNavigationButton, HeldDownItShowsTheThemeHighlight) {
  ZQBaseNavigationBackButton back(QRect(0, 0, 44, 44), nullptr);
  ZQBaseNavigationMenuButton menu;
  for (ZQBaseNavigationButton *button : {static_cast<ZQBaseNavigationButton *>(&back),
                                         static_cast<ZQBaseNavigationButton *>(&menu)}) {
    EXPECT_TRUE(ZQButtonCategory::currentBackgroundImage(button).isNull());
    button->setDown(true);
    EXPECT_EQ(topLeft(ZQButtonCategory::currentBackgroundImage(button)),
              themeColorWithName("navigation.button.highlighted.color"));
    EXPECT_FALSE(ZQButtonCategory::adjustsImageWhenHighlighted(button));
  }
  EXPECT_EQ(ZQButtonCategory::currentBackgroundImage(&back).size(), QSize(44, 44));
}

TEST(ZQLabelCopy, CopyableLabelsTakeFocusAndCopyTheirPlainText) {
  QLabel label("abc");
  EXPECT_FALSE(ZQLabelCopy::isCopyable(&label));
  EXPECT_FALSE(ZQLabelCopy::canBecomeFirstResponder(&label));
  ZQLabelCopy::setIsCopyable(&label, true);
  EXPECT_TRUE(ZQLabelCopy::isCopyable(&label));
  EXPECT_EQ(label.focusPolicy(), Qt::ClickFocus);
  ZQLabelCopy::copyText(&label);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "abc");

  // Markup must not reach the clipboard: the tags are dropped, the letters kept.
  QLabel rich("<b>a</b>bc");
  ZQLabelCopy::copyText(&rich);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "abc");
}

TEST(ZQLabelCopy, TheMenuComesOnlyWhenThePressBeganAndCopies) {
  platform::Localizer::setPreferredLanguages({"en"});
  platform::Localizer::setStringTable("en", {{"复制", "Copy"}});
  QLabel label("12345678");
  ZQLabelCopy::setIsCopyable(&label, true);
  EXPECT_EQ(ZQLabelCopy::handleTap(&label, false), nullptr);
  QMenu *menu = ZQLabelCopy::handleTap(&label, true);
  // Fatal checks, as the lines below follow the pointer and take the first action.
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 1);
  EXPECT_EQ(menu->actions()[0]->text(), "Copy");
  // Emptied so that the text found afterwards has to come from the action.
  QGuiApplication::clipboard()->clear();
  menu->actions()[0]->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "12345678");
  menu->close();
  platform::Localizer::clearStringTables();
}

TEST(ZQLabelCopy, APressHeldForTheHoldIntervalOfTheClockBringsTheMenu) {
  auto clock = std::make_shared<platform::ManualClock>();
  platform::Clock::install(clock);
  // Takes the manual clock out again on any way out of the case. Locals are destroyed in reverse
  // order, so the label below goes while that clock is still installed.
  struct Restore {
    ~Restore() { platform::Clock::install(nullptr); }
  } restore;
  // Milliseconds to seconds: 800 ms gives 0.8.
  const double hold = QGuiApplication::styleHints()->mousePressAndHoldInterval() / 1000.0;
  QLabel label("12345678");
  label.resize(100, 20);
  ZQLabelCopy::setIsCopyable(&label, true);
  label.show();
  auto menus = [&label] { return label.findChildren<QMenu *>().size(); };
  // Let go before the interval: a tap, no menu, and none later either.
  QTest::mousePress(&label, Qt::LeftButton, {}, {10, 10});
  platform::mainQueue()->advanceClock(*clock, hold * 0.9);
  QTest::mouseRelease(&label, Qt::LeftButton, {}, {10, 10});
  // 0.9 before the release and 1.0 after it add up to 1.9 intervals, so a timer that outlived the
  // release would have fired by now.
  platform::mainQueue()->advanceClock(*clock, hold);
  EXPECT_EQ(menus(), 0);
  // Held on: the menu once the interval has passed.
  QTest::mousePress(&label, Qt::LeftButton, {}, {10, 10});
  platform::mainQueue()->advanceClock(*clock, hold * 0.9);
  EXPECT_EQ(menus(), 0);
  // 0.9 + 0.2 = 1.1 intervals, past the threshold.
  platform::mainQueue()->advanceClock(*clock, hold * 0.2);
  EXPECT_EQ(menus(), 1);
  QTest::mouseRelease(&label, Qt::LeftButton, {}, {10, 10});
  // findChildren returns a list of its own, so deleting the menus does not disturb the loop.
  for (QMenu *menu : label.findChildren<QMenu *>()) delete menu;
}

}  // namespace
