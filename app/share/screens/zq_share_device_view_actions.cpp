// The share screen's own actions: back, the share records and the tabs.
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
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_share.h"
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

void ZQShareDeviceViewController::onShareRecordButtonClick() {
  // No screen for the input means the tap does nothing. Without a navigation controller nobody
  // would take over the new screen, so it is deleted instead of leaking.
  platform::ui::ViewController *records = ZQOpen(ZQDeviceShareRecordInput{});
  if (!records) return;
  if (platform::ui::NavigationController *nav = navigationController())
    nav->pushViewController(records, true);
  else
    records->deleteLater();
}

// The model decides whether the tap needs a question: on false the method ends here without an
// alert.
void ZQShareDeviceViewController::onNavBackBtnClicked() {
  if (!model_->onNavBackBtnClicked()) return;
  // The alert's buttons are tapped later, when the screen may be gone; the QPointer is null by
  // then and the handlers do nothing.
  QPointer<ZQShareDeviceViewController> self(this);
  ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), localizedText("是否保存修改？"), 1, this, localizedText("否"),
      [self] {
        if (self) self->model_->discardFromBackAlert();
      },
      localizedText("保存"),
      [self] {
        // Saving can change what the model shows, so this branch refreshes; the discarding one
        // only tells the model.
        if (!self) return;
        self->model_->saveFromBackAlert();
        self->refresh();
      });
}

// Both tab buttons are checkable, so Qt has already toggled the tapped one when this slot runs.
// The refresh is therefore unconditional, even for a tap on the tab that is open already, and
// comes after the model has switched.
void ZQShareDeviceViewController::showShareTypeBgView() {
  model_->showShareTypeBgView();
  refresh();
}

void ZQShareDeviceViewController::showQRCodeBgView() {
  model_->showQRCodeBgView();
  refresh();
}
