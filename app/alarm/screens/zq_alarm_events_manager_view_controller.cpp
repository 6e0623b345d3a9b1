#include "app/alarm/screens/zq_alarm_events_manager_view_controller.h"

#include <QMessageBox>
#include <QResizeEvent>

#include "app/alarm/screens/zq_alarm_events_pictures.h"
#include "app/alarm/zq_alarm_event_downloads.h"
#include "app/alarm/zq_alarm_events_manager.h"
#include "app/file_cells/screens/zq_system_share_util.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_key_chain.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_storyboard.h"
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
  filter_ = std::make_unique<ZQAlarmEventsFilter>();
  model_->applyFilter = [this](const ZQAlarmEventsListModel::Events &all) {
    loadingFilter_ = true;
    filter_->setEvents(all);
    loadingFilter_ = false;
    return filter_->alarmFilterList.snapshot();
  };
  filter_->updateControllerList = [this] { filterChanged(); };
  makePanels();
}

ZQAlarmEventsManagerViewController::~ZQAlarmEventsManagerViewController() = default;

void ZQAlarmEventsManagerViewController::initData() { ZQBaseHomeViewController::initData(); }

void ZQAlarmEventsManagerViewController::initViews() {
  ZQBaseHomeViewController::initViews();
  ZQBaseNavigationBar *bar = installNavigationBar(true);
  menuButton = bar->menuButton;
  editButton = new QPushButton(bar);
  editButton->setObjectName("editButton");
  editButton->setFlat(true);
  editButton->setText(localizedText("编辑"));
  connect(editButton, &QPushButton::clicked, this, [this] { onEditButtonClick(editButton); });
  shutDownButton = new QPushButton(bar);
  shutDownButton->setObjectName("shutDownButton");
  shutDownButton->setFlat(true);
  shutDownButton->setText(localizedText("取消"));
  shutDownButton->hide();
  connect(shutDownButton, &QPushButton::clicked, this,
          [this] { onEditButtonClick(shutDownButton); });

  contenView = new QWidget(this);
  contenView->setObjectName("contenView");
  contenView->setAttribute(Qt::WA_StyledBackground);
  contenView->setStyleSheet(ZQKitStyle::sheet("#contenView { background: $background; }"));
  alarmFilterView = new QWidget(contenView);
  alarmFilterView->setObjectName("alarmFilterView");
  initFilterBar();
  notice_->makeViews(contenView);

  tableView = new platform::ui::TableView(contenView);
  tableView->setObjectName("tableView");
  tableView->setFrameShape(QFrame::NoFrame);
  tableView->registerCell(ZQAlarmEventsManagerTableViewCell::kIdentifier,
                          [] { return new ZQAlarmEventsManagerTableViewCell; });
  // No separators under the last row.
  auto *footer = new QWidget;
  footer->resize(0, 0);
  tableView->setTableFooterView(footer);
  tableView->setDataSource(this);
  tableView->setDelegate(this);
  refresh_->makeViews(contenView);

  alarmSetting = new QPushButton(localizedText("推送设置"), contenView);
  alarmSetting->setObjectName("alarmSetting");
  connect(alarmSetting, &QPushButton::clicked, this, [this] { openAlarmSetting(); });
  bottomView = new QWidget(contenView);
  bottomView->setObjectName("bottomView");
  bottomView->setAttribute(Qt::WA_StyledBackground);
  bottomView->setStyleSheet(ZQKitStyle::sheet(
      "#bottomView { background: $groundPale; border-top: 1px solid $lineLight; }"));
  auto button = [this](const char *name, const char *text, const char *image) {
    auto *b = new QPushButton(QIcon(zqAlarmEventsPicture(image, QSize(20, 20))),
                              localizedText(text), bottomView);
    b->setObjectName(name);
    b->setFlat(true);
    return b;
  };
  for (QPushButton *b : {editButton, shutDownButton})
    b->setStyleSheet("QPushButton { color: white; border: none; font-size: 16px; }");
  selectedAllButton = button("selectedAllButton", "全选", "selectall_2");
  selectedAllButton->setCheckable(true);
  readButton = button("readButton", "已读", "read_2");
  exportButton = button("exportButton", "分享", "share_two_2");
  deleteButton = button("deleteButton", "删除", "delete_two_2");
  connect(selectedAllButton, &QPushButton::clicked, this, [this] { onSelectedAllButtonClick(); });
  connect(readButton, &QPushButton::clicked, this, [this] { onRedButtonClick(); });
  connect(exportButton, &QPushButton::clicked, this, [this] { onExportButtonClick(); });
  connect(deleteButton, &QPushButton::clicked, this, [this] { onDeleteButtonClick(); });
  bottomView->hide();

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
  for (const char *name : {zqnotice::kEventSdkDeviceLogin, zqnotice::kEventSdkDeviceLogout})
    observers_.push_back(center.addObserver(name, [self](const platform::Notification &) {
      platform::mainQueue()->async([self] {
        if (self) self->tableView->reloadData();
      });
    }));
  observers_.push_back(center.addObserver(ZQAlarmEventsManager::kManualQueryHasNewAlarmEvent,
                                          [self](const platform::Notification &) {
                                            if (!self) return;
                                            self->loadAlarmEventsFormLastAlarmEvents();
                                            self->selectedAllButton->setChecked(false);
                                            self->setBottomButtonImage();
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
  updateFilterBar();
  tableView->reloadData();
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

void ZQAlarmEventsManagerViewController::setBottomButtonImage() {
  const bool on = model_->isAcceptClick();
  for (QPushButton *b : {exportButton, readButton, deleteButton}) b->setEnabled(on);
}

void ZQAlarmEventsManagerViewController::filterChanged() {
  if (loadingFilter_ || !tableView) return;
  model_->setShownList(filter_->alarmFilterList.snapshot());
  tableView->reloadData();
  updateAlarmStatus();
}

void ZQAlarmEventsManagerViewController::syncFilterAfterDelete() {
  // The filter keeps its own copies of the lists; deleting keeps the checks
  // of the rows that stay, so they are handed over rather than re-searched.
  filter_->dataList.resetObjectsFromArray(model_->dataList());
  filter_->alarmFilterList.resetObjectsFromArray(model_->alarmFilterList());
  filter_->setAlarmFilterViewStateiSDisable();
}

// ------------------------------------------------------------ edit mode

void ZQAlarmEventsManagerViewController::onEditButtonClick(QObject *sender) {
  APP_LOG_INFO("[Alarm events] edit button, edit mode %d", model_->isEdit() ? 1 : 0);
  bool warn = false;
  const auto change =
      model_->onEditButtonClick(sender != shutDownButton && menuButton->isVisible(), &warn);
  if (warn) QMTKToast::showWarnWithText(localizedText("暂无事件信息可编辑").toStdString());
  if (change != ZQAlarmEventsListModel::EditChange::Refused) {
    selectedAllButton->setEnabled(true);
    selectedAllButton->setChecked(false);
  }
  applyEditLook();
  setBottomButtonImage();
  notice_->notice().editModeChanged(model_->isEdit());
  tableView->reloadData();
  updateAlarmStatus();
}

void ZQAlarmEventsManagerViewController::applyEditLook() {
  const bool edit = model_->isEdit();
  editButton->setVisible(!edit);
  editButton->setChecked(edit);
  shutDownButton->setVisible(edit);
  menuButton->setVisible(!edit);
  bottomView->setVisible(edit);
  alarmSetting->setVisible(!edit);
  refresh_->setHeaderPresent(!edit);
  layoutContent();
}

void ZQAlarmEventsManagerViewController::onSelectedAllButtonClick() {
  // The button toggles itself on the click: its new state is the wish.
  model_->setAllControlCheckedWithStatus(selectedAllButton->isChecked());
  tableView->reloadData();
  updateAlarmStatus();
  setBottomButtonImage();
}

void ZQAlarmEventsManagerViewController::selectedCellWithIndexPath(const IndexPath &indexPath,
                                                                   bool isSelected) {
  model_->setChecked(indexPath.row, isSelected);
  updateAlarmStatus();
  setBottomButtonImage();
  selectedAllButton->setChecked(model_->isNeedHightLight());
}

void ZQAlarmEventsManagerViewController::tapSelectedWithIndexPath(const IndexPath &indexPath) {
  model_->readTappedRow(indexPath.row);
  tableView->reloadData();
  updateAlarmStatus();
}

void ZQAlarmEventsManagerViewController::didSelectRowAtIndexPath(
    platform::ui::TableView *, platform::ui::IndexPath indexPath) {
  tapSelectedWithIndexPath(indexPath);
}

void ZQAlarmEventsManagerViewController::onRedButtonClick() {
  model_->readAlarmEventList(model_->controlList());
  tableView->reloadData();
  updateAlarmStatus();
}

void ZQAlarmEventsManagerViewController::onExportButtonClick() {
  if (!model_->isAcceptClick()) {
    QMTKToast::showWithText(localizedText("您未选择任何项目！").toStdString());
    return;
  }
  if (s_.networkStatus() == 0)
    QMTKToast::showWithText(localizedText("网络不可用，请检查网络设置").toStdString());
  const std::string text = model_->shareTextOfCheckedRows();
  if (text.empty()) {
    APP_LOG_INFO("share content is nil");
    return;
  }
  s_.share(text, exportButton);
}

// ------------------------------------------------------------ deleting

QMessageBox *ZQAlarmEventsManagerViewController::confirmDelete() {
  auto *box = new ZQAlertController(QMessageBox::NoIcon, QString(), localizedText("确认删除？"),
                                    QMessageBox::NoButton, this);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->addButton(localizedText("取消"), QMessageBox::RejectRole)->setObjectName("cancelButton");
  QAbstractButton *go = box->addButton(localizedText("删除"), QMessageBox::DestructiveRole);
  go->setObjectName("deleteButton");
  connect(box, &QMessageBox::buttonClicked, this, [this, box, go](QAbstractButton *b) {
    if (b == go) answerDelete(box);
  });
  box->setWindowModality(Qt::WindowModal);
  box->show();
  return box;
}

void ZQAlarmEventsManagerViewController::deleteCellWithIndexPath(const IndexPath &indexPath) {
  model_->beginDeleteAtRow(indexPath.row);
  deleteAlert = confirmDelete();
  deleteAlert->setObjectName("deleteAlert");
}

void ZQAlarmEventsManagerViewController::onDeleteButtonClick() {
  if (!model_->isAcceptClick()) {
    QMTKToast::showWithText(localizedText("您未选择任何项目！").toStdString());
    return;
  }
  deleteAllAlert = confirmDelete();
  deleteAllAlert->setObjectName("deleteAllAlert");
}

void ZQAlarmEventsManagerViewController::answerDelete(QMessageBox *alert) {
  if (alert == deleteAlert) {
    if (!model_->confirmPendingDelete()) {
      QMTKToast::showErrorWithText(localizedText("删除数据失败").toStdString());
      return;
    }
  } else if (alert == deleteAllAlert) {
    model_->removeAlarmEventList();
  } else {
    return;
  }
  syncFilterAfterDelete();
  updateFilterBar();
  setBottomButtonImage();
  selectedAllButton->setChecked(model_->isNeedHightLight());
  tableView->reloadData();
  updateAlarmStatus();
  if (model_->mustLeaveEditAfterDelete()) onEditButtonClick(shutDownButton);
}

// ------------------------------------------------------------ table

int ZQAlarmEventsManagerViewController::numberOfRowsInSection(platform::ui::TableView *, int) {
  const int rows = static_cast<int>(model_->alarmFilterList().size());
  noContentImage()->setVisible(rows == 0);
  noContentLabel()->setVisible(rows == 0);
  return rows;
}

platform::ui::TableViewCell *ZQAlarmEventsManagerViewController::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath indexPath) {
  auto *cell = static_cast<ZQAlarmEventsManagerTableViewCell *>(
      table->dequeueReusableCell(ZQAlarmEventsManagerTableViewCell::kIdentifier));
  const auto &controls = model_->controlList();
  const ZQAlarmEventControlBean control = indexPath.row < static_cast<int>(controls.size())
                                              ? controls[indexPath.row]
                                              : ZQAlarmEventControlBean{};
  cell->setCellWithDelegate(this, indexPath, model_->isEdit(), model_->eventAt(indexPath.row),
                            control);
  return cell;
}

int ZQAlarmEventsManagerViewController::heightForRowAtIndexPath(platform::ui::TableView *,
                                                                platform::ui::IndexPath indexPath) {
  return model_->rowHeight(indexPath.row);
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
          " border-top: 1px solid $lineLight; font-size: 16px; }")
          .arg(theme));
  remind_->showWhenNotAllowed();
  // Devices may have been added or their push switched meanwhile.
  if (filter_->screenWillAppear() && filter_->openPanel() == ZQAlarmEventsFilter::kDevicePanel)
    alarmFilterBgView->cancel();
  updateFilterBar();
  model_->viewWillAppear();
  notice_->viewWillAppear();
  layoutContent();
  tableView->reloadData();
}

void ZQAlarmEventsManagerViewController::viewDidDisappear(bool animated) {
  ZQBaseHomeViewController::viewDidDisappear(animated);
  model_->viewDidDisappear();
  notice_->viewDidDisappear();
}

void ZQAlarmEventsManagerViewController::openAlarmSetting() {
  if (!pushOneTime) return;
  platform::ui::ViewController *screen =
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier("ZQPushSettingViewController");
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
