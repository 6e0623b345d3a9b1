#pragma once
// Views that lie behind others: what the widgets in front of a view paint
// whole of a region, and a plain colour drawn only where nothing in front
// does.
//
// Qt leaves out of a widget's paint what its opaque children cover, not
// what its siblings in front cover: a live pane's new picture, a picture at
// a time, would otherwise have everything behind it painted first, each
// time. What counts as painting whole is what Qt takes as opaque:
// Qt::WA_OpaquePaintEvent, or an opaque filled background.

#include <QColor>
#include <QRegion>
#include <QWidget>

namespace platform::ui {

// What the widgets in front of `view` (its later siblings and what they
// hold, shown, inside their parents) paint whole of `dirty`, in `view`'s
// coordinates. A shaped widget (a mask) is left out with what it holds.
QRegion paintedWholeInFront(const QWidget &view, const QRegion &dirty);

// One colour over the whole view, left out where the widgets in front
// paint whole; to Qt it paints every pixel (what it leaves out, those in
// front paint), so nothing behind it is drawn either. The colour is also
// the palette's window colour.
class GroundView : public QWidget {
public:
    explicit GroundView(QColor colour, QWidget *parent = nullptr);

    void setColour(QColor colour);
    QColor colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor colour_;
};

}  // namespace platform::ui
