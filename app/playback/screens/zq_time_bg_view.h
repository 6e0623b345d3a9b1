#pragma once
// The frame the recordings screen's time line lies in: the line, the red
// middle line that marks the playing moment, and (placed there by the
// owner in landscape and full screen) the tool set's date and time labels
// either side of it. A two-finger pinch on it, and on a desktop Ctrl and
// the wheel (a whole pinch a notch, 1.1 times apart), goes to the delegate,
// which zooms the line.

#include <QPointer>
#include <QWidget>

#include "app/playback/screens/zq_record_pinch.h"

class ZQrecordButton;

class ZQTimeLineView;

class ZQTimeBgViewDelegate {
 public:
  virtual ~ZQTimeBgViewDelegate() = default;
  virtual void handlePinchAction(ZQPinchGestureRecognizer &gesture) = 0;
};

class ZQTimeBgView : public QWidget {
  Q_OBJECT
 public:
  // `tools`: the screen's tool set, whose buttons and labels the view
  // places (none: it places none).
  ZQTimeBgView(ZQrecordButton *tools, QWidget *parent = nullptr);
  // The line and the middle line for the frame's present size; then the
  // line starts afresh (initialize).
  void addView();
  // The set's date and time labels, white, over the top either side of
  // the middle line.
  void addDateLabe();
  // The pinch recogniser's action.
  void handlePinch(ZQPinchGestureRecognizer &gesture);

  ZQTimeBgViewDelegate *delegate = nullptr;
  ZQTimeLineView *timeLineView = nullptr;  // not a segment player's line
  QWidget *middleLineView = nullptr;       // the palette's time mark

 protected:
  bool event(QEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;

 private:
  QPointer<ZQrecordButton> tools_;
  ZQPinchGestureRecognizer touchPinch_;
};
