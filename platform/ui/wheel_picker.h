#pragma once
// The platform's picker: a wheel of columns ("components") of rows, one row
// per column selected and shown across the middle band. A delegate supplies
// the columns, their rows (a title, or a widget of its own), widths and row
// heights, and hears of the rows the user chooses. The user turns a column
// with the mouse wheel, by dragging it, by clicking a row above or below the
// band, or with the arrow keys; a column comes to rest on a row and only then
// tells the delegate. selectRow() moves a column without telling it.

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

namespace platform::ui {

class WheelPicker;

class WheelPickerDelegate {
public:
    virtual ~WheelPickerDelegate() = default;
    virtual int numberOfComponents(WheelPicker *picker) = 0;
    virtual int numberOfRows(WheelPicker *picker, int component) = 0;
    // The text of a row shown by the wheel's own label.
    virtual QString titleForRow(WheelPicker *picker, int row, int component) {
        (void)picker, (void)row, (void)component;
        return {};
    }
    // A widget for the row, or null for the wheel's own label with the
    // title. `reusing` is a row widget the wheel has stopped showing (null
    // when there is none): return it changed, or a new widget (the wheel
    // then deletes `reusing`). The wheel owns what it is given and sizes it
    // to the column's width and row height.
    virtual QWidget *viewForRow(WheelPicker *picker, int row, int component, QWidget *reusing) {
        (void)picker, (void)row, (void)component, (void)reusing;
        return nullptr;
    }
    // Negative: the columns share the wheel's width.
    virtual double widthForComponent(WheelPicker *picker, int component) {
        (void)picker, (void)component;
        return -1;
    }
    virtual double rowHeightForComponent(WheelPicker *picker, int component) {
        (void)picker, (void)component;
        return 32;
    }
    // The user brought `component` to rest on a row other than the one it had.
    virtual void didSelectRow(WheelPicker *picker, int row, int component) {
        (void)picker, (void)row, (void)component;
    }
};

class WheelPicker : public QWidget {
public:
    static constexpr int kColumnSpacing = 5;
    static constexpr int kTurnMs = 250;

    explicit WheelPicker(QWidget *parent = nullptr);
    ~WheelPicker() override;

    // Not owned; the picker asks it for everything on the next reload.
    void setDelegate(WheelPickerDelegate *delegate);
    WheelPickerDelegate *delegate() const { return delegate_; }

    // Asks the delegate again for the columns and rows; a column keeps its
    // row when it still has it, else comes to its last row.
    void reloadAllComponents();
    void reloadComponent(int component);

    // Moves the column to the row (turning it when animated) without telling
    // the delegate; a row or column the wheel does not have is ignored.
    void selectRow(int row, int component, bool animated);
    // -1 for a column without rows or a column the wheel does not have.
    int selectedRowInComponent(int component) const;
    int numberOfComponents() const { return static_cast<int>(columns_.size()); }
    int numberOfRowsInComponent(int component) const;

    // The widget now showing the row, or null when it is out of view.
    QWidget *viewForRow(int row, int component) const;
    // The column's widget (it takes the mouse and keys), or null.
    QWidget *columnWidget(int component) const;
    double rowHeight(int component) const;

    // The picker's number, which delegates serving two wheels tell them by.
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // The colour the top and bottom rows fade into (the background behind).
    void setFadeColor(const QColor &color);
    QColor fadeColor() const { return fadeColor_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Column;
    class Overlay;
    friend class Column;

    void layoutColumns();
    void refill(int component);

    WheelPickerDelegate *delegate_ = nullptr;
    std::vector<Column *> columns_;
    Overlay *overlay_ = nullptr;
    int tag_ = 0;
    QColor fadeColor_ = Qt::white;
};

}  // namespace platform::ui
