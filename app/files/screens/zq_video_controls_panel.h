#pragma once
// The recording player's fading controls: the header and the control bar
// fade out over 0.5 s 3 s after the last touch (the tool bar goes at once)
// and come back on a tap anywhere, a click on the picture told apart from
// a drag on it, and as the pointer moves over the screen: before the press
// that follows reaches a widget, so that the first click where a control
// was acts on it. The pointer resting on them keeps them. Main thread only.

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <memory>

class QAbstractAnimation;
class QEvent;
class QMouseEvent;
class QWidget;
class ZQPointerBars;
namespace platform {
class Timer;
}

class ZQVideoControlsPanel : public QObject {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The landscape layout is in force: the tool bar stays hidden.
    virtual bool landscape() = 0;
  };

  // The two bars that fade and the tool bar, the screen's views; the
  // pointer is watched over `screen`.
  ZQVideoControlsPanel(Host &host, QWidget *screen, QWidget *controlBar, QWidget *header,
                       QWidget *toolBar);
  ~ZQVideoControlsPanel() override;

  // The header's and the control bar's opacity (1 shown, 0 faded).
  double controlsOpacity() const { return opacity_; }
  // At once, any fade stopped; a faded bar takes no clicks: it is hidden.
  void setControlsOpacity(double opacity);
  // The 3 s hide, when none is pending.
  void scheduleHideTimer();
  void cancelHideTimer();
  // The hide's end: the bars fade, the tool bar goes.
  void hidePlayControlView();
  // A tap: the controls shown for 3 s from now (the press that made it
  // brought them back already where they had gone).
  void tapAction();
  // Shown, their 3 s counted from now.
  void showControls();

  // The screen's own presses and releases, and the picture's events: a
  // release already judged on the picture is not a second tap.
  void screenPressed();
  void screenReleased(const QMouseEvent &event);
  void pictureEvent(const QEvent &event);

  std::shared_ptr<platform::Timer> hideTimer;  // the pending hide, or none

 private:
  // Over 0.5 s; the bars are hidden at its end unless shown again before.
  void fadeControlsOut();

  Host &host_;
  QWidget *controlBar_, *header_, *toolBar_;
  double opacity_ = 1;
  QPointer<QAbstractAnimation> fade_;
  QPointer<ZQPointerBars> pointer_;
  QPointF pictureClickAt_;
  bool pictureReleased_ = false;
};
