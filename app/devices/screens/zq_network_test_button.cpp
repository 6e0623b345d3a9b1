/*
 * Paints a push button by hand: the named picture is fitted to the whole rectangle and turned
 * about its centre, and the title is drawn upright over it. The setters store a value and ask for
 * a repaint, so an animation can keep calling setImageAngle().
 */
#include "app/devices/screens/zq_network_test_button.h"

#include <QPainter>

#include "app/devices/screens/zq_network_test_pictures.h"

ZQNetworkTestButton::ZQNetworkTestButton(QWidget *parent) : QPushButton(parent) {
  setFlat(true);
  setCursor(Qt::PointingHandCursor);
}

ZQNetworkTestButton::ZQNetworkTestButton(const QRect &frame, const QString &imageName,
                                         QWidget *target, std::function<void()> action,
                                         const QString &title, const QColor &titleColor,
                                         double fontSize)
    : ZQNetworkTestButton(target) {
  setGeometry(frame);
  setImageName(imageName);
  setText(title);
  // An empty action is left unconnected, since calling an empty std::function throws.
  if (action) connect(this, &QPushButton::clicked, this, [action] { action(); });
  QPalette p = palette();
  p.setColor(QPalette::ButtonText, titleColor);
  setPalette(p);
  QFont f = font();
  f.setPointSizeF(fontSize);
  setFont(f);
}

void ZQNetworkTestButton::setImageName(const QString &name) {
  imageName_ = name;
  update();
}

void ZQNetworkTestButton::setImageAngle(double angle) {
  angle_ = angle;
  update();
}

QRect ZQNetworkTestButton::imageRectForContentRect(const QRect &content) {
  return QRect(0, 0, content.width(), content.height());
}

QRect ZQNetworkTestButton::titleRectForContentRect(const QRect &content) {
  // A 150 x 150 button puts the title box at x 35, y 110. Below a width of 80 x turns negative and
  // the box overhangs both sides alike.
  return QRect((content.width() - 80) / 2, content.height() - 40, 80, 40);
}

void ZQNetworkTestButton::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRect content = rect();
  const QRect image = imageRectForContentRect(content);
  const QPixmap picture = zqNetworkTestPicture(imageName_.toStdString(), image.size());
  if (!picture.isNull()) {
    p.save();
    // The painter turns about its origin, so the origin is moved to the picture's centre and back
    // again.
    p.translate(image.center());
    p.rotate(angle_);
    p.translate(-image.center());
    // A disabled button is dimmed, but the loading picture keeps its full strength.
    p.setOpacity(isEnabled() || imageName_ == "speed_loading" ? 1.0 : 0.6);
    p.drawPixmap(image, picture);
    // Takes back the turn and the opacity, which would otherwise reach the title.
    p.restore();
  }
  if (!text().isEmpty()) {
    p.setPen(palette().color(QPalette::ButtonText));
    p.setFont(font());
    p.drawText(titleRectForContentRect(content), Qt::AlignCenter, text());
  }
}
