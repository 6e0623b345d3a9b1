#pragma once
// The themed head bar of the full-screen video screens: the theme's
// navigation background picture in portrait; in landscape a black-to-clear
// gradient, slightly see-through, over the picture.

#include <QLabel>
#include <QWidget>

class ZQBaseNavigationItemView : public QWidget {
 public:
  explicit ZQBaseNavigationItemView(QWidget *parent = nullptr);

  // The picture, filling the view below everything else; made on first use.
  QLabel *imageView();
  // The gradient, lowest of all; made on first use.
  QWidget *gradientLayer();
  bool hasGradientLayer() const { return gradient_ != nullptr; }

  void setStyleWithIsLand(bool landscape);
  double alpha() const { return alpha_; }

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void setAlpha(double alpha);
  QLabel *image_ = nullptr;
  QWidget *gradient_ = nullptr;
  double alpha_ = 1.0;
};
