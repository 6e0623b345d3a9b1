#pragma once
// The plate form: one licence plate typed and sent to the vehicle library
// chosen in the list, then the success or failure page. The list hands over
// the QObject properties "fileInfo" (a std::shared_ptr<ZQCarFileInfo>) and
// "deviceInfo".

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/library/screens/zq_face_import_view_controller.h"

class ZQCarImportDetailViewController : public ZQBaseViewController {
  Q_OBJECT

 public:
  using Device = ZQZezeApi::Device;
  explicit ZQCarImportDetailViewController(QWidget *parent = nullptr);
  ~ZQCarImportDetailViewController() override;

  std::shared_ptr<ZQCarFileInfo> fileInfo;
  Device deviceInfo;
  QPointer<QMessageBox> showAlert;

  QLabel *titleLable = nullptr;
  QLineEdit *carNumberTextField = nullptr;
  QPushButton *sureButton = nullptr;
  int letfBarBtnLeftConstrait = 0, topNavigationViewHight = 64;

  void sureButtonClick();
  void backController();
  void textFieldDidChange();
  // Whether the edit may happen: always; it also decides the send button.
  bool textFieldShouldChangeCharacters(int position, int length, const QString &replacement);
  void alertViewClickedButtonAtIndex(QMessageBox *alert, int index);
  bool gestureRecognizerShouldBegin(platform::ui::InteractivePopGesture *gesture) override;
  nlohmann::json setCarJsonEnable(const ZQCarDetialInfo &car) const;

 protected:
  void initViews() override;
  void initListener() override;
  void viewDidLayoutSubviews() override;
  bool event(QEvent *event) override;

 private:
  void applyReply(int64_t code, const nlohmann::json &response);
};
