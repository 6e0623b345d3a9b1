// The image settings: the fetch, the panel over one pane, the saves and the
// closes.
#include "app/live/screens/zq_live_image_setting_panel.h"

#include "app/live/screens/zq_live_pane_selection.h"
#include "app/live/screens/zq_live_screen_views.h"
#include "app/panes/zq_video_screen_modes.h"
#include "app/panes/screens/zq_live_pane_grid.h"

#include <QMessageBox>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_umeng_analysis_tool.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/live/screens/zq_image_setting_view.h"
#include "app/live/zq_image_setting_model.h"
#include "app/live/zq_live_model.h"
#include "app/panes/zq_live_screen_layout.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

ZQLiveImageSettingPanel::ZQLiveImageSettingPanel(std::unique_ptr<Host> host,
                                                 zq_live::ZQLiveScreenState &state,
                                                 const ZQLivePanelLinks &links)
    : host_(std::move(host)), state_(state), links_(links) {}

ZQLiveImageSettingPanel::~ZQLiveImageSettingPanel() {
  // Dropped before anything else, so that callbacks still waiting for a device or a timer find the
  // panel gone and return.
  life_.reset();
  // The panel's view may outlive this by a moment as the screen's children
  // go; it reaches no delegate that is gone.
  if (imageSettingView_) imageSettingView_->delegate = nullptr;
}

// The not-playing alert comes from the screen's check; its answer closes
// the panel.
bool ZQLiveImageSettingPanel::isLiving() {
  // The check runs before the alert is fetched, so that an alert it raises is the one wired below.
  const bool living = links_.page->isLiving();
  auto *alert = qobject_cast<QMessageBox *>(links_.page->notPlayingAlert());
  if (alert && !alert->property("answerWired").toBool()) {
    // The mark sits on the alert itself: repeated checks wire the same alert once, or one answer
    // would close the panel several times, while a new alert gets its own connection.
    alert->setProperty("answerWired", true);
    QObject::connect(alert, &QMessageBox::buttonClicked, host_->panelParent(),
                     [this, life = std::weak_ptr<int>(life_)] {
                       if (life.lock()) imageSettingViewAlertAnswered();
                     });
  }
  return living;
}

// Makes the view on first use, hidden and not yet laid out. Later calls lay it out again for the
// current orientation and the button's state, so the button must be set before this is called.
// Code that wants no such effect uses imageSettingView_.
ZQImageSettingView *ZQLiveImageSettingPanel::imageSettingView() {
  if (imageSettingView_) {
    reloadRotationImageSettingView();
    return imageSettingView_;
  }
  const zq_live::ZQLiveScreenProfile p = zq_live_layout::profile();
  imageSettingView_ = new ZQImageSettingView(
      host_->panelParent(), QSize(static_cast<int>(p.width), static_cast<int>(p.height)),
      state_.landscape());
  imageSettingView_->setGeometry(zq_live_layout::toRect(zq_live::zqLiveImageSettingPanelFrame(p)));
  imageSettingView_->hide();
  return imageSettingView_;
}

// Opens the settings in two steps: the checks and the request here, the panel itself when the
// device has answered. Until then the button and the grid are untouched, so a failed request has
// little to undo.
void ZQLiveImageSettingPanel::onImageSettingButtonClick() {
  APP_LOG_INFO("image settings button");
  ZQUmengAnalysisTool::uploadEventWithAttribute({}, "um_jqview_live_ptzbutton");
  const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
  if (!liveModel || !links_.selection->checkLiveSelectCell()) return;
  const auto pane = liveModel->getSelectLiveCell();
  const auto channel = pane->channelInfo;
  const auto device = pane->deviceInfo();
  if (!channel || !device) return;
  // A device added by its address answers over a LAN without a gateway.
  if (!ZQDeviceInfoManager::sharedInstance().canReach(device->deviceId())) {
    QMTKToast::showErrorWithText(localizedText("当前网络不可用").toStdString());
    return;
  }
  // Kept for the panel's connection test, which must ask about the device whose settings were
  // fetched, even if another pane is selected later.
  deviceId_ = device->deviceId();
  QMTKProgressHUD::showLoading();
  const std::shared_ptr<ZQImageSettingModel> model =
      ZQImageSettingModel::imageSettingModel(channel);
  const std::weak_ptr<int> life = life_;
  // Capturing the model keeps it alive until the answer arrives and hands that same, now filled,
  // object to the view.
  model->getImageInfoWithDevceiInfo(device, channel, [this, life, model](bool ok) {
    if (!life.lock()) return;
    if (!ok) {
      getImageInfoFailed();
      return;
    }
    // The model goes in before the panel is opened, since initData runs during the opening.
    imageSettingView()->imageSettingModel = model;
    getImageInfoSuccessfull();
    host_->setMenuSwipe(false);
  });
}

void ZQLiveImageSettingPanel::getImageInfoSuccessfull() {
  // The grid goes to one pane first; panelLeavesOnePane is the counterpart on closing.
  links_.grid->panelOnOnePane();
  // A button that is not checkable ignores setChecked, so this line must come first. The checked
  // state is what reloadRotationImageSettingView takes as "open", so it is also set before the
  // getter is called below.
  links_.views->imageSettingButton->setCheckable(true);
  links_.views->imageSettingButton->setChecked(true);
  state_.tellPanesChanged(zq_live::ZQLiveStateChange::PanelOverPanes);
  ZQImageSettingView *panel = imageSettingView();
  panel->delegate = this;
  // Captures a copy of the id and not the panel, so the view can call it without depending on this
  // object's lifetime.
  panel->isConnected = [id = deviceId_] {
    return ZQDeviceInfoManager::sharedInstance().canReach(id);
  };
  if (state_.landscape())
    panel->setLandFrame();
  else
    panel->setFrame();
  panel->initData();
  panel->show();
  panel->raise();
  links_.bars->hiddenMiddleView(true);
  QMTKProgressHUD::dismiss();
}

