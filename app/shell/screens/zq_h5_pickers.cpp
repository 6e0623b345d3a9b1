// The native pickers the configuration page asks for: the date and time,
// daylight-saving start and end, the daylight-saving offset, a start and an
// end time of day, and a time for PTZ tasks. Every preset comes from the
// page: a value the picker cannot show leaves the previous selection.

#include <QPalette>
#include <nlohmann/json.hpp>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/zq_kit_palette.h"
#include "app/kit/screens/zq_simple_time_picker_view.h"
#include "app/shell/screens/zq_h5_view_controller.h"
#include "app/shell/zq_plugin.h"
#include "app/kit/screens/zq_kit_style.h"
#include "platform/foundation/localizer.h"

using platform::ui::ScreenMetrics;

namespace {

constexpr const char *kH5PickerTypeKey = "type";
constexpr const char *kH5Minutes = "分钟";

std::string h5Localized(const char *key) { return platform::Localizer::localizedString(key); }

// The text at index i is hour i, so a picked row is already the hour: row 2 shows "02" followed by
// the pattern, which makes "02:00" for the daylight picker.
std::vector<std::string> h5HourTexts(const char *pattern) {
  std::vector<std::string> out;
  for (int i = 0; i < 24; ++i) out.push_back((i < 10 ? "0" : "") + std::to_string(i) + pattern);
  return out;
}

// Zero-padded numbers from 0 up to count - 1. Row and value are the same number, so the alarm
// picker needs no offsets when it reads a preset or sends its answer.
std::vector<std::string> h5TwoDigits(int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back((i < 10 ? "0" : "") + std::to_string(i));
  return out;
}

// The rows a JSON value names, in the order of `keys`, each checked against
// its column's size after `offsets[i]` is taken off; nothing when the text
// is no JSON object, lacks a key, holds a non-integer or a row the column
// does not have.
std::optional<std::vector<int64_t>> h5PresetRows(const std::string &text,
                                                 const std::vector<const char *> &keys,
                                                 const std::vector<int64_t> &offsets,
                                                 const std::vector<size_t> &sizes) {
  // With exceptions switched off, malformed text comes back as a discarded value instead of
  // throwing, so text such as "not json" ends at the next check.
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  std::vector<int64_t> rows;
  for (size_t i = 0; i < keys.size(); ++i) {
    auto it = j.find(keys[i]);
    // Only JSON integers pass. A quoted "3" or a fractional 3.0 refuses the whole preset, because
    // a half-applied one would mix new and old columns.
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    const int64_t row = it->get<int64_t>() - offsets[i];
    // The sign is tested before the cast, since a negative row would turn into a huge unsigned
    // number. With offset 1 and 12 rows, month 13 becomes row 12 and is refused, and month 0
    // becomes row -1 and is refused too.
    if (row < 0 || static_cast<size_t>(row) >= sizes[i]) return std::nullopt;
    rows.push_back(row);
  }
  return rows;
}

// The order is a contract: four start keys, then the four end keys in the same column order. The
// confirm block pairs entry i with entry i + 4, and the preset passes its offsets and sizes in
// this order.
const std::vector<const char *> kH5DaylightKeys = {
    "startMonth", "startWeekInMonth", "startDayInWeek", "startHourInDay",
    "endMonth",   "endWeekInMonth",   "endDayInWeek",   "endHourInDay"};
// Three start keys, then their three end counterparts, paired as i and i + 3 when the alarm picker
// answers.
const std::vector<const char *> kH5AlarmKeys = {"startHour", "startMin", "startSec",
                                                "endHour",   "endMin",   "endSec"};

}  // namespace

// Returns the dimmed layer that the pickers made here sit on, building it on first use. It also
// resizes the layer to the screen on each call, which is why callers use it both as a getter and
// as a way to refit after a size change.
QWidget *ZQH5ViewController::pickerOverlay() {
  if (!datePickerBgView) {
    datePickerBgView = new QWidget(this);
    datePickerBgView->setObjectName("datePickerBgView");
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // dimming would not show.
    datePickerBgView->setAutoFillBackground(true);
    QPalette p = datePickerBgView->palette();
    p.setColor(QPalette::Window, ZQKitStyle::colour(ZQKitPalette::kBlack, ZQKitPalette::kDimAlpha));
    datePickerBgView->setPalette(p);
    datePickerBgView->hide();
  }
  datePickerBgView->setGeometry(rect());
  return datePickerBgView;
}

