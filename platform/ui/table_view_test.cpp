/*
 * Drives TableView through a fake data source and delegate, then checks which cells exist, where
 * rows lie and which row the keyboard is on. Rows asks the table's pool for a cell before it
 * builds one and counts those it builds, so reuse shows as a small count. Its row counts can be
 * changed between steps, but the table takes them in through reloadData. The keyboard is tested
 * twice: as key presses on a shown table, and as plain calls of keyboardRowAfter on a list of
 * rows.
 */
#include "platform/ui/table_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "platform/ui/screen_metrics.h"

using namespace platform::ui;

namespace {

class TextCell : public TableViewCell {
public:
    // The identifier must equal the string Rows dequeues with, as it picks the pool that a cell
    // scrolled out goes to.
    TextCell() : TableViewCell("text") {
        auto *layout = new QVBoxLayout(this);
        label = new QLabel(this);
        layout->addWidget(label);
    }
    void prepareForReuse() override { ++reused; }
    QLabel *label;
    int reused = 0;
};

// Rows in sections; section s has rows[s] rows, the row height depends on the row.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    // One entry per section, holding its row count: {3, 2} is two sections of three and two rows,
    // {0} one section without rows.
    std::vector<int> rows{10000};
    int made = 0;
    std::vector<IndexPath> selected;
    // Zero turns tall rows off.
    int tallEvery = 0;  // every n-th row 100 high
    int numberOfSectionsInTableView(TableView *) override { return static_cast<int>(rows.size()); }
    int numberOfRowsInSection(TableView *, int s) override { return rows[s]; }
    TableViewCell *cellForRowAtIndexPath(TableView *table, IndexPath ip) override {
        // Rows registers no factory, so null means the pool had no cell. The cast holds because
        // TextCell is the one type here made with this identifier.
        auto *cell = static_cast<TextCell *>(table->dequeueReusableCell("text"));
        if (!cell) {
            cell = new TextCell;
            ++made;
        }
        // Set on both paths, since a reused cell still carries the text of its former row.
        cell->label->setText(QString("%1/%2").arg(ip.section).arg(ip.row));
        return cell;
    }
    int heightForRowAtIndexPath(TableView *, IndexPath ip) override {
        // The test for zero comes first and keeps the modulo from dividing by zero. With tallEvery
        // 2, rows 0 and 2 are 100 high and row 1 answers -1, which takes the table's row height.
        return tallEvery && ip.row % tallEvery == 0 ? 100 : -1;
    }
    // A single section gets no header, so its row 0 starts at the content's top.
    int heightForHeaderInSection(TableView *, int) override { return rows.size() > 1 ? 30 : 0; }
    QWidget *viewForHeaderInSection(TableView *, int s) override {
        return new QLabel(QString("section %1").arg(s));
    }
    void didSelectRowAtIndexPath(TableView *, IndexPath ip) override { selected.push_back(ip); }
};

// A row out of view gives an empty string, which differs from each text Rows writes, so a
// comparison fails without reading a null cell.
QString textOf(TableView &table, IndexPath ip) {
    auto *cell = static_cast<TextCell *>(table.cellForRowAtIndexPath(ip));
    return cell ? cell->label->text() : QString();
}

}  // namespace

TEST(PlatformUiTableView, TenThousandRowsHoldAboutAScreenfulOfCells) {
    // Declared before the table so that it is destroyed after it: the table keeps plain pointers
    // to its source and delegate.
    Rows rows;
    TableView table;
    table.resize(kDefaultWindowSize);
    table.setDelegate(&rows);
    table.setDataSource(&rows);
    table.show();
    // The 2 covers the rows cut off at both edges. A view 100 high with rows of 44 divides to 2,
    // yet scrolled by 40 it spans 40 to 140 and touches rows 0 to 3.
    const int screenful = kDefaultWindowSize.height() / table.rowHeight() + 2;
    EXPECT_LE(table.cellWidgetCount(), screenful);
    EXPECT_EQ(textOf(table, {0, 0}), "0/0");

    // Page through the whole table: the widgets are reused, never multiplied.
    QScrollBar *bar = table.verticalScrollBar();
    // Steps of half a page make each view overlap the one before, so some cells stay while others
    // are exchanged. The last step can stop short of the end, hence the jump to the maximum after
    // the loop.
    for (int v = 0; v <= bar->maximum(); v += bar->pageStep() / 2) bar->setValue(v);
    bar->setValue(bar->maximum());
    EXPECT_LE(rows.made, screenful + 1);
    EXPECT_LE(table.cellWidgetCount(), screenful + 1);
    EXPECT_EQ(textOf(table, {0, 9999}), "0/9999");
    EXPECT_TRUE(table.cellForRowAtIndexPath({0, 0}) == nullptr) << "row 0 is out of view";
    for (TableViewCell *cell : table.visibleCells()) {
        EXPECT_EQ(static_cast<TextCell *>(cell)->label->text(),
                  QString("0/%1").arg(cell->indexPath().row))
            << "a reused cell shows its new row";
    }
}

