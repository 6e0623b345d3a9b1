#pragma once
// A scroll area dragged by its empty parts: a drag that starts on a control
// inside stays with that control, and the area does not scroll for it.

#include <QPoint>
#include <QScrollArea>

class ZQScrollView : public QScrollArea {
  Q_OBJECT
 public:
  explicit ZQScrollView(QWidget *parent = nullptr);
  // Never: a touch given to a control is never taken back for scrolling.
  virtual bool touchesShouldCancelInContentView(QWidget *view) const {
    (void)view;
    return false;
  }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  bool dragging_ = false;
  QPoint last_;
};