// Built once and reused, so the last selection survives between requests. Its buttons come back
// through the delegate methods cancelDatePicker and tureDatePickerWithTime, not through blocks as
// with the other pickers.
ZQCustomPickerView *ZQH5ViewController::makeDatePicker() {
  if (!datePickerView) {
    datePickerView = ZQCustomPickerView::instanceView(pickerOverlay());
    datePickerView->timeArray(true);
    datePickerView->setDelegate(this);
    // The code that centres this picker repeats 290 and 320 as literals, so a new size has to be
    // changed in showTimerPickerControllerWithNoti and relayPickers as well.
    datePickerView->resize(290, 320);
    // Hidden explicitly, because Qt shows a parent's children along with it unless they were
    // hidden themselves; otherwise showing the overlay for one type would bring up this picker
    // too.
    datePickerView->hide();
  }
  return datePickerView;
}

ZQDoubleTimePickerView *ZQH5ViewController::makeDaylightPicker() {
  if (!doublePickerView) {
    auto *p = new ZQDoubleTimePickerView(pickerOverlay());
    p->startTimeLabel->setText(QString::fromStdString(h5Localized("夏令时开始时间")));
    p->endTimeLabel->setText(QString::fromStdString(h5Localized("夏令时结束时间")));
    p->setPickerViewMode(0);
    const ZQDoubleTimePickerView::Columns columns = {
        {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
        {"1st", "2nd", "3rd", "4th", "last"},
        {"Sun", "Mon", "Tues", "Wed", "Thur", "Fri", "Sat"},
        h5HourTexts(":00")};
    p->setFirstData(columns);
    p->setSecondData(columns);
    // The blocks hold a weak reference to life_ beside the raw this. The picker is a child widget
    // and is destroyed after the screen's own members, so a block that runs late finds life_ gone
    // and returns before touching the screen.
    std::weak_ptr<char> alive = life_;
    p->cancelBlock = [this, alive] {
      if (!alive.lock()) return;
      hidePickers();
      // Cancelling also answers the page, with the text "1", so the request does not stay open.
      answerPicker("1");
    };
    p->doubleConfirmBlockWithData = [this, alive](const auto &start, const auto &end) {
      if (!alive.lock() || start.size() < 4 || end.size() < 4) return;
      // Column 0 is the month, and equal months are refused whatever the week, day or hour. The
      // return comes before hidePickers, so the picker stays open and the request stays pending
      // until a later confirm or cancel.
      if (start[0] == end[0]) {
        QMTKToast::showErrorWithText(h5Localized("开始时间与结束时间不能处于同一月份"));
        return;
      }
      hidePickers();
      platform::Value::Dict answer;
      for (size_t i = 0; i < 4; ++i) {
        // Month and week count from 1 on the page and from 0 in the picker, while day and hour
        // match their rows. Rows {2, 4, 6, 2} go out as month 3, week 5, day 6, hour 2, the
        // reverse of the offsets in setDaylightSelectedString.
        const int64_t offset = i < 2 ? 1 : 0;
        answer[kH5DaylightKeys[i]] = start[i] + offset;
        answer[kH5DaylightKeys[i + 4]] = end[i] + offset;
      }
      answerPicker(platform::Value(answer));
    };
    p->hide();
    doublePickerView = p;
  }
  return doublePickerView;
}

// A single column of offsets in minutes. Each row's text is the number followed by the localized
// unit; the confirm block and setOffsetSelectedString both rely on that form.
ZQTimePickerView *ZQH5ViewController::makeOffsetPicker() {
  if (!timePickerView) {
    auto *p = new ZQTimePickerView(pickerOverlay());
    p->setPickerViewMode(0);
    p->title->setText(QString::fromStdString(h5Localized("夏令时偏移时间")));
    std::vector<std::string> rows;
    // The bound works out to 121, so the rows are 30, 60, 90 and 120.
    for (int minutes = 30; minutes < 91 + 30; minutes += 30)
      rows.push_back(std::to_string(minutes) + h5Localized(kH5Minutes));
    p->setData({rows});
    p->resize(320, 300);
    std::weak_ptr<char> alive = life_;
    p->cancelBlock = [this, alive] {
      if (!alive.lock()) return;
      hidePickers();
      answerPicker("1");
    };
    p->confirmBlockWithData = [this, alive](const auto &rows) {
      if (!alive.lock() || rows.empty() || timePickerView->data().empty()) return;
      const auto &column = timePickerView->data()[0];
      // A negative row becomes a very large number here and is caught by the size check that
      // follows.
      const size_t row = static_cast<size_t>(rows[0]);
      if (row >= column.size()) return;
      const std::string text = column[row];
      hidePickers();
      // Cuts the unit off again, so the page receives "90" for the third row. If the unit is not
      // found in the text, the whole text is sent.
      answerPicker(text.substr(0, text.find(h5Localized(kH5Minutes))));
    };
    p->hide();
    timePickerView = p;
  }
  return timePickerView;
}

// One instance serves both "hdate" and "hdate_ex"; timeCanIntersect, set at each request, decides
// whether the order of the two times matters. The columns are hour, minute and second.
ZQDoubleTimePickerView *ZQH5ViewController::makeAlarmPicker() {
  if (!alarmPickerView) {
    auto *p = new ZQDoubleTimePickerView(pickerOverlay());
    p->startTimeLabel->setText(QString::fromStdString(h5Localized("夏令时开始时间")));
    p->endTimeLabel->setText(QString::fromStdString(h5Localized("夏令时结束时间")));
    p->setPickerViewMode(0);
    const ZQDoubleTimePickerView::Columns columns = {h5TwoDigits(24), h5TwoDigits(60),
                                                     h5TwoDigits(60)};
    p->setFirstData(columns);
    p->setSecondData(columns);
    std::weak_ptr<char> alive = life_;
    p->cancelBlock = [this, alive] {
      if (!alive.lock()) return;
      hidePickers();
      answerPicker("1");
    };
    p->doubleConfirmBlockWithData = [this, alive](const auto &start, const auto &end) {
      if (!alive.lock() || start.size() < 3 || end.size() < 3) return;
      // The flag is read at confirmation, not when the block is made, so the latest request's type
      // applies. On refusal the picker stays open and nothing is answered.
      if (!alarmPickerView->timeCanIntersect && isFirstArray(start, end)) {
        QMTKToast::showErrorWithText(h5Localized("开始时间不能大于结束时间"));
        return;
      }
      hidePickers();
      platform::Value::Dict answer;
      for (size_t i = 0; i < 3; ++i) {
        // Rows go out as numbers without an offset: row 8 of the first column is hour 8.
        answer[kH5AlarmKeys[i]] = start[i];
        answer[kH5AlarmKeys[i + 3]] = end[i];
      }
      answerPicker(platform::Value(answer));
    };
    p->hide();
    alarmPickerView = p;
  }
  return alarmPickerView;
}

// Compares column by column from the most significant and stops at the first difference. {8, 0, 0}
// against {8, 0, 1} is decided by the seconds and gives false. Equal arrays give true, so the
// alarm picker refuses a span of zero length. Only the shared leading columns count when the
// lengths differ.
bool ZQH5ViewController::isFirstArray(const std::vector<int64_t> &first,
                                      const std::vector<int64_t> &second) {
  const size_t n = std::min(first.size(), second.size());
  for (size_t i = 0; i < n; ++i) {
    if (first[i] < second[i]) return false;
    if (first[i] > second[i]) return true;
  }
  return true;
}

// Sends the answer to the callback id of the latest picker request. The id is not removed
// afterwards; the next request overwrites it. Nothing is sent before a first request or without a
// plugin object.
void ZQH5ViewController::answerPicker(const platform::Value &answer) {
  auto it = callBackIDDictionary.find(kH5PickerTypeKey);
  if (it == callBackIDDictionary.end() || !object) return;
  object->callBackForJSWithCallBackID(it->second, answer);
}

void ZQH5ViewController::hidePickers() {
  for (QWidget *w : std::initializer_list<QWidget *>{
           datePickerView, doublePickerView, timePickerView, alarmPickerView, datePickerBgView})
    if (w) w->hide();
}

// Sizes a two-sided picker for the current orientation and centres it. In a 390 by 844 overlay
// held upright, the 320 by 408 picker lands at x = (390 - 320) / 2 = 35 and y = (844 - 408) / 2 =
// 218. A null picker is accepted, so relayPickers can pass pickers that were never made.
void ZQH5ViewController::setDoublePickerViewFrame(ZQDoubleTimePickerView *picker) {
  if (!picker) return;
  const bool landscape = ScreenMetrics::isLandscape(ScreenMetrics::statusBarOrientation(window()));
  const QSize size = landscape ? QSize(480, 240) : QSize(320, 408);
  const int constant = landscape ? 0 : 40;
  picker->startTimePickerLeft().setConstant(constant);
  picker->endTimePickerRight().setConstant(constant);
  QWidget *overlay = pickerOverlay();
  picker->setParent(overlay);
  picker->setGeometry((overlay->width() - size.width()) / 2,
                      (overlay->height() - size.height()) / 2, size.width(), size.height());
}

// Refits the overlay first, because the frames that follow are centred in it. The offset picker is
// not moved here and keeps its position.
void ZQH5ViewController::relayPickers() {
  pickerOverlay();  // takes the view's bounds again
  if (datePickerView) datePickerView->move((width() - 290) / 2, (height() - 320) / 2);
  setDoublePickerViewFrame(alarmPickerView);
  setDoublePickerViewFrame(doublePickerView);
}

// ------------------------------------------------------------ presets

void ZQH5ViewController::datePickerViewSetTime(const std::string &value) {
  if (value.empty()) return;
  const auto date = ZQPublicUtil::getDateWithCurCalendarDateString(value);
  // An unreadable date returns before the picker is touched, so the earlier time stays selected.
  if (!date) return;
  makeDatePicker()->resetTime(ZQPublicUtil::getCurCalendarTimeStructWithDate(*date));
}

// Month and week lose 1 on the way in, so {"startMonth":3,"startWeekInMonth":5} selects rows 2 and
// 4. The first four rows go to the start side and the rest to the end side.
void ZQH5ViewController::setDaylightSelectedString(const std::string &json) {
  const auto rows =
      h5PresetRows(json, kH5DaylightKeys, {1, 1, 0, 0, 1, 1, 0, 0}, {12, 5, 7, 24, 12, 5, 7, 24});
  if (!rows) return;
  makeDaylightPicker()->setFirstPicker({rows->begin(), rows->begin() + 4},
                                       {rows->begin() + 4, rows->end()});
}

void ZQH5ViewController::setAlarmSelectedString(const std::string &json) {
  const auto rows = h5PresetRows(json, kH5AlarmKeys, {0, 0, 0, 0, 0, 0}, {24, 60, 60, 24, 60, 60});
  if (!rows) return;
  makeAlarmPicker()->setFirstPicker({rows->begin(), rows->begin() + 3},
                                    {rows->begin() + 3, rows->end()});
}

// Looks for the row whose text is the value plus the unit: "90" finds row 2. Unlike the other
// presets, a value without a row, such as "45", selects the first row instead of keeping the
// earlier choice.
void ZQH5ViewController::setOffsetSelectedString(const std::string &value) {
  ZQTimePickerView *picker = makeOffsetPicker();
  const auto &column = picker->data()[0];
  const std::string wanted = value + h5Localized(kH5Minutes);
  int row = 0;
  for (size_t i = 0; i < column.size(); ++i)
    if (column[i] == wanted) row = static_cast<int>(i);
  picker->pickView->selectRow(row, 0, false);
  picker->didSelectRow(picker->pickView, row, 0);
}

// ------------------------------------------------------------ requests and answers

void ZQH5ViewController::showTimerPickerControllerWithNoti(const platform::Notification &n) {
  callBackIDDictionary[kH5PickerTypeKey] = n.userInfo.value(zqnotice::kKeyCallBackId).asString();
  object = n.userInfo.object<ZQPlugin>(zqnotice::kKeyZQPlugin);
  const std::string type = n.userInfo.value(kH5PickerTypeKey).asString();
  const std::string value = n.userInfo.value("value").asString();
  QWidget *overlay = pickerOverlay();
  overlay->show();
  overlay->raise();
  if (type == "date") {
    ZQCustomPickerView *p = makeDatePicker();
    p->move((width() - 290) / 2, (height() - 320) / 2);
    p->show();
    datePickerViewSetTime(value);
  } else if (type == "sdate") {
    ZQDoubleTimePickerView *p = makeDaylightPicker();
    setDoublePickerViewFrame(p);
    p->show();
    setDaylightSelectedString(value);
  } else if (type == "sdatep") {
    ZQTimePickerView *p = makeOffsetPicker();
    p->move((overlay->width() - p->width()) / 2, (overlay->height() - p->height()) / 2);
    p->show();
    setOffsetSelectedString(value);
  } else if (type == "hdate" || type == "hdate_ex") {
    ZQDoubleTimePickerView *p = makeAlarmPicker();
    // Set on every request because the picker is shared: an "hdate_ex" span from 22:00:00 to
    // 06:00:00 is accepted, while the same span under "hdate" is refused.
    p->timeCanIntersect = type == "hdate_ex";
    setDoublePickerViewFrame(p);
    p->show();
    setAlarmSelectedString(value);
  } else if (type == "ptzTime") {
    // This picker is made anew for each request and does not sit on the shared overlay, so the
    // overlay is put away again.
    overlay->hide();
    std::weak_ptr<char> alive = life_;
    auto *picker = ZQSimpleTimePickerView::pickerViewWithCurrentTime(
        value, nullptr, [this, alive](const ZQSimpleTimePickerView::Result &result) {
          if (!alive.lock()) return;
          platform::Value::Dict answer;
          for (const auto &[key, text] : result) answer[key] = text;
          answerPicker(platform::Value(answer));
        });
    picker->show();
  } else {
    // No picker exists for this type, and an empty overlay would cover the page with nothing on it
    // to close it. The request gets no answer.
    overlay->hide();
  }
}

void ZQH5ViewController::cancelDatePicker() {
  hidePickers();
  answerPicker("1");
}

void ZQH5ViewController::tureDatePickerWithTime(const std::string &time) {
  hidePickers();
  answerPicker(time);
}
