#pragma once
// The start-time wheels of the date-time panels: a date set (year, month,
// day) and a time set (hour, minute, second) of wheels over a confirm
// button. They start four hours before now and hand the chosen time of day,
// "HH:mm:ss", to their delegate; the date comes from the calendar beside
// them, so in these panels the date set stays hidden behind the time set.
//
// `instanceView` builds the view as a layout file would: the wheel area,
// the portrait confirm bar (button, caption, separator) and the landscape
// confirm button, placed by six margins (`leftSpace` …) that the layout
// pass sets and any owner may change; a change places the parts again.
// What the wheels hold is the kit's date-and-time model.

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>

#include "app/kit/screens/zq_picker_support.h"
#include "app/kit/zq_picker_columns.h"
#include "app/playback/zq_recordings_screen_picker.h"
#include "platform/ui/wheel_picker.h"

// The start-time picker's answers (the same two the kit's date picker has);
// this picker sends only the second.
class ZQCustomTimePickerViewDelegate {
 public:
  virtual ~ZQCustomTimePickerViewDelegate() = default;
  virtual void cancelDatePicker() = 0;
  virtual void tureDatePickerWithTime(const std::string &time) = 0;  // "HH:mm:ss"
};

class ZQCustomTimePickerView : public QWidget, public platform::ui::WheelPickerDelegate {
  Q_OBJECT
 public:
  // A new picker, built, set up and turned to its default time.
  static ZQCustomTimePickerView *instanceView(QWidget *parent = nullptr);
  // Not owned; the owner clears it before it goes. Null: confirming does
  // nothing.
  ZQCustomTimePickerViewDelegate *delegate = nullptr;

  // The default parts from now less four hours, date included; answers
  // them as "yyyy-MM-dd HH:mm:ss".
  std::string timeNow();
  // The default hour, minute and second from the date (none: now, not
  // shifted), then the wheels to the default; the date parts stay.
  void updateTimeWith(std::optional<double> date);
  // Every wheel to the row of its default part; the date rows stored.
  void defaultDisplay();
  // The six lists: years 1900 to 2100, months, days, hours, minutes, seconds.
  void timeArray();
  static std::string getDateStringWithNumber(int64_t number);
  static std::string stringCombine(const std::string &a, const std::string &b);

  // "HH:mm:ss" of the time wheels' rows, to the delegate.
  void trueButtonClicked();
  void trueButtonlick();
  void landScreeTrueBtnClick();
  std::string selectedTime() const;

  // The margins for the status bar's orientation, then every part placed.
  // Runs on every resize; an owner that frames the picker while it is
  // hidden calls it (a hidden widget hears of its size only when shown).
  void layoutSubviews();

  // What the wheels hold: lists, default parts, chosen date rows.
  const ZQCustomPickerModel &model() const { return model_; }

  // Wheels of three components each: the date set and the time set.
  platform::ui::WheelPicker *datePickView = nullptr;
  platform::ui::WheelPicker *timePickView = nullptr;
  // Laid out for landscape (the last layout pass's).
  bool islandScreen = false;
  // The portrait confirm bar: the button, its caption and separator.
  QPushButton *trueButton = nullptr;
  QLabel *trueLabel = nullptr;
  QWidget *lineView = nullptr;
  // The separator between the two wheel sets (hidden with the date set).
  QLabel *lineLabel = nullptr;
  // The separator from the calendar beside; its owner places it.
  QWidget *line = nullptr;
  // The landscape confirm button, shown by the landscape passes.
  QPushButton *landScreentrueBtn = nullptr;
  // Left in the layout with no behaviour (hidden).
  QPushButton *trueBtn = nullptr;
  QPushButton *cancelBtn = nullptr;

  zq_picker::LayoutConstraint leftSpace, rightSpace, topSpace, bottomSpace;
  zq_picker::LayoutConstraint trueBtnBottomSpace, trueLbelBottomSpace;

  // The wheels' data source and delegate.
  int numberOfComponents(platform::ui::WheelPicker *picker) override;
  int numberOfRows(platform::ui::WheelPicker *picker, int component) override;
  QString titleForRow(platform::ui::WheelPicker *picker, int row, int component) override;
  QWidget *viewForRow(platform::ui::WheelPicker *picker, int row, int component,
                      QWidget *reusing) override;
  double widthForComponent(platform::ui::WheelPicker *picker, int component) override;
  double rowHeightForComponent(platform::ui::WheelPicker *picker, int component) override;
  void didSelectRow(platform::ui::WheelPicker *picker, int row, int component) override;

 protected:
  explicit ZQCustomTimePickerView(QWidget *parent);
  void resizeEvent(QResizeEvent *event) override;

 private:
  void awakeFromNib_();
  void setup_();
  zq_playback::ZQStartTimeSpaces spaces_() const;
  void placeParts_();
  QPushButton *landScreenTrueButton_();
  // Colours the rows a wheel shows: the chosen one in the theme's colour.
  void tintRows_(platform::ui::WheelPicker *picker, int component);
  ZQCustomPickerModel::Wheel wheelOf_(platform::ui::WheelPicker *picker) const {
    return picker == datePickView ? ZQCustomPickerModel::kDateWheel
                                  : ZQCustomPickerModel::kTimeWheel;
  }

  ZQCustomPickerModel model_;
  bool placing_ = false;
};
