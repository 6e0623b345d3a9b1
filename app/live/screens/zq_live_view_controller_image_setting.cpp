// The image settings panel of the selected pane: the camera's picture
// parameters fetched, the panel shown over one pane, each change saved, and
// the panel closed by its button or by the not-playing alert.
#include <QMessageBox>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_umeng_analysis_tool.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/live/screens/zq_image_setting_view.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/zq_image_setting_model.h"
#include "app/live/zq_live_model.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/side_menu_container.h"

namespace {

// The panel's delegate: the screen's own operations.
class ImageSettingsForwarder : public ZQImageSettingsDelegate {
 public:
  // The screen is held by plain reference and itself keeps this object in imageSettingsDelegate_,
  // so the forwarder must not be used once the screen is gone.
  explicit ImageSettingsForwarder(ZQLiveViewController &screen) : screen_(screen) {}
  void dismissImageSettingView() override { screen_.dismissImageSettingView(); }
  void saveImagePamas(const ZQImageSettingModel::Params &params, bool isResumeDefault) override {
    screen_.saveImagePamas(params, isResumeDefault);
  }
  // The not-playing alert comes from the screen's check; its answer
  // closes the panel.
  bool isLiving() override {
    // The check runs first because it is what puts up the alert; the field is read afterwards, so
    // an alert raised by this very call gets wired too.
    const bool living = screen_.isLiving();
    auto *alert = qobject_cast<QMessageBox *>(screen_.imageSettingViewAlert);
    if (alert && !alert->property("answerWired").toBool()) {
      // The mark sits on the alert itself, so a second check while the same alert is up adds no
      // second connection. With two connections one click would run the closing steps twice.
      alert->setProperty("answerWired", true);
      ZQLiveViewController *screen = &screen_;
      QObject::connect(alert, &QMessageBox::buttonClicked, screen,
                       [screen] { screen->imageSettingViewAlertAnswered(); });
    }
    return living;
  }

 private:
  ZQLiveViewController &screen_;
};

void imageSettingSwipe(ZQLiveViewController &screen, bool on) {
  if (platform::ui::SideMenuContainer *container = screen.sideMenuContainer())
    container->setPanGestureEnabled(on);
}

}  // namespace

void ZQLiveViewController::onImageSettingButtonClick() {
  APP_LOG_INFO("image settings button");
  ZQUmengAnalysisTool::uploadEventWithAttribute({}, "um_jqview_live_ptzbutton");
  if (!QMTKNetworkUtil::isConnected()) {
    QMTKToast::showErrorWithText(localizedText("当前网络不可用").toStdString());
    return;
  }
  if (!liveModel || !checkLiveSelectCell()) return;
  const Cell pane = liveModel->getSelectLiveCell();
  const Channel channel = pane->channelInfo;
  const Device device = pane->deviceInfo();
  if (!channel || !device) return;
  QMTKProgressHUD::showLoading();
  const std::shared_ptr<ZQImageSettingModel> model =
      ZQImageSettingModel::imageSettingModel(channel);
  // The answer may come after the screen is destroyed; the expired token then stops the callback
  // before it touches this.
  const std::weak_ptr<int> life = life_;
  model->getImageInfoWithDevceiInfo(device, channel, [this, life, model](bool ok) {
    if (!life.lock()) return;
    if (!ok) {
      getImageInfoFailed();
      return;
    }
    // The model goes in before getImageInfoSuccessfull, which calls initData on the panel.
    imageSettingView()->imageSettingModel = model;
    getImageInfoSuccessfull();
    imageSettingSwipe(*this, false);
  });
}

void ZQLiveViewController::getImageInfoSuccessfull() {
  panelOnOnePane_();
  // Qt ignores setChecked on a button that is not checkable, so this comes first. The checked
  // state then serves as the open flag that reloadRotationImageSettingView reads.
  imageSettingButton->setCheckable(true);
  imageSettingButton->setChecked(true);
  updateFullScreenHidden();
  ZQImageSettingView *panel = imageSettingView();
  // One forwarder serves every opening. The panel receives a bare pointer, so the screen's shared
  // pointer is what keeps the delegate alive.
  if (!imageSettingsDelegate_)
    imageSettingsDelegate_ = std::make_shared<ImageSettingsForwarder>(*this);
  panel->delegate = imageSettingsDelegate_.get();
  panel->isConnected = [] { return QMTKNetworkUtil::isConnected(); };
  if (gIsLandScreen.load())
    panel->setLandFrame();
  else
    panel->setFrame();
  panel->initData();
  panel->show();
  panel->raise();
  hiddenMiddleView(true);
  QMTKProgressHUD::dismiss();
}

