// The remember button: close every pane, remembering them; bring them back
// playing.
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_voice_intercom_manager.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"

// ------------------------------------------------------------- remember

void ZQLiveViewController::onRememberButtonClick() {
  if (!liveModel) return;
  // Counted once: the same number picks the branch on the worker and again on the main queue. A
  // new count after clearCellList could read 0 and take the restore path.
  const int64_t open = liveModel->getStuffCellNum();
  APP_LOG_INFO("remember button, %@ panes with a channel", std::to_string(open));
  QMTKProgressHUD::showLoading();
  // The worker holds its own reference, so this model lives through the work even if the screen
  // lets go of it.
  const std::shared_ptr<zq_live::ZQLiveModel> model = liveModel;
  platform::DispatchQueue::global()->async([this, model, open] {
    int32_t restored = 0;
    if (open > 0) {
      model->favorites().clearCellList();
      onMainQueue_([this] {
        if (fullScreenButton && !fullScreenButton->isHidden()) fullScreenButton->hide();
        liveModel->oldIndexPath.store(0);
      });
    } else {
      restored = model->favorites().reloadHistoryCellList();
      // Set before playCurrentPage is queued below, so the panes carry the flag when they start.
      for (const Cell &pane : model->getCurrentPageCellList()) pane->isAutoChangeStream = true;
      // Only a channel talk carries over to the panes it was stored with.
      if (!zq_live::ZQVoiceIntercomManager::sharedInstance().isChannel())
        for (const Cell &pane : model->getAllStuffCell()) pane->isMicro = false;
      onMainQueue_([this] { playCurrentPage(); });
    }
    // restored is copied when this block is made, so the block must come after the reload that
    // fills it in.
    onMainQueue_([this, open, restored] {
      QMTKProgressHUD::dismiss();
      if (open > 0) {
        if (remindPanel().remindView && !remindPanel().remindView->isHidden())
          remindPanel().hideRemindView();
        reloadAllView();
        updateBarStatus();
      } else {
        ZQAppStorage &store = ZQPublicUtil::storage();
        const int32_t remembered = liveModel->favorites().tempFavoritesChannelNum();
        // Setting the flag along with the toast keeps later restores silent while it stays set.
        // With nothing remembered there is nothing to warn about.
        if (QMTKNetworkUtil::isShowAlertIfNotWifi() && !store.isAgreePlayIn3G && remembered > 0) {
          store.isAgreePlayIn3G = true;
          QMTKToast::showWithText(
              localizedText("您正在使用数据流量，可能产生额外费用。").toStdString());
        }
        // With 0 restored the layout stays as it is; otherwise the number is stored first, so that
        // the reload finds it.
        if (restored > 0) {
          screenNumbersState = static_cast<uint64_t>(restored);
          reloadAllView();
        }
      }
      updateStreamAndBottomBarStatus();
      ZQPublicUtil::storage().writeLiveFavorites(nullptr);
    });
  });
}
