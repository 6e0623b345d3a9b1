#pragma once
// The day header of the picture grids (the local files and the alarm gallery).

#include <QLabel>
#include <QWidget>

// The grid's section header: the event's time.
class ZQCollectionHeaderReusableView : public QWidget {
 public:
  static constexpr int kHeight = 36;
  explicit ZQCollectionHeaderReusableView(QWidget *parent = nullptr);
  QLabel *timeLabel;

 protected:
  void resizeEvent(QResizeEvent *event) override;
};
