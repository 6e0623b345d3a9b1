/*
 * Shows a scrolling list of rows, keeping cell widgets only for the rows in view and recycling
 * them by identifier. reloadData asks the data source and the delegate for counts and heights,
 * stores each row's top measured from the start of the content, sets the scroll range and lays
 * out. Scrolling and resizing only lay out again from those stored tops, less the scroll value, so
 * a change in the data shows once reloadData has run. Clicks and keys both end in
 * selectRowAtIndexPath, which tells the delegate.
 */
#include "platform/ui/table_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace platform::ui {

TableViewCell::TableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : QWidget(parent), reuseIdentifier_(reuseIdentifier) {
    // A plain QWidget subclass paints a style sheet's background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground, true);
    setAutoFillBackground(true);
}

void TableViewCell::mouseReleaseEvent(QMouseEvent *event) {
    QWidget::mouseReleaseEvent(event);
    // A press dragged off the cell and let go outside it selects nothing.
    if (!rect().contains(event->position().toPoint())) return;
    // The cell's direct parent is the viewport, so the table is found further up. The index path
    // is the one layoutVisible last gave this cell, since a recycled cell changes rows.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *table = dynamic_cast<TableView *>(w)) {
            table->selectRowAtIndexPath(indexPath_);
            return;
        }
    }
}

