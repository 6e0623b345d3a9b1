/*
 * Builds seven labels that carry the tags 1 to 7 as a property, and does the titling, colouring
 * and placing by looking them up through those tags.
 */
#include "app/kit/screens/zq_calendar_week_view.h"

#include <cmath>

#include "app/kit/screens/zq_picker_support.h"
#include "app/kit/zq_picker_columns.h"

ZQCalendarWeekView::ZQCalendarWeekView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQCalendarWeekView");
  for (int tag = 1; tag <= 7; ++tag) {
    auto *label = new QLabel(this);
    label->setProperty("tag", tag);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(zq_picker::systemFont(11));
  }
}

ZQCalendarWeekView::ZQCalendarWeekView(const std::vector<QString> &names, QWidget *parent)
    : ZQCalendarWeekView(parent) {
  weekArr_ = names;
  setTitleForLab();
}

QLabel *ZQCalendarWeekView::viewWithTag(int tag) const {
  for (QLabel *label : findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
    if (label->property("tag").toInt() == tag) return label;
  }
  return nullptr;
}

void ZQCalendarWeekView::setTitleForLab() {
  // An empty list changes nothing: earlier titles stay rather than being cleared.
  if (weekArr_.empty()) return;
  // Fewer than seven names fill the first positions; the rest show nothing.
  for (int tag = 1; tag <= 7; ++tag) {
    const size_t i = static_cast<size_t>(tag - 1);
    if (QLabel *label = viewWithTag(tag)) label->setText(i < weekArr_.size() ? weekArr_[i] : "");
  }
}

void ZQCalendarWeekView::setWeekdayHeaderTextColor(const QColor &color) {
  weekdayColor_ = color;
  for (int tag = 2; tag <= 6; ++tag) zq_picker::setTextColor(viewWithTag(tag), color);
}

void ZQCalendarWeekView::setWeekdayHeaderWeekendTextColor(const QColor &color) {
  weekendColor_ = color;
  for (int tag : {1, 7}) zq_picker::setTextColor(viewWithTag(tag), color);
}

void ZQCalendarWeekView::resizeEvent(QResizeEvent *) {
  for (int tag = 1; tag <= 7; ++tag) {
    const auto frame = ZQCalendarWeekLayout::labelFrame(tag, width());
    // Each edge rounds on its own, so that the labels meet without gaps.
    const int left = static_cast<int>(std::lround(frame.x));
    const int right = static_cast<int>(std::lround(frame.x + frame.width));
    // The seven labels must stay direct children of this view, as viewWithTag looks no deeper and
    // its result is used at once.
    viewWithTag(tag)->setGeometry(left, 0, right - left, height());
  }
}
