#pragma once
// The button kind of the network test: its picture fills the whole button
// and its title sits in an 80 x 40 box centred at the bottom.

#include <QPushButton>
#include <QRect>
#include <QString>
#include <functional>

class ZQNetworkTestButton : public QPushButton {
  Q_OBJECT

 public:
  // The named picture (the bundle's, else the test's drawn one) and the
  // title for the normal state; `action` runs on a click.
  ZQNetworkTestButton(const QRect &frame, const QString &imageName, QWidget *target,
                      std::function<void()> action, const QString &title, const QColor &titleColor,
                      double fontSize);
  explicit ZQNetworkTestButton(QWidget *parent = nullptr);

  void setImageName(const QString &name);
  QString imageName() const { return imageName_; }
  // Turns the image `angle` degrees (the loading picture's animation).
  void setImageAngle(double angle);

  // Where the picture and the title go for a content rectangle.
  static QRect imageRectForContentRect(const QRect &content);
  static QRect titleRectForContentRect(const QRect &content);

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QString imageName_;
  double angle_ = 0;
};
