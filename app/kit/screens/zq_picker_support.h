#pragma once
// Small things the pickers share: colours, localised captions, their fonts
// and the rounded white panel they are drawn on.

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>

class ZQTimeWheelModel;
namespace platform::ui {
class WheelPicker;
}

namespace zq_picker {

// The kit's colorWithHexString and themeColorWithName (zq_kit_colors.h).
QColor hexColor(const std::string &text);
// The localised text of a key (the key when it has no translation).
QString localized(const char *key);
// The system font at a size in points.
QFont systemFont(int size);

QColor themeColor(const std::string &key);

// A text colour on a widget (labels, buttons).
void setTextColor(QWidget *widget, const QColor &color);
void setBackgroundColor(QWidget *widget, const QColor &color);

// A panel button: the localised title of `key` in the theme blue
// (kThemeBlue), rounded.
void stylePanelButton(QPushButton *button, const char *key);
// A new panel button named `name` with the title of `key` (stylePanelButton).
QPushButton *makePanelButton(QWidget *parent, const char *name, const char *key);
// A wheel row: the text centred in the system font of 17, where the row it
// takes over stood.
QLabel *wheelRowLabel(const QString &text, QWidget *reusing, int rowHeight);
// Turns the wheel to the model's rows: hour and minute, or one row per
// column (the row list follows the columns).
void selectModelRows(platform::ui::WheelPicker *picker, ZQTimeWheelModel &model);
// The thin separator the panels draw between their wheels and buttons.
void styleSeparator(QWidget *line);

// A plain widget drawn as a filled rounded rectangle with an optional border.
class RoundedPanel : public QWidget {
 public:
  explicit RoundedPanel(QWidget *parent = nullptr);
  void setCornerRadius(double radius);
  double cornerRadius() const { return radius_; }
  void setFill(const QColor &fill);
  QColor fill() const { return fill_; }
  void setBorder(const QColor &color, double width);

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  double radius_ = 0;
  QColor fill_ = Qt::white;
  QColor border_;
  double borderWidth_ = 0;
};

// An outer margin the owner's layout reads and callers change (portrait and
// landscape insets); a change lays the owner out again.
class LayoutConstraint {
 public:
  LayoutConstraint(double constant, std::function<void()> changed)
      : constant_(constant), changed_(std::move(changed)) {}
  double constant() const { return constant_; }
  void setConstant(double constant) {
    constant_ = constant;
    if (changed_) changed_();
  }

 private:
  double constant_;
  std::function<void()> changed_;
};

}  // namespace zq_picker
