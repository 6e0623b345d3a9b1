#include "app/alarm/screens/zq_alarm_time_setting_view_controller.h"

#include <QPalette>

#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/registry.h"

namespace {

constexpr int kTabBarHeight = 44;
constexpr int kTabWidthDivisor = 3;
constexpr int kWeekdayHeaderHeight = 82;
constexpr int kPlainHeaderHeight = 9;

std::string zqTimeKey(const char *key) { return localizedText(key).toStdString(); }

QString zqTimeTheme() { return themeColorWithName("navigation.backgroundcolor.portrait").name(); }

}  // namespace

ZQAlarmTimeSettingServices &ZQAlarmTimeSettingViewController::services() {
  static ZQAlarmTimeSettingServices s;
  return s;
}

ZQAlarmTimeSettingViewController::ZQAlarmTimeSettingViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  setObjectName("ZQAlarmTimeSettingViewController");
}

ZQAlarmTimeSettingViewController::~ZQAlarmTimeSettingViewController() = default;

void ZQAlarmTimeSettingViewController::initViews() {
  ZQBaseViewController::initViews();
  ZQBaseNavigationBar *bar = installNavigationBar(false);
  titleLable = bar->titleLabel;
  shutDownButton = bar->backButton;
  disconnect(shutDownButton, nullptr, nullptr, nullptr);
  connect(shutDownButton, &QPushButton::clicked, this, [this] { popBackVC(); });
  saveButton = new QPushButton(localizedText("保存"), bar);
  saveButton->setObjectName("saveButton");
  zqSetRole(saveButton, "barButton");
  connect(saveButton, &QPushButton::clicked, this, [this] { saveSetting(); });

  contentView = new QWidget(this);
  contentView->setObjectName("contentView");
  contentView->setAttribute(Qt::WA_StyledBackground);
  zqSetRole(contentView, "contentGround");
  chooseView = new QWidget(contentView);
  chooseView->setObjectName("chooseView");
  chooseView->setAttribute(Qt::WA_StyledBackground);
  chooseView->setStyleSheet(ZQKitStyle::sheet("#chooseView { background: $white; }"));
  auto tab = [this](const char *name, const char *key, QWidget **underline) {
    auto *b = new QPushButton(localizedText(key), chooseView);
    b->setObjectName(name);
    b->setFlat(true);
    *underline = new QWidget(chooseView);
    (*underline)->setAttribute(Qt::WA_StyledBackground);
    return b;
  };
  channelPush = tab("channelPush", "告警源", &channelColorView);
  timePush = tab("timePush", "时间", &timeColorView);
  typePush = tab("typePush", "告警类型", &typeColorView);
  connect(channelPush, &QPushButton::clicked, this, [this] { channelPushWithSender(); });
  connect(timePush, &QPushButton::clicked, this, [this] { timePushWithSender(); });
  connect(typePush, &QPushButton::clicked, this, [this] { typePushWithSender(); });

  tableView = new platform::ui::TableView(contentView);
  tableView->setObjectName("tableView");
  tableView->setFrameShape(QFrame::NoFrame);
  tableView->setRowHeight(44);
  auto *footer = new QWidget;
  footer->resize(0, 0);
  tableView->setTableFooterView(footer);
  QPalette palette = tableView->viewport()->palette();
  palette.setColor(QPalette::Window, ZQKitStyle::colour(ZQKitPalette::kBackground));
  tableView->viewport()->setPalette(palette);
  tableView->viewport()->setAutoFillBackground(true);
  tableView->registerCell(PushTypeCell::kIdentifier, [] { return new PushTypeCell; });
}

void ZQAlarmTimeSettingViewController::openWith(const ZQAlarmTimeSettingInput &input) {
  inputs_.naviTitle = input.naviTitle;
  inputs_.deviceBean = input.device;
  inputs_.isLocalDevice = input.source == ZQAlarmTimeSettingSource::Local;
  inputs_.isFirstSetting = input.isFirstSetting;
  inputs_.deviceSettingInfo = input.deviceSettingInfo;
}

