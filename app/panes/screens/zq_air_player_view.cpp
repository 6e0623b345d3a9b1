/*
 * Hands a pane's mouse, wheel and gesture events to the input mapper, which works on the zoom; the
 * zoom answers through a callback that scales the renderer. An event the mapper does not take is
 * ignored, so Qt offers it to the parent widget. The automatic turn of the bowl comes separately,
 * through renderTick().
 */
#include "app/panes/screens/zq_air_player_view.h"

#include <QGestureEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "platform/ui/video_surface.h"

ZQAirPlayerView *ZQAirPlayerView::create(QWidget *parent) {
  if (!platform::ui::VideoSurface::openGLAvailable()) return nullptr;
  return new ZQAirPlayerView(parent);
}

// The base class is built first, then the members in the header's order, so input_ gets a bowl()
// and a zoom_ that already exist.
ZQAirPlayerView::ZQAirPlayerView(QWidget *parent)
    : OpenGLView20(parent),
      zoom_(bowl(), [this](float ratio, float x, float y) { scaleWithScaleRatio(ratio, x, y); }),
      input_(*this, zoom_, bowl(), [this] { return pictureRect(); }) {
  addGestureRecognizer();
}

ZQAirPlayerView::~ZQAirPlayerView() = default;

void ZQAirPlayerView::renderTick() { bowl().autoRotateBowl(); }

void ZQAirPlayerView::mousePressEvent(QMouseEvent *event) {
  if (!input_.mousePress(*event)) event->ignore();
}

void ZQAirPlayerView::mouseMoveEvent(QMouseEvent *event) {
  if (!input_.mouseMove(*event)) event->ignore();
}

void ZQAirPlayerView::mouseReleaseEvent(QMouseEvent *event) {
  if (!input_.mouseRelease(*event)) event->ignore();
}

void ZQAirPlayerView::mouseDoubleClickEvent(QMouseEvent *event) {
  // Not a second press of a pan: the pane's double tap (one pane and back).
  event->ignore();
}

void ZQAirPlayerView::wheelEvent(QWheelEvent *event) {
  if (!input_.wheel(*event)) event->ignore();
}

bool ZQAirPlayerView::event(QEvent *event) {
  if (event->type() == QEvent::Gesture && input_.gesture(*static_cast<QGestureEvent *>(event)))
    return true;
  return OpenGLView20::event(event);
}
