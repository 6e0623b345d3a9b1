/*
 * Keeps the user's choices in `model` and treats the widgets as views of it: a tap in the sheet
 * changes the model, the sheet's rows are rebuilt from it, and closing the sheet rewrites the
 * summaries through refreshView. loadData seeds the model from the plan the opener passed in.
 * Saving has two stages, first the checks and the overwrite question, then a background write
 * whose result returns to the main queue. `type` tells the shared sheet which menu it shows, and
 * `recordType` mirrors the model because the save reads the member.
 */
#include "app/config/screens/zq_record_plan_view_controller.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QStringList>
#include <QVBoxLayout>

#include "app/config/zq_remote_config_rules.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_notched_screen.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen_metrics.h"

namespace {

constexpr int kPlanRowHeight = 56;
constexpr int kMenuRowHeight = 50;

std::string planText(const std::string &key) { return localizedText(key.c_str()).toStdString(); }

void planToast(const QString &text) { QMTKToast::showWithText(text.toStdString()); }

// The network, or for a device added by its address the LAN it answers on.
bool planNetworkUp(const std::shared_ptr<ZQDeviceInfoBean> &device) {
  if (ZQDeviceInfoManager::sharedInstance().canReach(device ? device->deviceId() : std::string()))
    return true;
  planToast(localizedText("网络不可用，请检查网络设置"));
  return false;
}

// The dimmed backdrop: a press outside the sheet closes it.
class PlanBackdrop : public QWidget {
 public:
  // Qt hands a press that no child accepts on to the parent with its position translated, so
  // presses on the sheet's plain areas arrive here too. The handler therefore gets the position
  // and has to tell inside from outside itself.
  PlanBackdrop(QWidget *parent, std::function<void(QPoint)> pressed)
      : QWidget(parent), pressed_(std::move(pressed)) {
    setObjectName("menuListBgView");
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString("#menuListBgView { background: %1; }")
                      .arg(ZQKitStyle::cover(ZQKitPalette::kDimAlpha)));
  }

 protected:
  void mousePressEvent(QMouseEvent *event) override { pressed_(event->pos()); }

 private:
  std::function<void(QPoint)> pressed_;
};

}  // namespace

ZQRecordPlanViewController::ZQRecordPlanViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  setObjectName("ZQRecordPlanViewController");
}

// False without a node. A node that is no channel and has no children counts as one channel only
// when a channel came with it; otherwise it is handled as a recorder with an empty channel list.
bool ZQRecordPlanViewController::editsOneChannel() const {
  return data &&
         (data->cellType == RADataObject::kCellChannel || (data->children.empty() && channelBean));
}

void ZQRecordPlanViewController::loadData() {
  ZQBaseViewController::loadData();
  if (!data) return;
  auto &devices = ZQDeviceInfoManager::sharedInstance();
  // The channel is looked up first, because the device below is found by the channel's device id
  // when there is one.
  if (data->cellType == RADataObject::kCellChannel)
    channelBean =
        ZQChannelInfoManger::shareInstance()->channelInfoWithDeviceId(data->deviceId, data->chlId);
  deviceInfo = devices.deviceInfoByDeviceId(channelBean ? channelBean->deviceId() : data->deviceId);
  // The form opens on what the device holds (a recorder's as its channels
  // have it, or saying that they differ), so that a save changes only what
  // the user changed.
  if (editsOneChannel())
    model.loadChannel(timeCheckArray, recordType);
  else
    model.loadRecorder(data->children.size(), timeCheckArray, recordType, daysDiffer, typesDiffer);
  refreshView();
}

// Returns the whole row as a button and hands its right-hand label back through `detail`, which
// refreshView fills later. The labels lie on top of the button and are transparent to the mouse,
// so that a press on the text goes straight to the button.
QWidget *ZQRecordPlanViewController::makeRow(const char *key, QLabel *&detail, uint64_t menu) {
  auto *row = new QPushButton(this);
  row->setObjectName(QString("planRow%1").arg(menu));
  row->setFlat(true);
  row->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { background: $white; border: none; text-align: left; }"));
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(16, 0, 16, 0);
  auto *caption = new QLabel(localizedText(key), row);
  caption->setFont(systemFontOfSize(16));
  caption->setAttribute(Qt::WA_TransparentForMouseEvents);
  layout->addWidget(caption);
  detail = new QLabel(row);
  detail->setFont(systemFontOfSize(14));
  detail->setStyleSheet(ZQKitStyle::sheet("QLabel { color: $planDetail; }"));
  detail->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  detail->setAttribute(Qt::WA_TransparentForMouseEvents);
  layout->addWidget(detail, 1);
  auto *arrow = new QLabel(QString::fromUtf8("›"), row);
  arrow->setFont(systemFontOfSize(22));
  arrow->setStyleSheet(ZQKitStyle::sheet("QLabel { color: $arrowGrey; }"));
  arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
  layout->addWidget(arrow);
  connect(row, &QPushButton::clicked, this, [this, menu] { openMenu(menu); });
  return row;
}