// A failed fetch has reached neither panelOnOnePane_ nor the swipe lock, so neither is undone
// here.
void ZQLiveViewController::getImageInfoFailed() {
  imageSettingButton->setChecked(false);
  updateFullScreenHidden();
  QMTKProgressHUD::dismiss();
}

// Takes back what the opening changed: the open flag, the middle view, the menu swipe and, through
// panelLeavesOnePane_, the single-pane layout.
void ZQLiveViewController::dismissImageSettingView() {
  // Not through the getter: it lays the panel out again as open.
  if (imageSettingView_) imageSettingView_->hide();
  imageSettingButton->setChecked(false);
  if (collectionView) collectionView->setScrollEnabled(true);
  updateFullScreenHidden();
  hiddenMiddleView(false);
  imageSettingSwipe(*this, true);
  panelLeavesOnePane_();
}

// A failure is toasted and handed to the panel as false. A success is toasted and handed over as
// true when the defaults were restored; an ordinary change that succeeds gets neither.
void ZQLiveViewController::saveImagePamas(const std::map<std::string, int32_t> &params,
                                          bool isResumeDefault) {
  QMTKProgressHUD::showLoading();
  const Cell pane = liveModel ? liveModel->getSelectLiveCell() : nullptr;
  // A cellStatus of 0 counts as having no channel: channel becomes null, device follows, and the
  // return below leaves before anything is sent.
  const Channel channel = pane && pane->cellStatus.load() != 0 ? pane->channelInfo : nullptr;
  const Device device = channel ? pane->deviceInfo() : nullptr;
  if (!channel || !device) {
    QMTKProgressHUD::dismiss();
    imageSettingSwipe(*this, true);
    return;
  }
  const std::weak_ptr<int> life = life_;
  ZQImageSettingModel::imageSettingModel(channel)->saveImageParamsWithDevceiInfo(
      device, channel, params, [this, life, isResumeDefault](bool ok) {
        if (!life.lock()) return;
        ZQImageSettingView *panel = imageSettingView();
        if (!ok) {
          QMTKToast::showWithText(localizedText("图像参数保存失败，请重试").toStdString());
          if (panel->faileImageSetBlock) panel->faileImageSetBlock(false);
        } else if (isResumeDefault) {
          QMTKToast::showWithText(localizedText("图像参数保存成功").toStdString());
          if (panel->faileImageSetBlock) panel->faileImageSetBlock(true);
        }
      });
}

// Closes the panel as dismissImageSettingView does, then also clears the stored alert flag and
// lets a held-back prompt run.
void ZQLiveViewController::imageSettingViewAlertAnswered() {
  hiddenMiddleView(false);
  if (imageSettingView_) imageSettingView_->hide();
  imageSettingButton->setChecked(false);
  if (collectionView) collectionView->setScrollEnabled(true);
  imageSettingSwipe(*this, true);
  updateFullScreenHidden();
  panelLeavesOnePane_();
  ZQAppStorage &store = ZQPublicUtil::storage();
  store.imageSetAlertShow = false;
  const std::weak_ptr<int> life = life_;
  // The held block is looked up when the delay ends, not now, so one stored or removed in the
  // meantime counts. It is copied before the call, so replacing the stored block while it runs
  // does no harm to the running one.
  platform::mainQueue()->after(1, [life] {
    if (!life.lock()) return;
    if (std::function<void()> held = ZQPublicUtil::storage().findAlertViewShowBlock) held();
  });
}

void ZQLiveViewController::reloadRotationImageSettingView() {
  if (gIsFishEyeModel.load() || !imageSettingButton) return;
  const bool open = imageSettingButton->isChecked();
  hiddenMiddleView(open);
  // The panel is made by its getter, which lays it out through here.
  if (ZQImageSettingView *panel = imageSettingView_) {
    if (gIsLandScreen.load()) {
      panel->setLandFrame();
      if (open) hideAction();
    } else {
      panel->setFrame();
    }
  }
  // The bar shows in portrait with both panels closed; landscape alone, or either button being
  // checked, hides it.
  if (bottomView)
    bottomView->setHidden((ptzButton && ptzButton->isChecked()) || open || gIsLandScreen.load());
}
