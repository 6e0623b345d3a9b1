#pragma once
// The pane's loading spinner: a turning arc while it runs.
#include <QTimer>
#include <QWidget>

class ZQPaneSpinner : public QWidget {
 public:
  explicit ZQPaneSpinner(QWidget *parent = nullptr);
  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return timer_.isActive(); }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QTimer timer_;
  int angle_ = 0;
};
