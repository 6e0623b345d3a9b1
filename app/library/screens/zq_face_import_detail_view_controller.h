#pragma once
// The person form: name, gender, identity document, region and one face
// photo, sent to the face library chosen in the list, then the success or
// failure page. The list hands over the QObject properties "fileInfo" (a
// std::shared_ptr<ZQFaceImportFileInfo>) and "deviceInfo". Its rules are
// app/library's ZQLibraryFormRules.

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/account/screens/zq_country_list_view_controller.h"
#include "app/library/screens/zq_face_import_view_controller.h"
#include "app/library/zq_library_form_rules.h"

class ZQFaceImportDetailViewController : public ZQBaseViewController {
  Q_OBJECT

 public:
  using Device = ZQZezeApi::Device;
  explicit ZQFaceImportDetailViewController(QWidget *parent = nullptr);
  ~ZQFaceImportDetailViewController() override;

  std::shared_ptr<ZQFaceImportFileInfo> fileInfo;
  Device deviceInfo;
  int32_t faceGender = 0;
  int32_t indentificationType = 0;
  std::string photoImageData;       // the face picture's JPEG, empty for none
  QPointer<QMessageBox> showAlert;  // leaving with entries
  QPointer<QMessageBox> sexAlert, certificatesAlert;
  QPointer<ZQCountryListViewController> countryList;

  QLabel *titleLable = nullptr;
  QLineEdit *nameTextField = nullptr, *provinceTextField = nullptr, *cityTextField = nullptr,
            *certificatesNumberTextField = nullptr;
  QLabel *sexLabel = nullptr, *countryLabel = nullptr, *certificatesLabel = nullptr;
  QLabel *faceImageView = nullptr, *addPhotoTipLable = nullptr;
  QPushButton *photoButton = nullptr, *sexButton = nullptr, *countryButton = nullptr,
              *certificatesButton = nullptr, *sureButton = nullptr;
  QScrollArea *formScrollView = nullptr;
  int letfBarBtnLeftConstrait = 0, rightBarBtnRightConstrait = 47, sureButtonBottom = 15,
      topNavigationViewHight = 64;

  void cameraButton();
  void sexButtonClick();
  void certificatesButtonClick();
  void countryButtonClick();
  void sureButtonClick();
  void backViewController();
  void textFieldDidChange(QLineEdit *field);
  void alertViewClickedButtonAtIndex(QMessageBox *alert, int index);
  bool gestureRecognizerShouldBegin(platform::ui::InteractivePopGesture *gesture) override;

  nlohmann::json setPeopleJsonEnable(const ZQFacePersonInfo &person) const;
  void pushToFaceImportFailViewWithErrorCode(int64_t errorCode);
  void reSetData();
  bool isCanBackToOtherController() const;
  // What the photo handler does with the cropped face picture.
  void didSelectPhoto(const std::string &jpeg);
  // The form as the rules read it.
  ZQLibraryFormRules::PersonForm visibleForm() const;

 protected:
  void initViews() override;
  void initListener() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  bool event(QEvent *event) override;

 private:
  void applyReply(int64_t code, const nlohmann::json &response);
  void showChosen(QLabel *label, const QString &text);
  void showPlaceholders();
};
