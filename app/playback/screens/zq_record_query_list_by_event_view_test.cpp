// The record-type filter offscreen: every code shown and confirmed comes
// back, the tick rules of the five boxes in both panels, the panels'
// frames and heights on the screen shapes, and its looks read back.
#include "app/playback/screens/zq_record_query_list_by_event_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/kit/screens/zq_kit_view_support.h"
#include "platform/ui/screen_metrics.h"

namespace {

using platform::ui::ScreenMetrics;

// Stands in for the owner and keeps the confirmed codes in the order they arrive, so a test can
// check both their values and their number.
struct FilterCodes : ZQRecordQueryDataByEventSetDelegate {
  void recordQueryListTrueButtonClickWithTtype(int32_t type) override { codes.push_back(type); }
  std::vector<int32_t> codes;
};

// Holds the window, the filter and the recording delegate for one test. The key window and the
// screen mode are global, so TearDown resets them to keep one test's screen out of the next.
class RecordFilterView : public ::testing::Test {
 protected:
  void TearDown() override {
    // The filter goes first: the window is its Qt parent and would delete it too, leaving filter_
    // to delete it a second time.
    filter_.reset();
    window_.reset();
    zqkit::setKeyWindow(nullptr);
    ScreenMetrics::clearModePixelSize();
  }
  // A filter over a shown key window of `size` on a screen of `mode`,
  // framed as its owner frames it.
  ZQRecordQueryListByEventView &filter(QSize size = {390, 844},
                                       std::optional<QSize> mode = QSize(1170, 2532)) {
    // A test may call this repeatedly, so the old filter is dropped before the assignment below
    // destroys its parent window.
    filter_.reset();
    window_ = std::make_unique<QWidget>();
    window_->resize(size);
    zqkit::setKeyWindow(window_.get());
    // Set before the filter is made, because its constructor reads the sheet's measures from the
    // screen and does not read them again.
    ScreenMetrics::setModePixelSize(mode);
    window_->show();
    filter_.reset(ZQRecordQueryListByEventView::instanceViewWithId("ZQRecordQueryListByEventView",
                                                                   window_.get()));
    filter_->delegate = &codes_;
    filter_->setGeometry(window_->rect());
    filter_->show();
    return *filter_;
  }
  // Ticks as "all motion smart alarm normal" in one panel.
  static std::vector<bool> ticks(const ZQRecordQueryListByEventView &f, bool land) {
    std::vector<QPushButton *> boxes =
        land ? std::vector<QPushButton *>{f.landAllTypeButton, f.landMotionTypeButton,
                                          f.landSmartTypeButton, f.landAlarmTypeButton,
                                          f.landNormalTypeButton}
             : std::vector<QPushButton *>{f.allTypeButton, f.motionTypeButton, f.smartTypeButton,
                                          f.alarmTypeButton, f.normalTypeButton};
    std::vector<bool> out;
    for (QPushButton *b : boxes) out.push_back(b->isChecked());
    return out;
  }
  // The expected ticks, in the same order as ticks(). The code must be from 1 to 15, since the
  // optional is dereferenced unchecked; the all-kinds box is expected for code 1 alone.
  static std::vector<bool> ticksOf(int32_t code) {
    const ZQRecordKinds k = *zqRecordKindsOfCode(code);
    return {code == 1, k.motion, k.smart, k.alarm, k.normal};
  }

