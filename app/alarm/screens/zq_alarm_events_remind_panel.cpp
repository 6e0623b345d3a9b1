/*
 * Builds the permission bar once as a child of the host's widget and afterwards only shows, hides
 * and places it. The widget's own hidden state is the one record of whether the bar counts:
 * shown() and alarmFilterViewTop() read it, so no separate flag can disagree with it. The host
 * supplies the permission, asked afresh at each check, and carries out the tap.
 */
#include "app/alarm/screens/zq_alarm_events_remind_panel.h"

#include <QLabel>
#include <algorithm>

#include "app/alarm/screens/zq_alarm_events_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"

ZQAlarmEventsRemindPanel::ZQAlarmEventsRemindPanel(std::unique_ptr<Host> host)
    : host_(std::move(host)) {}

QPushButton *ZQAlarmEventsRemindPanel::remindView() {
  if (remindView_) return remindView_;
  remindView_ = new QPushButton(host_->panelParent());
  remindView_->setObjectName("remindView");
  remindView_->setStyleSheet(
      ZQKitStyle::sheet("#remindView { background: $remindGround; border: none; }"));
  auto *icon = new QLabel(remindView_);
  icon->setObjectName("imageView");
  icon->setPixmap(zqAlarmEventsPicture("alarm", QSize(16, 16)));
  auto *label = new QLabel(localizedText("请点击开启通知，以便接收报警消息"), remindView_);
  label->setObjectName("remindLabel");
  label->setWordWrap(true);
  label->setStyleSheet(ZQKitStyle::sheet(
      "font-size: $captionSize; color: $secondaryText; background: $remindGround;"));
  // Lets presses on the text fall through to the button beneath, so the label's area opens the
  // settings too.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto *arrow = new QLabel(remindView_);
  arrow->setObjectName("arrowImageView");
  arrow->setPixmap(zqAlarmEventsPicture("ic_common_next_page", QSize(16, 16)));
  QObject::connect(remindView_, &QPushButton::clicked, remindView_,
                   [this] { onRemindViewClick(); });
  remindView_->hide();
  return remindView_;
}

void ZQAlarmEventsRemindPanel::hideForAppearance() { remindView()->hide(); }

// Only ever shows the bar, so it relies on hideForAppearance() having run first. Neither reports
// to the host, unlike enterForegroundSubMethod().
void ZQAlarmEventsRemindPanel::showWhenNotAllowed() {
  if (!host_->notificationsAllowed()) remindView()->show();
}

void ZQAlarmEventsRemindPanel::enterForegroundSubMethod() {
  remindView()->setVisible(!host_->notificationsAllowed());
  host_->remindShownChanged();
}

void ZQAlarmEventsRemindPanel::onRemindViewClick() { host_->openSettings(); }

// At width 390 without insets the icon starts at 12, the label at 33 and the arrow at 362, which
// leaves the label 362 - 16 - 33 = 313. On a very narrow screen that width stops at 0.
void ZQAlarmEventsRemindPanel::layout(int top, int width, int lead, int trail) {
  if (!remindView_) return;
  remindView_->setGeometry(0, top, width, kRemindHeight);
  auto *icon = remindView_->findChild<QLabel *>("imageView");
  auto *label = remindView_->findChild<QLabel *>("remindLabel");
  auto *arrow = remindView_->findChild<QLabel *>("arrowImageView");
  icon->setGeometry(lead + 12, (kRemindHeight - 16) / 2, 16, 16);
  arrow->setGeometry(width - trail - 12 - 16, (kRemindHeight - 16) / 2, 16, 16);
  label->setGeometry(lead + 12 + 21, 0, std::max(0, arrow->x() - 16 - (lead + 33)), kRemindHeight);
  remindView_->raise();
}
