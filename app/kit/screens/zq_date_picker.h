#pragma once
// A sheet over its screen with a date wheel (Gregorian: year, month, day)
// in a central panel and Cancel and OK. The panel grows from nothing when
// the sheet is shown; OK tells the delegate the day as "yyyy-MM-dd"; a tap
// on the sheet that no control takes closes it. The date stays between
// showings.

#include <QDate>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVariantAnimation>
#include <QWidget>
#include <string>

#include "app/kit/zq_picker_columns.h"
#include "platform/ui/wheel_picker.h"

class ZQdatePicker;

class ZQDatePickerDelegate {
 public:
  virtual ~ZQDatePickerDelegate() = default;
  virtual void datePickerView(ZQdatePicker *picker, const std::string &date) = 0;
};

// The wheel the sheet shows: one date, read and set as a QDate, its day
// column following the month and year.
class ZQDateWheelPicker : public platform::ui::WheelPicker,
                          public platform::ui::WheelPickerDelegate {
 public:
  explicit ZQDateWheelPicker(QWidget *parent = nullptr);
  QDate date() const;
  // A date outside 1900-2100 is ignored.
  void setDate(const QDate &date);

  int numberOfComponents(platform::ui::WheelPicker *) override { return 3; }
  int numberOfRows(platform::ui::WheelPicker *, int component) override;
  QString titleForRow(platform::ui::WheelPicker *, int row, int component) override;
  double rowHeightForComponent(platform::ui::WheelPicker *, int) override { return 34; }
  void didSelectRow(platform::ui::WheelPicker *, int row, int component) override;

 private:
  ZQCustomPickerModel model_;
};

class ZQdatePicker : public QWidget {
 public:
  static constexpr int kGrowMs = 400;

  static ZQdatePicker *instanceView(QWidget *parent = nullptr);

  void setDelegate(ZQDatePickerDelegate *delegate) { delegate_ = delegate; }
  ZQDatePickerDelegate *delegate() const { return delegate_; }

  void show();
  void dismiss();
  void sureButton();
  void cancelButtonClick();
  std::string getDateString() const;

  // The panel's scale (0 to 1) as it grows and shrinks.
  double panelScale() const { return scale_; }

  QWidget *bgView = nullptr;
  QLabel *psdDateImage = nullptr;
  ZQDateWheelPicker *datePicker = nullptr;
  QWidget *dateView = nullptr;
  QPushButton *cancelButton = nullptr;
  QPushButton *sureButtonWidget = nullptr;

 protected:
  explicit ZQdatePicker(QWidget *parent);
  void paintEvent(QPaintEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void awakeFromNib();
  void setScale(double scale);
  void animateScale(double to);

  ZQDatePickerDelegate *delegate_ = nullptr;
  double scale_ = 1;
  QRect panelFrame_;
  QPointer<QVariantAnimation> animation_;
};
