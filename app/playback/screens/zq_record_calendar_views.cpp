// The search panels: the calendar's title, day cells and month grid, the
// panel that holds them with the start-time wheels
// (zq_custom_time_picker_view.cpp), and the record-type filter; and the
// pictures they wear.
#include "app/playback/screens/zq_record_calendar_views.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/foundation/zq_notched_screen.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/ui/zq_calendar_week_view.h"
#include "app/kit/ui/zq_kit_colors.h"
#include "app/kit/ui/zq_kit_text.h"
#include "app/kit/ui/zq_kit_view_support.h"
#include "app/live/screens/zq_live_layout_support.h"
#include "app/live/zq_play_time_alert_tool.h"
#include "app/playback/screens/zq_record_bar_pictures.h"
#include "platform/foundation/dates.h"
#include "platform/ui/screen_metrics.h"

namespace {

QColor calendarViewsTheme() {
  const QColor theme = themeColorWithName("navigation.backgroundcolor.portrait");
  return theme.isValid() && theme.alpha() > 0 ? theme : QColor("#1b86fc");
}

void calendarViewsFill(QWidget *view, const QColor &colour) {
  view->setAutoFillBackground(true);
  QPalette p = view->palette();
  p.setColor(QPalette::Window, colour);
  view->setPalette(p);
}

void calendarViewsTextColour(QWidget *view, const QColor &colour) {
  QPalette p = view->palette();
  p.setColor(QPalette::WindowText, colour);
  p.setColor(QPalette::ButtonText, colour);
  view->setPalette(p);
}

// A flat button that shows only its picture.
QPushButton *calendarViewsPictureButton(QWidget *parent, const char *name,
                                        const std::string &picture, QSize size) {
  auto *button = new QPushButton(parent);
  button->setObjectName(name);
  button->setFlat(true);
  button->setStyleSheet("QPushButton { border: none; background: transparent; }");
  button->setIcon(QIcon(zqRecordCalendarPicture(picture, size)));
  button->setIconSize(size);
  button->setProperty("image", QString::fromStdString(picture));
  button->resize(size);
  return button;
}

QPixmap calendarViewsCanvas(QSize size) {
  const qreal ratio = std::max<qreal>(1.0, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
  QPixmap pixmap(size * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

QPixmap calendarViewsDrawn(const std::string &name, QSize size) {
  const bool selected = name == "checked_selected";
  const QColor ink = selected ? calendarViewsTheme() : QColor("#666666");
  QPixmap pixmap = calendarViewsCanvas(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box(0, 0, size.width(), size.height());
  const double s = std::min(box.width(), box.height());
  const QPointF c = box.center();
  if (name == "playback_calendar_left" || name == "playback_calendar_right") {
    const double dir = name == "playback_calendar_left" ? 1 : -1;
    p.setPen(QPen(QColor("#999999"), std::max(1.5, s * 0.08), Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    QPainterPath chevron;
    chevron.moveTo(c.x() + dir * s * 0.12, c.y() - s * 0.22);
    chevron.lineTo(c.x() - dir * s * 0.12, c.y());
    chevron.lineTo(c.x() + dir * s * 0.12, c.y() + s * 0.22);
    p.drawPath(chevron);
  } else if (name == "close_calendar") {
    p.setPen(QPen(QColor("#999999"), std::max(1.5, s * 0.06), Qt::SolidLine, Qt::RoundCap));
    const double r = s * 0.16;
    p.drawLine(QPointF(c.x() - r, c.y() - r), QPointF(c.x() + r, c.y() + r));
    p.drawLine(QPointF(c.x() + r, c.y() - r), QPointF(c.x() - r, c.y() + r));
  } else if (name == "checked_normal" || name == "checked_selected") {
    const QRectF square(c.x() - s * 0.4, c.y() - s * 0.4, s * 0.8, s * 0.8);
    if (selected) {
      p.setPen(Qt::NoPen);
      p.setBrush(ink);
      p.drawRoundedRect(square, s * 0.14, s * 0.14);
      p.setPen(QPen(Qt::white, std::max(1.5, s * 0.1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      QPainterPath tick;
      tick.moveTo(c.x() - s * 0.2, c.y());
      tick.lineTo(c.x() - s * 0.04, c.y() + s * 0.16);
      tick.lineTo(c.x() + s * 0.22, c.y() - s * 0.14);
      p.setBrush(Qt::NoBrush);
      p.drawPath(tick);
    } else {
      p.setPen(QPen(QColor("#b2b2b2"), std::max(1.0, s * 0.06)));
      p.drawRoundedRect(square, s * 0.14, s * 0.14);
    }
  } else {
    return {};
  }
  return pixmap;
}

// The recording mark of a day: a dot of 6 points in its colour.
class CalendarViewsDot : public QWidget {
 public:
  explicit CalendarViewsDot(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setProperty("cornerRadius", 3.0);
  }
  void setColour(const QColor &colour) {
    setProperty("backgroundColor", colour);
    update();
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(property("backgroundColor").value<QColor>());
    p.drawEllipse(QRectF(rect()));
  }
};

}  // namespace

QPixmap zqRecordCalendarPicture(const std::string &name, QSize size) {
  if (size.isEmpty()) size = QSize(30, 30);
  const bool themed = name == "time_select_selected" || name == "checked_selected" ||
                      name == "playback_calendar_left" || name == "playback_calendar_right";
  QPixmap picture = themed ? themeImageWithName(QString::fromStdString(name))
                           : imageNamed(QString::fromStdString(name));
  if (!picture.isNull()) return picture;
  // The search button's pictures are the tool bar's: one drawing a name.
  if (name.rfind("time_select", 0) == 0) return zqRecordBarPicture(name, size);
  return calendarViewsDrawn(name, size);
}

// ----------------------------------------------------------- calendar title

ZQCustomCalendarTitleView::ZQCustomCalendarTitleView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQCustomCalendarTitleView");
  calendarViewsFill(this, Qt::white);
  textLabel = new QLabel("2018", this);
  textLabel->setAlignment(Qt::AlignCenter);
  textLabel->setFont(systemFontOfSize(16));
  calendarViewsTextColour(textLabel, QColor("#333333"));
  prevButton = calendarViewsPictureButton(this, "prevButton", "playback_calendar_left", {30, 30});
  nextButton = calendarViewsPictureButton(this, "nextButton", "playback_calendar_right", {30, 30});
  closeButton = calendarViewsPictureButton(this, "closeButton", "close_calendar", {36, 36});
  line_ = new QWidget(this);
  calendarViewsFill(line_, QColor("#D8D8D8"));
  connect(prevButton, &QPushButton::clicked, this, [this] {
    if (delegate) delegate->jumpToPreviousMonth();
  });
  connect(nextButton, &QPushButton::clicked, this, [this] {
    if (delegate) delegate->jumpToNextMonth();
  });
  connect(closeButton, &QPushButton::clicked, this, [this] {
    if (delegate) delegate->hiddenCalecdarView();
  });
}

void ZQCustomCalendarTitleView::resizeEvent(QResizeEvent *) {
  const int labelWidth = 120;
  const int cy = std::min(height(), 44) / 2;
  textLabel->setGeometry((width() - labelWidth) / 2, cy - 15, labelWidth, 30);
  prevButton->move(textLabel->x() - 10 - 30, cy - 15);
  nextButton->move(textLabel->geometry().right() + 1 + 10, cy - 15);
  closeButton->move(width() - 8 - 36, cy - 18);
  line_->setGeometry(0, 44, width(), 1);
}

// ----------------------------------------------------------- month calendar

ZQCalendarIndicatorView::ZQCalendarIndicatorView(QWidget *parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  color_ = calendarViewsTheme();
  hide();
}

void ZQCalendarIndicatorView::setColor(const QColor &color) {
  color_ = color;
  update();
}

void ZQCalendarIndicatorView::attachTo(QWidget *day) {
  attachingView = day;
  if (!day) {
    hide();
    return;
  }
  const int side = static_cast<int>(day->width() * 0.8);
  const int fit = std::min(side, day->height());
  setGeometry(day->geometry().center().x() - fit / 2, day->geometry().center().y() - fit / 2, fit,
              fit);
  show();
  stackUnder(day);
}

void ZQCalendarIndicatorView::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(color_);
  p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

ZQCalendarComponentView::ZQCalendarComponentView(QWidget *parent) : QPushButton(parent) {
  setFlat(true);
  setStyleSheet("QPushButton { border: none; background: transparent; }");
  commonInit_();
}

void ZQCalendarComponentView::commonInit_() {
  textLabel = new QLabel(this);
  textLabel->setAlignment(Qt::AlignCenter);
  textLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto *dot = new CalendarViewsDot(this);
  dot->setColour(QColor("#4d97e4"));
  dot->hide();
  dotView = dot;
}

void ZQCalendarComponentView::setSelected(bool selected) {
  calendarViewsTextColour(textLabel, selected ? Qt::white : Qt::black);
  static_cast<CalendarViewsDot *>(dotView)->setColour(selected ? QColor(Qt::white)
                                                               : calendarViewsTheme());
}

void ZQCalendarComponentView::resizeEvent(QResizeEvent *) {
  // The number 40 wide and as high as the cell, in its middle; the dot
  // centred across, its top 12 above the number's bottom.
  textLabel->setGeometry((width() - 40) / 2, 0, 40, height());
  dotView->setGeometry((width() - 6) / 2, textLabel->geometry().bottom() + 1 - 12, 6, 6);
}

ZQCustomCalendarView::ZQCustomCalendarView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQCustomCalendarView");
  calendarViewsFill(this, Qt::white);
  weekView_ = ZQCalendarWeekView::initWithWeekNameArr(
      {"Sun", "Mon", "Tue", "Wed", "Thur", "Fri", "Sat"}, this);
  todayIndicatorView = new ZQCalendarIndicatorView(this);
  selectedIndicatorView = new ZQCalendarIndicatorView(this);
  for (int i = 0; i < 42; ++i) {
    auto *cell = new ZQCalendarComponentView(this);
    connect(cell, &QPushButton::clicked, this, [this, cell] { componentDidTap(cell); });
    cells_.push_back(cell);
  }
  updateCalendarToCurrentMonth(std::nullopt);
  reloadViewAnimated(false);
}

void ZQCustomCalendarView::updateCalendarToCurrentMonth(std::optional<double> date) {
  const tagVEXTALTime t =
      ZQPublicUtil::getGregorianTimeStructWithDate(date ? *date : platform::dateNow());
  currentYear = t.dwYear;
  currentMonth = t.dwMonth;
  currentDay = t.dwDay;
}

void ZQCustomCalendarView::reloadViewAnimated(bool) {
  todayIndicatorView->attachTo(nullptr);
  selectedIndicatorView->attachTo(nullptr);
  navigationBarTitle = std::to_string(currentYear) + "-" + std::to_string(currentMonth);
  const auto grid = zq_playback::zqRecordingsMonthGrid(static_cast<int32_t>(currentYear),
                                                       static_cast<int32_t>(currentMonth));
  for (size_t i = 0; i < cells_.size() && i < grid.size(); ++i) {
    ZQCalendarComponentView *cell = cells_[i];
    const zq_playback::ZQCalendarDay &day = grid[i];
    cell->representedDate = day;
    cell->textLabel->setText(QString::number(day.day));
    cell->textLabel->setFont(systemFontOfSize(16));
    cell->dotView->hide();
    cell->setSelected(false);
    if (!day.inMonth) calendarViewsTextColour(cell->textLabel, QColor("#c0c0c0"));
    if (day.inMonth && static_cast<uint64_t>(day.day) == currentDay) {
      dateString = std::to_string(currentYear) + "-" + std::to_string(currentMonth) + "-" +
                   std::to_string(currentDay);
      todayIndicatorView->attachTo(cell);
      cell->setSelected(true);
    }
  }
}

void ZQCustomCalendarView::jumpToMonth_(int32_t year, int32_t month) {
  currentYear = static_cast<uint64_t>(year);
  currentMonth = static_cast<uint64_t>(month);
  // The chosen day stays, within the new month's length.
  currentDay = std::min<uint64_t>(currentDay, ZQPublicUtil::daysInMonth(currentMonth, currentYear));
  reloadViewAnimated(true);
}

void ZQCustomCalendarView::jumpToPreviousMonth() {
  const auto [y, m] = zq_playback::zqRecordingsMonthMoved(static_cast<int32_t>(currentYear),
                                                          static_cast<int32_t>(currentMonth), -1);
  jumpToMonth_(y, m);
}

void ZQCustomCalendarView::jumpToNextMonth() {
  const auto [y, m] = zq_playback::zqRecordingsMonthMoved(static_cast<int32_t>(currentYear),
                                                          static_cast<int32_t>(currentMonth), 1);
  jumpToMonth_(y, m);
}

void ZQCustomCalendarView::updateCalenerViewWithCurrentMonth(uint64_t month,
                                                             const std::vector<int> &videoArrary) {
  if (month != currentMonth || videoArrary.empty()) return;
  for (ZQCalendarComponentView *cell : cells_) {
    const zq_playback::ZQCalendarDay &day = cell->representedDate;
    if (!day.inMonth || day.day < 1) continue;
    const auto entry = static_cast<size_t>(day.day - 1);
    // The list comes from the device: a short one marks only the days it has.
    if (entry < videoArrary.size() && videoArrary[entry] != 0) cell->dotView->show();
  }
}

void ZQCustomCalendarView::componentDidTap(ZQCalendarComponentView *cell) {
  if (!cell) return;
  ZQPlayTimeAlertTool::shareInstance().resetTime();
  const zq_playback::ZQCalendarDay &day = cell->representedDate;
  dateString =
      std::to_string(day.year) + "-" + std::to_string(day.month) + "-" + std::to_string(day.day);
  if (!day.inMonth) {
    const bool later = day.year > static_cast<int32_t>(currentYear) ||
                       (day.year == static_cast<int32_t>(currentYear) &&
                        day.month > static_cast<int32_t>(currentMonth));
    if (calendarTitleView && calendarTitleView->delegate) {
      if (later)
        calendarTitleView->delegate->jumpToNextMonth();
      else
        calendarTitleView->delegate->jumpToPreviousMonth();
    }
    return;
  }
  for (ZQCalendarIndicatorView *indicator : {todayIndicatorView, selectedIndicatorView})
    if (auto *had = qobject_cast<ZQCalendarComponentView *>(indicator->attachingView.data()))
      had->setSelected(false);
  todayIndicatorView->attachTo(nullptr);
  currentDay = static_cast<uint64_t>(day.day);
  selectedIndicatorView->attachTo(cell);
  cell->setSelected(true);
}

void ZQCustomCalendarView::resizeEvent(QResizeEvent *) {
  const int header = 30;
  weekView_->setGeometry(0, 0, width(), header);
  const double cellWidth = width() / 7.0;
  const double cellHeight = std::max(0, height() - header) / 6.0;
  for (size_t i = 0; i < cells_.size(); ++i) {
    const int col = static_cast<int>(i % 7), row = static_cast<int>(i / 7);
    cells_[i]->setGeometry(static_cast<int>(col * cellWidth),
                           header + static_cast<int>(row * cellHeight), static_cast<int>(cellWidth),
                           static_cast<int>(cellHeight));
  }
  for (ZQCalendarIndicatorView *indicator : {todayIndicatorView, selectedIndicatorView})
    if (indicator->attachingView) indicator->attachTo(indicator->attachingView);
}

// ------------------------------------------------------------------ panel

ZQCalendarBgView::ZQCalendarBgView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQCalendarBgView");
  calendarView = new ZQCustomCalendarView(this);
  datePickerView = ZQCustomTimePickerView::instanceView(this);
  calendarTitleView = new ZQCustomCalendarTitleView(this);
  calendarView->calendarTitleView = calendarTitleView;
  calendarTitleView->textLabel->setText(QString::fromStdString(calendarView->navigationBarTitle));
  hide();
}

namespace {
// The panel's parts: a title 44 high, a month of six weeks 272 high, and
// the wheels 230 wide beside it in landscape, 223 high (over the home
// bar's inset) under it in portrait; the wheels' margins fit three rows.
constexpr int kCalendarPanelTitle = 44;
constexpr int kCalendarPanelMonth = 272;
constexpr int kCalendarPanelWheelsWide = 230;
constexpr int kCalendarPanelWheelsHigh = 223;
constexpr int kCalendarPanelLandWidth = 406 + kCalendarPanelWheelsWide;
}  // namespace

void ZQCalendarBgView::updateFrameWith(bool land) {
  land_ = land;
  const QSize screen = zqkit::screenSize();
  bottomInset_ = zq_live_layout::profile().bottomInset();
  if (land) {
    const int w = std::min(screen.width(), kCalendarPanelLandWidth);
    const int h = std::min(screen.height(), kCalendarPanelTitle + kCalendarPanelMonth);
    setGeometry((screen.width() - w) / 2, (screen.height() - h) / 2, w, h);
  } else {
    const int h = kCalendarPanelTitle + kCalendarPanelMonth + kCalendarPanelWheelsHigh +
                  static_cast<int>(bottomInset_);
    setGeometry(0, screen.height() - h, screen.width(), h);
  }
  placeParts_();
}

void ZQCalendarBgView::resizeEvent(QResizeEvent *) { placeParts_(); }

void ZQCalendarBgView::placeParts_() {
  const int w = width(), h = height();
  if (land_) {
    const int month = std::max(0, w - kCalendarPanelWheelsWide);
    calendarTitleView->setGeometry(0, 0, w, kCalendarPanelTitle);
    calendarView->setGeometry(0, kCalendarPanelTitle, month, h - kCalendarPanelTitle);
    datePickerView->setGeometry(month, kCalendarPanelTitle, w - month, h - kCalendarPanelTitle);
    datePickerView->line->setGeometry(0, 0, 1, datePickerView->height());
  } else {
    const int wheels = kCalendarPanelWheelsHigh + static_cast<int>(bottomInset_);
    datePickerView->setGeometry(0, h - wheels, w, wheels);
    calendarView->setGeometry(0, datePickerView->y() - kCalendarPanelMonth, w, kCalendarPanelMonth);
    calendarTitleView->setGeometry(0, calendarView->y() - kCalendarPanelTitle, w,
                                   kCalendarPanelTitle);
    datePickerView->line->setGeometry(0, 0, w, 1);
  }
  // Framed while hidden, the wheels would hear of their size only when shown.
  datePickerView->layoutSubviews();
  datePickerView->line->raise();
}

void ZQCalendarBgView::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(rect()), 6, 6);
}

// ------------------------------------------------------- record-type filter

ZQRecordQueryListByEventView *ZQRecordQueryListByEventView::instanceViewWithId(
    const std::string &identifier, QWidget *parent) {
  auto *view = new ZQRecordQueryListByEventView(parent);
  view->setObjectName(QString::fromStdString(identifier));
  return view;
}

ZQRecordQueryListByEventView::ZQRecordQueryListByEventView(QWidget *parent) : QWidget(parent) {
  alarmEventView = new QWidget(this);
  alarmEventView->setObjectName("alarmEventView");
  landEventTpyeView = new QWidget(this);
  landEventTpyeView->setObjectName("landEventTpyeView");
  for (QWidget *panel : {alarmEventView, landEventTpyeView}) calendarViewsFill(panel, Qt::white);
  buildPanel_(0);
  buildPanel_(1);
  landEventTpyeView->hide();
}

void ZQRecordQueryListByEventView::buildPanel_(int panel) {
  QWidget *parent = panel == 0 ? alarmEventView : landEventTpyeView;
  if (panel == 0) {
    auto *title = new QLabel(localizedText("录像类型"), parent);
    title->setObjectName("titleLabel");
    title->setAlignment(Qt::AlignCenter);
    title->setFont(systemFontOfSize(17, true));
    title->setGeometry(0, 0, 0, 0);
  }
  const char *captions[5] = {"所有", "运动检测", "智能", "报警", "普通"};
  for (int kind = 0; kind < 5; ++kind) {
    auto *box = new QPushButton(localizedText(captions[kind]), parent);
    box->setObjectName(QString("typeBox%1").arg(kind));
    box->setCheckable(true);
    box->setFlat(true);
    box->setFont(systemFontOfSize(15));
    box->setStyleSheet(
        "QPushButton { border: none; background: transparent; color: #333333; text-align: left; }");
    QIcon icon;
    icon.addPixmap(zqRecordCalendarPicture("checked_normal", {22, 22}), QIcon::Normal, QIcon::Off);
    icon.addPixmap(zqRecordCalendarPicture("checked_selected", {22, 22}), QIcon::Normal, QIcon::On);
    box->setIcon(icon);
    box->setIconSize({22, 22});
    box->setProperty("image", "checked_normal");
    box->setProperty("image.selected", "checked_selected");
    // The box's own toggle is undone: the action decides every box's tick.
    connect(box, &QPushButton::clicked, this, [this, box, kind] {
      box->setChecked(!box->isChecked());
      if (kind == 0)
        channelRecordQueryDataByAllEventButtonClick();
      else
        toggleKind(kind);
    });
    boxes[panel][kind] = box;
  }
  auto *confirm = new QPushButton(localizedText("确认"), parent);
  confirm->setObjectName("trueButton");
  confirm->setFont(systemFontOfSize(16));
  confirm->setStyleSheet(
      QString("QPushButton { border: none; border-radius: 20px; color: white; background: %1; }")
          .arg(calendarViewsTheme().name()));
  connect(confirm, &QPushButton::clicked, this, [this] { trueButtonClick(); });
  trueButtons[panel] = confirm;
}

void ZQRecordQueryListByEventView::setKinds_(const zq_playback::ZQRecordKinds &k) {
  const bool ticks[5] = {k.motion && k.smart && k.alarm && k.normal, k.motion, k.smart, k.alarm,
                         k.normal};
  for (auto &panel : boxes)
    for (int kind = 0; kind < 5; ++kind) panel[kind]->setChecked(ticks[kind]);
}

zq_playback::ZQRecordKinds ZQRecordQueryListByEventView::kinds_() const {
  return {boxes[0][1]->isChecked(), boxes[0][2]->isChecked(), boxes[0][3]->isChecked(),
          boxes[0][4]->isChecked()};
}

void ZQRecordQueryListByEventView::showWithRecordType(int32_t code, bool islandScreen) {
  land_ = islandScreen;
  landEventTpyeView->setVisible(islandScreen);
  alarmEventView->setVisible(!islandScreen);
  if (const auto kinds = zq_playback::zqRecordKindsOfCode(code)) setKinds_(*kinds);
  resizeEvent(nullptr);
}

int32_t ZQRecordQueryListByEventView::recordType() const {
  return zq_playback::zqRecordTypeCode(kinds_());
}

void ZQRecordQueryListByEventView::trueButtonClick() {
  if (delegate) delegate->recordQueryListTrueButtonClickWithTtype(recordType());
}

void ZQRecordQueryListByEventView::channelRecordQueryDataByAllEventButtonClick() {
  const bool all = !boxes[0][0]->isChecked();
  setKinds_({all, all, all, all});
}

void ZQRecordQueryListByEventView::toggleKind(int kind) {
  if (kind < 1 || kind > 4) return;
  const bool tick = !boxes[0][kind]->isChecked();
  for (auto &panel : boxes) panel[kind]->setChecked(tick);
  updateAllTypeButtonStatus_();
}

void ZQRecordQueryListByEventView::updateAllTypeButtonStatus_() {
  const zq_playback::ZQRecordKinds k = kinds_();
  const bool all = k.motion && k.smart && k.alarm && k.normal;
  for (auto &panel : boxes) panel[0]->setChecked(all);
}

void ZQRecordQueryListByEventView::resizeEvent(QResizeEvent *) {
  const QSize screen = size();
  const int rowHeight = 44;
  // Portrait: a sheet at the bottom; the notch's and the tablet's home bar
  // keep the confirm button clear.
  const auto mode = platform::ui::ScreenMetrics::modePixelSize();
  const int bottomInset = !mode                                                       ? 0
                          : zqIsNotchedScreenPixelSize(mode->width(), mode->height()) ? 34
                          : (mode->width() == 1668 && mode->height() == 2388) ||
                                  (mode->width() == 2048 && mode->height() == 2732)
                              ? 20
                              : 0;
  const int sheet = 44 + 5 * rowHeight + 64 + bottomInset;
  alarmEventView->setGeometry(0, screen.height() - sheet, screen.width(), sheet);
  if (auto *title = alarmEventView->findChild<QLabel *>("titleLabel"))
    title->setGeometry(0, 0, screen.width(), 44);
  const int landWidth = std::min(360, screen.width() - 40);
  const int landHeight = 5 * rowHeight + 64 + 10;
  landEventTpyeView->setGeometry((screen.width() - landWidth) / 2,
                                 (screen.height() - landHeight) / 2, landWidth, landHeight);
  for (int panel = 0; panel < 2; ++panel) {
    QWidget *parent = panel == 0 ? alarmEventView : landEventTpyeView;
    const int top = panel == 0 ? 44 : 10;
    for (int kind = 0; kind < 5; ++kind)
      boxes[panel][kind]->setGeometry(24, top + kind * rowHeight, parent->width() - 48, rowHeight);
    const int buttonWidth = std::min(200, parent->width() - 40);
    trueButtons[panel]->setGeometry((parent->width() - buttonWidth) / 2, top + 5 * rowHeight + 12,
                                    buttonWidth, 40);
  }
}

void ZQRecordQueryListByEventView::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0, 0, 0, 128));
}