void ZQRecordPlanViewController::initViews() {
  ZQBaseViewController::initViews();
  installNavigationBar()->titleLabel->setText(localizedText("录像计划"));
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(ZQKitStyle::sheet("ZQRecordPlanViewController { background: $background; }"));
  channelView = makeRow("通道", channelDetailLabel, ZQRecordPlanModel::kChannels);
  channelDetailLabel->setObjectName("channelDetailLabel");
  recordTypeView = makeRow("类型", recordTypeDetailLabel, ZQRecordPlanModel::kType);
  recordTimeView = makeRow("时间", recordTimeDetailLabel, ZQRecordPlanModel::kDays);
  recordTypeDetailLabel->setObjectName("recordTypeDetailLabel");
  recordTimeDetailLabel->setObjectName("recordTimeDetailLabel");
  // The row is hidden, not left out, so channelDetailLabel stays valid for refreshView while the
  // layout closes the gap.
  if (editsOneChannel()) channelView->hide();
  saveButton = new QPushButton(localizedText("保存"), this);
  saveButton->setObjectName("saveButton");
  saveButton->setFont(systemFontOfSize(16));
  saveButton->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { background: $planBlue; color: $white; border: none; "
                        "border-radius: $smallRadius; }"));
  connect(saveButton, &QPushButton::clicked, this, [this] { saveConfigButtonOnClick(); });
  // The summaries stay empty until loading (a channel) or a menu fills them.
}

void ZQRecordPlanViewController::refreshView() {
  model.refresh();
  recordType = model.recordType;
  // The labels exist only after initViews; before that just the model and recordType are updated.
  if (!recordTypeDetailLabel) return;
  recordTypeDetailLabel->setText(localizedText(model.typeSummaryKey().c_str()));
  if (model.typeSummaryKey().empty()) recordTypeDetailLabel->clear();
  recordTimeDetailLabel->setText(QString::fromStdString(model.daySummary(planText)));
  std::vector<std::string> names;
  // A null child still adds an empty name, so that a name's position stays the child's index.
  if (data)
    for (const auto &child : data->children) names.push_back(child ? child->name : std::string());
  channelDetailLabel->setText(QString::fromStdString(model.channelSummary(names, planText)));
}

void ZQRecordPlanViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  if (!recordTypeView) return;
  const auto metrics = currentNavigationBarMetrics(this);
  const int inset = metrics ? metrics->sideInset : 0;
  int y = contentTop() + 12;
  for (QWidget *row : {channelView, recordTypeView, recordTimeView}) {
    // isVisible would still be false before the window is shown, so isHidden decides. With
    // contentTop() at 64, three rows start at 76, 133 and 190 and the save button at 287; without
    // the channel row they start at 76 and 133 and the button at 230.
    if (row->isHidden()) continue;
    row->setGeometry(inset, y, width() - 2 * inset, kPlanRowHeight);
    y += kPlanRowHeight + 1;
  }
  saveButton->setGeometry(inset + 16, y + 40, width() - 2 * inset - 32, 44);
  if (menuListBgView && !menuListBgView->isHidden()) refreshMenuListView();
}

// -------------------------------------------------------------- the sheet

void ZQRecordPlanViewController::openMenu(uint64_t menu) {
  // Set before the refresh below, because refreshMenuListView and seletedButton read `type` to
  // know which menu they work on.
  type = menu;
  // One sheet serves all the menus. It is built at the first opening and afterwards only hidden
  // and shown, so whatever differs between menus is set after this block.
  if (!menuListBgView) {
    menuListBgView = new PlanBackdrop(this, [this](QPoint p) {
      if (!menuListView->geometry().contains(p)) dismissMenuListSelectView();
    });
    menuListView = new QWidget(menuListBgView);
    menuListView->setObjectName("menuListView");
    menuListView->setAttribute(Qt::WA_StyledBackground);
    menuListView->setStyleSheet(ZQKitStyle::sheet("#menuListView { background: $white; }"));
    menuListTitleLabel = new QLabel(menuListView);
    menuListTitleLabel->setFont(systemFontOfSize(18, true));
    menuListTitleLabel->setAlignment(Qt::AlignCenter);
    menuListTableView = new QScrollArea(menuListView);
    menuListTableView->setFrameShape(QFrame::NoFrame);
    menuListTableView->setWidgetResizable(true);
    menuListTableView->setStyleSheet(
        ZQKitStyle::sheet("QScrollArea, QScrollArea > QWidget > QWidget { background: $white; }"));
    confirmButton = new QPushButton(localizedText("确定"), menuListView);
    confirmButton->setObjectName("confirmButton");
    confirmButton->setFont(systemFontOfSize(17));
    confirmButton->setStyleSheet(ZQKitStyle::sheet(
        "QPushButton { color: $planBlue; background: $white; border: none;"
        " border-top: 1px solid $lineLight; } QPushButton:pressed { background: $groundSoft; }"));
    connect(confirmButton, &QPushButton::clicked, this, [this] { dismissMenuListSelectView(); });
  }
  static const char *const kTitles[] = {"通道", "类型", "时间"};
  // The titles are indexed by the menu value, so their order must match ZQRecordPlanModel::Menu; a
  // value of 3 or more falls back to the first title.
  menuListTitleLabel->setText(localizedText(kTitles[menu < 3 ? menu : 0]));
  menuListBgView->show();
  menuListBgView->raise();
  refreshMenuListView();
}