void ZQAlarmTimeSettingViewController::loadData() {
  ZQBaseViewController::loadData();
  ZQAlarmTimeSettingInputs in = inputs_;
  ZQAlarmTimeSettingServices s = services();
  if (!s.storage) s = ZQAlarmTimeSettingServices::app();
  model_ = std::make_unique<ZQAlarmTimeSettingModel>(std::move(s), std::move(in));
  model_->load();
  if (!model_->isLocal()) {
    const std::weak_ptr<int> life = life_;
    becameActive_ = platform::NotificationCenter::defaultCenter().addObserver(
        kDidBecomeActiveNotification, [this, life](const platform::Notification &) {
          platform::mainQueue()->async([this, life] {
            if (life.lock()) isNeedWarnningSectionChange();
          });
        });
  }
  tableView->setDataSource(this);
  tableView->setDelegate(this);
}

void ZQAlarmTimeSettingViewController::viewWillAppear(bool animated) {
  ZQBaseViewController::viewWillAppear(animated);
  if (!model_) return;
  titleLable->setText(QString::fromStdString(model_->inputs().naviTitle));
  const QString theme = zqTimeTheme();
  for (QWidget *line : {channelColorView, timeColorView, typeColorView})
    line->setStyleSheet(ZQKitStyle::groundColour(theme));
  typePushConstraints = model_->isLocal() ? 0 : 1;
  timePush->setVisible(!model_->isLocal());
  timeColorView->setVisible(false);
  selectTab(0);
  viewDidLayoutSubviews();
}

void ZQAlarmTimeSettingViewController::selectTab(int tab) {
  type = tab;
  const QString theme = zqTimeTheme();
  const std::pair<QPushButton *, QWidget *> tabs[] = {
      {channelPush, channelColorView}, {timePush, timeColorView}, {typePush, typeColorView}};
  for (int i = 0; i < 3; ++i) {
    tabs[i].first->setStyleSheet(
        ZQKitStyle::sheet("QPushButton { color: %1; border: none; background: transparent;"
                          " font-size: $bodySize; } QPushButton:pressed { color: $listText; }")
            .arg(i == tab ? theme : ZQKitStyle::hex(ZQKitPalette::kListText)));
    tabs[i].second->setVisible(i == tab && !(i == 1 && model_->isLocal()));
  }
  tableView->reloadData();
}

void ZQAlarmTimeSettingViewController::channelPushWithSender() { selectTab(0); }

void ZQAlarmTimeSettingViewController::timePushWithSender() {
  if (!model_ || model_->isLocal()) return;
  const bool wasHidden = type != 1;
  selectTab(1);
  if (wasHidden) isNeedWarnningSectionChange();
}

void ZQAlarmTimeSettingViewController::typePushWithSender() { selectTab(2); }

void ZQAlarmTimeSettingViewController::viewDidLayoutSubviews() {
  if (auto metrics = currentNavigationBarMetrics(this)) {
    navigtionHightConstraint = metrics->height;
    leftBarBtnLeftConstrait = metrics->sideInset;
    rightBarBtnRightConstrait = metrics->sideInset;
  }
  if (ZQBaseNavigationBar *bar = navigationBar())
    bar->setMetrics(navigtionHightConstraint, leftBarBtnLeftConstrait, rightBarBtnRightConstrait);
  ZQBaseViewController::viewDidLayoutSubviews();
  if (!contentView) return;
  if (ZQBaseNavigationBar *bar = navigationBar())
    saveButton->setGeometry(bar->width() - rightBarBtnRightConstrait - 64, bar->height() - 44, 56,
                            44);
  const int top = contentTop();
  contentView->setGeometry(0, top, width(), std::max(0, height() - top));
  chooseView->setGeometry(0, 0, contentView->width(), kTabBarHeight);
  const int tabs = typePushConstraints ? kTabWidthDivisor : 2;
  const int w = contentView->width() / tabs;
  int x = 0;
  const std::pair<QPushButton *, QWidget *> all[] = {
      {channelPush, channelColorView}, {timePush, timeColorView}, {typePush, typeColorView}};
  for (const auto &[button, line] : all) {
    if (button == timePush && !typePushConstraints) continue;
    button->setGeometry(x, 0, w, kTabBarHeight - 2);
    line->setGeometry(x + w / 4, kTabBarHeight - 2, w / 2, 2);
    x += w;
  }
  tableView->setGeometry(0, kTabBarHeight, contentView->width(),
                         std::max(0, contentView->height() - kTabBarHeight));
  setFrame();
}

