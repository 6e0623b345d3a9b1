/*
 * Keeps one refresh of the events list going at a time and turns input at the list's top into one.
 * The first load, F5, the wheel and a pull all meet in beginRefreshing(), which goes through
 * headerRereshing() to the query. `refreshing_` is the state they share: it blocks a second start
 * and decides whether layout() gives the header room. It stays set until endRefreshing() or
 * setHeaderPresent(false), so the screen has to report the query's end.
 */
#include "app/alarm/screens/zq_alarm_events_refresh_panel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QWheelEvent>

#include "app/alarm/screens/zq_alarm_events_screen_services.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/ui/table_view.h"

namespace zq_alarm_events_refresh_panel {

// Set by the time settings screen after a save; cleared once the cloud
// settings came.
constexpr const char *kNeedLoadAlarmSetting = "isNeedLoadAlarmSettingInfo";

}  // namespace zq_alarm_events_refresh_panel

ZQAlarmEventsRefreshPanel::ZQAlarmEventsRefreshPanel(std::unique_ptr<Host> host)
    : host_(std::move(host)) {}

ZQAlarmEventsRefreshPanel::~ZQAlarmEventsRefreshPanel() = default;

// Needs a host whose panelParent() exists already, because the shortcut becomes its child. The
// panel is the connection's context object, so F5 stops reaching it once it is destroyed.
void ZQAlarmEventsRefreshPanel::makeViews(QWidget *content) {
  refreshHeader_ = new QLabel(localizedText("正在刷新..."), content);
  refreshHeader_->setObjectName("refreshHeader");
  refreshHeader_->setAlignment(Qt::AlignCenter);
  zqSetRole(refreshHeader_, "refreshNote");
  refreshHeader_->hide();
  auto *refresh = new QShortcut(QKeySequence::Refresh, host_->panelParent());
  refresh->setContext(Qt::WindowShortcut);
  connect(refresh, &QShortcut::activated, this, [this] { beginRefreshing(); });
  // A press lands on a row's cell as often as on the list itself: the
  // application's events are watched, those of the list's widgets taken.
  qApp->installEventFilter(this);
}

// The flag is set before the host hears of the change, so a layout done inside
// headerShownChanged() already makes room for the header.
void ZQAlarmEventsRefreshPanel::beginRefreshing() {
  if (!hasRefreshHeader_ || refreshing_) return;
  refreshing_ = true;
  host_->headerShownChanged();
  headerRereshing();
}

void ZQAlarmEventsRefreshPanel::endRefreshing() {
  refreshing_ = false;
  host_->headerShownChanged();
}

void ZQAlarmEventsRefreshPanel::headerRereshing() {
  host_->refreshStarting();
  queryAlarmSettingAndAlarmEvent();
}

// Offline the header ends here but the function goes on, so the manual query is sent all the same.
void ZQAlarmEventsRefreshPanel::queryAlarmSettingAndAlarmEvent() {
  const ZQAlarmEventsScreenServices &s = host_->services();
  if (s.networkStatus() == 0) {
    QMTKToast::showWithText(localizedText("网络不可用，请检查网络设置").toStdString());
    endRefreshing();
  }
  // The replies come after the screen may have gone: they hold copies.
  auto manual = s.manualQuery;
  if (!s.isLogin()) {
    manual();
    return;
  }
  // A failed fetch leaves the flag set for a later try; the events are queried either way.
  s.querySettings([manual](bool replied) {
    if (replied)
      ZQPublicUtil::storage().defaults().set(zq_alarm_events_refresh_panel::kNeedLoadAlarmSetting,
                                             false);
    manual();
  });
}

// Clears `refreshing_` without headerShownChanged(); a query already sent is not called back.
void ZQAlarmEventsRefreshPanel::setHeaderPresent(bool present) {
  hasRefreshHeader_ = present;
  if (!present) refreshing_ = false;
}

// With y = 44 the list begins at 88 while refreshing and at 44 otherwise. Before makeViews() there
// is no header and y comes back unchanged.
int ZQAlarmEventsRefreshPanel::layout(int y, int width) {
  if (!refreshHeader_) return y;
  refreshHeader_->setVisible(refreshing_);
  if (!refreshing_) return y;
  refreshHeader_->setGeometry(0, y, width, kRefreshHeight);
  return y + kRefreshHeight;
}

// Returns false on every path, so rows still get their clicks and the list its scrolling.
bool ZQAlarmEventsRefreshPanel::eventFilter(QObject *watched, QEvent *event) {
  auto *widget = qobject_cast<QWidget *>(watched);
  platform::ui::TableView *list = host_->listView();
  QWidget *viewport = list ? list->viewport() : nullptr;
  const bool onList = widget && viewport && (widget == viewport || viewport->isAncestorOf(widget));
  if (!onList || !host_->panelParent()->isVisible()) return false;
  const bool atTop = list->verticalScrollBar()->value() == list->verticalScrollBar()->minimum();
  switch (event->type()) {
    case QEvent::Wheel:
      // The wheel reaches the list itself after the cells pass it on.
      if (widget == viewport && atTop && static_cast<QWheelEvent *>(event)->angleDelta().y() > 0)
        beginRefreshing();
      break;
    case QEvent::MouseButtonPress:
      if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        pressY_ = static_cast<QMouseEvent *>(event)->globalPosition().toPoint().y();
      break;
    case QEvent::MouseButtonRelease:
      if (pressY_ >= 0 && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        const int dy = static_cast<QMouseEvent *>(event)->globalPosition().toPoint().y() - pressY_;
        // Reset at the first release seen, so the same release passed on from a cell to its parent
        // can't start a second refresh. A drag of 60 points counts, 59 does not.
        pressY_ = -1;
        if (atTop && dy >= kPullToRefresh) beginRefreshing();
      }
      break;
    default: break;
  }
  return false;
}
