#pragma once
// ZQDiagnosisExportViewController: a device's (or one recorder channel's)
// diagnosis packs exported to the phone and handed to the share sheet. The
// opener sets the device (and channel) on the view model's model, or the
// "deviceInfo" property, before the screen is shown.

#include <QMessageBox>
#include <QPointer>
#include <memory>

#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_settings.h"
#include "app/settings/screens/zq_diagnosis_views.h"
#include "app/settings/zq_diagnosis_view_model.h"

class ZQDiagnosisExportViewController : public ZQBaseViewController,
                                        public ZQOpensWith<ZQDiagnosisExportInput> {
  Q_OBJECT
 public:
  explicit ZQDiagnosisExportViewController(QWidget *parent = nullptr);
  ~ZQDiagnosisExportViewController() override;

  const std::shared_ptr<ZQDiagnosisViewModel> &viewModel();
  void openWith(const ZQDiagnosisExportInput &input) override;
  ZQDiagnosisPageView *diagnosisPageView() const { return page_; }
  QMessageBox *alertVC() const { return alertVC_; }
  QMessageBox *leaveAlert() const { return leaveAlert_; }

  void popToPrePage();
  void showCloseDownLoadingAlertView();
  void dismissLoadingAlertView();
  void checkLocalDiagnosisFilesAlertView();
  bool gestureRecognizerShouldBegin(platform::ui::InteractivePopGesture *gesture) override;

 protected:
  void initData() override;
  void initViews() override;
  void viewDidLayoutSubviews() override;

 private:
  void performAction(void *sourceView, const std::string &path, int64_t action);
  std::shared_ptr<ZQDiagnosisViewModel> viewModel_;
  ZQDiagnosisPageView *page_ = nullptr;
  QPointer<QMessageBox> alertVC_;
  QPointer<QMessageBox> leaveAlert_;
};
