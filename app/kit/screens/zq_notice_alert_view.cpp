/*
 * Builds and shows a notice: an optional title, an optional scrolling message and up to two
 * buttons on a panel 280 wide. The constructor lays everything out from top to bottom, each part
 * starting where the one above ends, and sizes the panel last. Texts are measured and painted by
 * the same line-breaking routine, so a label's size matches what it draws. Showing puts the view
 * over the key window and then animates it in; a button press or its key reports a confirm and
 * takes the view down.
 */
#include "app/kit/screens/zq_notice_alert_view.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <cmath>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/zq_alert_layout.h"

namespace {

constexpr int kPanelWidth = 280;
constexpr double kLineSpacing = 3;
constexpr double kBarWidth = 2.5;

// QTextLayout breaks lines only at the Unicode line separator.
QString forLayout(QString text) {
  // The pair goes first; replacing the lone newline first would leave a stray carriage return in
  // the text.
  text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
  text.replace(QChar('\n'), QChar::LineSeparator);
  return text;
}

// Lays `text` out within `width`, wrapping anywhere; answers the lines' box.
QSizeF layoutText(QTextLayout &layout, double width) {
  QTextOption option;
  // Breaks between any two characters, so a long word or address cannot run past the width.
  option.setWrapMode(QTextOption::WrapAnywhere);
  layout.setTextOption(option);
  layout.setCacheEnabled(true);
  QFontMetricsF fm(layout.font());
  double y = 0, widest = 0;
  int lines = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    if (lines++) y += kLineSpacing;
    line.setPosition(QPointF(0, y));
    y += line.height();
    widest = std::max(widest, line.naturalTextWidth());
  }
  layout.endLayout();
  return {widest, y};
}

}  // namespace

ZQAdaptiveLabel::ZQAdaptiveLabel(const QString &text, const QFont &font, Qt::Alignment alignment,
                                 QWidget *parent)
    : QWidget(parent), text_(text), alignment_(alignment) {
  setFont(font);
}

QSize ZQAdaptiveLabel::fittedSize(int maxWidth) const {
  QTextLayout layout(forLayout(text_), font());
  const QSizeF s = layoutText(layout, maxWidth);
  return {static_cast<int>(std::ceil(std::min<double>(s.width(), maxWidth))),
          static_cast<int>(std::ceil(s.height()))};
}

void ZQAdaptiveLabel::sizeToFit(int maxWidth) { resize(fittedSize(maxWidth)); }

void ZQAdaptiveLabel::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setPen(ZQKitStyle::colour(ZQKitPalette::kText));
  QTextLayout layout(forLayout(text_), font());
  // The layout is not kept from measuring; it is rebuilt at the current width, so a label resized
  // later wraps to its new width.
  layoutText(layout, width());
  for (int i = 0; i < layout.lineCount(); ++i) {
    QTextLine line = layout.lineAt(i);
    double x = 0;
    if (alignment_ & Qt::AlignHCenter) x = (width() - line.naturalTextWidth()) / 2;
    line.setPosition(QPointF(x, line.position().y()));
  }
  layout.draw(&p, QPointF());
}

ZQAdaptiveLabel *ZQNoticeAlertView::GetAdaptiveLable(const QRect &frame, const QString &text,
                                                     bool isTitle, QWidget *parent) {
  auto *label =
      new ZQAdaptiveLabel(text, isTitle ? systemFontOfSize(16, true) : systemFontOfSize(15),
                          isTitle ? Qt::AlignHCenter : Qt::AlignLeft, parent);
  // Only the frame's corner and width count; the height comes from the wrapped text, and the width
  // may shrink to the widest line.
  label->move(frame.topLeft());
  label->sizeToFit(frame.width());
  return label;
}

QPixmap ZQNoticeAlertView::imageWithColor(const QColor &colour) {
  QPixmap pm(1, 1);
  pm.fill(colour);
  return pm;
}

