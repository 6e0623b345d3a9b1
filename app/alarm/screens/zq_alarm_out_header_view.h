#pragma once
// A device's or channel's section header in the alarm-output lists: icon,
// name and fold arrow under one button that tells the delegate its
// section. In landscape on a notched screen the contents keep off the
// 44-point side margins.

#include <QLabel>
#include <QPushButton>
#include <QWidget>

class ZQAlarmOutHeaderViewDelegate {
 public:
  virtual ~ZQAlarmOutHeaderViewDelegate() = default;
  virtual void headerViewActionWithSection(int section) = 0;
};

class ZQAlarmOutHeaderView : public QWidget {
  Q_OBJECT
 public:
  explicit ZQAlarmOutHeaderView(const QRect &frame, QWidget *parent = nullptr);

  QLabel *deviceNameLabel = nullptr;
  QLabel *arrowImageView = nullptr;  // "fold_two"; the owner sets "unfold_two" when open
  QLabel *iconImageView = nullptr;   // "本地设备"; the owner may replace it
  QPushButton *selectButton = nullptr;
  ZQAlarmOutHeaderViewDelegate *delegate = nullptr;  // not owned
  int section = 0;
  bool isLandScreen = false;

  // Shows a picture by name in one of the image views.
  static void setImageNamed(QLabel *view, const QString &name);
  void onHeaderButtonClick();

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void layoutSubviews();
  QLabel *topLine_ = nullptr, *bottomLine_ = nullptr;
};
