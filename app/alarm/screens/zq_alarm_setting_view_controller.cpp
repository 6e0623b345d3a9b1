/*
 * Shows the device tree with a push switch on each row and carries out the changes. switches_
 * holds the state: rows are filled from it, and a turned switch asks it whether to do nothing,
 * flip the device or first show the limit alert. The rows are then reloaded from the stored state,
 * so a change that did not happen turns the switch back.
 */
#include "app/alarm/screens/zq_alarm_setting_view_controller.h"

#include <QPointer>

#include "app/alarm/screens/zq_push_limit_alert.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/ui/registry.h"

// Starts empty. The constructor uses these services only if their engine is set and otherwise
// takes the app's own, so replacements must be installed before a screen is made.
ZQPushSettingServices &ZQAlarmSettingViewController::services() {
  static ZQPushSettingServices s;
  return s;
}

ZQAlarmSettingViewController::ZQAlarmSettingViewController(QWidget *parent)
    : ZQCameraListViewController(parent),
      switches_(std::make_unique<ZQAlarmSettingSwitches>(
          services().engine ? services() : ZQPushSettingServices::app())) {
  setObjectName("ZQAlarmSettingViewController");
  cellId = ZQAlarmSettingCell::kIdentifier;
  makeCell = [] { return new ZQAlarmSettingCell; };
}

ZQAlarmSettingViewController::~ZQAlarmSettingViewController() = default;

void ZQAlarmSettingViewController::initViews() {
  ZQCameraListViewController::initViews();
  installNavigationBar()->titleLabel->setText(localizedText("告警通知"));
  // The tree below the bar: in a view of its own, which the base screen's
  // layout leaves alone.
  containerView = new QWidget(this);
  containerView->setObjectName("containerView");
}

void ZQAlarmSettingViewController::viewDidLoad() {
  ZQCameraListViewController::viewDidLoad();
  // The stored switches are read before the tree is built, so the first rows already show the
  // right state.
  switches_->reload();
  constructDeviceTreesMainWithKeyWord("");
  // Qt hides a widget when its parent changes, so the tree has to be shown again.
  treeView()->setParent(containerView);
  treeView()->show();
}

void ZQAlarmSettingViewController::viewDidLayoutSubviews() {
  ZQCameraListViewController::viewDidLayoutSubviews();
  // A layout can come before initViews has made the container.
  if (!containerView) return;
  const int top = contentTop();
  containerView->setGeometry(0, top, width(), height() - top);
  treeView()->setGeometry(containerView->rect());
}

void ZQAlarmSettingViewController::viewWillAppear(bool animated) {
  // Switches changed elsewhere (the push settings) show when it comes back.
  switches_->reload();
  ZQCameraListViewController::viewWillAppear(animated);
}

// Only device and platform-device rows that switches_ knows by id can act. Organizations and
// channels show a switch that is off and disabled.
bool ZQAlarmSettingViewController::hasActingSwitch(const Node &node) const {
  if (!node) return false;
  if (node->cellType != RADataObject::kCellDevice && node->cellType != RADataObject::kCellVmsDevice)
    return false;
  return switches_->deviceOf(node->deviceId) != nullptr;
}

platform::ui::TableViewCell *ZQAlarmSettingViewController::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath indexPath) {
  platform::ui::TableViewCell *plain = table->dequeueReusableCell(ZQAlarmSettingCell::kIdentifier);
  auto *cell = dynamic_cast<ZQAlarmSettingCell *>(plain);
  const Nodes &rows = shownRows();
  // A row outside the list, or a cell of another class, is returned unfilled.
  if (!cell || indexPath.row < 0 || indexPath.row >= static_cast<int>(rows.size())) return plain;
  const Node node = rows[static_cast<size_t>(indexPath.row)];
  // The level and the switch state are written into the shared node itself, because setupWithData
  // reads them from there.
  node->level = levelForCellForItem(node);
  const bool acts = hasActingSwitch(node);
  node->isAcceptPush = acts && switches_->isOn(node->deviceId);
  cell->setupWithData(node);
  cell->deviceSwitch->setEnabled(acts);
  // The callback stays in the cell, so it holds neither the screen nor the node alive, and a tap
  // after either is gone does nothing. Each fill replaces it, so a reused cell reports its present
  // node.
  const QPointer<ZQAlarmSettingViewController> self(this);
  const std::weak_ptr<RADataObject> weak = node;
  cell->switchStatusForSender = [self, weak](ZQBaseSwitch *sender) {
    if (const Node n = weak.lock(); self && n && sender) self->switchTurned(n, sender->isOn());
  };
  return cell;
}

void ZQAlarmSettingViewController::showRows() {
  if (isViewLoaded()) treeView()->reloadData();
}

// The switch has already moved on screen when this runs. Each outcome therefore reloads the rows
// or passes on reshow to do so.
void ZQAlarmSettingViewController::switchTurned(const Node &node, bool on) {
  if (!hasActingSwitch(node)) {
    showRows();
    return;
  }
  const ZQAlarmSettingSwitches::Toggle toggle = switches_->turn(node->deviceId, on);
  QPointer<ZQAlarmSettingViewController> self(this);
  auto reshow = [self] {
    if (self) self->showRows();
  };
  switch (toggle.kind) {
    case ZQAlarmSettingSwitches::Toggle::None: showRows(); return;
    case ZQAlarmSettingSwitches::Toggle::Flip:
      zqRunPushChange(
          [self, device = toggle.device](auto answer) {
            // The device is copied into the callback, since toggle is a local that may be gone by
            // then.
            if (self) self->switches_->flip(device, std::move(answer));
          },
          reshow);
      return;
    case ZQAlarmSettingSwitches::Toggle::LimitAlert:
      zqShowPushLimitAlert(this, [self, toggle, reshow](bool go) {
        if (!self) return;
        if (!go) {
          // Declining changes nothing stored, so the reload puts the switch back.
          self->showRows();
          return;
        }
        zqRunPushChange(
            [self, toggle](auto answer) {
              self->switches_->continueOpening(toggle.preClose, toggle.device, std::move(answer));
            },
            reshow);
      });
      return;
  }
}

void registerAlarmSettingScreens() {
  platform::ui::ScreenRegistry::add("ZQAlarmSettingViewController",
                                    [] { return new ZQAlarmSettingViewController; });
}