// Sizes the sheet for the current screen and rebuilds its rows from the model, so it serves
// opening, relayout and taps alike. The sheet must already exist, which openMenu ensures and the
// other callers check.
void ZQRecordPlanViewController::refreshMenuListView() {
  using platform::ui::ScreenMetrics;
  const auto mode = ScreenMetrics::modePixelSize();
  const bool housing = mode && zqIsNotchedScreenPixelSize(mode->width(), mode->height());
  const bool tablet = mode && (*mode == QSize(1668, 2388) || *mode == QSize(2048, 2732));
  const bool landscape = ScreenMetrics::isLandscape(ScreenMetrics::statusBarOrientation(this));
  const int b = zqRecordPlanBottomInset(housing, landscape, tablet);
  const auto menu = static_cast<ZQRecordPlanModel::Menu>(type);
  const int h = zqRecordPlanSheetHeight(menu, model.channelCheckArray.size(), b, height());
  const int side = housing && landscape ? 44 : 0;
  menuListBgView->setGeometry(rect());
  menuListView->setGeometry(0, height() - h, width(), h);
  menuListTitleLabel->setGeometry(side, 0, width() - 2 * side, 45);
  // The list gets what the title, the button and the bottom inset leave. With h = 400 and b = 34
  // it spans 45 to 321, the button 321 to 366, and the last 34 stay free.
  menuListTableView->setGeometry(0, 45, width(), h - 90 - b);
  confirmButton->setGeometry(side, h - 45 - b, width() - 2 * side, 45);

  // The rows again, from the model.
  menuRowButtons.clear();
  // Created without a parent because setWidget below takes ownership. That call also deletes the
  // previous list with its buttons, which is why menuRowButtons is emptied first.
  auto *list = new QWidget;
  auto *rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  const size_t count = model.rowCount(menu);
  for (size_t r = 0; r < count; ++r) {
    auto *row = new QWidget(list);
    row->setFixedHeight(kMenuRowHeight);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(10, 0, 10, 0);
    QString name;
    // Both rows of the type menu are real choices. In the other menus row 0 stands for all, so
    // entry i sits in row i + 1: row 3 is day 2 or children[2].
    if (menu == ZQRecordPlanModel::kType) {
      name = localizedText(r == 0 ? "全部" : "运动检测");
    } else if (r == 0) {
      name = localizedText("全选");
    } else if (menu == ZQRecordPlanModel::kDays) {
      name = localizedText(zqRecordPlanDayName(static_cast<int>(r - 1), true).c_str());
    } else if (data && r - 1 < data->children.size()) {
      name = QString::fromStdString(data->children[r - 1]->name);
    }
    auto *label = new QLabel(name, row);
    label->setFont(systemFontOfSize(16));
    line->addWidget(label, 1);
    auto *check = new QPushButton(row);
    check->setObjectName(QString("menuRow%1").arg(r));
    check->setFixedSize(50, 50);
    check->setFlat(true);
    // Only an all row can be half ticked, when the model reports that some of its entries are
    // chosen. A full tick wins over it below.
    const bool some = r == 0 && menu != ZQRecordPlanModel::kType &&
                      model.allState(menu) == ZQRecordPlanModel::kSome;
    const bool ticked = model.rowTicked(menu, r);
    check->setProperty("state", ticked ? "checked_selected" : some ? "不完全选中" : "勾选框");
    check->setText(ticked ? QString::fromUtf8("☑")
                   : some ? QString::fromUtf8("⊟")
                          : QString::fromUtf8("☐"));
    check->setFont(systemFontOfSize(22));
    check->setStyleSheet(
        ZQKitStyle::sheet(ticked || some ? "QPushButton { color: $planBlue; border: none; }"
                                         : "QPushButton { color: $arrowGrey; border: none; }"));
    connect(check, &QPushButton::clicked, this, [this, r] { seletedButton(r); });
    line->addWidget(check);
    rows->addWidget(row);
    menuRowButtons.push_back(check);
  }
  rows->addStretch(1);
  menuListTableView->setWidget(list);
}

