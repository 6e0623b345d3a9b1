#pragma once
// The portrait date-and-time field of the recordings screen: a white pill
// showing the date and time being played (the tool set's labels) beside a
// clock icon, the whole search area a button that opens the calendar
// panel; it can carry the set's alarm-event button at its left. The pill
// tells its delegate only of the search button; the alarm-event button's
// taps reach the set's delegate.

#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QWidget>

class ZQrecordButton;

class ZQChoseDateViewDelegate {
 public:
  virtual ~ZQChoseDateViewDelegate() = default;
  virtual void onSearchButtonClick() {}
  virtual void onAlarmEventButtonClick() {}
};

class ZQChoseDateView : public QWidget {
  Q_OBJECT
 public:
  // `tools`: the screen's tool set, whose buttons and labels the view
  // places (none: it places none).
  ZQChoseDateView(ZQrecordButton *tools, QWidget *parent = nullptr);
  // Lays the pill out for its present size, with the alarm-event button
  // when the device searches by record type.
  void updateChoseDateViewWith(bool showAlarmEvent);

  ZQChoseDateViewDelegate *delegate = nullptr;
  QPushButton *searchButton = nullptr;
  // The clock icon; its picture's name is its property "image" (the owner
  // swaps it while the calendar is open).
  QLabel *searchImageView = nullptr;
  QWidget *alarmEventLine = nullptr;  // the line after the alarm-event button

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  QPointer<ZQrecordButton> tools_;
  QWidget *group_ = nullptr;  // the icon and the labels, centred together
};
