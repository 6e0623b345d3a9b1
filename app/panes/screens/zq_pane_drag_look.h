#pragma once
// How a pane view looks while a long press lifts and drags it: its place at
// a scale around a centre, its fade, and the end of its lift animation. The
// live and the recordings screens drag their panes the same way.

#include <QPointF>
#include <QSize>
#include <functional>

class QObject;

class ZQLiveCollectionViewCell;

namespace zq_pane_drag {

// The view at `scale` times `base`, centred on `centre`.
void place(ZQLiveCollectionViewCell *cell, QPointF centre, QSize base, double scale);
// A point in the lifted view (`position`, in its scaled coordinates) in the
// view's own, unscaled ones: the finger's place as the drag follows it.
QPointF unscaled(const ZQLiveCollectionViewCell *cell, QPointF position, QSize base, double scale);
// Fully opaque at 1 (no effect left on the view).
void fade(ZQLiveCollectionViewCell *cell, double alpha);
// Runs the view's lift, an animation of that object name from 0 to 1 over
// `ms`, handing each step to `step` while `context` lives.
void startLift(ZQLiveCollectionViewCell *cell, const char *animationName, int ms, QObject *context,
               std::function<void(double)> step);
// Stops the view's lift animations of that object name.
void stopLift(ZQLiveCollectionViewCell *cell, const char *animationName);

}  // namespace zq_pane_drag
