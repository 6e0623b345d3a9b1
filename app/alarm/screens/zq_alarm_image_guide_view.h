#pragma once
// The one-time hint over the alarm picture pager: the screen dimmed, a
// swipe picture between "previous" and "next", and a button that removes
// the hint and remembers that the user has seen it.

#include <QLabel>
#include <QPushButton>
#include <QWidget>

class ZQAppStorage;

class ZQAlarmImageGuideView : public QWidget {
  Q_OBJECT

 public:
  // `storage`: where the confirmation is remembered (the app's store when
  // null).
  explicit ZQAlarmImageGuideView(const QRect &frame, QWidget *parent = nullptr,
                                 ZQAppStorage *storage = nullptr);

  QLabel *guideImageView = nullptr;
  QLabel *previousLabel = nullptr;
  QLabel *nextLabel = nullptr;
  QLabel *swipeLabel = nullptr;
  QPushButton *confirmButton = nullptr;

  void showImageGuideView();
  // Removes the hint and stores the flag.
  void confirmButtonClicked();

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void layoutGuide();
  ZQAppStorage *storage_;
};