void ZQAlarmTimeSettingViewController::setFrame() {
  if (!background_) return;
  background_->setGeometry(rect());
  for (QWidget *overlay :
       {static_cast<QWidget *>(timePicker_), static_cast<QWidget *>(doublePicker_),
        static_cast<QWidget *>(warnning_)})
    if (overlay)
      overlay->move((background_->width() - overlay->width()) / 2,
                    (background_->height() - overlay->height()) / 2);
}

// ------------------------------------------------------------ overlays

QWidget *ZQAlarmTimeSettingViewController::timePickerViewBackgroundView() {
  if (!background_) {
    background_ = new QWidget(this);
    background_->setObjectName("timePickerViewBackgroundView");
    background_->setAttribute(Qt::WA_StyledBackground);
    zqSetRole(background_, "timePickerCover");
    background_->hide();
  }
  return background_;
}

ZQTimePickerView *ZQAlarmTimeSettingViewController::timePickerView() {
  if (!timePicker_) {
    timePicker_ = new ZQTimePickerView(timePickerViewBackgroundView());
    timePicker_->setObjectName("timePickerView");
    timePicker_->setPickerViewMode(1);
    timePicker_->resize(300, 260);
    timePicker_->hide();
  }
  return timePicker_;
}

ZQDoubleTimePickerView *ZQAlarmTimeSettingViewController::doubleTimePickerView() {
  if (!doublePicker_) {
    doublePicker_ = new ZQDoubleTimePickerView(timePickerViewBackgroundView());
    doublePicker_->setObjectName("doubleTimePickerView");
    doublePicker_->setPickerViewMode(1);
    doublePicker_->startTimeLabel->setText(localizedText("开始时间"));
    doublePicker_->endTimeLabel->setText(localizedText("结束时间"));
    doublePicker_->resize(340, 260);
    doublePicker_->hide();
  }
  return doublePicker_;
}

ZQSectionWarnningView *ZQAlarmTimeSettingViewController::warnningView() {
  if (!warnning_) {
    warnning_ = new ZQSectionWarnningView(timePickerViewBackgroundView());
    warnning_->hide();
  }
  return warnning_;
}