// The panel was not opened, so just the button, its observers and the loading sign are set back.
// The menu swipe is still on, as it is turned off after a success.
void ZQLiveImageSettingPanel::getImageInfoFailed() {
  links_.views->imageSettingButton->setChecked(false);
  state_.tellPanesChanged(zq_live::ZQLiveStateChange::PanelOverPanes);
  QMTKProgressHUD::dismiss();
}

void ZQLiveImageSettingPanel::dismissImageSettingView() {
  // Not through the getter: it lays the panel out again as open.
  if (imageSettingView_) imageSettingView_->hide();
  // Turned off before the observers are told and before the grid leaves its one pane, so that
  // whatever they lay out reads the panel as closed.
  links_.views->imageSettingButton->setChecked(false);
  setGridScrollEnabled_(true);
  state_.tellPanesChanged(zq_live::ZQLiveStateChange::PanelOverPanes);
  links_.bars->hiddenMiddleView(false);
  host_->setMenuSwipe(true);
  links_.grid->panelLeavesOnePane();
}

// Sends the changed values to the selected pane's device and reports the result to the view
// through its faileImageSetBlock, which may be empty. The pane is looked up at the time of saving,
// not remembered from the opening.
void ZQLiveImageSettingPanel::saveImagePamas(const std::map<std::string, int32_t> &params,
                                             bool isResumeDefault) {
  QMTKProgressHUD::showLoading();
  const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
  const auto pane = liveModel ? liveModel->getSelectLiveCell() : nullptr;
  // A missing model, a missing pane and a cell status of 0 all end as a null channel, and a null
  // channel gives a null device, so the single test below covers them all.
  const auto channel = pane && pane->cellStatus.load() != 0 ? pane->channelInfo : nullptr;
  const auto device = channel ? pane->deviceInfo() : nullptr;
  if (!channel || !device) {
    QMTKProgressHUD::dismiss();
    host_->setMenuSwipe(true);
    return;
  }
  const std::weak_ptr<int> life = life_;
  ZQImageSettingModel::imageSettingModel(channel)->saveImageParamsWithDevceiInfo(
      device, channel, params, [this, life, isResumeDefault](bool ok) {
        if (!life.lock()) return;
        ZQImageSettingView *panel = imageSettingView();
        // The block gets false after a failure and true after the defaults are restored. An
        // ordinary save that succeeds shows no message and calls no block.
        if (!ok) {
          QMTKToast::showWithText(localizedText("图像参数保存失败，请重试").toStdString());
          if (panel->faileImageSetBlock) panel->faileImageSetBlock(false);
        } else if (isResumeDefault) {
          QMTKToast::showWithText(localizedText("图像参数保存成功").toStdString());
          if (panel->faileImageSetBlock) panel->faileImageSetBlock(true);
        }
      });
}

// Closes the panel like dismissImageSettingView, then clears the stored alert flag and runs the
// block held back in the app's storage.
void ZQLiveImageSettingPanel::imageSettingViewAlertAnswered() {
  links_.bars->hiddenMiddleView(false);
  if (imageSettingView_) imageSettingView_->hide();
  links_.views->imageSettingButton->setChecked(false);
  setGridScrollEnabled_(true);
  host_->setMenuSwipe(true);
  state_.tellPanesChanged(zq_live::ZQLiveStateChange::PanelOverPanes);
  links_.grid->panelLeavesOnePane();
  ZQAppStorage &store = ZQPublicUtil::storage();
  store.imageSetAlertShow = false;
  const std::weak_ptr<int> life = life_;
  platform::mainQueue()->after(1, [life] {
    if (!life.lock()) return;
    // The block is fetched when the delay is over, so one stored or cleared meanwhile counts. The
    // local copy keeps it alive while it runs, even if it replaces the stored one.
    if (std::function<void()> held = ZQPublicUtil::storage().findAlertViewShowBlock) held();
  });
}

// Lays the open or closed panel out for the current orientation. In fisheye mode it does nothing,
// because the bars then have the fisheye arrangement.
void ZQLiveImageSettingPanel::reloadRotationImageSettingView() {
  QPushButton *imageSettingButton = links_.views->imageSettingButton;
  if (state_.fishEye() || !imageSettingButton) return;
  const bool open = imageSettingButton->isChecked();
  links_.bars->hiddenMiddleView(open);
  // The panel is made by its getter, which lays it out through here.
  if (ZQImageSettingView *panel = imageSettingView_) {
    if (state_.landscape()) {
      panel->setLandFrame();
      // Only an open panel in landscape asks the bars to hide; a closed one leaves them as they
      // are.
      if (open) links_.bars->hideAction();
    } else {
      panel->setFrame();
    }
  }
  setBottomBarHiddenForPanel_(open);
}

void ZQLiveImageSettingPanel::setGridScrollEnabled_(bool on) {
  if (ZQLivePaneGrid *grid = links_.views->collectionView) grid->setScrollEnabled(on);
}

void ZQLiveImageSettingPanel::setBottomBarHiddenForPanel_(bool panelOpen) {
  const ZQLiveScreenViews &views = *links_.views;
  // Closing the panel does not by itself bring the bottom view back: with the PTZ button checked,
  // or in landscape video, it stays hidden. In portrait with PTZ off it follows panelOpen.
  if (views.bottomView)
    views.bottomView->setHidden((views.ptzButton && views.ptzButton->isChecked()) || panelOpen ||
                                zqVideoLandScreen());
}
