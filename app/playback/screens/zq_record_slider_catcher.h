#pragma once
// The clear cover under an open zoom slider of the playback screens.

#include <QPointF>
#include <QWidget>
#include <functional>

class QMouseEvent;

// A tap, or a swipe to the left or right, anywhere on it runs `action`
// (the slider's closing); it takes the touch, so that nothing under it
// moves. Tag 103770.
class ZQRecordSliderCatcher : public QWidget {
 public:
  static constexpr int kTag = 103770;
  ZQRecordSliderCatcher(QWidget *parent, std::function<void()> action);

 protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  std::function<void()> action_;
  QPointF pressedAt_;
};
