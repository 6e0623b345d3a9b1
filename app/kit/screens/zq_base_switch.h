#pragma once
// The app's switch in its colours: a white track with a light grey rim, and
// a knob that is green when on and grey when off.

#include <QAbstractButton>
#include <QColor>

class ZQBaseSwitch : public QAbstractButton {
  Q_OBJECT
 public:
  explicit ZQBaseSwitch(QWidget *parent = nullptr);

  void awakeFromNib();
  void updateColor();

  bool isOn() const { return isChecked(); }
  void setOn(bool on) { setChecked(on); }
  QColor onTintColor() const { return onTintColor_; }
  QColor borderColor() const { return borderColor_; }
  QColor thumbTintColor() const { return thumbTintColor_; }

  QSize sizeHint() const override { return QSize(51, 31); }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QColor onTintColor_;
  QColor borderColor_;
  QColor thumbTintColor_;
};
