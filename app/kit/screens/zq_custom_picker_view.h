#pragma once
// The date and time panel: a date wheel (year, month, day) and a time wheel
// (hour, minute and, while on, second) over a Cancel and an OK button. OK
// tells the delegate the chosen moment as "yyyy-MM-dd HH:mm:ss". The caller
// gives it its frame, shows and hides it; the panel never hides itself.

#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QWidget>
#include <optional>
#include <string>
#include <utility>

#include "app/foundation/vextal_time.h"
#include "app/kit/zq_picker_columns.h"
#include "platform/ui/wheel_picker.h"

class ZQCustomPickerViewDelegate {
 public:
  virtual ~ZQCustomPickerViewDelegate() = default;
  virtual void cancelDatePicker() = 0;
  virtual void tureDatePickerWithTime(const std::string &time) = 0;
};

class ZQCustomPickerView : public QWidget, public platform::ui::WheelPickerDelegate {
 public:
  static constexpr int kColumnWidth = 60;
  static constexpr int kRowHeight = 25;

  // A new panel, loaded and set up (its wheels on their first rows).
  static ZQCustomPickerView *instanceView(QWidget *parent = nullptr);

  // Not owned; the owner clears it before it goes.
  void setDelegate(ZQCustomPickerViewDelegate *delegate) { delegate_ = delegate; }
  ZQCustomPickerViewDelegate *delegate() const { return delegate_; }

  // Positions the wheels on the time.
  void resetTime(tagVEXTALTime time);
  // Years 1900-2100 when wide, else the ten years around this one.
  void timeArray(bool wide);
  void timeArrayWithShareDevice(bool wide) { timeArray(wide); }

  void setHasSecond(bool hasSecond);
  bool hasSecond() const { return model_.hasSecond(); }
  void setIsSectionView(bool isSectionView);
  bool isSectionView() const { return isSectionView_; }

  std::string selectTime() const;
  std::string timeNow() { return model_.timeNow(); }
  void defaultDisplay();
  // Moves the wheels, lines, buttons and captions down by `offset`.
  void resetAllControlFrame(double offset);
  // Puts the wheels at fixed frames (a screen that lays two panels out
  // itself), the line between them in the gap; every later layout keeps them.
  void setWheelFrames(const QRect &date, const QRect &time);
  // Hides the Cancel and OK bar with its line, for a screen with its own OK.
  void setBottomBarHidden(bool hidden);

  static std::string getDateStringWithNumber(int64_t number) {
    return ZQPickerColumns::twoDigits(number);
  }
  static std::string stringCombine(const std::string &a, const std::string &b) { return a + b; }

  void cancelButtonClick();
  void trueButtonlick();

  const ZQCustomPickerModel &model() const { return model_; }

  platform::ui::WheelPicker *datePickView = nullptr;
  platform::ui::WheelPicker *timePickView = nullptr;
  QWidget *bottomView = nullptr;
  QPushButton *cancelBtn = nullptr;
  QPushButton *trueBtn = nullptr;
  QLabel *lineLabel = nullptr;
  QLabel *lineLabel1 = nullptr;
  QLabel *cancelLbel = nullptr;
  QLabel *trueLabel = nullptr;

  // The wheels' data source and delegate.
  int numberOfComponents(platform::ui::WheelPicker *picker) override;
  int numberOfRows(platform::ui::WheelPicker *picker, int component) override;
  QString titleForRow(platform::ui::WheelPicker *picker, int row, int component) override;
  QWidget *viewForRow(platform::ui::WheelPicker *picker, int row, int component,
                      QWidget *reusing) override;
  double widthForComponent(platform::ui::WheelPicker *, int) override { return kColumnWidth; }
  double rowHeightForComponent(platform::ui::WheelPicker *, int) override { return kRowHeight; }
  void didSelectRow(platform::ui::WheelPicker *picker, int row, int component) override;

 protected:
  explicit ZQCustomPickerView(QWidget *parent);
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void awakeFromNib();
  void setup();
  void layoutSubviews();
  ZQCustomPickerModel::Wheel wheelOf(platform::ui::WheelPicker *picker) const {
    return picker == datePickView ? ZQCustomPickerModel::kDateWheel
                                  : ZQCustomPickerModel::kTimeWheel;
  }

  ZQCustomPickerModel model_;
  ZQCustomPickerViewDelegate *delegate_ = nullptr;
  bool isSectionView_ = false;
  double offset_ = 0;
  std::optional<std::pair<QRect, QRect>> wheelFrames_;
};