ZQNoticeAlertView::ZQNoticeAlertView(const QString &title, const QString &message,
                                     const QString &sureTitle, const QString &cancelTitle,
                                     QWidget *parent)
    : ZQKitAlertFrame(parent) {
  resize(zqkit::screenSize());
  panel = new QWidget(this);
  zqkit::markAlertPanel(panel);
  panel->setObjectName("alertView");
  panel->setAttribute(Qt::WA_StyledBackground);
  panel->setStyleSheet(
      ZQKitStyle::sheet("#alertView { background: white; border-radius: $cornerRadius; }"));
  // A provisional height; the real one is set below, once the button row is placed.
  panel->resize(kPanelWidth, 100);

  int titleBottom = 0;
  if (!title.isEmpty()) {
    titleLbl = GetAdaptiveLable(QRect(20, 20, 240, 20), title, true, panel);
    titleLbl->move((kPanelWidth - titleLbl->width()) / 2, 20);
    // QRect::bottom() is the last row inside, so one more gives the first free row: a title at 20
    // and 22 high ends at 41 and yields 42.
    titleBottom = titleLbl->geometry().bottom() + 1;
  }

  // Used as it stands when there is no message: 20 below the title, or 20 from the panel's top
  // without one. A message moves the rule to its own lower edge.
  int ruleTop = titleBottom + 20;
  if (!message.isEmpty()) {
    const int top = title.isEmpty() ? 20 : titleBottom + 10;
    scrollView = new QScrollArea(panel);
    scrollView->setFrameShape(QFrame::NoFrame);
    scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bars are hidden but still keep their range and value, which scrollViewDidScroll reads to
    // place the drawn indicator.
    scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    zqSetRole(scrollView, "clear");
    auto *content = new QWidget;
    msgLbl = GetAdaptiveLable(QRect(10, top, 260, 20), message, false, content);
    const double w = msgLbl->width(), h = msgLbl->height();
    // The cap is derived from the height of one line in the message's font, so it follows the
    // font's real metrics.
    const double cap = zq_alert_layout::noticeMessageCap(
        QFontMetricsF(systemFontOfSize(15)).boundingRect("CORVANE").height());
    const zq_alert_layout::NoticeScroll s = zq_alert_layout::noticeScroll(h, cap);
    // The viewport gets the limited height while the content keeps the full one; the difference is
    // what can be scrolled.
    scrollView->setGeometry((kPanelWidth - w) / 2, top, w, s.height);
    // The label was made with the panel's coordinates; inside the content it starts at the origin.
    msgLbl->move(0, 0);
    content->resize(w, h);
    messageWidth = w;
    indicatorHeight = s.indicatorHeight;
    // A shown indicator is a child of the content and moves with it, so its top is in content
    // coordinates and must be set again on each scroll.
    verticalScrollIndicator = new QLabel(s.showsIndicator ? content : this);
    verticalScrollIndicator->setPixmap(imageWithColor(ZQKitStyle::colour(ZQKitPalette::kHint)));
    verticalScrollIndicator->setScaledContents(true);
    verticalScrollIndicator->setGeometry(
        QRectF(w - kBarWidth, 0, kBarWidth, indicatorHeight).toRect());
    // Only a message taller than the cap scrolls, and only then is the bar seen.
    if (s.showsIndicator)
      msgLbl->resize(w - kBarWidth, h);
    else
      verticalScrollIndicator->hide();
    // The scroll area takes ownership of the content, which was created without a parent.
    scrollView->setWidget(content);
    connect(scrollView->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { scrollViewDidScroll(); });
    ruleTop = scrollView->geometry().bottom() + 1;
  }

  const QString rule = "background: " + ZQKitStyle::shade(ZQKitPalette::kNoticeRule, 153) + ";";
  lineView = new QWidget(panel);
  lineView->setGeometry(0, ruleTop, kPanelWidth, 1);
  lineView->setStyleSheet(rule);
  const int buttonTop = ruleTop + 1;

  // Both buttons share one row 40 high. The number in "tag" tells buttonEvent which was pressed: 1
  // for cancel, 2 for confirm.
  auto button = [&](const QString &text, int x, int width, int tag, const char *corners) {
    auto *b = new QPushButton(text, panel);
    b->setGeometry(x, buttonTop, width, 40);
    b->setProperty("tag", tag);
    b->setFont(systemFontOfSize(17));
    b->setFocusPolicy(Qt::NoFocus);
    b->setStyleSheet(QString("QPushButton { background: %4; color: %2;"
                             " border: none; %1 } QPushButton:pressed { color: %3; }")
                         .arg(corners, ZQKitStyle::hex(ZQKitPalette::kAlertAction),
                              ZQKitStyle::hex(ZQKitPalette::kNoticeActionHeld),
                              ZQKitStyle::shade(ZQKitPalette::kWhite, 51)));
    connect(b, &QPushButton::clicked, this, [this, b] { buttonEvent(b); });
    return b;
  };
  const char *left = "border-bottom-left-radius: 5px;";
  const char *right = "border-bottom-right-radius: 5px;";
  const char *both = "border-bottom-left-radius: 5px; border-bottom-right-radius: 5px;";
  // The widths fill the panel exactly: 139 for cancel, 1 for the divider and 140 for confirm make
  // 280.
  if (!sureTitle.isEmpty() && !cancelTitle.isEmpty()) {
    cancleBtn = button(cancelTitle, 0, 139, 1, left);
    verLineView = new QWidget(panel);
    verLineView->setGeometry(139, buttonTop, 1, 40);
    verLineView->setStyleSheet(rule);
    sureBtn = button(sureTitle, 140, 140, 2, right);
  } else if (!sureTitle.isEmpty()) {
    sureBtn = button(sureTitle, 0, kPanelWidth, 2, both);
  } else if (!cancelTitle.isEmpty()) {
    cancleBtn = button(cancelTitle, 0, kPanelWidth, 1, both);
  }
  // Esc is the cancel (or the only button), Enter the confirm (or the only one).
  setAnswers(
      [this] {
        // click() takes the same path as the mouse, so Esc on a notice with only a confirm button
        // still reports 2. With no buttons it does nothing.
        if (QPushButton *b = cancleBtn ? cancleBtn : sureBtn) b->click();
      },
      [this] {
        if (QPushButton *b = sureBtn ? sureBtn : cancleBtn) b->click();
      });
  const QPushButton *last = cancleBtn ? cancleBtn : sureBtn;
  // Either button gives the same bottom, since they share a row. Without buttons the panel ends
  // just under the rule.
  panel->resize(kPanelWidth, last ? last->geometry().bottom() + 1 : buttonTop);
  setAlertPanel(panel);
  setCoverColour(backgroundColor);
}

