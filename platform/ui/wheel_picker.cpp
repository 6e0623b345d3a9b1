/*
 * Turns mouse, wheel and key input into one selected row per column and lays out the row widgets
 * that show it. The picker asks the delegate how many columns there are, places them and keeps the
 * overlay on top; each column then asks for its own rows and holds widgets for those near the
 * view, parking the rest for reuse. A choice changes `selected` at once, while `position` follows
 * through an animation and the rows are laid out from it at each step. User input goes through
 * userSelect(), which can tell the delegate; selectRow() goes through select() and does not.
 */
#include "platform/ui/wheel_picker.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "platform/ui/animations.h"

namespace platform::ui {

namespace {
// Marks the wheel's own row labels, which it reuses itself.
constexpr const char *kOwnLabel = "wheelPickerOwnLabel";
// A press that moves less than this is a click, not a drag.
constexpr int kDragThreshold = 4;
}  // namespace

// One column: the row widgets in view, placed around the middle band by a
// fractional position (the row at the band's centre), and the mouse and
// keys that turn it.
class WheelPicker::Column : public QWidget {
public:
    Column(WheelPicker *picker, int component)
        : QWidget(picker), component_(component), picker_(picker) {
        setFocusPolicy(Qt::WheelFocus);
    }
    ~Column() override { stopTurning(); }

    int component_;
    int rows = 0;
    // The row chosen, or -1 while there are no rows. During a turn it is already the destination,
    // with `position` still on its way there.
    int selected = -1;
    double position = 0;  // the row under the band's centre, fractional while turning
    double rowHeight = 32;

    void reload() {
        stopTurning();
        WheelPickerDelegate *d = picker_->delegate_;
        rows = d ? std::max(0, d->numberOfRows(picker_, component_)) : 0;
        rowHeight = d ? d->rowHeightForComponent(picker_, component_) : 32;
        // The height is a divisor in layoutRows() and the mouse handlers, so it must not reach
        // zero.
        if (rowHeight < 1) rowHeight = 1;
        if (rows == 0) {
            selected = -1;
        } else {
            // A new column's -1 becomes row 0, and a row past the end becomes the last: 8 with six
            // rows left gives 5.
            selected = std::clamp(selected, 0, rows - 1);
        }
        position = std::max(selected, 0);
        // Every row is parked, even those staying in view, so that layoutRows() asks the delegate
        // for their content afresh.
        for (auto &[row, view] : shown_) park(view);
        shown_.clear();
        layoutRows();
    }

    void select(int row, bool animated, bool tell) {
        if (row < 0 || row >= rows) return;
        const int before = selected;
        selected = row;
        if (!animated || Animations::instant()) {
            stopTurning();
            position = row;
            layoutRows();
            if (tell && row != before) told(row);
            return;
        }
        turnTo(row, tell && row != before);
    }

    QWidget *shown(int row) const {
        auto it = shown_.find(row);
        return it == shown_.end() ? nullptr : it->second;
    }

    void layoutRows() {
        const double centre = height() / 2.0;
        int first = 0, last = -1;
        if (rows > 0) {
            // Half the height in rows, plus one to spare. With a height of 100, rows of 20 and
            // position 7, half is 3.5 and the range is 3 to 11, cut to 3 to 9 when there are ten
            // rows.
            const double half = centre / rowHeight + 1;
            first = std::max(0, static_cast<int>(std::floor(position - half)));
            last = std::min(rows - 1, static_cast<int>(std::ceil(position + half)));
        }
        // Rows out of range are parked before new ones are made, so that make() can reuse their
        // widgets in the same pass.
        for (auto it = shown_.begin(); it != shown_.end();) {
            if (it->first < first || it->first > last) {
                park(it->second);
                it = shown_.erase(it);
            } else {
                ++it;
            }
        }
        for (int row = first; row <= last; ++row) {
            QWidget *view = shown(row);
            if (!view) {
                view = make(row);
                if (!view) continue;
                shown_[row] = view;
            }
            // The row at `position` is centred: with a height of 100 and rows of 20 its top is at
            // 40, and the next row's at 60.
            const double top = centre - rowHeight / 2 + (row - position) * rowHeight;
            view->setGeometry(0, static_cast<int>(std::lround(top)), this->width(),
                              static_cast<int>(std::lround(rowHeight)));
            view->show();
        }
    }

protected:
    void resizeEvent(QResizeEvent *) override { layoutRows(); }

