/*
 * Drives a real panel through button clicks, key events and input-method commits, then checks the
 * field texts, the summaries and what the delegate received. The fixture pins the time zone and
 * the clock before it builds the panel, so results that depend on the present are fixed. Most
 * tests preload the fields with set(), which bypasses the vetting and can therefore plant values
 * that typing would refuse.
 */
#include "app/kit/screens/zq_ui_custom_date_picker_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/clock.h"
#include "platform/foundation/dates.h"
#include "platform/foundation/logger.h"
#include "testsupport/ui_typing.h"

namespace {

// Keeps each reported time in order and counts the cancels, so a test can also prove that nothing
// was reported.
struct Recorder : ZQUICustomDatePickerViewDelegate {
  std::vector<std::string> times;
  int cancels = 0;
  void cancelDatePicker() override { ++cancels; }
  void tureDatePickerWithTime(const std::string &time) override { times.push_back(time); }
};

// The recorder is declared before the view, so it outlives it; the view holds only a raw delegate
// pointer.
class DateEntryView : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::TimeZone::setSystem("UTC");
    // 2026-03-07 13:00:00 UTC: the present of the entry is 09:00:00 that day.
    platform::Clock::install(std::make_shared<platform::ManualClock>(1772888400.0));
    view.reset(ZQUICustomDatePickerView::instanceDatePickerView());
    view->setDelegate(&recorder);
    view->show();
  }
  // The clock, zone and log sink are process-wide, so they are put back for the next test. The
  // sink matters most: the log test installs one that refers to a local vector.
  void TearDown() override {
    view.reset();
    platform::Clock::install(nullptr);
    platform::TimeZone::setSystem("");
    platform::Logger::setSink(nullptr);
  }
  // Does not refresh the summaries; they change with the next step, end of editing or initDate().
  void set(const char *y, const char *mo, const char *d, const char *h, const char *mi,
           const char *s) {
    view->timeYearTextField->setText(y);
    view->timeMonthTextField->setText(mo);
    view->timeDayTextField->setText(d);
    view->timeHourTextField->setText(h);
    view->timeMinuteTextField->setText(mi);
    view->timeSecondTextField->setText(s);
  }
  std::string summaries() const {
    return (view->myYearTimeLabel->text() + " " + view->myHourTimeLabel->text()).toStdString();
  }
  static void commit(QWidget *field, const QString &text) { sendCommit(field, text); }

  Recorder recorder;
  std::unique_ptr<ZQUICustomDatePickerView> view;
};

}  // namespace

TEST_F(DateEntryView, InitDateFillsThePresent) {
  EXPECT_EQ(view->trueButton->text(), "确定");
  EXPECT_EQ(view->cancelButton->text(), "取消");
  view->initDate();
  EXPECT_EQ(view->timeYearTextField->text(), "2026");
  EXPECT_EQ(view->timeHourTextField->text(), "09");
  EXPECT_EQ(summaries(), "2026/03/07 09:00:00");
}

// The first click carries through all six fields. The month steps land on the last day of the new
// month: back from 1 January gives 31 December, and forward from 28 March gives 30 April. The year
// step keeps the day.
TEST_F(DateEntryView, StepButtonsCarryAndRefreshTheSummaries) {
  set("2025", "12", "31", "23", "59", "59");
  QTest::mouseClick(view->addButtons[ZQDateEntryFields::kSecond], Qt::LeftButton);
  EXPECT_EQ(summaries(), "2026/01/01 00:00:00");
  QTest::mouseClick(view->cutbackButtons[ZQDateEntryFields::kMonth], Qt::LeftButton);
  EXPECT_EQ(summaries(), "2025/12/31 00:00:00");
  set("2025", "03", "28", "10", "00", "00");
  QTest::mouseClick(view->addButtons[ZQDateEntryFields::kYear], Qt::LeftButton);
  EXPECT_EQ(summaries(), "2026/03/28 10:00:00") << "a year step keeps the 28th of March";
  QTest::mouseClick(view->addButtons[ZQDateEntryFields::kMonth], Qt::LeftButton);
  EXPECT_EQ(summaries(), "2026/04/30 10:00:00");
}

TEST_F(DateEntryView, EveryActionNotesItselfInTheLog) {
  std::vector<std::string> lines;
  platform::Logger::setSink(
      [&](platform::LogLevel, const std::string &line) { lines.push_back(line); });
  set("2026", "03", "07", "14", "05", "09");
  QTest::mouseClick(view->cutbackButtons[ZQDateEntryFields::kDay], Qt::LeftButton);
  // Exactly two lines means that step() and the refresh log nothing themselves. The first message
  // is empty, yet its line holds the handler's name, so the logger adds that on its own.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("onCutbackDayClick"), std::string::npos);
  EXPECT_NE(lines[1].find("onCutbackDayClick [Line"), std::string::npos);
}