TEST(PlatformUiTableView, SectionsHeadersAndHeightsPlaceRowsAndATapSelects) {
    Rows rows;
    rows.rows = {3, 2};
    rows.tallEvery = 2;
    TableView table;
    table.resize(kDefaultWindowSize);
    table.setDelegate(&rows);
    table.setDataSource(&rows);
    table.show();
    // Section 0: header 30, rows 100, 44, 100; section 1: header 30, rows 100, 44.
    EXPECT_EQ(table.rectForRowAtIndexPath({0, 0}), QRect(0, 30, 390, 100));
    // Header 30, row 0 of 100 and row 1 of 44 add up to 174.
    EXPECT_EQ(table.rectForRowAtIndexPath({0, 2}).top(), 174);
    // Section 0 ends at 174 + 100 = 274, and the header of section 1 takes 30 more.
    EXPECT_EQ(table.rectForRowAtIndexPath({1, 0}).top(), 304);
    EXPECT_EQ(table.rectForRowAtIndexPath({1, 1}).height(), 44);
    // Section 1 holds rows 0 and 1, so row 2 has no place and gets a null rectangle.
    EXPECT_TRUE(table.rectForRowAtIndexPath({1, 2}).isNull());
    // The last row starts at 404 and ends at 448, which the default window still shows.
    EXPECT_EQ(table.visibleCells().size(), 5u);

    // The click goes to the cell widget itself, so this covers the way from the cell through its
    // table to the delegate.
    QTest::mouseClick(table.cellForRowAtIndexPath({1, 1}), Qt::LeftButton);
    ASSERT_EQ(rows.selected.size(), 1u);
    EXPECT_EQ(rows.selected[0], (IndexPath{1, 1}));
}

TEST(PlatformUiTableView, FooterStopsEmptyRowSeparatorsAndReloadReusesCells) {
    Rows rows;
    rows.rows = {2};
    TableView table;
    table.resize(kDefaultWindowSize);
    // No delegate is set here: rows take the default height of 44 and there are no section
    // headers.
    table.setDataSource(&rows);
    table.show();
    EXPECT_TRUE(table.drawsEmptyRowSeparators());
    table.setTableFooterView(new QWidget);
    EXPECT_FALSE(table.drawsEmptyRowSeparators());
    // The bare footer takes no height: two rows in a short table do not
    // scroll.
    table.resize(390, 300);
    // Two rows of 44 make 88, well under 300.
    EXPECT_EQ(table.verticalScrollBar()->maximum(), 0);
    // One given a height keeps it.
    auto *sized = new QWidget;
    sized->resize(10, 2000);
    table.setTableFooterView(sized);
    EXPECT_GT(table.verticalScrollBar()->maximum(), 0);
    table.setTableFooterView(new QWidget);
    table.resize(kDefaultWindowSize);
    // With no rows both cells must go back to the pool. The next reload takes them out again, so
    // made stays at 2; cells destroyed by the reload would bring it to 4.
    rows.rows = {0};
    table.reloadData();
    EXPECT_TRUE(table.visibleCells().empty());
    rows.rows = {2};
    table.reloadData();
    EXPECT_EQ(rows.made, 2) << "reload hands the same cells out again";
}

// The keyboard: the arrows move a framed row across sections and stop at
// the ends, scrolling it into view; Enter selects it as a tap does, and
// does nothing before an arrow chose a row.
TEST(PlatformUiTableView, ArrowsMoveTheKeyboardsRowAndEnterSelectsIt) {
    Rows rows;
    rows.rows = {2, 30};
    TableView table;
    table.resize(kDefaultWindowSize);
    table.setDelegate(&rows);
    table.setDataSource(&rows);
    table.show();
    EXPECT_EQ(table.focusPolicy(), Qt::StrongFocus);
    // Rows names no current row, so Return has nothing to select yet.
    QTest::keyClick(&table, Qt::Key_Return);
    EXPECT_TRUE(rows.selected.empty());
    EXPECT_FALSE(table.keyboardRow());
    QTest::keyClick(&table, Qt::Key_Up);
    EXPECT_EQ(table.keyboardRow(), (IndexPath{1, 29})) << "up from nowhere: the last row";
    EXPECT_TRUE(table.cellForRowAtIndexPath({1, 29})) << "scrolled into view";
    // From the last of 32 rows it takes 31 steps to the first; the other nine presses must leave
    // the row where it is.
    for (int i = 0; i < 40; ++i) QTest::keyClick(&table, Qt::Key_Up);
    EXPECT_EQ(table.keyboardRow(), (IndexPath{0, 0}));
    // Two steps down go from 0/0 to 0/1 and then over the section's end to 1/0.
    QTest::keyClick(&table, Qt::Key_Down);
    QTest::keyClick(&table, Qt::Key_Down);
    EXPECT_EQ(table.keyboardRow(), (IndexPath{1, 0}));
    auto *frame = table.viewport()->findChild<QWidget *>("tableKeyboardFrame");
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->isVisible());
    // Row rectangles are in content coordinates, while the frame is a child of the viewport, so
    // the scroll offset is taken off.
    EXPECT_EQ(frame->geometry(), table.rectForRowAtIndexPath({1, 0}).translated(
                                     0, -table.verticalScrollBar()->value()));
    QTest::keyClick(&table, Qt::Key_Enter);
    ASSERT_EQ(rows.selected.size(), 1u);
    EXPECT_EQ(rows.selected[0], (IndexPath{1, 0}));
    // A shorter list leaves the keyboard nowhere.
    rows.rows = {1};
    // The framed row 1/0 is gone with its section, so the reload must drop it and hide the frame.
    table.reloadData();
    EXPECT_FALSE(table.keyboardRow());
    EXPECT_FALSE(frame->isVisible());
}