  std::unique_ptr<QWidget> window_;
  std::unique_ptr<ZQRecordQueryListByEventView> filter_;
  FilterCodes codes_;
};

// Odd codes use the portrait sheet and even codes the landscape card, yet both panels' ticks are
// compared each time, so a panel that missed an update while hidden would show up.
TEST_F(RecordFilterView, EveryCodeShownAndConfirmedComesBack) {
  ZQRecordQueryListByEventView &f = filter();
  for (int32_t code = 1; code <= 15; ++code) {
    const bool land = code % 2 == 0;
    f.showWithRecordType(code, land);
    // isVisibleTo asks about the panel's own state within the filter, whether or not the window is
    // really on screen.
    EXPECT_EQ(f.landEventTpyeView->isVisibleTo(&f), land);
    EXPECT_EQ(f.alarmEventView->isVisibleTo(&f), !land);
    EXPECT_EQ(ticks(f, false), ticksOf(code)) << code;
    EXPECT_EQ(ticks(f, true), ticksOf(code)) << code;
    (land ? f.landTrueBtn : f.trueButton)->click();
  }
  // The confirms of the whole loop land in one list, so a missing, repeated or misplaced code
  // fails the comparison.
  std::vector<int32_t> all(15);
  for (int32_t code = 1; code <= 15; ++code) all[code - 1] = code;
  EXPECT_EQ(codes_.codes, all);
  // Not a code: the boxes stay as they were.
  f.showWithRecordType(12, false);
  // Takes the values just past each end of the range and a negative one; ticks must still be those
  // of 12 after each.
  for (int32_t code : {0, 16, -3}) {
    f.showWithRecordType(code, false);
    EXPECT_EQ(ticks(f, false), ticksOf(12)) << code;
  }
}

TEST_F(RecordFilterView, TheBoxesTickAlikeInBothPanels) {
  // Taps on the boxes (p: portrait, l: landscape; a all, m motion, s smart,
  // r alarm, n normal), from the ticks of `from`; then the ticks and the
  // code a confirm hands over.
  struct Case {
    // The taps come in pairs of panel letter and box letter, so "pmlr" is motion in portrait, then
    // alarm in landscape.
    int32_t from;
    const char *taps;
    std::vector<bool> ticks;  // all, motion, smart, alarm, normal
    int32_t code;
  };
  // In the row from 12 with "pmlr", motion, smart and alarm start ticked; the two taps clear
  // motion and alarm, which leaves smart alone and code 3. Rows that mix p and l show that a tap
  // in one panel counts in the other.
  const Case cases[] = {
      {1, "pa", {false, false, false, false, false}, 1},  // unticking all clears every box
      {1, "la", {false, false, false, false, false}, 1},
      {1, "pala", {true, true, true, true, true}, 1},   // and ticking it ticks every box
      {1, "pn", {false, true, true, true, false}, 12},  // unticking a kind unticks all
      {12, "ln", {true, true, true, true, true}, 1},    // the fourth kind ticks all
      {12, "pmlr", {false, false, true, false, false}, 3},
      {2, "lm", {false, false, false, false, false}, 1},  // none ticked confirms 1
      {2, "psprpn", {true, true, true, true, true}, 1},
      {5, "lspr", {false, false, true, true, true}, 14},
      {6, "pnps", {false, true, false, false, true}, 10},
  };
  for (const Case &c : cases) {
    // A fresh filter for each case, so no ticks carry over from the one before.
    ZQRecordQueryListByEventView &f = filter();
    f.showWithRecordType(c.from, false);
    // Steps one pair at a time and stops at the end of the string, or at a lone last letter.
    for (const char *t = c.taps; t[0] && t[1]; t += 2) {
      const bool land = t[0] == 'l';
      QPushButton *box = nullptr;
      switch (t[1]) {
        case 'a': box = land ? f.landAllTypeButton : f.allTypeButton; break;
        case 'm': box = land ? f.landMotionTypeButton : f.motionTypeButton; break;
        case 's': box = land ? f.landSmartTypeButton : f.smartTypeButton; break;
        case 'r': box = land ? f.landAlarmTypeButton : f.alarmTypeButton; break;
        default: box = land ? f.landNormalTypeButton : f.normalTypeButton; break;
      }
      box->click();
    }
    EXPECT_EQ(ticks(f, false), c.ticks) << c.from << " " << c.taps;
    EXPECT_EQ(ticks(f, true), c.ticks) << c.from << " " << c.taps;
    EXPECT_EQ(f.recordType(), c.code) << c.from << " " << c.taps;
  }
}

// Confirms through both buttons, the hidden landscape one included, as click() needs the button to
// be enabled but not visible. The order of typeButtonArrary is pinned here as well.
TEST_F(RecordFilterView, ConfirmingWithoutADelegateDoesNothing) {
  ZQRecordQueryListByEventView &f = filter();
  f.showWithRecordType(7, false);
  f.delegate = nullptr;
  f.trueButton->click();
  f.landTrueBtn->click();
  EXPECT_TRUE(codes_.codes.empty());
  EXPECT_FALSE(f.isHidden()) << "the owner hides it";
  EXPECT_EQ(f.typeButtonArrary(),
            (std::array<QPushButton *, 4>{f.motionTypeButton, f.smartTypeButton, f.alarmTypeButton,
                                          f.normalTypeButton}));
}

TEST_F(RecordFilterView, TheSheetLeavesTheHomeIndicatorItsRoom) {
  struct Case {
    QSize size;
    std::optional<QSize> mode;
    double height, bottom;
  };
  // Each height is 308 plus the bottom distance: 342 is 308 + 34 and 328 is 308 + 20. The last row
  // has no screen mode at all and expects the plain 308 with no distance.
  const Case cases[] = {
      {{375, 812}, QSize(1125, 2436), 342, 34},   {{390, 844}, QSize(1170, 2532), 342, 34},
      {{1024, 1366}, QSize(2048, 2732), 328, 20}, {{375, 667}, QSize(750, 1334), 308, 0},
      {{320, 480}, QSize(640, 960), 308, 0},      {{320, 480}, std::nullopt, 308, 0},
  };
  for (const Case &c : cases) {
    ZQRecordQueryListByEventView &f = filter(c.size, c.mode);
    f.showWithRecordType(1, false);
    const int W = c.size.width(), H = c.size.height();
    EXPECT_EQ(f.recordTypeViewHeight, c.height) << W;
    EXPECT_EQ(f.trueButtonBottomConstrant, c.bottom) << W;
    EXPECT_EQ(f.alarmEventView->geometry(), QRect(0, H - int(c.height), W, int(c.height)));
    // QRect::bottom() is the last row inside, not the edge after it, hence the extra 1: in a sheet
    // of 342 a bar whose last row is 307 leaves 342 - 307 - 1 = 34.
    EXPECT_EQ(f.alarmEventView->height() - f.trueButton->geometry().bottom() - 1, int(c.bottom));
    EXPECT_EQ(f.bgView->geometry(), QRect(0, 0, W, H));
    // Every caption and box inside the sheet, above the confirm bar.
    for (QWidget *w : f.alarmEventView->findChildren<QWidget *>()) {
      EXPECT_TRUE(f.alarmEventView->rect().contains(w->geometry()))
          << w->objectName().toStdString();
      if (w != f.trueButton) {
        EXPECT_LE(w->geometry().bottom(), f.trueButton->y()) << w->objectName().toStdString();
      }
    }
  }
}

TEST_F(RecordFilterView, TheLandscapeCardSitsInTheMiddle) {
  // The screen mode stays the same for all three sizes, since the card's frames come from the
  // view's width and height alone.
  for (QSize size : {QSize(844, 390), QSize(480, 320), QSize(1366, 1024)}) {
    ZQRecordQueryListByEventView &f = filter(size, QSize(1170, 2532));
    f.showWithRecordType(3, true);
    const QRect card = f.landEventTpyeView->geometry();
    EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(card)) << size.width();
    // The tolerance of 1 is for integer rounding: QRect's centre of a span from 0 to 843 is 421,
    // while 844 / 2 is 422.
    EXPECT_LE(std::abs(card.center().x() - size.width() / 2), 1) << size.width();
    EXPECT_LE(std::abs(card.center().y() - size.height() / 2), 1) << size.width();
    for (QWidget *w : f.landEventTpyeView->findChildren<QWidget *>())
      EXPECT_TRUE(f.landEventTpyeView->rect().contains(w->geometry()))
          << w->objectName().toStdString();
  }
}

