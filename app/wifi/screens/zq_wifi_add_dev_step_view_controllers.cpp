/*
 * Wraps the side screens of the Wi-Fi set-up flow around one body view each. A screen builds its
 * body the first time the getter is called, moves it into the flow's content area in addSubviews,
 * and has it lay itself out in updateSubviewsFrame, both after the base class has done its part.
 * The QR step pushes the finish step onto the stack, while the other three are presented steps
 * that leave by dismissal and share setUpPresentedHeader. The flow's model goes to the QR and
 * recovery bodies; the two other help pages run without one.
 */
#include "app/wifi/screens/zq_wifi_add_dev_step_view_controllers.h"

#include "app/kit/screens/zq_button_categories.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/wifi/screens/zq_wifi_screen_support.h"
#include "platform/ui/navigation_controller.h"

namespace {

// A step body in the content area, made visible.
void stepsPutInContent(QWidget *body, QWidget *content) {
  // In Qt, setParent hides a widget even if it was visible, so show() has to come after it.
  body->setParent(content);
  body->show();
}

}  // namespace

// The QR step.

ZQWiFiAddDevQRCodeViewController::ZQWiFiAddDevQRCodeViewController(ZQWiFiAddDevModelRef model,
                                                                   QWidget *parent)
    : ZQWiFiAddDevBaseViewController(std::move(model), parent) {}

// Built on first use with this screen as its delegate, so its buttons come back to the two
// onWiFiQRCodeView handlers. Whichever of addSubviews and updateSubviewsFrame asks first, both get
// the same view.
ZQWiFiAddDevQRCodeView *ZQWiFiAddDevQRCodeViewController::qrCodeView() {
  if (!qrCodeView_) {
    qrCodeView_ = ZQWiFiAddDevQRCodeView::wifiQRCodeViewWithDelegate(this, addDevModel);
    qrCodeView_->setObjectName("qrCodeView");
  }
  return qrCodeView_;
}

void ZQWiFiAddDevQRCodeViewController::addSubviews() {
  ZQWiFiAddDevBaseViewController::addSubviews();
  stepsPutInContent(qrCodeView(), wifiContentView());
}

void ZQWiFiAddDevQRCodeViewController::updateNavHeaderView() {
  ZQWiFiAddDevBaseViewController::updateNavHeaderView();
  wifiNavHeader()->wifiNavTitle()->setText(localizedText("准备配置"));
}

void ZQWiFiAddDevQRCodeViewController::updateSubviewsFrame() {
  ZQWiFiAddDevBaseViewController::updateSubviewsFrame();
  qrCodeView()->updateSubviewsFrame();
}

// The connect steps are taken out only once this screen is on show. The flag is not cleared here,
// so a later appearance runs the removal again.
void ZQWiFiAddDevQRCodeViewController::viewDidAppear(bool animated) {
  ZQWiFiAddDevBaseViewController::viewDidAppear(animated);
  if (!removeApConnectVC) return;
  // A screen matches by its identifier or by its Qt class name. inherits() also accepts
  // subclasses, and the name as a string spares including the connect step's header.
  removeViewController([](platform::ui::ViewController *screen) {
    return screen->identifier() == kConnectAPIdentifier ||
           screen->inherits("ZQWiFiAddDevConnectAPViewController");
  });
}

void ZQWiFiAddDevQRCodeViewController::onWiFiQRCodeViewNextButtonClicked(QPushButton *) {
  // The model may be null, as the constructor's default is. The mode is then not recorded, but the
  // finish step is still pushed.
  if (addDevModel) addDevModel->addDevAddMode = 1;
  pushStep({ZQWiFiAddDevPage::Finished});
}

void ZQWiFiAddDevQRCodeViewController::onWiFiQRCodeViewExceptionButtonClicked(QPushButton *) {
  presentViewController(new ZQWiFiAddDevQuestionViewController, true);
}

// Steps shown over the flow.

void ZQWiFiAddDevPresentedStep::onWiFiNavHeaderLeftBtnClicked(QPushButton *) {
  dismissViewControllerAnimated(true);
}

// With closeCross false, as on the recovery page, the left button keeps the picture it already
// had; the other two pages pass true.
void ZQWiFiAddDevPresentedStep::setUpPresentedHeader(const char *title, bool closeCross) {
  ZQWiFiAddDevNavHeaderBaseView *header = wifiNavHeader();
  header->wifiNavTitle()->setText(localizedText(title));
  header->wifiNavMenuBtnR()->hide();
  if (!closeCross) return;
  ZQBaseNavigationMenuButton *left = header->wifiNavMenuBtnL();
  // The picture's name is kept as a property beside the picture itself, so a change of picture
  // touches both lines.
  left->setProperty("normalImage", QString("close"));
  ZQButtonCategory::setImage(left, zqWiFiPicture("close", QSize(24, 24), 2),
                             ZQControlState::Normal);
}

