#pragma once
// A moment entered by typing and stepping: six fields (year to second),
// each with a plus and a minus button, two summaries, and Cancel and OK.
// Steps carry and borrow like a clock and a calendar; OK tells the delegate
// "yyyy-MM-dd HH:mm:ss". The owner shows and hides the panel.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <string>

#include "app/kit/zq_date_entry_steps.h"

class ZQUICustomDatePickerViewDelegate {
 public:
  virtual ~ZQUICustomDatePickerViewDelegate() = default;
  virtual void cancelDatePicker() = 0;
  virtual void tureDatePickerWithTime(const std::string &time) = 0;
};

// A field of the panel: edits are vetted by range and replacement before
// they go in (keys, pastes and input-method commits), Return ends editing,
// and losing the focus reports the end of editing.
class ZQDateEntryTextField : public QLineEdit {
 public:
  using ShouldChange = std::function<bool(int location, int length, const QString &replacement)>;
  explicit ZQDateEntryTextField(QWidget *parent = nullptr) : QLineEdit(parent) {}
  ShouldChange shouldChange;
  std::function<void()> didEndEditing;

 protected:
  void keyPressEvent(QKeyEvent *event) override;
  void inputMethodEvent(QInputMethodEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;

 private:
  bool allows(const QString &replacement, int deleting = 0) const;
};

class ZQUICustomDatePickerView : public QWidget {
 public:
  using Field = ZQDateEntryFields::Field;

  static ZQUICustomDatePickerView *instanceDatePickerView(QWidget *parent = nullptr);

  void setDelegate(ZQUICustomDatePickerViewDelegate *delegate) { delegate_ = delegate; }
  ZQUICustomDatePickerViewDelegate *delegate() const { return delegate_; }

  // The present moment (four hours behind the clock) into the fields.
  void initDate();

  void onAddYearClick();
  void onCutbackYearClick();
  void onAddMonthClick();
  void onCutbackMonthClick();
  void onAddDayClick();
  void onCutbackDayClick();
  void onAddHourClick();
  void onCutbackHourClick();
  void onAddMinuteClick();
  void onCutbackMinuteClick();
  void onAddSecondClick();
  void onCutbackSecondClick();
  void onCancelClick();
  void onTureCllick();

  bool textFieldShouldChangeCharacters(QLineEdit *field, int location, int length,
                                       const std::string &replacement) const;
  bool textFieldShouldReturn(QLineEdit *field);
  void textFieldDidEndEditing(QLineEdit *field);
  void refreshYearMonthDayAndHourMinuteSecond();

  // The texts of the six fields, read back.
  ZQDateEntryFields fields() const;

  QLabel *myYearTimeLabel = nullptr;
  QLabel *myHourTimeLabel = nullptr;
  ZQDateEntryTextField *timeYearTextField = nullptr;
  ZQDateEntryTextField *timeMonthTextField = nullptr;
  ZQDateEntryTextField *timeDayTextField = nullptr;
  ZQDateEntryTextField *timeHourTextField = nullptr;
  ZQDateEntryTextField *timeMinuteTextField = nullptr;
  ZQDateEntryTextField *timeSecondTextField = nullptr;
  QPushButton *cancelButton = nullptr;
  QPushButton *trueButton = nullptr;
  // The plus and minus buttons, field by field.
  QPushButton *addButtons[6] = {};
  QPushButton *cutbackButtons[6] = {};

 protected:
  explicit ZQUICustomDatePickerView(QWidget *parent);
  void paintEvent(QPaintEvent *event) override;

 private:
  void awakeFromNib();
  ZQDateEntryTextField *field(Field f) const;
  int fieldOf(const QLineEdit *edit) const;
  void setFields(const ZQDateEntryFields &fields);
  void step(void (ZQDateEntryFields::*step)());

  ZQUICustomDatePickerViewDelegate *delegate_ = nullptr;
};
