/*
 * Shows a bar when new alarm events are announced and keeps its widgets in step with notice_,
 * which decides whether it is visible. Announcements arrive through a notification observer held
 * from viewWillAppear() to viewDidDisappear(). A change in notice_ comes back through its changed
 * callback to applyNotice(), which stores the bar's height and has the host lay out the screen,
 * and that in turn calls layout(). Until makeViews() has run, applyNotice() does nothing and
 * layout() takes no room.
 */
#include "app/alarm/screens/zq_alarm_events_notice_panel.h"

#include <QColor>
#include <algorithm>

#include "app/alarm/screens/zq_alarm_events_pictures.h"
#include "app/alarm/zq_alarm_events_manager.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"

ZQAlarmEventsNoticePanel::ZQAlarmEventsNoticePanel(std::unique_ptr<Host> host)
    : host_(std::move(host)) {
  notice_.isEditing = [this] { return host_->isEditing(); };
  notice_.changed = [this] { applyNotice(); };
}

ZQAlarmEventsNoticePanel::~ZQAlarmEventsNoticePanel() {
  // Cleared before the members go, so that no late change in notice_ can reach the host or the
  // widgets during teardown.
  notice_.changed = nullptr;
  newEventObserver_.remove();
}

void ZQAlarmEventsNoticePanel::makeViews(QWidget *content) {
  // The widgets belong to `content` through Qt's parent ownership; the panel keeps plain pointers
  // and deletes none of them.
  hasNewEventNotice = new QWidget(content);
  hasNewEventNotice->setObjectName("hasNewEventNotice");
  // Has Qt paint the style sheet background that viewWillAppear() sets on this plain widget.
  hasNewEventNotice->setAttribute(Qt::WA_StyledBackground);
  hasNewEventButton = new QPushButton(localizedText("有新的告警事件，点击查看"), hasNewEventNotice);
  hasNewEventButton->setObjectName("hasNewEventButton");
  hasNewEventButton->setFlat(true);
  QObject::connect(hasNewEventButton, &QPushButton::clicked, hasNewEventButton,
                   [this] { onHasNewEventNoticeViewClick(); });
  hasNewEventCloseButton = new QPushButton(hasNewEventNotice);
  hasNewEventCloseButton->setObjectName("hasNewEventCloseButton");
  hasNewEventCloseButton->setFlat(true);
  hasNewEventCloseButton->setIcon(QIcon(zqAlarmEventsPicture("alarm_close2", QSize(16, 16))));
  hasNewEventCloseButton->setStyleSheet(ZQKitStyle::sheet(
      "QPushButton { color: $secondaryText; border: none; font-size: $largeSize; }"));
  QObject::connect(hasNewEventCloseButton, &QPushButton::clicked, hasNewEventCloseButton,
                   [this] { hiddenHasNewEventNotice(); });
  hasNewEventNotice->hide();
}

void ZQAlarmEventsNoticePanel::reset() {
  notice_.reset();
  // Applied directly too, so the widget and the stored height match even if the reset reports no
  // change.
  applyNotice();
}

void ZQAlarmEventsNoticePanel::viewWillAppear() {
  if (hasNewEventNotice) {
    const QColor theme = themeColorWithName("navigation.backgroundcolor.portrait");
    // The alpha of 102 out of 255 makes the theme colour 40 % opaque. The object name in the
    // selector keeps the tint off the two buttons inside.
    hasNewEventNotice->setStyleSheet(
        QString("#hasNewEventNotice { background: rgba(%1, %2, %3, 102); }")
            .arg(theme.red())
            .arg(theme.green())
            .arg(theme.blue()));
    hasNewEventButton->setStyleSheet(
        ZQKitStyle::sheet(
            "QPushButton { color: %1; border: none; text-align: left; font-size: $detailSize; }")
            .arg(theme.name()));
  }
  std::weak_ptr<int> life = life_;
  newEventObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      ZQAlarmEventsManager::kHasNewAlarmEvent, [this, life](const platform::Notification &) {
        if (!life.expired()) showHasNewEventNotice();
      });
}

// Only the observer goes; a notice already up is not hidden by this.
void ZQAlarmEventsNoticePanel::viewDidDisappear() { newEventObserver_.remove(); }

// Stored only, and used at the next layout(); the screen sets them ahead of its layout pass.
void ZQAlarmEventsNoticePanel::setInsets(int left, int right) {
  hasNewEventLeft = left;
  hasNewEventRight = right;
}

// With y 44, width 390 and insets 12 and 0, the inner width is 378: the text button takes 342 from
// x 12, the close button the 36 from x 354, and the answer is 80. Hidden, the height is 0 and the
// answer is 44.
int ZQAlarmEventsNoticePanel::layout(int y, int width) {
  if (!hasNewEventNotice) return y;
  hasNewEventNotice->setGeometry(0, y, width, hasNewEventNoticeHeight);
  const int inner = std::max(0, width - hasNewEventLeft - hasNewEventRight);
  hasNewEventButton->setGeometry(hasNewEventLeft, 0, std::max(0, inner - 36),
                                 hasNewEventNoticeHeight);
  hasNewEventCloseButton->setGeometry(width - hasNewEventRight - 36, 0, 36,
                                      hasNewEventNoticeHeight);
  return y + hasNewEventNoticeHeight;
}

void ZQAlarmEventsNoticePanel::applyNotice() {
  if (!hasNewEventNotice) return;
  hasNewEventNotice->setVisible(notice_.visible());
  // Must be set before the host is told, since the host's layout pass reads it within that call.
  hasNewEventNoticeHeight = notice_.visible() ? kNoticeHeight : 0;
  host_->noticeShownChanged();
}
