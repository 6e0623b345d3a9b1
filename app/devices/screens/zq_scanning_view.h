#pragma once
// The square scanning frame over the scanner's picture, the outside
// dimmed, with the scan line moved on by its own timer.

#include <QWidget>
#include <memory>

namespace platform {
class Timer;
}

class ZQScanningView : public QWidget {
  Q_OBJECT

 public:
  explicit ZQScanningView(QWidget *parent = nullptr);
  int scanFrameWidth = 225;
  int scanFrameX = 0;
  int scanFrameY = 0;
  // The line's offset from the frame's top, in points.
  int lineOffset() const { return lineOffset_; }
  void advanceLine();
  void startTimer();
  void stopTimer();
  bool timerRunning() const;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  int lineOffset_ = 0;
  std::shared_ptr<platform::Timer> timer_;
};
