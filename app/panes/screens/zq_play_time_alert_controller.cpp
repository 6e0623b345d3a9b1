/*
 * Shows a ZQPlayTimeAlert as a label and a row of buttons over a painted panel. viewDidLoad builds
 * the widgets from the alert, viewDidLayoutSubviews works out panel_ and places them in it, and
 * paintEvent draws the cover, the panel and its lines from that same geometry. The alert reaches
 * back through the two callbacks set in the constructor, and a click goes through tapAction, which
 * finds the action by its title.
 */
#include "app/panes/screens/zq_play_time_alert_controller.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <algorithm>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"

namespace {

constexpr int kAlertPanelWidth = 270;
constexpr int kAlertMessageInset = 16;
constexpr int kAlertMessageTopBottom = 20;
constexpr int kAlertButtonHeight = 44;
constexpr int kAlertCornerRadius = 13;

}  // namespace

ZQPlayTimeAlertController::ZQPlayTimeAlertController(std::shared_ptr<ZQPlayTimeAlert> alert,
                                                     QWidget *parent)
    : platform::ui::ViewController(parent), alert_(std::move(alert)) {
  setObjectName("playTimeAlert");
  // The alert is the tool's and outlives this view: it reaches the view
  // only while the view is there.
  QPointer<ZQPlayTimeAlertController> self(this);
  // Before viewDidLoad there is no label to update, and nothing is lost: the label starts with the
  // message the alert has by then.
  alert_->messageChanged = [self] {
    if (self && self->message_)
      self->message_->setText(QString::fromStdString(self->alert_->message));
  };
  alert_->dismiss = [self] {
    if (self) self->dismissViewControllerAnimated(true);
  };
}

void ZQPlayTimeAlertController::viewDidLoad() {
  const ZQPlayTimeMessageAttributes attributes;
  message_ = new QLabel(QString::fromStdString(alert_->message), this);
  message_->setObjectName("playTimeAlertMessage");
  message_->setAlignment(Qt::AlignCenter);
  message_->setWordWrap(true);
  QFont font = message_->font();
  font.setPixelSize(static_cast<int>(attributes.fontSize));
  message_->setFont(font);
  QPalette palette = message_->palette();
  palette.setColor(QPalette::WindowText, ZQKitStyle::colour(attributes.color));
  message_->setPalette(palette);

  // A cancel-style action comes first, as the platform's alerts show it.
  std::vector<const ZQPlayTimeAlert::Action *> order;
  // Two passes keep the given order within each group: OK, Cancel, Later becomes Cancel, OK,
  // Later. The pointers lead into alert_->actions and are used only inside this method.
  for (const auto &action : alert_->actions)
    if (action.style == ZQPlayTimeAlert::Style::Cancel) order.push_back(&action);
  for (const auto &action : alert_->actions)
    if (action.style != ZQPlayTimeAlert::Style::Cancel) order.push_back(&action);
  for (const ZQPlayTimeAlert::Action *action : order) {
    auto *button = new QPushButton(QString::fromStdString(action->title), this);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        ZQKitStyle::sheet("QPushButton { border: none; background: transparent; color: %1;"
                          " font-size: $titleSize; font-weight: %2; }")
            .arg(ZQKitStyle::hex(ZQKitPalette::kAlertAction))
            .arg(action->style == ZQPlayTimeAlert::Style::Cancel ? 600 : 400));
    // The click keeps a copy of the title rather than the pointer, which would dangle once the
    // actions changed.
    const std::string title = action->title;
    connect(button, &QPushButton::clicked, this, [this, title] { tapAction(title); });
    buttons_.push_back(button);
  }
}

QPushButton *ZQPlayTimeAlertController::actionButton(const std::string &title) const {
  for (QPushButton *button : buttons_)
    if (button->text().toStdString() == title) return button;
  return nullptr;
}

bool ZQPlayTimeAlertController::tapAction(const std::string &title) {
  const auto &actions = alert_->actions;
  auto it = std::find_if(actions.begin(), actions.end(),
                         [&](const ZQPlayTimeAlert::Action &a) { return a.title == title; });
  // An unknown title leaves the alert up.
  if (it == actions.end()) return false;
  // The handler may present the next alert: this one goes first.
  std::function<void()> handler = it->handler;
  // The handler is a local copy by now, so calling it reads neither the alert nor this view after
  // the dismissal.
  dismissViewControllerAnimated(true);
  if (handler) handler();
  return true;
}

void ZQPlayTimeAlertController::viewDidLayoutSubviews() {
  // A layout may come before the label exists; panel_ then stays empty.
  if (!message_) return;
  // A view 200 wide gets a panel of 168 and text of 136; from 302 on the panel keeps its 270.
  const int width = std::min(kAlertPanelWidth, std::max(0, this->width() - 2 * kAlertMessageInset));
  const int textWidth = width - 2 * kAlertMessageInset;
  const int textHeight = message_->heightForWidth(textWidth);
  const int height = kAlertMessageTopBottom * 2 + textHeight + kAlertButtonHeight;
  panel_ = QRect((this->width() - width) / 2, (this->height() - height) / 2, width, height);
  message_->setGeometry(panel_.x() + kAlertMessageInset, panel_.y() + kAlertMessageTopBottom,
                        textWidth, textHeight);
  // QRect::bottom() is the last row inside, hence the + 1: a panel at y 100 with 40 of text is 124
  // high, bottom() is 223 and the buttons start at 180.
  const int buttonsTop = panel_.bottom() + 1 - kAlertButtonHeight;
  const int count = static_cast<int>(buttons_.size());
  for (int i = 0; i < count; ++i) {
    // Both edges are computed from the whole width, so rounding leaves no gap: four buttons in 270
    // get 67, 68, 67 and 68. Without buttons the loop never divides.
    const int left = panel_.x() + width * i / count;
    const int right = panel_.x() + width * (i + 1) / count;
    buttons_[static_cast<size_t>(i)]->setGeometry(left, buttonsTop, right - left,
                                                  kAlertButtonHeight);
  }
}

void ZQPlayTimeAlertController::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(),
                   ZQKitStyle::colour(ZQKitPalette::kBlack, ZQKitPalette::kAlertCoverAlpha));
  // Until the first layout only the dimming cover is drawn.
  if (panel_.isEmpty()) return;
  QPainterPath panel;
  panel.addRoundedRect(QRectF(panel_), kAlertCornerRadius, kAlertCornerRadius);
  painter.fillPath(panel, ZQKitStyle::colour(ZQKitPalette::kWhite));
  painter.setPen(QPen(ZQKitStyle::colour(ZQKitPalette::kAlertSeparator), 1));
  const int buttonsTop = panel_.bottom() + 1 - kAlertButtonHeight;
  painter.drawLine(panel_.left(), buttonsTop, panel_.right(), buttonsTop);
  // Starts at 1 because a line belongs only between two buttons. It shows through the button lying
  // over it, whose background is transparent.
  for (size_t i = 1; i < buttons_.size(); ++i) {
    const int x = buttons_[i]->geometry().left();
    painter.drawLine(x, buttonsTop, x, panel_.bottom());
  }
}
