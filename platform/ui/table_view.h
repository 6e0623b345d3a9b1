#pragma once
// A table of rows in sections, drawn by cell widgets that the data source
// fills. Only the rows in view have a cell; a cell scrolled out goes to the
// pool of its reuse identifier and comes back filled for another row, so a
// table of ten thousand rows holds about a screenful of widgets.

#include <QAbstractScrollArea>
#include <QMargins>
#include <QString>
#include <functional>
#include <optional>
#include <map>
#include <vector>

namespace platform::ui {

struct IndexPath {
    int section = 0;
    int row = 0;
    bool operator==(const IndexPath &o) const { return section == o.section && row == o.row; }
    bool operator<(const IndexPath &o) const {
        return section != o.section ? section < o.section : row < o.row;
    }
};

class TableView;

class TableViewCell : public QWidget {
public:
    explicit TableViewCell(const QString &reuseIdentifier = QString(), QWidget *parent = nullptr);
    const QString &reuseIdentifier() const { return reuseIdentifier_; }
    // Where the cell is shown now; meaningless while it waits in the pool.
    IndexPath indexPath() const { return indexPath_; }
    // The separator line under the cell starts and ends this far in.
    QMargins separatorInset() const { return separatorInset_; }
    void setSeparatorInset(QMargins inset) {
        separatorInset_ = inset;
        ownInset_ = true;
    }
    QMargins layoutMargins() const { return contentsMargins(); }
    void setLayoutMargins(QMargins margins) { setContentsMargins(margins); }
    // Called before the cell is handed out again for another row.
    virtual void prepareForReuse() {}

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    friend class TableView;
    QString reuseIdentifier_;
    IndexPath indexPath_;
    QMargins separatorInset_{15, 0, 0, 0};
    bool ownInset_ = false;  // else the table's
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView *) { return 1; }
    virtual int numberOfRowsInSection(TableView *table, int section) = 0;
    // Usually table->dequeueReusableCell(identifier) filled for the row.
    virtual TableViewCell *cellForRowAtIndexPath(TableView *table, IndexPath indexPath) = 0;
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    // A negative answer takes the table's rowHeight().
    virtual int heightForRowAtIndexPath(TableView *, IndexPath) { return -1; }
    virtual int heightForHeaderInSection(TableView *, int) { return 0; }
    // A new widget each call (the table owns it until the next reload).
    virtual QWidget *viewForHeaderInSection(TableView *, int) { return nullptr; }
    virtual void didSelectRowAtIndexPath(TableView *, IndexPath) {}
    // The row a choice list shows as chosen, if any: the keyboard starts
    // there, so the first arrow moves off it and Enter before any arrow
    // picks it again.
    virtual std::optional<IndexPath> currentRowInTableView(TableView *) { return std::nullopt; }
};

// Where the keyboard's row goes from `from` (none: before the first or
// after the last row, by the step's sign) by `step` rows of `rows`, which
// run in the table's order; it stops at the ends. None when there are no
// rows.
std::optional<IndexPath> keyboardRowAfter(const std::vector<IndexPath> &rows,
                                          std::optional<IndexPath> from, int step);

class TableView : public QAbstractScrollArea {
public:
    explicit TableView(QWidget *parent = nullptr);
    ~TableView() override;

    // Neither is owned.
    void setDataSource(TableViewDataSource *source);
    void setDelegate(TableViewDelegate *delegate) { delegate_ = delegate; }
    TableViewDataSource *dataSource() const { return source_; }
    TableViewDelegate *delegate() const { return delegate_; }

    // dequeueReusableCell makes a cell with the factory when the pool is empty.
    void registerCell(const QString &identifier, std::function<TableViewCell *()> factory);
    // A cell from the pool, else a new one from the registered factory, else null.
    TableViewCell *dequeueReusableCell(const QString &identifier);

    void reloadData();
    int rowHeight() const { return rowHeight_; }
    void setRowHeight(int height);

    // Owned; shown above the first and below the last row. A footer (even an
    // empty one) also stops the separators the table draws under its last row
    // to the bottom of its view.
    void setTableHeaderView(QWidget *view);
    void setTableFooterView(QWidget *view);
    QWidget *tableHeaderView() const { return header_; }
    QWidget *tableFooterView() const { return footer_; }
    bool drawsEmptyRowSeparators() const { return footer_ == nullptr; }

    QMargins separatorInset() const { return separatorInset_; }
    void setSeparatorInset(QMargins inset);
    void setSeparatorColor(const QColor &colour);

    int numberOfSections() const { return static_cast<int>(sections_.size()); }
    int numberOfRowsInSection(int section) const;
    // The cell of a row in view, else null.
    TableViewCell *cellForRowAtIndexPath(IndexPath indexPath) const;
    std::vector<TableViewCell *> visibleCells() const;
    // Cell widgets alive: in view and in the pools.
    int cellWidgetCount() const;
    QRect rectForRowAtIndexPath(IndexPath indexPath) const;
    void scrollToRowAtIndexPath(IndexPath indexPath);
    // What a tap on the row does: tells the delegate.
    void selectRowAtIndexPath(IndexPath indexPath);
    // The row the keyboard is on (a frame drawn round it), if any: the
    // arrow keys move it (from the delegate's current row when none is
    // framed yet), Enter, Return or Space select it as a tap does.
    // Shown, the table takes the keyboard unless a text field holds it.
    std::optional<IndexPath> keyboardRow() const { return keyboardRow_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;

private:
    friend class TableViewCell;
    struct Section {
        int top = 0;  // of its header
        int headerHeight = 0;
        std::vector<int> rowTops;  // relative to the content's top
        std::vector<int> rowHeights;
        QWidget *headerView = nullptr;
    };
    void measure();
    void layoutVisible();
    void paintSeparators();
    // Moves the keyboard's row by `step` rows, across sections.
    void moveKeyboardRow(int step);
    // The delegate's current row, when the table has it.
    std::optional<IndexPath> currentRow();
    void placeKeyboardFrame();
    int contentHeight() const;
    // The height the table gives its header or footer view.
    static int edgeViewHeight(const QWidget *view);

    TableViewDataSource *source_ = nullptr;
    TableViewDelegate *delegate_ = nullptr;
    std::map<QString, std::function<TableViewCell *()>> factories_;
    std::map<QString, std::vector<TableViewCell *>> pool_;
    std::map<IndexPath, TableViewCell *> visible_;
    std::vector<Section> sections_;
    QWidget *header_ = nullptr;
    QWidget *footer_ = nullptr;
    std::optional<IndexPath> keyboardRow_;
    QWidget *keyboardFrame_ = nullptr;
    int rowsBottom_ = 0;
    int rowHeight_ = 44;
    QMargins separatorInset_{15, 0, 0, 0};
    QColor separatorColour_{0xc8, 0xc7, 0xcc};
};

}  // namespace platform::ui