    void wheelEvent(QWheelEvent *event) override {
        if (rows == 0) return;
        // Qt counts 120 for a usual wheel notch, and finer devices send less at a time, so the
        // remainder is kept: three events of -50 give one step down and leave -30. Steps count
        // from `selected`, so notches made during a turn add up.
        wheelDelta_ += event->angleDelta().y();
        int steps = 0;
        while (wheelDelta_ >= 120) wheelDelta_ -= 120, --steps;
        while (wheelDelta_ <= -120) wheelDelta_ += 120, ++steps;
        if (steps != 0) userSelect(std::clamp(selected + steps, 0, rows - 1));
        event->accept();
    }

    void mousePressEvent(QMouseEvent *event) override {
        if (event->button() != Qt::LeftButton) return;
        // The column freezes where it is, perhaps between two rows, and the drag or click is
        // measured from there.
        stopTurning();
        pressY_ = event->position().y();
        pressPosition_ = position;
        dragging_ = false;
        pressed_ = true;
        event->accept();
    }

    void mouseMoveEvent(QMouseEvent *event) override {
        if (!pressed_ || rows == 0) return;
        const double dy = event->position().y() - pressY_;
        if (!dragging_ && std::abs(dy) < kDragThreshold) return;
        dragging_ = true;
        // Moving up by 40 with rows of 20 adds two rows. The column can be pulled half a row past
        // either end, where rounding gives -1 or `rows`; the clamp on release brings that back
        // into range.
        position = std::clamp(pressPosition_ - dy / rowHeight, -0.5, rows - 0.5);
        layoutRows();
    }

    void mouseReleaseEvent(QMouseEvent *event) override {
        if (!pressed_ || event->button() != Qt::LeftButton) return;
        // Cleared before the check for rows, so that a column emptied during the press does not go
        // on dragging.
        pressed_ = false;
        if (rows == 0) return;
        int row;
        if (dragging_) {
            row = static_cast<int>(std::lround(position));
        } else {
            // The distance from the centre in rows picks the row under the pointer: at y 90 in a
            // height of 100, with rows of 20, it is two below `position`.
            const double fromCentre = (event->position().y() - height() / 2.0) / rowHeight;
            row = static_cast<int>(std::lround(position + fromCentre));
        }
        userSelect(std::clamp(row, 0, rows - 1));
    }

    void keyPressEvent(QKeyEvent *event) override {
        if (rows == 0) return QWidget::keyPressEvent(event);
        switch (event->key()) {
            case Qt::Key_Up: userSelect(std::max(selected - 1, 0)); break;
            case Qt::Key_Down: userSelect(std::min(selected + 1, rows - 1)); break;
            default: QWidget::keyPressEvent(event); return;
        }
        event->accept();
    }

private:
    // Callers clamp the row first, as there is no range check here. Choosing the row already
    // selected tells nothing but still moves the column, which settles a drag that ended off
    // centre.
    void userSelect(int row) {
        const int before = selected;
        selected = row;
        if (Animations::instant()) {
            stopTurning();
            position = row;
            layoutRows();
            if (row != before) told(row);
            return;
        }
        turnTo(row, row != before);
    }

    void turnTo(int row, bool tell) {
        stopTurning();
        auto *animation = new QVariantAnimation(this);
        animation->setStartValue(position);
        animation->setEndValue(static_cast<double>(row));
        animation->setDuration(kTurnMs);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        QObject::connect(animation, &QVariantAnimation::valueChanged, this,
                         [this](const QVariant &v) {
                             position = v.toDouble();
                             layoutRows();
                         });
        // Telling comes last, since didSelectRow() may reload the picker and change this column's
        // rows. The row and flag are captured by value, so each turn reports its own destination.
        QObject::connect(animation, &QVariantAnimation::finished, this, [this, row, tell] {
            position = row;
            layoutRows();
            if (tell) told(row);
        });
        turning_ = animation;
        Animations::start(animation);
    }

