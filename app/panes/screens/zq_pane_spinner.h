#pragma once
// The pane's loading spinner: a turning arc while it runs. Its turn's
// timer runs only while the spinner is on the screen: a pane that plays
// hides its loading cover, spinner and all, and a hidden spinner turning
// 20 times a second would wake the main thread for nothing.
#include <QTimer>
#include <QWidget>

class ZQPaneSpinner : public QWidget {
 public:
  explicit ZQPaneSpinner(QWidget *parent = nullptr);
  void startAnimating();
  void stopAnimating();
  // Whether it runs, shown or not.
  bool isAnimating() const { return running_; }
  // Whether its timer runs (tests).
  bool isTurning() const { return timer_.isActive(); }

 protected:
  void paintEvent(QPaintEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;

 private:
  QTimer timer_;
  int angle_ = 0;
  bool running_ = false;
};
