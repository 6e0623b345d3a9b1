#pragma once
// How a pane view looks while a long press lifts and drags it: its place at
// a scale around a centre, its fade, and the end of its lift animation. The
// live and the recordings screens drag their panes the same way.

#include <QPointF>
#include <QSize>

class ZQLiveCollectionViewCell;

namespace zq_pane_drag {

// The view at `scale` times `base`, centred on `centre`.
void place(ZQLiveCollectionViewCell *cell, QPointF centre, QSize base, double scale);
// Fully opaque at 1 (no effect left on the view).
void fade(ZQLiveCollectionViewCell *cell, double alpha);
// Stops the view's lift animations of that object name.
void stopLift(ZQLiveCollectionViewCell *cell, const char *animationName);

}  // namespace zq_pane_drag