// Where the keyboard's row goes, as a table: from no row, from a row, at
// the ends, across sections.
TEST(PlatformUiTableView, TheKeyboardsRowStepsFromWhereItIs) {
    const std::vector<IndexPath> rows{{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    using Row = std::optional<IndexPath>;
    struct Case {
        Row from;
        int step;
        Row to;
    } cases[] = {
        {std::nullopt, 1, IndexPath{0, 0}},     {std::nullopt, -1, IndexPath{1, 1}},
        {IndexPath{0, 0}, 1, IndexPath{0, 1}},  {IndexPath{0, 1}, 1, IndexPath{1, 0}},
        {IndexPath{1, 0}, -1, IndexPath{0, 1}}, {IndexPath{1, 1}, 1, IndexPath{1, 1}},
        {IndexPath{0, 0}, -1, IndexPath{0, 0}}, {IndexPath{5, 0}, 1, IndexPath{0, 0}},
    };
    // The case from 5/0 names a row the list lacks: it counts as no row, so a step of 1 lands on
    // the first.
    for (const Case &c : cases) {
        const Row to = keyboardRowAfter(rows, c.from, c.step);
        EXPECT_EQ(to, c.to) << (c.from ? c.from->section : -1) << "/" << (c.from ? c.from->row : -1)
                            << " by " << c.step;
    }
    // With no rows there is no answer, even when a starting row is given.
    EXPECT_FALSE(keyboardRowAfter({}, IndexPath{0, 0}, 1));
}

// A choice list's current row: the first arrow moves off it (down to the
// next row, up to the one before), and Enter before any arrow picks it.
TEST(PlatformUiTableView, TheFirstArrowMovesOffTheCurrentRow) {
    struct Choices : Rows {
        std::optional<IndexPath> current;
        std::optional<IndexPath> currentRowInTableView(TableView *) override { return current; }
    };
    // Each key gets a new table and source, so no framed row or selection carries over.
    for (int key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Return}) {
        Choices rows;
        rows.rows = {5};
        rows.current = IndexPath{0, 2};
        TableView table;
        table.resize(kDefaultWindowSize);
        table.setDelegate(&rows);
        table.setDataSource(&rows);
        table.show();
        QTest::keyClick(&table, static_cast<Qt::Key>(key));
        if (key == Qt::Key_Return) {
            ASSERT_EQ(rows.selected.size(), 1u);
            EXPECT_EQ(rows.selected[0], (IndexPath{0, 2}));
            // Return picked the current row without framing it; an arrow is what sets the
            // keyboard's row.
            EXPECT_FALSE(table.keyboardRow());
            continue;
        }
        // From row 2 of five, Down gives 3 and Up gives 1.
        EXPECT_EQ(table.keyboardRow(), (IndexPath{0, key == Qt::Key_Down ? 3 : 1}));
        QTest::keyClick(&table, Qt::Key_Return);
        ASSERT_EQ(rows.selected.size(), 1u);
        EXPECT_EQ(rows.selected[0], *table.keyboardRow());
    }
    // A current row the list does not hold counts as none.
    Choices rows;
    rows.rows = {3};
    rows.current = IndexPath{0, 7};
    TableView table;
    table.resize(kDefaultWindowSize);
    table.setDelegate(&rows);
    table.setDataSource(&rows);
    table.show();
    QTest::keyClick(&table, Qt::Key_Return);
    EXPECT_TRUE(rows.selected.empty());
    // With row 7 ignored, Down starts before the first row and lands on 0/0, not on a row near the
    // end.
    QTest::keyClick(&table, Qt::Key_Down);
    EXPECT_EQ(table.keyboardRow(), (IndexPath{0, 0}));
}
