#pragma once
// A tap recognizer for the dimmed background of a panel: a press and
// release on the background or a view inside it, with a delegate that may
// turn the touch away before it counts (the live screen turns away touches
// on controls, so that a switch or a button in the panel works without
// closing it). It only watches: the touched views get their events as
// before.

#include <QObject>
#include <QPoint>
#include <functional>

class QWidget;

class ZQLivePanelTap : public QObject {
 public:
  using ShouldReceiveTouch = std::function<bool(QWidget *touched)>;
  using Action = std::function<void(QPoint locationInBackground)>;

  // Watches `background` and every view inside it (also those added
  // later); owned by `background`.
  static ZQLivePanelTap *attach(QWidget *background, ShouldReceiveTouch shouldReceive,
                                Action action);
  // The live screen's panels' filter: NO for a touch on a control, so that
  // the panel's switches and buttons work without closing it.
  static bool gestureRecognizerShouldReceiveTouch(QWidget *touched);
  // attach() with that filter.
  static ZQLivePanelTap *attachPassingControls(QWidget *background, Action action);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  ZQLivePanelTap(QWidget *background, ShouldReceiveTouch shouldReceive, Action action);
  void watch(QObject *object);

  QWidget *background_;
  ShouldReceiveTouch shouldReceive_;
  Action action_;
  bool inTouch_ = false;  // between a press and its release
  bool counts_ = false;   // the delegate let the touch through
  quint64 pressTime_ = 0;
};
