#include "app/alarm/screens/zq_alarm_events_manager_view_controller.h"

#include <QPointer>

#include "app/alarm/screens/zq_alarm_events_pictures.h"
#include "app/alarm/zq_alarm_event_downloads.h"
#include "app/alarm/zq_alarm_events_manager.h"
#include "app/file_cells/screens/zq_system_share_util.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_key_chain.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_alarm.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/application.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/smtp_session.h"
#include "platform/ui/registry.h"
#include "platform/ui/share_sheet.h"

namespace {

constexpr const char *kNeedLoadAlarmSetting = "isNeedLoadAlarmSettingInfo";

}  // namespace

// ------------------------------------------------------------ services

ZQAlarmEventsScreenServices ZQAlarmEventsScreenServices::app() {
  ZQAlarmEventsScreenServices s;
  s.list = ZQAlarmEventsListServices::app();
  // The desktop shows every kind of notification.
  s.notificationsAllowed = [] { return true; };
  s.openSettings = [] { APP_LOG_INFO("[Alarm events] open the notification settings"); };
  s.manualQuery = [] {
    platform::DispatchQueue::global()->async([] {
      ZQAlarmEventsManager::sharedInstance()->queryAlarmEventAndPostNoticeForAllDeviceWithType(1);
    });
  };
  s.querySettings = [](std::function<void(bool)> done) {
    ZQAlarmEventsManager::sharedInstance()->queryAlarmSettingWithDeviceName("", [done](bool ok) {
      if (done) done(ok);
    });
  };
  s.isLogin = [] { return ZQPublicUtil::storage().isLogin(); };
  s.networkStatus = [] { return QMTKNetworkUtil::currentNetworkStatus(); };
  // The desktop's share sheet, with the same mail account and completion
  // as the gallery's.
  s.share = [](const std::string &text, QWidget *anchor) {
    platform::ui::ViewController *screen = nullptr;
    for (QWidget *w = anchor; w && !screen; w = w->parentWidget())
      screen = dynamic_cast<platform::ui::ViewController *>(w);
    if (!screen) return;
    ZQShareOutput out;
    out.kind = ZQShareOutput::kText;
    out.text = text;
    auto *sheet = new platform::ui::ShareSheet(
        ZQSystemShareUtil::sheetItems({out}),
        platform::SmtpAccount::read(ZQPublicUtil::storage().defaults(), ZQKeyChain::store()));
    sheet->setCompletion(&ZQSystemShareUtil::shareCompleted);
    screen->presentViewController(sheet, true);
  };
  s.deviceByDeviceId = [](const std::string &deviceId) -> std::shared_ptr<ZQDeviceInfoBean> {
    auto &lookup = zqalarm::zqAlarmDownloadCalls().deviceByDeviceId;
    return lookup ? lookup(deviceId) : nullptr;
  };
  s.prepareDevicePictures = [](const std::shared_ptr<ZQAlarmEventBean> &event,
                               std::function<void()> done) {
    platform::DispatchQueue::global()->async([event, done] {
      auto &lookup = zqalarm::zqAlarmDownloadCalls().deviceByDeviceId;
      if (auto device = lookup ? lookup(event->deviceId) : nullptr)
        ZQAlarmEventsManager::sharedInstance()->getCatchImageURLForEventBean(event, device);
      zqalarm::downloadAllImageFromDeviceEventWithComplete(event, done);
    });
  };
  return s;
}

ZQAlarmEventsScreenServices &ZQAlarmEventsManagerViewController::services() {
  static ZQAlarmEventsScreenServices s;
  return s;
}

// ------------------------------------------------------------ screen

ZQAlarmEventsManagerViewController::ZQAlarmEventsManagerViewController(QWidget *parent)
    : ZQBaseHomeViewController(parent) {
  setObjectName("ZQAlarmEventsManagerViewController");
  const ZQAlarmEventsScreenServices app = ZQAlarmEventsScreenServices::app();
  s_ = services();
  auto fill = [](auto &mine, const auto &fallback) {
    if (!mine) mine = fallback;
  };
  fill(s_.notificationsAllowed, app.notificationsAllowed);
  fill(s_.openSettings, app.openSettings);
  fill(s_.manualQuery, app.manualQuery);
  fill(s_.querySettings, app.querySettings);
  fill(s_.isLogin, app.isLogin);
  fill(s_.networkStatus, app.networkStatus);
  fill(s_.share, app.share);
  fill(s_.deviceByDeviceId, app.deviceByDeviceId);
  fill(s_.prepareDevicePictures, app.prepareDevicePictures);
  if (!s_.list.lastAlarmEvents) s_.list = app.list;
  model_ = std::make_unique<ZQAlarmEventsListModel>(s_.list);
  makePanels();
  model_->applyFilter = [this](const ZQAlarmEventsListModel::Events &all) {
    return filterBar_->applyFilter(all);
  };
}

ZQAlarmEventsManagerViewController::~ZQAlarmEventsManagerViewController() = default;

void ZQAlarmEventsManagerViewController::initData() { ZQBaseHomeViewController::initData(); }