// The cover's colour is the notice's own member, which its owner may change.
void ZQNoticeAlertView::paintEvent(QPaintEvent *event) {
  setCoverColour(backgroundColor);
  ZQKitAlertFrame::paintEvent(event);
}

void ZQNoticeAlertView::showAlertView() {
  // Without a window, a window of its own.
  if (!presentIn(zqkit::keyWindow())) {
    show();
    raise();
  }
  // Runs after the view has been given its window or shown as its own.
  creatShowAnimation();
}

void ZQNoticeAlertView::creatShowAnimation() { animateIn(); }

void ZQNoticeAlertView::buttonEvent(QPushButton *button) {
  // Only the confirm button reports, and only if a callback is set; it runs before the view is
  // taken down. Cancel just closes.
  if (button->property("tag").toInt() == 2 && resultIndex) resultIndex(2);
  takeDown(true);
}

void ZQNoticeAlertView::scrollViewDidScroll() {
  // A notice without a message has neither of these.
  if (!scrollView || !verticalScrollIndicator) return;
  const double o = scrollView->verticalScrollBar()->value();
  // The scroll offset, content height and viewport height give the bar's place; its height stays
  // as computed at construction.
  const double top = zq_alert_layout::noticeIndicatorTop(o, scrollView->widget()->height(),
                                                         scrollView->height(), indicatorHeight);
  verticalScrollIndicator->setGeometry(
      QRectF(messageWidth - kBarWidth, top, kBarWidth, indicatorHeight).toRect());
}