    void stopTurning() {
        if (!turning_) return;
        // Stopping deletes it and does not emit finished: the row it was
        // heading for is already the selected one.
        QVariantAnimation *animation = turning_;
        turning_ = nullptr;
        animation->disconnect(this);
        animation->stop();
    }

    void told(int row) {
        if (picker_->delegate_) picker_->delegate_->didSelectRow(picker_, row, component_);
    }

    QWidget *make(int row) {
        WheelPickerDelegate *d = picker_->delegate_;
        if (!d) return nullptr;
        QWidget *reusing = nullptr;
        if (!pool_.empty()) {
            reusing = pool_.back();
            pool_.pop_back();
        }
        QWidget *view = d->viewForRow(picker_, row, component_, reusing);
        if (!view) {
            // The property tells the wheel's label from a widget the delegate made; only the
            // former may be cast to QLabel and given the title.
            auto *label = reusing && reusing->property(kOwnLabel).toBool()
                              ? static_cast<QLabel *>(reusing)
                              : nullptr;
            if (!label) {
                label = new QLabel;
                label->setProperty(kOwnLabel, true);
                label->setAlignment(Qt::AlignCenter);
            }
            label->setText(d->titleForRow(picker_, row, component_));
            view = label;
        }
        // The parked widget has already left pool_, so if it was not used again nothing else would
        // track it.
        if (reusing && reusing != view) delete reusing;
        if (view->parentWidget() != this) view->setParent(this);
        // Presses on a row must reach the column, which does the clicking and dragging.
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        return view;
    }

    void park(QWidget *view) {
        view->hide();
        pool_.push_back(view);
    }

    WheelPicker *picker_;
    std::map<int, QWidget *> shown_;
    std::vector<QWidget *> pool_;
    // A QPointer, so it turns null by itself when a finished animation is deleted.
    QPointer<QVariantAnimation> turning_;
    double wheelDelta_ = 0;
    double pressY_ = 0;
    double pressPosition_ = 0;
    bool pressed_ = false;
    bool dragging_ = false;
};

// Draws the middle band's lines and fades the rows towards the edges, over
// the columns and transparent to the mouse.
class WheelPicker::Overlay : public QWidget {
public:
    explicit Overlay(WheelPicker *picker) : QWidget(picker), picker_(picker) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        // The first column's row height sets the band for the whole picker.
        const double band = picker_->columns_.empty() ? 32 : picker_->columns_.front()->rowHeight;
        const double centre = height() / 2.0;
        QColor clear = picker_->fadeColor_;
        clear.setAlpha(0);
        QColor solid = picker_->fadeColor_;
        // The space above the band, and likewise below it: 40 for a height of 100 and a band of
        // 20. It is 0 when the band is taller than the picker.
        const double edge = std::max(0.0, centre - band / 2);
        // Fully the background at the very edges, so no row shows cut in half.
        QLinearGradient top(0, 0, 0, edge);
        top.setColorAt(0, solid);
        top.setColorAt(0.15, solid);
        top.setColorAt(1, clear);
        p.fillRect(QRectF(0, 0, width(), edge), top);
        QLinearGradient bottom(0, height() - edge, 0, height());
        bottom.setColorAt(0, clear);
        bottom.setColorAt(0.85, solid);
        bottom.setColorAt(1, solid);
        p.fillRect(QRectF(0, height() - edge, width(), edge), bottom);
        p.setPen(QColor(0xd0, 0xd0, 0xd0));
        p.drawLine(QPointF(0, centre - band / 2), QPointF(width(), centre - band / 2));
        p.drawLine(QPointF(0, centre + band / 2), QPointF(width(), centre + band / 2));
    }

private:
    WheelPicker *picker_;
};

WheelPicker::WheelPicker(QWidget *parent) : QWidget(parent) { overlay_ = new Overlay(this); }

// Columns, their rows and the overlay are child widgets, so QWidget deletes them.
WheelPicker::~WheelPicker() = default;

void WheelPicker::setDelegate(WheelPickerDelegate *delegate) {
    delegate_ = delegate;
    reloadAllComponents();
}