// Closing discards nothing: each tap has already changed the model, so the confirm button and a
// press on the backdrop both end here, and the summaries catch up.
void ZQRecordPlanViewController::dismissMenuListSelectView() {
  if (menuListBgView) menuListBgView->hide();
  refreshView();
}

void ZQRecordPlanViewController::seletedButton(size_t row) {
  model.toggle(static_cast<ZQRecordPlanModel::Menu>(type), row);
  if (type == ZQRecordPlanModel::kType) recordType = model.recordType;
  // The row's button goes with the list: rebuild after this click ends.
  const std::weak_ptr<int> alive = alive_;
  // The controller may be destroyed or the sheet closed before this runs. In the first case the
  // weak pointer no longer locks and keeps the members from being touched; in the second there is
  // nothing to rebuild.
  platform::mainQueue()->async([this, alive] {
    if (alive.lock() && menuListBgView && !menuListBgView->isHidden()) refreshMenuListView();
  });
}

// ----------------------------------------------------------------- saving

QString ZQRecordPlanViewController::failureText(const ZQRecordPlanWrite &write,
                                                size_t written) const {
  // `written` counts the channels the save tried. With three tried and one refused, 1 >= 3 is
  // false and that channel is named after the code; with all three refused the text ends at the
  // code.
  QString text = QString("%1(%2)").arg(localizedText("配置录像计划失败")).arg(write.code);
  // Some channels took the plan: the others are named, as the tree names
  // them, so the user knows which still record as before.
  if (write.refused.size() >= written || !data) return text;
  QStringList names;
  for (int32_t channel : write.refused) {
    QString name = QString::number(channel);
    for (const auto &child : data->children)
      if (child && child->chlId == channel) name = QString::fromStdString(child->name);
    names << name;
  }
  return text + QString::fromUtf8("：") + names.join(QString::fromUtf8("、"));
}

// Only checks and asks; writing starts when the question is answered with index 1. Each failed
// check shows its toast and ends the attempt, so the user sees one reason at a time.
void ZQRecordPlanViewController::saveConfigButtonOnClick() {
  if (!planNetworkUp(deviceInfo)) return;
  if (!editsOneChannel() && !model.hasChosenChannel()) {
    planToast(localizedText("请至少选择一个通道"));
    return;
  }
  if (const std::string refusal = model.saveRefusalKey(); !refusal.empty()) {
    planToast(localizedText(refusal.c_str()));
    return;
  }
  ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), localizedText("设备上保存的配置将被覆盖，是否继续？"), 1, this,
      localizedText("取消"), [this] { alertViewClickedButtonAtIndex(0); }, localizedText("继续"),
      [this] { alertViewClickedButtonAtIndex(1); }, ZQCustomAlertView::Action::Destroys);
}

void ZQRecordPlanViewController::alertViewClickedButtonAtIndex(int index) {
  // The network is asked again, since it may have gone while the question was open.
  if (index != 1 || !planNetworkUp(deviceInfo)) return;
  std::vector<int32_t> channels;
  // One channel is addressed by the index in its detail info. For a recorder the model gives
  // positions in `children`, which become channel ids: position 2 sends children[2]->chlId.
  if (editsOneChannel()) {
    if (channelBean) channels.push_back(channelBean->channelDetailInfo()->channelIndex());
  } else if (data) {
    for (size_t i : model.chosenChannels())
      if (i < data->children.size()) channels.push_back(data->children[i]->chlId);
  }
  QMTKProgressHUD::showLoading();
  // Copies taken before leaving the main queue, so the background write neither reads members that
  // may still change nor needs the controller to be alive.
  const auto device = deviceInfo;
  const auto days = model.timeCheckArray;
  const int32_t planType = recordType;
  const std::weak_ptr<int> alive = alive_;
  // `this` only passes through the background block; it is used on the main queue once the weak
  // pointer has locked there.
  platform::DispatchQueue::global()->async([this, alive, device, channels, days, planType] {
    const ZQRecordPlanWrite write =
        zqWriteRecordPlan(zqRemoteConfigOperations(), device, channels, days, planType);
    platform::mainQueue()->async([this, alive, write, channels] {
      if (!alive.lock()) return;
      QMTKProgressHUD::dismiss();
      // A failure leaves the page open with its choices for another try, whereas a success closes
      // it.
      if (write.code != 0) {
        planToast(failureText(write, channels.size()));
        return;
      }
      planToast(localizedText("配置录像计划成功"));
      if (auto *nav = navigationController()) nav->popViewControllerAnimated(true);
    });
  });
}
