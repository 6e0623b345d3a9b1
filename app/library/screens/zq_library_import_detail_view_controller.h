#pragma once
// A library's import form, one screen over the library kind: for a vehicle
// library one licence plate, for a face library one person (name, gender,
// identity document, region and one face photo). Either is sent to the
// library chosen in the list, then the success or failure page follows; the
// back button and the swipe ask first while the form holds entries. The
// list opens it with ZQOpen(ZQLibraryImportDetailInput); its rules are
// app/library's ZQLibraryFormRules. The routing table names each kind's
// form (ZQFaceImportDetailViewController, ZQCarImportDetailViewController),
// which only fix the kind.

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
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_library.h"
#include "app/library/screens/zq_face_import_view_controller.h"
#include "app/library/zq_library_form_rules.h"

class ZQLibraryImportDetailViewController : public ZQBaseViewController,
                                            public ZQOpensWith<ZQLibraryImportDetailInput> {
  Q_OBJECT

 public:
  using Device = ZQZezeApi::Device;
  using Kind = ZQLibraryKind;
  ~ZQLibraryImportDetailViewController() override;

  Kind kind() const { return kind_; }
  void openWith(const ZQLibraryImportDetailInput &input) override;

  // The library the form sends to.
  struct Library {
    int32_t id = 0;
    std::string name;
  };
  Library library;
  Device deviceInfo;
  QPointer<QMessageBox> showAlert;  // leaving with entries

  QLabel *titleLable = nullptr;
  QPushButton *sureButton = nullptr;
  int letfBarBtnLeftConstrait = 0, rightBarBtnRightConstrait = 47, sureButtonBottom = 15,
      topNavigationViewHight = 64;

  // ---- the plate form (vehicles)
  QLineEdit *carNumberTextField = nullptr;

  // ---- the person form (faces)
  int32_t faceGender = 0;
  int32_t indentificationType = 0;
  std::string photoImageData;  // the face picture's JPEG, empty for none
  QPointer<QMessageBox> sexAlert, certificatesAlert;
  QPointer<ZQCountryListViewController> countryList;
  QLineEdit *nameTextField = nullptr, *provinceTextField = nullptr, *cityTextField = nullptr,
            *certificatesNumberTextField = nullptr;
  QLabel *sexLabel = nullptr, *countryLabel = nullptr, *certificatesLabel = nullptr;
  QLabel *faceImageView = nullptr, *addPhotoTipLable = nullptr;
  QPushButton *photoButton = nullptr, *sexButton = nullptr, *countryButton = nullptr,
              *certificatesButton = nullptr;
  QScrollArea *formScrollView = nullptr;

  void sureButtonClick();
  void backViewController();
  void textFieldDidChange(QLineEdit *field);
  void alertViewClickedButtonAtIndex(QMessageBox *alert, int index);
  bool gestureRecognizerShouldBegin(platform::ui::InteractivePopGesture *gesture) override;
  // Whether the form holds nothing to lose: a plate form without a plate, a
  // person form as it opened.
  bool isCanBackToOtherController() const;

  // The plate form's: whether the edit may happen (always); it also decides
  // the send button.
  bool textFieldShouldChangeCharacters(int position, int length, const QString &replacement);
  nlohmann::json setCarJsonEnable(const ZQCarDetialInfo &car) const;

  // The person form's.
  void cameraButton();
  void sexButtonClick();
  void certificatesButtonClick();
  void countryButtonClick();
  nlohmann::json setPeopleJsonEnable(const ZQFacePersonInfo &person) const;
  void pushToFaceImportFailViewWithErrorCode(int64_t errorCode);
  void reSetData();
  // What the photo handler does with the cropped face picture.
  void didSelectPhoto(const std::string &jpeg);
  // The form as the rules read it.
  ZQLibraryFormRules::PersonForm visibleForm() const;

 protected:
  ZQLibraryImportDetailViewController(Kind kind, const char *identifier, QWidget *parent);
  void initViews() override;
  void initListener() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  void buildPlateForm();
  void buildPersonForm();
  void layOutPlateForm();
  void layOutPersonForm();
  // The kind's checks before sending; false (with its toast) stops the send.
  bool mayBeSent() const;
  nlohmann::json body() const;
  void applyReply(int64_t code, const nlohmann::json &response);
  void showChosen(QLabel *label, const QString &text);
  void showPlaceholders();

  Kind kind_;
};

// The routing table's names of the form, each fixing the kind.
class ZQFaceImportDetailViewController : public ZQLibraryImportDetailViewController {
  Q_OBJECT
 public:
  explicit ZQFaceImportDetailViewController(QWidget *parent = nullptr);
};

class ZQCarImportDetailViewController : public ZQLibraryImportDetailViewController {
  Q_OBJECT
 public:
  explicit ZQCarImportDetailViewController(QWidget *parent = nullptr);
};