void WheelPicker::reloadAllComponents() {
    const int count = delegate_ ? std::max(0, delegate_->numberOfComponents(this)) : 0;
    // Columns are dropped from the end, so the remaining ones keep their component numbers and
    // selected rows.
    while (static_cast<int>(columns_.size()) > count) {
        // A delegate may reload from inside the column's own mouse or key
        // handler: the column goes once that event has been handled.
        Column *gone = columns_.back();
        columns_.pop_back();
        gone->hide();
        gone->deleteLater();
    }
    while (static_cast<int>(columns_.size()) < count) {
        auto *column = new Column(this, static_cast<int>(columns_.size()));
        column->show();
        columns_.push_back(column);
    }
    // Columns get their size before they are filled, because the height decides how many rows are
    // made.
    layoutColumns();
    for (int c = 0; c < count; ++c) refill(c);
    // A new child widget is stacked above its older siblings, so new columns would cover the
    // overlay.
    overlay_->raise();
    overlay_->update();
}

void WheelPicker::reloadComponent(int component) {
    if (component < 0 || component >= numberOfComponents()) return;
    layoutColumns();
    refill(component);
}

void WheelPicker::refill(int component) { columns_[static_cast<size_t>(component)]->reload(); }

void WheelPicker::selectRow(int row, int component, bool animated) {
    if (component < 0 || component >= numberOfComponents()) return;
    columns_[static_cast<size_t>(component)]->select(row, animated, false);
}

int WheelPicker::selectedRowInComponent(int component) const {
    if (component < 0 || component >= numberOfComponents()) return -1;
    return columns_[static_cast<size_t>(component)]->selected;
}

int WheelPicker::numberOfRowsInComponent(int component) const {
    if (component < 0 || component >= numberOfComponents()) return 0;
    return columns_[static_cast<size_t>(component)]->rows;
}

QWidget *WheelPicker::viewForRow(int row, int component) const {
    if (component < 0 || component >= numberOfComponents()) return nullptr;
    return columns_[static_cast<size_t>(component)]->shown(row);
}

QWidget *WheelPicker::columnWidget(int component) const {
    if (component < 0 || component >= numberOfComponents()) return nullptr;
    return columns_[static_cast<size_t>(component)];
}

double WheelPicker::rowHeight(int component) const {
    if (component < 0 || component >= numberOfComponents()) return 0;
    return columns_[static_cast<size_t>(component)]->rowHeight;
}

void WheelPicker::setFadeColor(const QColor &color) {
    fadeColor_ = color;
    overlay_->update();
}

void WheelPicker::resizeEvent(QResizeEvent *) {
    layoutColumns();
    // Qt holds back a hidden column's own resize event until it is shown, so the rows are placed
    // here as well.
    for (auto *column : columns_) column->layoutRows();
}

void WheelPicker::layoutColumns() {
    overlay_->setGeometry(rect());
    const int n = numberOfComponents();
    if (n == 0) return;
    std::vector<double> widths(static_cast<size_t>(n));
    // An equal part of the width left after the gaps, used for each column whose delegate width is
    // negative.
    const double share = (width() - kColumnSpacing * (n - 1)) / static_cast<double>(n);
    double total = kColumnSpacing * (n - 1);
    for (int c = 0; c < n; ++c) {
        double w = delegate_ ? delegate_->widthForComponent(this, c) : -1;
        if (w < 0) w = share;
        widths[static_cast<size_t>(c)] = std::max(0.0, w);
        total += widths[static_cast<size_t>(c)];
    }
    // Centres the columns as a group: three of 40 in a width of 200 take 130 with their gaps and
    // start at 35, 80 and 125. A group wider than the picker starts at 0 and runs off the right.
    // Only the geometry is rounded, not x, so rounding errors do not add up.
    double x = std::max(0.0, (width() - total) / 2);
    for (int c = 0; c < n; ++c) {
        Column *column = columns_[static_cast<size_t>(c)];
        const double w = widths[static_cast<size_t>(c)];
        column->setGeometry(static_cast<int>(std::lround(x)), 0, static_cast<int>(std::lround(w)),
                            height());
        x += w + kColumnSpacing;
    }
}

}  // namespace platform::ui