// The year takes four digits and the month two. Each refused key leaves the text unchanged, which
// is why the same field can be typed into again straight away.
TEST_F(DateEntryView, TypingTakesDigitsWithinTheFieldLength) {
  set("202", "1", "", "", "", "");
  view->timeYearTextField->setCursorPosition(3);
  QTest::keyClicks(view->timeYearTextField, "6");
  EXPECT_EQ(view->timeYearTextField->text(), "2026");
  QTest::keyClicks(view->timeYearTextField, "7");
  EXPECT_EQ(view->timeYearTextField->text(), "2026") << "no fifth digit";
  view->timeMonthTextField->setCursorPosition(1);
  QTest::keyClicks(view->timeMonthTextField, "2");
  QTest::keyClicks(view->timeMonthTextField, "3");
  EXPECT_EQ(view->timeMonthTextField->text(), "12") << "no third digit";
  // The letter arrives as a key press and the Chinese numeral as a commit, so both vetting paths
  // are covered. The accepted "7" shows that commits are not simply blocked.
  QTest::keyClicks(view->timeDayTextField, "a");
  commit(view->timeDayTextField, "五");
  EXPECT_EQ(view->timeDayTextField->text(), "") << "letters go nowhere, typed or composed";
  commit(view->timeDayTextField, "7");
  EXPECT_EQ(view->timeDayTextField->text(), "7");
  view->timeMonthTextField->setCursorPosition(2);
  // With "12" and the cursor at 2, the vetted edit is location 1, length 1 and an empty
  // replacement.
  QTest::keyClick(view->timeMonthTextField, Qt::Key_Backspace);
  EXPECT_EQ(view->timeMonthTextField->text(), "1") << "deleting passes";
}

// Calls the handler directly, so no focus is needed. The month is capped at 12 and the minute at
// 59, while the second keeps its leading zero.
TEST_F(DateEntryView, EndOfEditingPutsTheFieldRight) {
  set("2026", "15", "07", "14", "75", "09");
  view->textFieldDidEndEditing(view->timeMonthTextField);
  EXPECT_EQ(view->timeMonthTextField->text(), "12");
  view->textFieldDidEndEditing(view->timeMinuteTextField);
  EXPECT_EQ(view->timeMinuteTextField->text(), "59");
  EXPECT_EQ(view->timeSecondTextField->text(), "09");
  // An empty field is filled from the fixture's clock, not from its last value.
  view->timeMonthTextField->setText("");
  view->textFieldDidEndEditing(view->timeMonthTextField);
  EXPECT_EQ(view->timeMonthTextField->text(), "03") << "the present month";
  EXPECT_EQ(summaries(), "2026/03/07 14:59:09");
}

TEST_F(DateEntryView, ReturnEndsEditing) {
  set("2026", "03", "07", "14", "05", "09");
  // The field must really hold the focus, or clearFocus() would send no focus-out event and the
  // day would stay 45.
  view->activateWindow();
  QApplication::setActiveWindow(view.get());
  view->timeDayTextField->setFocus();
  view->timeDayTextField->setText("45");
  QTest::keyClick(view->timeDayTextField, Qt::Key_Return);
  EXPECT_FALSE(view->timeDayTextField->hasFocus());
  EXPECT_EQ(view->timeDayTextField->text(), "31") << "the last day of the field's month";
}

// The delegate's time uses hyphens where the summaries use slashes. Day 35 of March is four days
// past the 31st, so it is reported as 4 April.
TEST_F(DateEntryView, OkAndCancelTellTheDelegate) {
  set("2026", "03", "07", "14", "05", "09");
  QTest::mouseClick(view->trueButton, Qt::LeftButton);
  set("2026", "03", "35", "10", "00", "00");
  QTest::mouseClick(view->trueButton, Qt::LeftButton);
  QTest::mouseClick(view->cancelButton, Qt::LeftButton);
  EXPECT_EQ(recorder.times,
            (std::vector<std::string>{"2026-03-07 14:05:09", "2026-04-04 10:00:00"}));
  EXPECT_EQ(recorder.cancels, 1);
  // Neither button hides the panel; that is left to the owner.
  EXPECT_TRUE(view->isVisible());
  // With no delegate the click must neither crash nor add a third time.
  view->setDelegate(nullptr);
  QTest::mouseClick(view->trueButton, Qt::LeftButton);
  EXPECT_EQ(recorder.times.size(), 2u);
}
