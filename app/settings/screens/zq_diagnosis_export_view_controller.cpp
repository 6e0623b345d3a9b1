/*
 * Shows the diagnosis export page and carries out what its view model asks for. initData registers
 * one block with the view model, and performAction sorts what arrives there into sharing a file,
 * loading views and questions. The back button and the swipe both ask popVCWithIsGesture before
 * leaving. viewModel() creates the model on first use, so an opener can fill in device and channel
 * before the screen loads.
 */
#include "app/settings/screens/zq_diagnosis_export_view_controller.h"

#include <QVariant>

#include "app/file_cells/screens/zq_system_share_util.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/foundation/logger.h"
#include "platform/ui/navigation_controller.h"

ZQDiagnosisExportViewController::ZQDiagnosisExportViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  setObjectName("ZQDiagnosisExportViewController");
}

ZQDiagnosisExportViewController::~ZQDiagnosisExportViewController() {
  APP_LOG_INFO("[Diagnosis] Controller -- Dealloc");
}

const std::shared_ptr<ZQDiagnosisViewModel> &ZQDiagnosisExportViewController::viewModel() {
  if (!viewModel_) {
    viewModel_ = ZQDiagnosisViewModel::create();
    // The view model sends a text key, which is translated here just before display.
    viewModel_->showToast = [](const std::string &key) {
      QMTKToast::showWithText(localizedText(key.c_str()).toStdString());
    };
  }
  return viewModel_;
}

// The device manager hands the device over.
void ZQDiagnosisExportViewController::openWith(const ZQDiagnosisExportInput &input) {
  auto &model = viewModel()->diagnosisModel();
  // A device set earlier is kept, such as the one the device list writes straight into the model.
  if (!model.deviceInfo) model.deviceInfo = input.device;
}

void ZQDiagnosisExportViewController::initData() {
  ZQBaseViewController::initData();
  auto &vm = viewModel();
  // The view model is shared and may outlive the screen; the QPointer turns late calls into
  // nothing.
  QPointer<ZQDiagnosisExportViewController> self(this);
  vm->initVCWithBlock([self](void *view, const std::string &path, int64_t action) {
    if (self) self->performAction(view, path, action);
  });
}

void ZQDiagnosisExportViewController::initViews() {
  ZQBaseViewController::initViews();
  ZQBaseNavigationBar *bar = installNavigationBar(false);
  bar->titleLabel->setText(QString::fromStdString(viewModel()->diagnosisModel().getTitleName()));
  // Drops the handlers already on the button, so a click runs popToPrePage alone and the view
  // model can refuse to leave.
  bar->backButton->disconnect();
  connect(bar->backButton, &QPushButton::clicked, this, [this] { popToPrePage(); });
  page_ = new ZQDiagnosisPageView(this);
  page_->maskParent = this;
  page_->setGeometry(0, contentTop(), width(), std::max(0, height() - contentTop()));
  page_->initSubViewsWithViewModel(viewModel());
  page_->show();
}

void ZQDiagnosisExportViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  if (page_) page_->setGeometry(0, contentTop(), width(), std::max(0, height() - contentTop()));
}

void ZQDiagnosisExportViewController::performAction(void *sourceView, const std::string &path,
                                                    int64_t action) {
  // A source view or a path means there is something to share, and the action number is then
  // ignored. The cancel question is closed first, so it isn't left open behind the share sheet.
  if (sourceView || !path.empty()) {
    dismissLoadingAlertView();
    ZQSystemShareUtil::sharePictureAndVideoWithFileList({ZQSharePath{path}}, this,
                                                        static_cast<QWidget *>(sourceView));
    return;
  }
  switch (action) {
    case kDiagnosisActionShowLoading: page_->showLoadingView(); break;
    case kDiagnosisActionHideLoading: page_->dismissLoadingView(); break;
    case kDiagnosisActionAskCancel: showCloseDownLoadingAlertView(); break;
    case kDiagnosisActionAskLeave: checkLocalDiagnosisFilesAlertView(); break;
    case kDiagnosisActionDismissQuestion: dismissLoadingAlertView(); break;
    default: break;
  }
}

void ZQDiagnosisExportViewController::popToPrePage() {
  // False means stay on this screen; nothing is popped.
  if (!viewModel()->popVCWithIsGesture(false)) return;
  if (auto *nav = navigationController()) nav->popViewControllerAnimated(true);
}

bool ZQDiagnosisExportViewController::gestureRecognizerShouldBegin(
    platform::ui::InteractivePopGesture *gesture) {
  // The view model is asked first; the base class has its say only if leaving is allowed.
  if (!viewModel()->popVCWithIsGesture(true)) return false;
  return ZQBaseViewController::gestureRecognizerShouldBegin(gesture);
}

void ZQDiagnosisExportViewController::showCloseDownLoadingAlertView() {
  // Weak, so an open question doesn't keep the view model alive.
  std::weak_ptr<ZQDiagnosisViewModel> weak = viewModel();
  alertVC_ = ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), localizedText("取消下载后需至少等待5分钟才能再次下载。取消下载？"), 1, this,
      localizedText("否"), nullptr, localizedText("是"), [weak] {
        if (auto vm = weak.lock()) vm->downloadingFinish();
      });
}

void ZQDiagnosisExportViewController::dismissLoadingAlertView() {
  // Closes the cancel question only; the leave question is held in leaveAlert_ and isn't touched.
  if (alertVC_) alertVC_->done(QMessageBox::Cancel);
  alertVC_ = nullptr;
}

void ZQDiagnosisExportViewController::checkLocalDiagnosisFilesAlertView() {
  QPointer<ZQDiagnosisExportViewController> self(this);
  leaveAlert_ = ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), localizedText("退出界面将清除已下载的诊断信息，确定退出？"), 1, this,
      localizedText("取消"), nullptr, localizedText("确定"),
      [self] {
        if (!self) return;
        // popToPrePage asks the view model again whether it may leave, so the files are deleted
        // before that.
        self->viewModel()->deleteDiagnosisFiles();
        self->popToPrePage();
      },
      ZQCustomAlertView::Action::Destroys);
}