TEST_F(RecordFilterView, ItsTextsAndLooks) {
  ZQRecordQueryListByEventView &f = filter();
  EXPECT_EQ(f.titleLabel->text(), "录像类型");
  const std::pair<QLabel *, const char *> captions[] = {
      {f.allTypeLabel, "所有"},        {f.landAllpeLabel, "所有"},
      {f.motionTypeLabel, "运动检测"}, {f.landMotionTypeLabel, "运动检测"},
      {f.smartTypeLabel, "智能"},      {f.landSmartTypeLabel, "智能"},
      {f.alarmTypeLabel, "报警"},      {f.landAlarmTypeLabel, "报警"},
      {f.normalTypelabel, "普通"},     {f.landNormalTypelabel, "普通"},
  };
  // The expected texts are the lookup keys themselves, so this holds as long as localizedText
  // answers these keys unchanged.
  for (const auto &[label, text] : captions) EXPECT_EQ(label->text(), text);
  EXPECT_EQ(f.trueButton->text(), "确认");
  EXPECT_EQ(f.landTrueBtn->text(), "确认");
  for (QPushButton *b : f.findChildren<QPushButton *>()) {
    // Skips the two confirm buttons, which are not checkable and carry no picture names; with the
    // ten tick boxes they make up the 12 counted below.
    if (!b->isCheckable()) continue;
    EXPECT_EQ(b->property("image").toString(), "checked_normal");
    EXPECT_EQ(b->property("image.selected").toString(), "checked_selected");
  }
  EXPECT_EQ(f.findChildren<QPushButton *>().size(), 12);
  EXPECT_EQ(f.bgView->property("backgroundColor").value<QColor>(), QColor(0, 0, 0, 128));
  // Also shows that the radius of 0 given at construction was replaced.
  EXPECT_EQ(f.landEventTpyeView->property("cornerRadius").toDouble(), 15);
}

}  // namespace
