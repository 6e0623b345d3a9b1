#include "app/kit/screens/zq_picker_support.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/zq_picker_columns.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/ui/wheel_picker.h"

namespace zq_picker {

QString localized(const char *key) { return localizedText(key); }

QFont systemFont(int size) { return systemFontOfSize(size); }

QColor hexColor(const std::string &text) { return ::colorWithHexString(text); }

QColor themeColor(const std::string &key) { return ::themeColorWithName(key); }

void setTextColor(QWidget *widget, const QColor &color) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, color);
  palette.setColor(QPalette::ButtonText, color);
  palette.setColor(QPalette::Text, color);
  widget->setPalette(palette);
}

void setBackgroundColor(QWidget *widget, const QColor &color) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, color);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

void stylePanelButton(QPushButton *button, const char *key) {
  button->setText(localized(key));
  button->setFont(systemFont(17));
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  // Rounded 8 with the kit's blue caption; the flat button draws no frame.
  button->setStyleSheet(ZQKitStyle::sheet(
      "QPushButton { color: $themeBlue; border: none; border-radius: $mediumRadius; "
      "background: transparent; }"
      "QPushButton:pressed { background: $chosenChannel; }"));
}

void styleSeparator(QWidget *line) {
  // The layout's "share_line" pattern is a one-point grey rule.
  setBackgroundColor(line, ZQKitStyle::colour(ZQKitPalette::kPickerLine));
}

RoundedPanel::RoundedPanel(QWidget *parent) : QWidget(parent) {}

void RoundedPanel::setCornerRadius(double radius) {
  radius_ = radius;
  update();
}

void RoundedPanel::setFill(const QColor &fill) {
  fill_ = fill;
  update();
}

void RoundedPanel::setBorder(const QColor &color, double width) {
  border_ = color;
  borderWidth_ = width;
  update();
}

void RoundedPanel::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double inset = borderWidth_ / 2;
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius_, radius_);
  p.fillPath(path, fill_);
  if (borderWidth_ > 0) {
    p.setPen(QPen(border_, borderWidth_));
    p.drawPath(path);
  }
}

}  // namespace zq_picker

namespace zq_picker {

QPushButton *makePanelButton(QWidget *parent, const char *name, const char *key) {
  auto *button = new QPushButton(parent);
  button->setObjectName(name);
  stylePanelButton(button, key);
  return button;
}

void selectModelRows(platform::ui::WheelPicker *picker, ZQTimeWheelModel &model) {
  if (model.hourMinute()) {
    picker->selectRow(static_cast<int>(model.hourRow()), 0, false);
    picker->selectRow(static_cast<int>(model.minuteRow()), 1, false);
    return;
  }
  const auto &rows = model.rows();
  for (size_t c = 0; c < rows.size(); ++c) {
    picker->selectRow(static_cast<int>(rows[c]), static_cast<int>(c), false);
  }
}

QLabel *wheelRowLabel(const QString &text, QWidget *reusing, int rowHeight) {
  auto *label = new QLabel;
  label->setGeometry(reusing ? reusing->x() : 0, reusing ? reusing->y() : 0,
                     reusing ? reusing->width() : 0, rowHeight);
  label->setFont(systemFont(17));
  label->setAlignment(Qt::AlignCenter);
  label->setText(text);
  return label;
}

}  // namespace zq_picker
