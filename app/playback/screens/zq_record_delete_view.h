#pragma once
// The target a pane is dragged onto to close it: a bar with a dustbin in
// its middle, blue while closed, red while a dragged pane is over it.

#include <QColor>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QWidget>

class ZQRecordDeleteView : public QWidget {
  Q_OBJECT
 public:
  explicit ZQRecordDeleteView(QWidget *parent = nullptr);
  // The frame, the dustbin centred in it again.
  void updateFrame(const QRect &frame);
  void dushbinOpenView();
  void dushbinCloseView();
  void setDeleteImageName(const QString &imageName, const QColor &deleteViewBackgroundColor);
  // 36 x 36 in the middle; its picture's name is its property "image".
  QLabel *deleteImageView();

 private:
  QLabel *deleteImageView_ = nullptr;
};