void ZQAlarmEventsManagerViewController::initViews() {
  ZQBaseHomeViewController::initViews();
  ZQBaseNavigationBar *bar = installNavigationBar(true);
  contenView = new QWidget(this);
  contenView->setObjectName("contenView");
  contenView->setAttribute(Qt::WA_StyledBackground);
  contenView->setStyleSheet(ZQKitStyle::sheet("#contenView { background: $background; }"));
  filterBar_->makeViews(contenView);
  notice_->makeViews(contenView);
  list_->makeViews(contenView);
  refresh_->makeViews(contenView);
  alarmSetting = new QPushButton(localizedText("推送设置"), contenView);
  alarmSetting->setObjectName("alarmSetting");
  connect(alarmSetting, &QPushButton::clicked, this, [this] { openAlarmSetting(); });
  edit_->makeViews(bar, bar->menuButton, contenView);

  noContentImage()->setPixmap(
      zqAlarmEventsPicture("no_events", QSize(kNoContentImageSide, kNoContentImageSide)));
  noContentLabel()->setText(localizedText("暂无事件信息"));
  remind_->remindView();
}

void ZQAlarmEventsManagerViewController::initListener() {
  ZQBaseHomeViewController::initListener();
  auto &center = platform::NotificationCenter::defaultCenter();
  QPointer<ZQAlarmEventsManagerViewController> self(this);
  observers_.push_back(center.addObserver(platform::Application::kWillEnterForegroundNotification,
                                          [self](const platform::Notification &) {
                                            platform::mainQueue()->async([self] {
                                              if (self) self->remind_->enterForegroundSubMethod();
                                            });
                                          }));
  // The rows' buttons follow their device's login.
  for (const char *name : {zqnotice::kEventSdkDeviceLogin, zqnotice::kEventSdkDeviceLogout})
    observers_.push_back(center.addObserver(name, [self](const platform::Notification &) {
      platform::mainQueue()->async([self] {
        if (self) self->list_->reloadData();
      });
    }));
  observers_.push_back(center.addObserver(ZQAlarmEventsManager::kManualQueryHasNewAlarmEvent,
                                          [self](const platform::Notification &) {
                                            if (!self) return;
                                            self->loadAlarmEventsFormLastAlarmEvents();
                                            self->edit_->checksCleared();
                                            self->refresh_->endRefreshing();
                                          }));
}

void ZQAlarmEventsManagerViewController::loadData() {
  ZQBaseHomeViewController::loadData();
  notice_->reset();
  // The engine's list is a copy taken under its lock; cheap enough for the
  // main loop, which keeps the lists on one thread.
  loadAlarmEventsFormLastAlarmEvents();
  refresh_->beginRefreshing();
}

void ZQAlarmEventsManagerViewController::loadAlarmEventsFormLastAlarmEvents() {
  model_->loadAlarmEventsFormLastAlarmEvents();
  filterBar_->updateFilterBar();
  list_->reloadData();
  updateAlarmStatus();
}

void ZQAlarmEventsManagerViewController::updateAlarmStatus() {
  if (navigationTitleLabel) navigationTitleLabel->setText(QString::fromStdString(model_->title()));
  model_->postAlarmMark();
  const bool empty = model_->alarmFilterList().empty();
  noContentImage()->setVisible(empty);
  noContentLabel()->setVisible(empty);
  if (empty) {
    noContentImage()->raise();
    noContentLabel()->raise();
  }
}

// ------------------------------------------------------------ appearance

void ZQAlarmEventsManagerViewController::viewWillAppear(bool animated) {
  remind_->hideForAppearance();
  ZQBaseHomeViewController::viewWillAppear(animated);
  platform::Application::shared().setApplicationIconBadgeNumber(0);
  pushOneTime = true;
  if (ZQPublicUtil::storage().defaults().boolFor(kNeedLoadAlarmSetting))
    refresh_->beginRefreshing();
  const QString theme = themeColorWithName("navigation.backgroundcolor.portrait").name();
  alarmSetting->setStyleSheet(
      ZQKitStyle::sheet(
          "QPushButton, QPushButton:pressed { background: $groundPale; color: %1; border: none;"
          " border-top: 1px solid $lineLight; font-size: $buttonSize; }")
          .arg(theme));
  remind_->showWhenNotAllowed();
  filterBar_->viewWillAppear();
  model_->viewWillAppear();
  notice_->viewWillAppear();
  layoutContent();
  list_->reloadData();
}

void ZQAlarmEventsManagerViewController::viewDidDisappear(bool animated) {
  ZQBaseHomeViewController::viewDidDisappear(animated);
  model_->viewDidDisappear();
  notice_->viewDidDisappear();
}

void ZQAlarmEventsManagerViewController::openAlarmSetting() {
  if (!pushOneTime) return;
  platform::ui::ViewController *screen = ZQOpen(ZQPushSettingInput{});
  if (!screen) return;
  pushOneTime = false;
  if (platform::ui::NavigationController *nav = navigationController())
    nav->pushViewController(screen, true);
  else
    screen->deleteLater();
}

void registerAlarmEventsScreens() {
  platform::ui::ScreenRegistry::add("ZQAlarmEventsManagerViewController",
                                    [] { return new ZQAlarmEventsManagerViewController; });
  platform::ui::ScreenRegistry::add("EventsManagerNavigationController", [] {
    auto *nav = new ZQBaseNavigationController;
    auto *events = new ZQAlarmEventsManagerViewController;
    events->setIdentifier("ZQAlarmEventsManagerViewController");
    nav->pushViewController(events, false);
    return nav;
  });
}
