#pragma once
// The scanner's picture: the camera's last frame, aspect-filled, black
// until the first one comes.

#include <QImage>
#include <QWidget>

class ZQScanPreviewView : public QWidget {
  Q_OBJECT

 public:
  explicit ZQScanPreviewView(QWidget *parent = nullptr);
  void setFrame(QImage frame);
  const QImage &frame() const { return frame_; }
  // Quarter turns of the picture (landscape layouts).
  void setRotation(int degrees);

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QImage frame_;
  int rotation_ = 0;
};