// The frame round the keyboard's row, over the row's cell.
class TableViewKeyboardFrame : public QWidget {
public:
    explicit TableViewKeyboardFrame(QWidget *parent) : QWidget(parent) {
        // The frame lies over the cell, and without this it would take the clicks meant for the
        // row.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName("tableKeyboardFrame");
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        // A pen 2 wide reaches 1 to each side of its line, so the rectangle is drawn 1 inside the
        // edge or half the frame would be cut off.
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
};

TableView::TableView(QWidget *parent) : QAbstractScrollArea(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(true);
    keyboardFrame_ = new TableViewKeyboardFrame(viewport());
}

// Arrow keys reach keyPressEvent only while the table has the focus, so it takes the focus on
// being shown. Any other visible widget that already holds it, a button for instance, keeps it.
void TableView::showEvent(QShowEvent *event) {
    QAbstractScrollArea::showEvent(event);
    // A text field keeps the keyboard; a hidden or no focus widget gives it.
    QWidget *focused = window() ? window()->focusWidget() : nullptr;
    const bool typing = focused && focused->isVisible() &&
                        (focused->inherits("QLineEdit") || focused->inherits("QTextEdit") ||
                         focused->inherits("QPlainTextEdit"));
    if (!typing && (!focused || !focused->isVisible() || focused == window()))
        setFocus(Qt::OtherFocusReason);
}

void TableView::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
        case Qt::Key_Up: moveKeyboardRow(-1); return;
        case Qt::Key_Down: moveKeyboardRow(1); return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space: {
            // Before the arrows have been used, the delegate's current row stands in for the
            // keyboard's. With neither, the key goes on to the base class.
            const std::optional<IndexPath> row = keyboardRow_ ? keyboardRow_ : currentRow();
            if (row) {
                selectRowAtIndexPath(*row);
                return;
            }
            break;
        }
        default: break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void TableView::moveKeyboardRow(int step) {
    std::vector<IndexPath> rows;
    for (int s = 0; s < numberOfSections(); ++s)
        for (int r = 0; r < numberOfRowsInSection(s); ++r) rows.push_back({s, r});
    const std::optional<IndexPath> next =
        keyboardRowAfter(rows, keyboardRow_ ? keyboardRow_ : currentRow(), step);
    if (!next) return;
    keyboardRow_ = next;
    // Scrolled into view: above the top or below the bottom of the view.
    const QRect r = rectForRowAtIndexPath(*keyboardRow_);
    QScrollBar *bar = verticalScrollBar();
    if (r.top() < bar->value())
        bar->setValue(r.top());
    else if (r.bottom() > bar->value() + viewport()->height())
        bar->setValue(r.bottom() - viewport()->height());
    // Scrolling has already placed the frame through layoutVisible, but a step to a row in view
    // scrolls nothing and needs this call.
    placeKeyboardFrame();
}

std::optional<IndexPath> keyboardRowAfter(const std::vector<IndexPath> &rows,
                                          std::optional<IndexPath> from, int step) {
    if (rows.empty()) return std::nullopt;
    const long last = static_cast<long>(rows.size()) - 1;
    auto at = from ? std::find(rows.begin(), rows.end(), *from) : rows.end();
    // With no known starting row, a step down begins at the first row and a step up at the last:
    // of 5 rows, step 1 gives 0 and step -1 gives 4 - 1 + 1 = 4. The clamp below stops at the ends
    // without wrapping, so 4 + 1 stays 4.
    const long index =
        at == rows.end() ? (step > 0 ? step - 1 : last + step + 1) : (at - rows.begin()) + step;
    return rows[static_cast<size_t>(std::clamp<long>(index, 0, last))];
}

std::optional<IndexPath> TableView::currentRow() {
    if (!delegate_) return std::nullopt;
    const std::optional<IndexPath> row = delegate_->currentRowInTableView(this);
    // The delegate may name a row the table does not hold; that counts as no current row.
    if (!row || rectForRowAtIndexPath(*row).isNull()) return std::nullopt;
    return row;
}

void TableView::placeKeyboardFrame() {
    if (!keyboardFrame_) return;
    const QRect r = keyboardRow_ ? rectForRowAtIndexPath(*keyboardRow_) : QRect();
    if (r.isNull()) {
        keyboardFrame_->hide();
        return;
    }
    keyboardFrame_->setGeometry(r.translated(0, -verticalScrollBar()->value()));
    keyboardFrame_->show();
    // Cells parented to the viewport later are stacked above the frame, so it is raised at each
    // placing.
    keyboardFrame_->raise();
}

TableView::~TableView() {
    // Children of the viewport go with it; nothing else is owned.
}

void TableView::setDataSource(TableViewDataSource *source) {
    source_ = source;
    reloadData();
}

void TableView::registerCell(const QString &identifier, std::function<TableViewCell *()> factory) {
    factories_[identifier] = std::move(factory);
}

TableViewCell *TableView::dequeueReusableCell(const QString &identifier) {
    // A pool holds hidden cells that are still children of the viewport. They are reset here, on
    // the way out, so a pooled cell keeps its old contents until it is wanted again.
    auto &pool = pool_[identifier];
    if (!pool.empty()) {
        TableViewCell *cell = pool.back();
        pool.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    auto f = factories_.find(identifier);
    if (f == factories_.end() || !f->second) return nullptr;
    TableViewCell *cell = f->second();
    // The cell goes back to the pool of its own identifier, so it must carry the one it was asked
    // for by, whatever the factory gave it.
    if (cell) cell->reuseIdentifier_ = identifier;
    return cell;
}

void TableView::setRowHeight(int height) {
    // At least 1, because paintSeparators steps down the empty part by this height and a step of 0
    // would never end.
    rowHeight_ = std::max(1, height);
    reloadData();
}

void TableView::setTableHeaderView(QWidget *view) {
    // The table destroys the view it replaces. Passing the same view again keeps it and measures
    // it anew.
    if (header_ && header_ != view) header_->deleteLater();
    header_ = view;
    if (header_) header_->setParent(viewport());
    reloadData();
}

void TableView::setTableFooterView(QWidget *view) {
    if (footer_ && footer_ != view) footer_->deleteLater();
    footer_ = view;
    if (footer_) footer_->setParent(viewport());
    reloadData();
}

void TableView::setSeparatorInset(QMargins inset) {
    separatorInset_ = inset;
    viewport()->update();
}

void TableView::setSeparatorColor(const QColor &colour) {
    separatorColour_ = colour;
    viewport()->update();
}

// Answers from the last measure, not from the data source, so it agrees with the stored tops even
// when the data has since changed.
int TableView::numberOfRowsInSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return 0;
    return static_cast<int>(sections_[section].rowTops.size());
}

void TableView::measure() {
    // Section headers belong to the table and are asked for again at each measure, so the delegate
    // must hand over a new widget each time, not one it returned before.
    for (Section &s : sections_) delete s.headerView;
    sections_.clear();
    // Tops run on from the table's header. With a header of 50, a section header of 30 and two
    // rows of 44, the rows start at 80 and 124 and rowsBottom_ is 168.
    int y = edgeViewHeight(header_);
    const int count = source_ ? std::max(0, source_->numberOfSectionsInTableView(this)) : 0;
    sections_.resize(count);
    for (int s = 0; s < count; ++s) {
        Section &sec = sections_[s];
        sec.top = y;
        sec.headerHeight =
            delegate_ ? std::max(0, delegate_->heightForHeaderInSection(this, s)) : 0;
        if (sec.headerHeight > 0 && delegate_) {
            sec.headerView = delegate_->viewForHeaderInSection(this, s);
            if (sec.headerView) sec.headerView->setParent(viewport());
        }
        y += sec.headerHeight;
        // Without a data source the count is 0, so source_ is never null here.
        const int rows = std::max(0, source_->numberOfRowsInSection(this, s));
        sec.rowTops.resize(rows);
        sec.rowHeights.resize(rows);
        for (int r = 0; r < rows; ++r) {
            int h = delegate_ ? delegate_->heightForRowAtIndexPath(this, {s, r}) : -1;
            // A negative height asks for the table's own row height; 0 is kept as a row of no
            // height.
            if (h < 0) h = rowHeight_;
            sec.rowTops[r] = y;
            sec.rowHeights[r] = h;
            y += h;
        }
    }
    rowsBottom_ = y;
}

int TableView::edgeViewHeight(const QWidget *view) {
    if (!view) return 0;
    // A view nobody sized (a bare QWidget, the usual way to end the rows'
    // separators) still has Qt's default 640x480: it takes no height, or the
    // table would scroll into an empty stretch below its rows.
    const int sized = view->testAttribute(Qt::WA_Resized) ? view->height() : 0;
    // A bare QWidget's size hint is -1 high, so it comes to 0 here. layoutVisible then sets that
    // height itself, which marks the view as sized, and it stays at 0.
    return std::max(view->sizeHint().height(), sized);
}

int TableView::contentHeight() const { return rowsBottom_ + edgeViewHeight(footer_); }

void TableView::reloadData() {
    // Every cell is given up, since after a change in the data the same index path may mean
    // another row.
    for (auto &[ip, cell] : visible_) {
        cell->hide();
        pool_[cell->reuseIdentifier()].push_back(cell);
    }
    visible_.clear();
    measure();
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // A shorter range can pull the scroll value back, which lays out at once through
    // scrollContentsBy. The old cells must be pooled and the rows measured by then.
    bar->setRange(0, std::max(0, contentHeight() - viewport()->height()));
    layoutVisible();
}

// In content coordinates, before scrolling. A null rectangle means there is no such row, and
// callers use it as that test.
QRect TableView::rectForRowAtIndexPath(IndexPath ip) const {
    if (ip.section < 0 || ip.section >= numberOfSections()) return {};
    const Section &s = sections_[ip.section];
    if (ip.row < 0 || ip.row >= static_cast<int>(s.rowTops.size())) return {};
    return QRect(0, s.rowTops[ip.row], viewport()->width(), s.rowHeights[ip.row]);
}

void TableView::layoutVisible() {
    const int offset = verticalScrollBar()->value();
    const int top = offset;
    const int bottom = offset + viewport()->height();
    const int width = viewport()->width();
    if (header_) {
        header_->setGeometry(0, -offset, width, edgeViewHeight(header_));
        header_->show();
    }
    std::map<IndexPath, TableViewCell *> keep;
    std::vector<IndexPath> wanted;
    for (int s = 0; s < numberOfSections(); ++s) {
        Section &sec = sections_[s];
        if (sec.headerView) {
            sec.headerView->setGeometry(0, sec.top - offset, width, sec.headerHeight);
            sec.headerView->show();
        }
        auto &tops = sec.rowTops;
        // First row whose bottom is below the top of the view.
        auto first = std::upper_bound(tops.begin(), tops.end(), top) - tops.begin();
        if (first > 0) --first;
        for (auto r = first; r < static_cast<long>(tops.size()) && tops[r] < bottom; ++r) {
            // In a section wholly above the view the step back lands on its last row, which is
            // dropped here.
            if (tops[r] + sec.rowHeights[r] <= top) continue;
            wanted.push_back({s, static_cast<int>(r)});
        }
    }
    // Rows still in view keep their cells, so scrolling asks the data source only for rows that
    // have come in.
    for (const IndexPath &ip : wanted) {
        auto it = visible_.find(ip);
        if (it != visible_.end()) {
            keep[ip] = it->second;
            visible_.erase(it);
        }
    }
    // What scrolled out goes to the pools before new rows ask for cells.
    for (auto &[ip, cell] : visible_) {
        cell->hide();
        pool_[cell->reuseIdentifier()].push_back(cell);
    }
    visible_.swap(keep);
    for (const IndexPath &ip : wanted) {
        TableViewCell *cell = nullptr;
        auto it = visible_.find(ip);
        if (it != visible_.end()) {
            cell = it->second;
        } else if (source_) {
            cell = source_->cellForRowAtIndexPath(this, ip);
            // A row without a cell stays blank and is asked for again at the next layout.
            if (!cell) continue;
            cell->setParent(viewport());
            visible_[ip] = cell;
        }
        if (!cell) continue;
        cell->indexPath_ = ip;
        const Section &sec = sections_[ip.section];
        // The last pixel row of each row is its separator's.
        cell->setGeometry(0, sec.rowTops[ip.row] - offset, width,
                          std::max(1, sec.rowHeights[ip.row] - 1));
        cell->show();
    }
    if (footer_) {
        footer_->setGeometry(0, rowsBottom_ - offset, width, edgeViewHeight(footer_));
        footer_->show();
    }
    // A row the list no longer holds leaves the keyboard nowhere.
    if (keyboardRow_ && (keyboardRow_->section >= numberOfSections() ||
                         keyboardRow_->row >= numberOfRowsInSection(keyboardRow_->section)))
        keyboardRow_.reset();
    placeKeyboardFrame();
    viewport()->update();
}

TableViewCell *TableView::cellForRowAtIndexPath(IndexPath ip) const {
    auto it = visible_.find(ip);
    return it == visible_.end() ? nullptr : it->second;
}

std::vector<TableViewCell *> TableView::visibleCells() const {
    std::vector<TableViewCell *> out;
    for (const auto &[ip, cell] : visible_) out.push_back(cell);
    return out;
}

// The table pools cells without deleting them, so this counts the hidden ones too.
int TableView::cellWidgetCount() const {
    int n = static_cast<int>(visible_.size());
    for (const auto &[id, pool] : pool_) n += static_cast<int>(pool.size());
    return n;
}

void TableView::scrollToRowAtIndexPath(IndexPath ip) {
    QRect r = rectForRowAtIndexPath(ip);
    if (r.isNull()) return;
    // The bar clamps the value, so a row near the end may not reach the top: with content of 1000
    // in a view of 400, a row at 880 scrolls to 600.
    verticalScrollBar()->setValue(r.top());
}

void TableView::selectRowAtIndexPath(IndexPath ip) {
    // Index paths from clicks, keys and callers alike are checked here, so the delegate hears only
    // of rows the table holds.
    if (delegate_ && !rectForRowAtIndexPath(ip).isNull())
        delegate_->didSelectRowAtIndexPath(this, ip);
}

void TableView::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // Row heights are not asked for again on a resize; only the range and the widths follow the
    // new size.
    bar->setRange(0, std::max(0, contentHeight() - viewport()->height()));
    layoutVisible();
}

