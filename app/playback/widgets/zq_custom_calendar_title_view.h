#pragma once
// The recording calendar's two small views: its title bar (the month text
// between a previous and a next arrow, a close button at the right, a thin
// line under it), which only reports taps to its owner, who changes the
// month and writes the text; and the day indicator, a filled circle 40
// points across in the middle of the view, which the calendar puts behind
// today and behind the chosen day.

#include <QColor>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

class ZQCustomCalendarTitleViewDelegate {
 public:
  virtual ~ZQCustomCalendarTitleViewDelegate() = default;
  virtual void jumpToPreviousMonth() = 0;
  virtual void jumpToNextMonth() = 0;
  virtual void hiddenCalecdarView() {}
};

class ZQCustomCalendarTitleView : public QWidget {
  Q_OBJECT
 public:
  explicit ZQCustomCalendarTitleView(QWidget *parent = nullptr);
  // The owner; it clears this before it goes.
  ZQCustomCalendarTitleViewDelegate *delegate = nullptr;
  // The month text, which only the owner writes; the arrows follow its
  // width at the next layout pass.
  QLabel *textLabel = nullptr;
  QPushButton *prevButton = nullptr;
  QPushButton *nextButton = nullptr;
  QPushButton *closeButton = nullptr;

  // The buttons' actions: each tells the delegate, when there is one.
  void prevButtonDidTap();
  void nextButtonDidTap();
  void hiddenCalendar();

  // Places the parts around the text as it is now.
  void layoutSubviews();
  QWidget *separatorLine() const { return line_; }

 protected:
  bool event(QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;

 private:
  void commonInit_();
  QWidget *line_ = nullptr;
};

class ZQCalendarIndicatorView : public QWidget {
  Q_OBJECT
 public:
  explicit ZQCalendarIndicatorView(QWidget *parent = nullptr);
  // The circle's fill; an invalid colour (the first) draws nothing. A new
  // colour shows at once.
  void setColor(const QColor &color);
  QColor color() const { return color_; }
  // The day view it marks, set by the calendar; null when none.
  QPointer<QWidget> attachingView;
  // The calendar's: centres the indicator on the day view (a sibling, or
  // inside one), 0.8 of the day's width across, and shows it; null
  // detaches and hides it.
  void attachTo(QWidget *day);
  // Where the circle is, in the view's coordinates.
  QRectF circleRect() const;
  // The circle drawn at this share of its size about its centre, for the
  // calendar's growing and springing circles; 1 at first.
  void setScale(double scale);
  double scale() const { return scale_; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QColor color_;
  double scale_ = 1;
};
