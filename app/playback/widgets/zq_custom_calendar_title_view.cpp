// The calendar's title bar and day indicator; their geometry is
// zq_calendar_title_layout.h's.
#include "app/kit/screens/zq_kit_style.h"
#include "app/playback/widgets/zq_custom_calendar_title_view.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/kit/screens/zq_kit_text.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/widgets/zq_record_calendar_pictures.h"
#include "app/playback/zq_calendar_title_layout.h"

namespace {

// A flat button that shows only its picture, whose name it keeps as the
// property "image".
QPushButton *titleViewPictureButton(QWidget *parent, const char *name, const std::string &picture,
                                    QSize size) {
  auto *button = new QPushButton(parent);
  button->setObjectName(name);
  button->setFlat(true);
  zqSetRole(button, "plainButton");
  button->setIcon(QIcon(zqRecordCalendarPicture(picture, size)));
  button->setIconSize(size);
  button->setProperty("image", QString::fromStdString(picture));
  button->resize(size);
  return button;
}

QRect titleViewRect(const zq_playback::ZQRecordingsRect &r) { return zq_live_layout::toRect(r); }

}  // namespace

// ----------------------------------------------------------- title bar

ZQCustomCalendarTitleView::ZQCustomCalendarTitleView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQCustomCalendarTitleView");
  zq_live_layout::setViewColor(this, Qt::white);
  commonInit_();
}

void ZQCustomCalendarTitleView::commonInit_() {
  textLabel = new QLabel(zq_playback::kZQCalendarTitleInitialText, this);
  textLabel->setObjectName("textLabel");
  textLabel->setAlignment(Qt::AlignCenter);
  textLabel->setFont(systemFontOfSize(16));
  QPalette text = textLabel->palette();
  text.setColor(QPalette::WindowText, ZQKitStyle::colour(ZQKitPalette::kText));
  textLabel->setPalette(text);
  prevButton = titleViewPictureButton(this, "prevButton", "playback_calendar_left", {30, 30});
  nextButton = titleViewPictureButton(this, "nextButton", "playback_calendar_right", {30, 30});
  closeButton = titleViewPictureButton(this, "closeButton", "close_calendar", {36, 36});
  line_ = new QWidget(this);
  line_->setObjectName("line");
  zq_live_layout::setViewColor(line_, ZQKitStyle::colour(ZQKitPalette::kPlaceholderFill));
  connect(prevButton, &QPushButton::clicked, this, [this] { prevButtonDidTap(); });
  connect(nextButton, &QPushButton::clicked, this, [this] { nextButtonDidTap(); });
  connect(closeButton, &QPushButton::clicked, this, [this] { hiddenCalendar(); });
  layoutSubviews();
}

void ZQCustomCalendarTitleView::prevButtonDidTap() {
  if (delegate) delegate->jumpToPreviousMonth();
}

void ZQCustomCalendarTitleView::nextButtonDidTap() {
  if (delegate) delegate->jumpToNextMonth();
}

void ZQCustomCalendarTitleView::hiddenCalendar() {
  if (delegate) delegate->hiddenCalecdarView();
}

void ZQCustomCalendarTitleView::layoutSubviews() {
  const QSize text = textLabel->sizeHint();
  const auto f = zq_playback::zqCalendarTitleFrames(width(), height(), text.width(), text.height());
  textLabel->setGeometry(titleViewRect(f.text));
  prevButton->setGeometry(titleViewRect(f.prev));
  nextButton->setGeometry(titleViewRect(f.next));
  closeButton->setGeometry(titleViewRect(f.close));
  // The line hangs under the bar's 44 points, over the calendar below; a
  // widget draws nothing outside itself, so a bar no taller than that
  // keeps it on its last row.
  QRect line = titleViewRect(f.line);
  if (height() > 0 && line.bottom() >= height()) line.moveTop(height() - line.height());
  line_->setGeometry(line);
}

bool ZQCustomCalendarTitleView::event(QEvent *event) {
  // A new month text asks its parent for a layout pass.
  if (event->type() == QEvent::LayoutRequest) layoutSubviews();
  return QWidget::event(event);
}

void ZQCustomCalendarTitleView::resizeEvent(QResizeEvent *) { layoutSubviews(); }

void ZQCustomCalendarTitleView::showEvent(QShowEvent *) { layoutSubviews(); }

// ----------------------------------------------------------- day indicator

ZQCalendarIndicatorView::ZQCalendarIndicatorView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQCalendarIndicatorView");
  // It lies under the day cells and may reach past its own: taps go to them.
  setAttribute(Qt::WA_TransparentForMouseEvents);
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
  // The circle keeps its 40 points on a narrow day too: a widget cannot
  // draw past its edges, so the view is never smaller than the circle.
  const int side = std::max(static_cast<int>(day->width() * 0.8), 40);
  QPointF centre = QRectF(day->geometry()).center();
  QWidget *parent = parentWidget();
  if (day->parentWidget() != parent && parent && day->parentWidget() && parent->isAncestorOf(day))
    centre = day->parentWidget()->mapTo(parent, centre);
  const double cx = centre.x(), cy = centre.y();
  setGeometry(static_cast<int>(std::lround(cx - side / 2.0)),
              static_cast<int>(std::lround(cy - side / 2.0)), side, side);
  show();
  stackUnder(day);
}

QRectF ZQCalendarIndicatorView::circleRect() const {
  const auto c = zq_playback::zqCalendarIndicatorCircle(width(), height());
  return {c.circle.x, c.circle.y, c.circle.width, c.circle.height};
}

void ZQCalendarIndicatorView::setScale(double scale) {
  scale_ = std::max(0.0, scale);
  update();
}

void ZQCalendarIndicatorView::paintEvent(QPaintEvent *) {
  if (!color_.isValid() || scale_ <= 0) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(color_);
  const QRectF circle = circleRect();
  const QPointF c = circle.center();
  const double w = circle.width() * scale_, h = circle.height() * scale_;
  p.drawEllipse(QRectF(c.x() - w / 2, c.y() - h / 2, w, h));
}
