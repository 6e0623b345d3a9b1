// The share screen's actions and the delegates it answers.
#include "app/share/screens/zq_share_device_view_controller.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>
#include <cstdio>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/kit/screens/qmtk_action_sheet.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_input_limit.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/screens/zq_text_view.h"
#include "app/share/screens/zq_device_qr_code_detail_view_controller.h"
#include "app/share/screens/zq_device_qr_code_record_view_controller.h"
#include "app/share/zq_share_device_layout.h"
#include "platform/foundation/clock.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"
#include "app/share/screens/zq_share_device_view_parts.h"

using namespace zqshareui;

// ------------------------------------------------------------------ actions

void ZQShareDeviceViewController::onShareButtonClick() {
  model_->onShareButtonClick();
  refresh();
}

void ZQShareDeviceViewController::onCancelShareButtonClick() {
  QPointer<ZQShareDeviceViewController> self(this);
  ZQCustomAlertView::initAlertControllerWithTitle(QString(), localizedText("确定取消共享吗"), 1,
                                                  this, localizedText("否"), nullptr,
                                                  localizedText("是"), [self] {
                                                    if (!self) return;
                                                    self->model_->cancelShareDevice();
                                                    self->refresh();
                                                  });
}

void ZQShareDeviceViewController::onShareRecordButtonClick() {
  platform::ui::ViewController *records =
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier("ZQDeviceShareRecordViewController");
  if (!records) return;
  if (platform::ui::NavigationController *nav = navigationController())
    nav->pushViewController(records, true);
  else
    records->deleteLater();
}

void ZQShareDeviceViewController::onNavBackBtnClicked() {
  if (!model_->onNavBackBtnClicked()) return;
  QPointer<ZQShareDeviceViewController> self(this);
  ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), localizedText("是否保存修改？"), 1, this, localizedText("否"),
      [self] {
        if (self) self->model_->discardFromBackAlert();
      },
      localizedText("保存"),
      [self] {
        if (!self) return;
        self->model_->saveFromBackAlert();
        self->refresh();
      });
}

void ZQShareDeviceViewController::onAddSharedUsersButtonClick() {
  model_->targets().openEntry();
  refresh();
}

void ZQShareDeviceViewController::onShareCancelButtonClick() {
  model_->targets().cancelEntry();
  refresh();
}

void ZQShareDeviceViewController::onTureButtonClick() {
  model_->targets().submitEntry();
  refresh();
}

void ZQShareDeviceViewController::onSelectSharedUsersButtonClick() {
  model_->targets().openRecentList();
  refresh();
}

void ZQShareDeviceViewController::onChangeExpirationTimeButtonClick() {
  datePickerView->resetTime(shareExpiryParts(model_->expiryText()));
  model_->openDatePicker();
  refresh();
}

void ZQShareDeviceViewController::showShareTypeBgView() {
  model_->showShareTypeBgView();
  refresh();
}

void ZQShareDeviceViewController::showQRCodeBgView() {
  model_->showQRCodeBgView();
  refresh();
}

bool ZQShareDeviceViewController::eventFilter(QObject *watched, QEvent *event) {
  // A return in the target text ends the editing and is not inserted.
  if (watched == inputCloudAccountsTextView && event->type() == QEvent::KeyPress) {
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      inputCloudAccountsTextView->clearFocus();
      return true;
    }
  }
  return ZQBaseViewController::eventFilter(watched, event);
}

// ---------------------------------------------------------------- delegates

void ZQShareDeviceViewController::cancelDatePicker() {
  model_->cancelDatePicker();
  refresh();
}

void ZQShareDeviceViewController::tureDatePickerWithTime(const std::string &time) {
  model_->tureDatePickerWithTime(time);
  refresh();
}

void ZQShareDeviceViewController::sureShareUser() {
  model_->targets().sureShareUser();
  refresh();
}

void ZQShareDeviceViewController::cancelShareUser() {
  model_->targets().cancelShareUser();
  refresh();
}

void ZQShareDeviceViewController::deleteAllShareUser() {
  QPointer<ZQShareDeviceViewController> self(this);
  ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), localizedText("确定要清空已分享的账号记录？"), 1, this, localizedText("取消"),
      nullptr, localizedText("删除"), [self] {
        if (!self) return;
        self->model_->targets().deleteAllShareUser();
        self->refresh();
      });
}

void ZQShareDeviceViewController::selectShareUsersForCell(ZQShareUsersTableViewCell *cell,
                                                          bool isSave) {
  model_->targets().selectShareUsersForRow(cell->row.toULongLong(), isSave);
}

void ZQShareDeviceViewController::deleteShareUsersForCell(ZQShareUsersTableViewCell *cell) {
  model_->targets().deleteShareUsersForRow(cell->row.toULongLong());
  refresh();
}

int ZQShareDeviceViewController::numberOfRowsInSection(platform::ui::TableView *table, int) {
  if (!model_ || !shareUsersView || table != shareUsersView->shareUsersTableView) return 0;
  return static_cast<int>(model_->targets().shareUsers().size());
}

platform::ui::TableViewCell *ZQShareDeviceViewController::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath path) {
  const auto row = static_cast<std::size_t>(path.row);
  auto *cell = static_cast<ZQShareUsersTableViewCell *>(
      table->dequeueReusableCell(ZQShareUsersTableViewCell::kReuseIdentifier));
  cell->delegate = this;
  cell->shareUsersLabel->setText(QString::fromStdString(model_->targets().shareUsers().at(row)));
  cell->row = QString::number(path.row);
  cell->selectButton->setChecked(model_->targets().rowChosen(row));
  return cell;
}