// The distances are not needed, as each widget is placed anew from the scroll value.
void TableView::scrollContentsBy(int, int) { layoutVisible(); }

bool TableView::viewportEvent(QEvent *event) {
    if (event->type() == QEvent::Paint) {
        // The viewport may be painted on only during its own paint event, so the separators are
        // drawn here, after the base class has had it.
        QAbstractScrollArea::viewportEvent(event);
        paintSeparators();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void TableView::paintSeparators() {
    QPainter p(viewport());
    p.setPen(separatorColour_);
    const int offset = verticalScrollBar()->value();
    const int width = viewport()->width();
    for (const auto &[ip, cell] : visible_) {
        const QMargins inset = cell->ownInset_ ? cell->separatorInset_ : separatorInset_;
        const QRect r = rectForRowAtIndexPath(ip);
        const int y = r.bottom() - offset;
        p.drawLine(inset.left(), y, width - 1 - inset.right(), y);
    }
    if (!drawsEmptyRowSeparators()) return;
    // Below the last row, the lines of rows that are not there, as on the phone.
    for (int y = rowsBottom_ + rowHeight_ - 1 - offset; y < viewport()->height(); y += rowHeight_) {
        if (y < 0) continue;
        p.drawLine(separatorInset_.left(), y, width - 1 - separatorInset_.right(), y);
    }
}

}  // namespace platform::ui
