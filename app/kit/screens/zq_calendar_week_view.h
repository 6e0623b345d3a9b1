#pragma once
// The row of seven weekday names above a month calendar, Sunday first:
// positions 1 and 7 (the weekend) take their own colour. The labels are
// found by their tags 1 to 7.

#include <QColor>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <vector>

class ZQCalendarWeekView : public QWidget {
 public:
  // Seven empty labels.
  explicit ZQCalendarWeekView(QWidget *parent = nullptr);
  // The labels titled from `names` (Sunday first).
  explicit ZQCalendarWeekView(const std::vector<QString> &names, QWidget *parent = nullptr);
  static ZQCalendarWeekView *initWithWeekNameArr(const std::vector<QString> &names,
                                                 QWidget *parent = nullptr) {
    return new ZQCalendarWeekView(names, parent);
  }

  // Label i shows name i - 1; positions without a name show nothing.
  void setTitleForLab();

  const std::vector<QString> &weekArr() const { return weekArr_; }
  // Stores the names; the labels keep their titles until setTitleForLab().
  void setWeekArr(std::vector<QString> names) { weekArr_ = std::move(names); }
  QColor weekdayHeaderTextColor() const { return weekdayColor_; }
  void setWeekdayHeaderTextColor(const QColor &color);
  QColor weekdayHeaderWeekendTextColor() const { return weekendColor_; }
  void setWeekdayHeaderWeekendTextColor(const QColor &color);

  // The label with tag 1 to 7, or null.
  QLabel *viewWithTag(int tag) const;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  std::vector<QString> weekArr_;
  QColor weekdayColor_;
  QColor weekendColor_;
};