ZQWiFiAddDevRecoverViewController::ZQWiFiAddDevRecoverViewController(ZQWiFiAddDevModelRef model,
                                                                     QWidget *parent)
    : ZQWiFiAddDevPresentedStep(std::move(model), parent) {}

ZQWiFiAddDevRecoverView *ZQWiFiAddDevRecoverViewController::recoverView() {
  if (!recoverView_) {
    recoverView_ = ZQWiFiAddDevRecoverView::wifiRecoverViewWithDelegate(this, addDevModel);
    recoverView_->setObjectName("recoverView");
  }
  return recoverView_;
}

void ZQWiFiAddDevRecoverViewController::addSubviews() {
  ZQWiFiAddDevPresentedStep::addSubviews();
  stepsPutInContent(recoverView(), wifiContentView());
}

void ZQWiFiAddDevRecoverViewController::updateNavHeaderView() {
  ZQWiFiAddDevPresentedStep::updateNavHeaderView();
  setUpPresentedHeader("恢复出厂设置", false);
}

void ZQWiFiAddDevRecoverViewController::updateSubviewsFrame() {
  ZQWiFiAddDevPresentedStep::updateSubviewsFrame();
  recoverView()->updateSubviewsFrame();
}

void ZQWiFiAddDevRecoverViewController::onWiFiRecoverViewRecoveredButtonClicked(QPushButton *) {
  // The body's button ends the page just as the left header button does, and nothing is written to
  // the model.
  dismissViewControllerAnimated(true);
}

ZQWiFiAddDevFindActcodeViewController::ZQWiFiAddDevFindActcodeViewController(QWidget *parent)
    : ZQWiFiAddDevPresentedStep(nullptr, parent) {}

ZQWiFiAddDevFindActcodeView *ZQWiFiAddDevFindActcodeViewController::findActcodeView() {
  if (!findActcodeView_) {
    findActcodeView_ = ZQWiFiAddDevFindActcodeView::wifiFindActcodeView();
    findActcodeView_->setObjectName("findActcodeView");
    QPalette pal = findActcodeView_->palette();
    pal.setColor(QPalette::Window, ZQKitStyle::colour(ZQKitPalette::kBackground));
    findActcodeView_->setPalette(pal);
    // A scroll area's viewport is a separate widget covering its inside, so the colour is set on
    // both.
    findActcodeView_->viewport()->setPalette(pal);
  }
  return findActcodeView_;
}

void ZQWiFiAddDevFindActcodeViewController::addSubviews() {
  ZQWiFiAddDevPresentedStep::addSubviews();
  stepsPutInContent(findActcodeView(), wifiContentView());
}

void ZQWiFiAddDevFindActcodeViewController::updateNavHeaderView() {
  ZQWiFiAddDevPresentedStep::updateNavHeaderView();
  setUpPresentedHeader("注册码位置", true);
}

void ZQWiFiAddDevFindActcodeViewController::updateSubviewsFrame() {
  ZQWiFiAddDevPresentedStep::updateSubviewsFrame();
  findActcodeView()->updateSubviewsFrame();
}

ZQWiFiAddDevQuestionViewController::ZQWiFiAddDevQuestionViewController(QWidget *parent)
    : ZQWiFiAddDevPresentedStep(nullptr, parent) {}

ZQWiFiAddDevQuestionView *ZQWiFiAddDevQuestionViewController::questionView() {
  if (!questionView_) {
    questionView_ = ZQWiFiAddDevQuestionView::wifiQuestionView();
    questionView_->setObjectName("questionView");
  }
  return questionView_;
}

void ZQWiFiAddDevQuestionViewController::addSubviews() {
  ZQWiFiAddDevPresentedStep::addSubviews();
  stepsPutInContent(questionView(), wifiContentView());
}

void ZQWiFiAddDevQuestionViewController::updateNavHeaderView() {
  ZQWiFiAddDevPresentedStep::updateNavHeaderView();
  setUpPresentedHeader("问题诊断", true);
}

void ZQWiFiAddDevQuestionViewController::updateSubviewsFrame() {
  ZQWiFiAddDevPresentedStep::updateSubviewsFrame();
  questionView()->updateSubviewsFrame();
}
