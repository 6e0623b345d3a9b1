#include "platform/ui/ground_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

namespace platform::ui {

namespace {

bool groundPaintsAll(const QWidget *w) {
    if (w->testAttribute(Qt::WA_OpaquePaintEvent)) return true;
    if (!w->autoFillBackground()) return false;
    const QBrush &fill = w->palette().brush(w->backgroundRole());
    return fill.style() != Qt::NoBrush && fill.isOpaque();
}

// Adds to `covered` what `w` (at `at` in the view's coordinates) and the
// widgets inside it paint whole within `clip` (its parents' rect: outside
// it a child is not drawn), looking only where `dirty` is.
void groundAddCovered(const QWidget *w, QPoint at, const QRect &clip, const QRegion &dirty,
                      QRegion &covered) {
    const QRect r = QRect(at, w->size()) & clip;
    if (r.isEmpty() || !dirty.intersects(r) || !w->mask().isEmpty()) return;
    if (groundPaintsAll(w)) {
        covered += r;
        return;
    }
    for (const QObject *o : w->children()) {
        const auto *child = qobject_cast<const QWidget *>(o);
        if (!child || child->isWindow() || !child->isVisible()) continue;
        groundAddCovered(child, at + child->pos(), r, dirty, covered);
    }
}

}  // namespace

QRegion paintedWholeInFront(const QWidget &view, const QRegion &dirty) {
    QRegion covered;
    const QWidget *parent = view.parentWidget();
    if (!parent) return covered;
    const QObjectList &siblings = parent->children();
    const qsizetype self = siblings.indexOf(const_cast<QWidget *>(&view));
    for (qsizetype i = self + 1; i < siblings.size(); ++i) {
        const auto *w = qobject_cast<const QWidget *>(siblings.at(i));
        if (!w || w->isWindow() || !w->isVisible()) continue;
        groundAddCovered(w, w->pos() - view.pos(), view.rect(), dirty, covered);
    }
    return covered;
}

GroundView::GroundView(QColor colour, QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setColour(colour);
}

void GroundView::setColour(QColor colour) {
    if (colour == colour_) return;
    colour_ = colour;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    setPalette(palette);
    update();
}

void GroundView::paintEvent(QPaintEvent *event) {
    QRegion region = event->region() & rect();
    region -= paintedWholeInFront(*this, region);
    if (region.isEmpty()) return;
    QPainter painter(this);
    for (const QRect &piece : region) painter.fillRect(piece, colour_);
}

}  // namespace platform::ui
