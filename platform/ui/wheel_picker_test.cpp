/*
 * Drives a real picker with calls and synthetic mouse, wheel and key events, and checks the
 * selected rows, the widgets and what the delegate was told. The usual picker is 200 by 100 with
 * rows of 20, so the band runs from y 40 to 60 and every 20 pixels from its centre at 50 is one
 * row. Results are read straight after each call or event, so the tests count on turns settling at
 * once. Changes to the delegate's rows take effect only through a reload.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWheelEvent>
#include <set>
#include <utility>
#include <vector>

#include "platform/ui/wheel_picker.h"

using namespace platform::ui;

namespace {

// Two columns of "c.r" texts; records what the user chose.
class Columns : public WheelPickerDelegate {
public:
    // One entry per column, holding its number of rows; the length is the number of columns.
    std::vector<int> rows = {10, 5};
    std::vector<std::pair<int, int>> chosen;  // (row, component)
    // Counts new labels only, so a reused one leaves it unchanged.
    int made = 0;
    bool ownViews = false;

    int numberOfComponents(WheelPicker *) override { return static_cast<int>(rows.size()); }
    int numberOfRows(WheelPicker *, int c) override { return rows[static_cast<size_t>(c)]; }
    QString titleForRow(WheelPicker *, int r, int c) override {
        return QString("%1.%2").arg(c).arg(r);
    }
    QWidget *viewForRow(WheelPicker *p, int r, int c, QWidget *reusing) override {
        // Null makes the wheel use its own label and titleForRow().
        if (!ownViews) return nullptr;
        auto *label = reusing ? static_cast<QLabel *>(reusing) : new QLabel;
        if (!reusing) ++made;
        // A reused label still has the text of the row it showed before.
        label->setText(titleForRow(p, r, c));
        return label;
    }
    double rowHeightForComponent(WheelPicker *, int) override { return 20; }
    double widthForComponent(WheelPicker *, int) override { return 50; }
    void didSelectRow(WheelPicker *, int r, int c) override { chosen.emplace_back(r, c); }
};

QString text(WheelPicker &w, int row, int c) {
    auto *label = qobject_cast<QLabel *>(w.viewForRow(row, c));
    return label ? label->text() : QString();
}

// The delegate is declared before the wheel and so outlives it. Its rows and the wheel's size are
// set before setDelegate(), which asks for everything and lays it out at once.
struct Fixture {
    Columns columns;
    WheelPicker wheel;
    explicit Fixture(std::vector<int> rows = {10, 5}, bool ownViews = false) {
        columns.rows = std::move(rows);
        columns.ownViews = ownViews;
        wheel.resize(200, 100);
        wheel.setDelegate(&columns);
        wheel.show();
    }
};

}  // namespace

TEST(PlatformUiWheelPicker, ColumnsRowsAndTheMiddleRow) {
    Fixture f;
    EXPECT_EQ(f.wheel.numberOfComponents(), 2);
    EXPECT_EQ(f.wheel.numberOfRowsInComponent(0), 10);
    EXPECT_EQ(f.wheel.selectedRowInComponent(0), 0);
    EXPECT_EQ(f.wheel.selectedRowInComponent(2), -1);
    f.wheel.selectRow(7, 0, true);
    EXPECT_EQ(f.wheel.selectedRowInComponent(0), 7);
    EXPECT_TRUE(f.columns.chosen.empty()) << "selectRow tells no one";
    QWidget *middle = f.wheel.viewForRow(7, 0);
    ASSERT_TRUE(middle);
    EXPECT_EQ(text(f.wheel, 7, 0), "0.7");
    EXPECT_EQ(middle->geometry(), QRect(0, 40, 50, 20)) << "the selected row sits in the band";
    EXPECT_EQ(middle->parentWidget(), f.wheel.columnWidget(0));
    EXPECT_EQ(middle->width(), 50);
    EXPECT_FALSE(f.wheel.viewForRow(0, 0)) << "rows far from the band hold no widget";
    // Columns of 50 and 50 with a gap of 5, centred in 200.
    EXPECT_EQ(f.wheel.columnWidget(0)->geometry(), QRect(48, 0, 50, 100));
    // The columns and gap take 105, so the first starts at 47.5, rounded to 48, and the second at
    // 102.5, rounded to 103.
    EXPECT_EQ(f.wheel.columnWidget(1)->x(), 103);

    // One past the last row, a negative row and a column that does not exist.
    for (auto [row, c] : {std::pair{10, 0}, std::pair{-1, 0}, std::pair{0, 5}}) {
        f.wheel.selectRow(row, c, false);  // ignored
    }
    EXPECT_EQ(f.wheel.selectedRowInComponent(0), 7);
}

TEST(PlatformUiWheelPicker, ClickWheelDragAndKeysTellTheDelegate) {
    Fixture f;
    QWidget *col = f.wheel.columnWidget(0);
    QTest::mouseClick(col, Qt::LeftButton, {}, QPoint(25, 50 + 2 * 20));  // two rows below
    EXPECT_EQ(f.wheel.selectedRowInComponent(0), 2);
    QTest::mouseClick(col, Qt::LeftButton, {}, QPoint(25, 50));  // the band: no change
    QPointF at(25, 50);
    QWheelEvent down(at, col->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(col, &down);
    EXPECT_EQ(f.wheel.selectedRowInComponent(0), 3);
    // The drag covers 40 pixels upwards, two rows, taking the column from 3 to 5.
    QTest::mousePress(col, Qt::LeftButton, {}, QPoint(25, 80));
    QTest::mouseMove(col, QPoint(25, 60));
    QTest::mouseMove(col, QPoint(25, 40));  // dragged up two rows
    QTest::mouseRelease(col, Qt::LeftButton, {}, QPoint(25, 40));
    EXPECT_EQ(f.wheel.selectedRowInComponent(0), 5);
    col->setFocus();
    QTest::keyClick(col, Qt::Key_Up);
    QTest::mouseClick(f.wheel.columnWidget(1), Qt::LeftButton, {}, QPoint(25, 99));  // past the end
    EXPECT_EQ(f.wheel.selectedRowInComponent(1), 2);
    // In order: click, wheel notch, drag, Up key and the click in column 1, where y 99 is 2.45
    // rows below the centre and rounds to 2. The click on the band leaves no entry.
    const std::vector<std::pair<int, int>> expected = {{2, 0}, {3, 0}, {5, 0}, {4, 0}, {2, 1}};
    EXPECT_EQ(f.columns.chosen, expected);
}

TEST(PlatformUiWheelPicker, ReloadKeepsTheRowOrComesToTheLast) {
    Fixture f;
    f.wheel.selectRow(8, 0, false);
    f.wheel.selectRow(4, 1, false);
    f.columns.rows = {6, 5, 3};
    f.wheel.reloadAllComponents();
    EXPECT_EQ(f.wheel.numberOfComponents(), 3);
    // Row 8 is gone with six rows left, so the last one is taken; row 4 still exists in column 1,
    // and the new column starts at 0.
    EXPECT_EQ(f.wheel.selectedRowInComponent(0), 5);
    EXPECT_EQ(f.wheel.selectedRowInComponent(1), 4);
    EXPECT_EQ(f.wheel.selectedRowInComponent(2), 0);
    f.columns.rows = {0};
    // Only column 0 is asked for its rows. The wheel still has three columns while the list has
    // one entry, so reloading column 1 or 2 here would read past its end.
    f.wheel.reloadComponent(0);
    EXPECT_EQ(f.wheel.selectedRowInComponent(0), -1);
    EXPECT_FALSE(f.wheel.viewForRow(0, 0));
}

TEST(PlatformUiWheelPicker, RowWidgetsAreReused) {
    Fixture f({100}, true);
    const int first = f.columns.made;
    EXPECT_GT(first, 0);
    for (int r = 0; r < 100; r += 7) f.wheel.selectRow(r, 0, false);
    f.wheel.reloadAllComponents();
    // Row 0 has rows 0 to 4 in view, five widgets; row 7 has 3 to 11, nine. That is four more, and
    // later moves find enough parked.
    EXPECT_LE(f.columns.made, first + 4) << "turning and reloading reuse the widgets";
    EXPECT_EQ(text(f.wheel, 98, 0), "0.98");
}

TEST(PlatformUiWheelPicker, ADelegateMayDropTheColumnItIsToldAbout) {
    // Choosing in column 1 leaves only column 0.
    struct Dropping : Columns {
        WheelPicker *wheel = nullptr;
        void didSelectRow(WheelPicker *p, int r, int c) override {
            Columns::didSelectRow(p, r, c);
            rows = {10};
            // Runs inside column 1's own mouse release handler, so that column must survive until
            // the handler returns.
            wheel->reloadAllComponents();
        }
    } columns;
    WheelPicker wheel;
    columns.wheel = &wheel;
    wheel.resize(200, 100);
    wheel.setDelegate(&columns);
    wheel.show();
    // y 70 is one row below the centre, so row 1 is chosen.
    QTest::mouseClick(wheel.columnWidget(1), Qt::LeftButton, {}, QPoint(25, 70));
    EXPECT_EQ(wheel.numberOfComponents(), 1);
    EXPECT_EQ(columns.chosen, (std::vector<std::pair<int, int>>{{1, 1}}));
    // The column leaves the picker's list at once, though its widget is deleted later.
    EXPECT_FALSE(wheel.columnWidget(1));
}