void ZQAlarmTimeSettingViewController::showOverlay(QWidget *overlay) {
  QWidget *bg = timePickerViewBackgroundView();
  for (QWidget *child : bg->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
    child->setVisible(child == overlay);
  bg->show();
  bg->raise();
  setFrame();
}

void ZQAlarmTimeSettingViewController::hideOverlays() {
  if (!background_) return;
  for (QWidget *child : background_->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
    child->hide();
  background_->hide();
}

// ------------------------------------------------------------ table

int ZQAlarmTimeSettingViewController::cellTypeWithIndexPath(platform::ui::IndexPath ip) const {
  if (ip.section == 0) return 0;
  const int sections = static_cast<int>(model_->windows.size()) + 2;
  if (ip.section == sections - 1) return 4;
  return ip.row + 1;
}

int ZQAlarmTimeSettingViewController::numberOfSectionsInTableView(platform::ui::TableView *) {
  if (!model_) return 0;
  if (type == 1) return model_->isLocal() ? 0 : static_cast<int>(model_->windows.size()) + 2;
  return 1;
}

int ZQAlarmTimeSettingViewController::numberOfRowsInSection(platform::ui::TableView *,
                                                            int section) {
  if (!model_) return 0;
  switch (type) {
    case 0: return static_cast<int>(model_->channelList.size());
    case 1: {
      const int kind = cellTypeWithIndexPath({section, 0});
      return kind == 0 ? 1 : kind == 4 ? 7 : 3;
    }
    default: return 5;
  }
}

platform::Value ZQAlarmTimeSettingViewController::timeRecord(int section) const {
  const int kind = cellTypeWithIndexPath({section, 0});
  if (kind == 0) return platform::Value(platform::Value::Dict{{zqTimeKey("时区"), model_->zone}});
  if (kind == 4) {
    platform::Value::Array days;
    for (const std::string &d : model_->weekdays) days.emplace_back(d);
    return platform::Value(days);
  }
  const ZQAlarmTimeWindow &w = model_->windows[section - 1];
  return platform::Value(platform::Value::Dict{
      {w.number, std::string()}, {zqTimeKey("开始时间"), w.start}, {zqTimeKey("结束时间"), w.end}});
}

platform::ui::TableViewCell *ZQAlarmTimeSettingViewController::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath ip) {
  if (type == 0) {
    const QString id = QString("ZQAlarmSettingChannelCell%1").arg(ip.row);
    table->registerCell(id, [id] { return new ZQAlarmSettingChannelCell(id); });
    auto *cell = static_cast<ZQAlarmSettingChannelCell *>(table->dequeueReusableCell(id));
    const auto &row = model_->channelList[ip.row];
    ZQAlarmSettingChannelCell::Data data = localizedText(row.text.c_str());
    if (row.kind == ZQAlarmTimeSettingModel::Source::DeviceRow)
      data = model_->inputs().deviceBean;
    else if (row.kind == ZQAlarmTimeSettingModel::Source::ChannelRow)
      data = row.channel;
    cell->setData(data, model_->channelSelectStateList[ip.row]);
    cell->delegate = this;
    return cell;
  }
  if (type == 1) {
    const int sections = numberOfSectionsInTableView(table);
    const QString id =
        QString("TimeZoneTableViewCellID%1_%2_%3").arg(ip.section).arg(ip.row).arg(sections);
    table->registerCell(id, [id] { return new TimeZoneTableViewCell(id); });
    auto *cell = static_cast<TimeZoneTableViewCell *>(table->dequeueReusableCell(id));
    const int kind = cellTypeWithIndexPath(ip);
    cell->setData(timeRecord(ip.section), kind, ip);
    // A window can be deleted only while there are two.
    if (kind == 1) cell->alarmDelete->setVisible(model_->windows.size() == 2);
    cell->delegate = this;
    return cell;
  }
  auto *cell = static_cast<PushTypeCell *>(table->dequeueReusableCell(PushTypeCell::kIdentifier));
  const std::string code = ZQAlarmTimeSettingModel::typeCodeOfRow(ip.row);
  const auto it = model_->typeData.find(code);
  cell->setTitles(localizedText(ZQAlarmTimeSettingModel::typeNameKeys()[ip.row].c_str()),
                  it != model_->typeData.end() && it->second);
  cell->delegate = this;
  return cell;
}

int ZQAlarmTimeSettingViewController::heightForHeaderInSection(platform::ui::TableView *,
                                                               int section) {
  if (type == 1 && cellTypeWithIndexPath({section, 0}) == 4) return kWeekdayHeaderHeight;
  return kPlainHeaderHeight;
}

QWidget *ZQAlarmTimeSettingViewController::viewForHeaderInSection(platform::ui::TableView *,
                                                                  int section) {
  if (type != 1 || cellTypeWithIndexPath({section, 0}) != 4) return nullptr;
  auto *bar = new ZQAddSettingView;
  bar->delegate = this;
  bar->setAddEnabled(model_->canAddWindow());
  settingView = bar;
  return bar;
}

void ZQAlarmTimeSettingViewController::didSelectRowAtIndexPath(platform::ui::TableView *table,
                                                               platform::ui::IndexPath ip) {
  if (type == 0) {
    auto *cell = dynamic_cast<ZQAlarmSettingChannelCell *>(table->cellForRowAtIndexPath(ip));
    if (!cell) return;
    if (ip.row == 0)
      selectAllChannelForCell(cell);
    else
      selectChannelForCell(cell);
  } else if (type == 1) {
    const int kind = cellTypeWithIndexPath(ip);
    if (kind == 4) {
      if (auto *cell = dynamic_cast<TimeZoneTableViewCell *>(table->cellForRowAtIndexPath(ip)))
        settingWeekForCell(cell);
    } else if (kind == 2 || kind == 3) {
      openTimePicker(ip);
    }
  }
}

// ------------------------------------------------------------ edits

void ZQAlarmTimeSettingViewController::selectChannelForCell(ZQAlarmSettingChannelCell *cell) {
  const int row = cell->indexPath().row;
  const bool allChanged = model_->selectChannel(static_cast<size_t>(row));
  if (allChanged)
    tableView->reloadData();
  else if (row >= 0 && row < static_cast<int>(model_->channelSelectStateList.size()))
    cell->setData(cell->data, model_->channelSelectStateList[row]);
}

void ZQAlarmTimeSettingViewController::selectAllChannelForCell(ZQAlarmSettingChannelCell *) {
  model_->selectAllChannel();
  tableView->reloadData();
}

void ZQAlarmTimeSettingViewController::settingWeekForCell(TimeZoneTableViewCell *cell) {
  const platform::ui::IndexPath ip = cell->indexPath();
  model_->settingWeek(ip.row);
  cell->setData(timeRecord(ip.section), 4, ip);
}

void ZQAlarmTimeSettingViewController::changeSwitchStatus(PushTypeCell *cell) {
  model_->changeSwitchStatus(cell->indexPath().row);
  tableView->reloadData();
}

void ZQAlarmTimeSettingViewController::openTimePicker(platform::ui::IndexPath ip) {
  const size_t window = static_cast<size_t>(ip.section - 1);
  if (window >= model_->windows.size()) return;
  const bool start = cellTypeWithIndexPath(ip) == 2;
  ZQTimePickerView *picker = timePickerView();
  picker->title->setText(localizedText(start ? "开始时间" : "结束时间"));
  const ZQAlarmTimeWindow &w = model_->windows[window];
  picker->setSelectTime(start ? w.start : w.end);
  const std::weak_ptr<int> life = life_;
  picker->cancelBlock = [this, life] {
    if (life.lock()) hideOverlays();
  };
  picker->confirmBlock = [this, life, window, start](const std::string &time) {
    if (!life.lock()) return;
    hideOverlays();
    if (!model_->setWindowTime(window, start, time)) {
      QMTKToast::showWarnWithText("时间设置不合理，请重新设置");
      return;
    }
    tableView->reloadData();
  };
  showOverlay(picker);
}

void ZQAlarmTimeSettingViewController::addTimeForCell() {
  if (!model_->canAddWindow()) return;
  ZQDoubleTimePickerView *picker = doubleTimePickerView();
  const auto [s, e] = model_->addWindowPreset();
  picker->setSelectStartTime(s, e);
  const std::weak_ptr<int> life = life_;
  picker->cancelBlock = [this, life] {
    if (life.lock()) hideOverlays();
  };
  picker->confirmBlock = [this, life](const std::string &start, const std::string &end) {
    if (!life.lock()) return;
    hideOverlays();
    if (!model_->addWindow(start, end)) {
      QMTKToast::showWarnWithText("时间设置不合理，请重新设置");
      return;
    }
    tableView->reloadData();
  };
  showOverlay(picker);
}

void ZQAlarmTimeSettingViewController::deleteTimeWithIndexPath(platform::ui::IndexPath ip) {
  if (model_->windows.size() < 2) return;
  auto *box = new ZQAlertController(QMessageBox::NoIcon, QString(), localizedText("确认删除？"),
                                    QMessageBox::NoButton, this);
  box->setObjectName("deleteAlert");
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->addButton(localizedText("取消"), QMessageBox::RejectRole)->setObjectName("cancelButton");
  QAbstractButton *del = box->addButton(localizedText("删除"), QMessageBox::DestructiveRole);
  del->setObjectName("deleteButton");
  // The window itself goes with the alert, not its section number.
  const ZQAlarmTimeWindow kept = model_->windows[static_cast<size_t>(ip.section - 1)];
  const std::weak_ptr<int> life = life_;
  connect(box, &QMessageBox::buttonClicked, this, [this, life, del, kept](QAbstractButton *b) {
    if (!life.lock() || b != del) return;
    for (size_t i = 0; i < model_->windows.size(); ++i)
      if (model_->windows[i] == kept) {
        model_->deleteWindow(i);
        break;
      }
    tableView->reloadData();
  });
  box->setWindowModality(Qt::WindowModal);
  deleteAlert = box;
  box->show();
}

// ------------------------------------------------------------ the zone

void ZQAlarmTimeSettingViewController::isNeedWarnningSectionChange() {
  if (model_ && model_->isNeedWarnningSectionChange())
    loadWarnningViewWithZone(model_->currentZone());
}

void ZQAlarmTimeSettingViewController::loadWarnningViewWithZone(const std::string &zone) {
  ZQSectionWarnningView *card = warnningView();
  QString text = localizedText("时区变化切换至当前时区提示");
  // Without a translation the key carries no place for the zone.
  if (!text.contains('%')) text = localizedText("手机时区已变为%，是否将告警时区切换至当前时区？");
  text.replace("%", "UTC" + QString::fromStdString(zone));
  card->warnningText->setText(text);
  const std::weak_ptr<int> life = life_;
  card->cancelBlock = [this, life](bool tick) {
    if (!life.lock()) return;
    hideOverlays();
    model_->warningCancelled(tick);
  };
  card->confirmBlock = [this, life](bool tick) {
    if (!life.lock()) return;
    hideOverlays();
    ZQAlarmTimeSettingModel::Routes r = routes();
    model_->switchZone(tick, r);
    tableView->reloadData();
  };
  showOverlay(card);
}

// ------------------------------------------------------------ save and back

ZQAlarmTimeSettingModel::Routes ZQAlarmTimeSettingViewController::routes() {
  ZQAlarmTimeSettingModel::Routes r;
  r.warn = [](const std::string &text) { QMTKToast::showWarnWithText(text); };
  r.toast = [](const std::string &text) {
    platform::mainQueue()->async([text] { QMTKToast::showWithText(text); });
  };
  r.showLoading = [] { QMTKProgressHUD::showLoading(); };
  r.dismissLoading = [] { QMTKProgressHUD::dismiss(); };
  const std::weak_ptr<int> life = life_;
  r.pop = [this, life] {
    if (life.lock()) popBackVC();
  };
  return r;
}

void ZQAlarmTimeSettingViewController::saveSetting() {
  if (!model_) return;
  if (model_->isLocal())
    model_->saveLocal(routes());
  else
    model_->saveCloud(routes());
}

void ZQAlarmTimeSettingViewController::popBackVC() {
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}

void registerAlarmTimeSettingScreens() {
  platform::ui::ScreenRegistry::add("ZQAlarmTimeSettingViewController",
                                    [] { return new ZQAlarmTimeSettingViewController; });
}
