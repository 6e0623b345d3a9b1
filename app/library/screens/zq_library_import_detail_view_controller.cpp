/*
 * Runs two import forms, one for a person and one for a vehicle plate, that share one class and
 * differ by kind_. initViews builds the form for its kind, and initListener then connects the
 * widgets made there. Sending goes through mayBeSent and body on the main thread, the request runs
 * on a background queue, and the answer returns to the main queue, where applyReply opens the
 * success or failure page. The picker labels double as state: a label that still shows its
 * placeholder counts as not chosen. isCanBackToOtherController decides whether leaving has to be
 * confirmed.
 */
#include "app/library/screens/zq_library_import_detail_view_controller.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_base_item_button.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/library/screens/zq_face_photo_flow.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/text_change_filter.h"

namespace {

namespace rules = ZQLibraryFormRules;

constexpr int kPersonRowHeight = 48;
constexpr int kPersonPhotoSide = 110;
constexpr int kPersonSendHeight = 40;
constexpr int kPlateRowHeight = 48;
constexpr int kPlateSendHeight = 40;

std::string personText(const QString &s) { return s.toStdString(); }

// The field comes back without a parent; personRow gives it one by placing it in a row.
QLineEdit *personField(const char *objectName, const char *placeholderKey) {
  auto *field = new QLineEdit;
  field->setObjectName(objectName);
  field->setPlaceholderText(localizedText(placeholderKey));
  field->setInputMethodHints(Qt::ImhPreferNumbers);
  zqSetRole(field, "clearBodyField");
  return field;
}

// A picker label with a button over the whole row that opens its choice.
QLabel *personPicker(const char *objectName, QPushButton **button) {
  // Label and button come back without a parent, and personRow places both. The button's object
  // name derives from the label's, so "sexLabel" gives "sexButton".
  auto *label = new QLabel;
  label->setObjectName(objectName);
  *button = new QPushButton;
  (*button)->setObjectName(QString(objectName).replace("Label", "Button"));
  (*button)->setFlat(true);
  (*button)->setText(QString::fromUtf8("›"));
  (*button)->setFixedWidth(28);
  zqSetRole(*button, "rowChevron");
  return label;
}

// Needs a form that already has its layout, since the finished row is added to it. The control
// takes the width left over by the 96-point caption and the optional chooser.
void personRow(QWidget *form, const char *objectName, const char *captionKey, QWidget *control,
               QPushButton *chooser = nullptr) {
  auto *row = new QWidget(form);
  row->setFixedHeight(kPersonRowHeight);
  row->setObjectName(objectName);
  row->setAttribute(Qt::WA_StyledBackground);
  // Selecting by object name keeps the border and background on the row itself; a bare QWidget
  // rule would also reach the caption and the control inside it.
  row->setStyleSheet(
      ZQKitStyle::sheet("QWidget#%1 { border-bottom: 1px solid $line; background: $white; }")
          .arg(objectName));
  auto *h = new QHBoxLayout(row);
  h->setContentsMargins(16, 0, 8, 0);
  auto *caption = new QLabel(localizedText(captionKey), row);
  caption->setFixedWidth(96);
  zqSetRole(caption, "body");
  h->addWidget(caption);
  control->setParent(row);
  h->addWidget(control, 1);
  if (chooser) {
    chooser->setParent(row);
    h->addWidget(chooser);
  }
  form->layout()->addWidget(row);
}

// A choice alert: one button per choice in order, then "取消".
QMessageBox *personChoiceAlert(QWidget *parent, const char *messageKey,
                               const std::vector<rules::Choice> &choices,
                               std::function<void(const rules::Choice &)> chosen) {
  auto *box = new ZQAlertController(parent);
  box->setObjectName(messageKey);
  box->setText(localizedText(messageKey));
  // The box deletes itself when closed, so a caller must not count on the returned pointer after
  // that.
  box->setAttribute(Qt::WA_DeleteOnClose);
  for (const rules::Choice &c : choices) {
    QAbstractButton *b = box->addButton(localizedText(c.key), QMessageBox::ActionRole);
    // A click comes after this function has returned, so the lambda holds its own copies of the
    // choice and the handler.
    const rules::Choice choice = c;
    QObject::connect(b, &QAbstractButton::clicked, box, [chosen, choice] { chosen(choice); });
  }
  // No handler is connected, so cancelling leaves the earlier choice as it was.
  box->addButton(localizedText("取消"), QMessageBox::RejectRole)->setObjectName("cancelButton");
  // Returns at once, without waiting for an answer; the choice arrives later through the handler.
  box->open();
  return box;
}

}  // namespace

ZQLibraryImportDetailViewController::ZQLibraryImportDetailViewController(Kind kind,
                                                                         const char *identifier,
                                                                         QWidget *parent)
    : ZQBaseViewController(parent), kind_(kind) {
  setIdentifier(identifier);
}

ZQLibraryImportDetailViewController::~ZQLibraryImportDetailViewController() = default;

// The crop screen's close button searches the navigation stack for this class name or identifier,
// so a rename here has to be made there too.
ZQFaceImportDetailViewController::ZQFaceImportDetailViewController(QWidget *parent)
    : ZQLibraryImportDetailViewController(Kind::Faces, "ZQFaceImportDetailViewController", parent) {
}

ZQCarImportDetailViewController::ZQCarImportDetailViewController(QWidget *parent)
    : ZQLibraryImportDetailViewController(Kind::Vehicles, "ZQCarImportDetailViewController",
                                          parent) {}

// Works before and after the view is built: with no title label yet, the name is just stored and
// initViews shows it later.
void ZQLibraryImportDetailViewController::openWith(const ZQLibraryImportDetailInput &input) {
  deviceInfo = input.device;
  library = {input.libraryId, input.libraryName};
  if (titleLable) titleLable->setText(QString::fromStdString(library.name));
}

void ZQLibraryImportDetailViewController::initViews() {
  installNavigationBar();
  titleLable = navigationTitleLabel;
  titleLable->setObjectName("titleLable");
  setAttribute(Qt::WA_StyledBackground);
  // The type selector also matches subclasses, so one rule serves both the person and the plate
  // form.
  setStyleSheet(
      ZQKitStyle::sheet("ZQLibraryImportDetailViewController { background: $groundLight; }"));
  // Comes before the button styling below, because sureButton is made inside the build methods.
  if (kind_ == Kind::Vehicles)
    buildPlateForm();
  else
    buildPersonForm();
  if (!library.name.empty()) titleLable->setText(QString::fromStdString(library.name));
  ZQBaseItemButton::setCustomaryButton(sureButton);
  // setStyleSheet replaces the whole sheet, so the title rule is appended to the one the button
  // already has.
  sureButton->setStyleSheet(sureButton->styleSheet() + ZQKitStyle::customaryTitle());
  // The person form can always be sent, its checks run on sending; the
  // plate form waits for a plate.
  sureButton->setEnabled(kind_ == Kind::Faces);
  if (kind_ == Kind::Faces) showPlaceholders();
}

void ZQLibraryImportDetailViewController::buildPlateForm() {
  auto *row = new QWidget(this);
  row->setObjectName("carNumberView");
  row->setAttribute(Qt::WA_StyledBackground);
  row->setStyleSheet(ZQKitStyle::sheet("QWidget#carNumberView { background: $white; }"));
  auto *caption = new QLabel(localizedText("车牌号"), row);
  caption->setObjectName("carNumberCaption");
  zqSetRole(caption, "body");
  // The caption ends at 16 + 96 = 112, which is where layOutPlateForm starts the text field;
  // change the two together.
  caption->setGeometry(16, 0, 96, kPlateRowHeight);
  carNumberTextField = new QLineEdit(row);
  carNumberTextField->setObjectName("carNumberTextField");
  carNumberTextField->setPlaceholderText(localizedText("请输入车牌号"));
  zqSetRole(carNumberTextField, "clearBodyField");
  sureButton = new QPushButton(localizedText("确定"), this);
  sureButton->setObjectName("sureButton");
}

void ZQLibraryImportDetailViewController::buildPersonForm() {
  formScrollView = new QScrollArea(this);
  formScrollView->setObjectName("formScrollView");
  formScrollView->setFrameShape(QFrame::NoFrame);
  // Lets the content follow the width of the scroll area, so the rows stretch with the window.
  formScrollView->setWidgetResizable(true);
  // A phone's form scrolls without a bar beside it; the wheel and drags still scroll.
  formScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  formScrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *content = new QWidget;
  content->setObjectName("faceImportContent");
  content->setStyleSheet(
      ZQKitStyle::sheet("QWidget#faceImportContent { background: $groundLight; }"));
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 16, 0, 16);
  column->setSpacing(0);

  auto *photoArea = new QWidget(content);
  // The 150 points hold the 110-point picture, a gap of 8 and the 20-point tip, with 12 left over
  // before the first row. The positions are set in layOutPersonForm.
  photoArea->setFixedHeight(kPersonPhotoSide + 40);
  faceImageView = new QLabel(photoArea);
  faceImageView->setObjectName("faceImageView");
  faceImageView->setAlignment(Qt::AlignCenter);
  zqSetRole(faceImageView, "clear");
  addPhotoTipLable = new QLabel(localizedText("点击添加人脸照片"), photoArea);
  addPhotoTipLable->setObjectName("addPhotoTipLable");
  addPhotoTipLable->setAlignment(Qt::AlignCenter);
  zqSetRole(addPhotoTipLable, "hint");
  photoButton = new QPushButton(photoArea);
  photoButton->setObjectName("cameraButton");
  photoButton->setFlat(true);
  zqSetRole(photoButton, "bare");
  column->addWidget(photoArea);

  auto *form = new QWidget(content);
  form->setObjectName("faceImportForm");
  // The form needs its layout before the first personRow call, which adds to it. The order of the
  // calls is the order on screen.
  auto *rows = new QVBoxLayout(form);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  nameTextField = personField("nameTextField", "请输入姓名");
  personRow(form, "nameView", "姓名", nameTextField);
  sexLabel = personPicker("sexLabel", &sexButton);
  personRow(form, "sexView", "性别", sexLabel, sexButton);
  certificatesLabel = personPicker("certificatesLabel", &certificatesButton);
  personRow(form, "certificatesView", "证件类型", certificatesLabel, certificatesButton);
  certificatesNumberTextField = personField("certificatesNumberTextField", "请输入证件号");
  personRow(form, "certificatesNumberView", "证件号", certificatesNumberTextField);
  countryLabel = personPicker("countryLabel", &countryButton);
  personRow(form, "countryView", "国家或地区", countryLabel, countryButton);
  provinceTextField = personField("provinceTextField", "请输入省份");
  personRow(form, "provinceView", "省份", provinceTextField);
  cityTextField = personField("cityTextField", "请输入城市");
  personRow(form, "cityView", "城市", cityTextField);
  column->addWidget(form);
  // Takes up spare height on a tall screen, so the rows stay together at the top.
  column->addStretch(1);
  formScrollView->setWidget(content);

  // A child of the screen rather than of the scrolled content, so it keeps its place while the
  // form scrolls.
  sureButton = new QPushButton(localizedText("确定"), this);
  sureButton->setObjectName("sureButton");
  faceGender = 0;
}

void ZQLibraryImportDetailViewController::initListener() {
  ZQBaseViewController::initListener();
  // Drops the connections the back button already has to this screen. Otherwise an earlier handler
  // could leave the form without the question that backViewController asks.
  disconnect(navigationBar()->backButton, nullptr, this, nullptr);
  connect(navigationBar()->backButton, &QPushButton::clicked, this,
          [this] { backViewController(); });
  connect(sureButton, &QPushButton::clicked, this, [this] { sureButtonClick(); });
  if (kind_ == Kind::Vehicles) {
    // The filter is asked before an edit and textChanged reports after it, so the send button
    // follows the text at both moments.
    platform::ui::TextChangeFilter::install(
        carNumberTextField, [this](int position, int length, const QString &replacement) {
          return textFieldShouldChangeCharacters(position, length, replacement);
        });
    connect(carNumberTextField, &QLineEdit::textChanged, this,
            [this] { textFieldDidChange(carNumberTextField); });
    return;
  }
  connect(photoButton, &QPushButton::clicked, this, [this] { cameraButton(); });
  connect(sexButton, &QPushButton::clicked, this, [this] { sexButtonClick(); });
  connect(certificatesButton, &QPushButton::clicked, this, [this] { certificatesButtonClick(); });
  connect(countryButton, &QPushButton::clicked, this, [this] { countryButtonClick(); });
  for (QLineEdit *field :
       {nameTextField, provinceTextField, cityTextField, certificatesNumberTextField}) {
    // The filter tells the limit while an input method composes.
    platform::ui::TextChangeFilter::install(field, [](int, int, const QString &) { return true; });
    connect(field, &QLineEdit::textChanged, this, [this, field] { textFieldDidChange(field); });
  }
}

// Works out what the text will be, since the field still holds the old one: with "AB1", position
// 2, length 1 and an empty replacement give "AB". It refuses no edit and just sets the send
// button; an edit that removes the whole text disables it.
bool ZQLibraryImportDetailViewController::textFieldShouldChangeCharacters(
    int position, int length, const QString &replacement) {
  const QString after = carNumberTextField->text().replace(position, length, replacement);
  sureButton->setEnabled(!after.isEmpty());
  return true;
}

void ZQLibraryImportDetailViewController::textFieldDidChange(QLineEdit *field) {
  if (field == carNumberTextField) {
    // Shortened before the button is decided, so the check below sees the text that remains.
    zqLibraryLimitBytes(carNumberTextField, rules::kNameLimit);
    // A text set whole (a clear, a paste the filter let through) decides too.
    sureButton->setEnabled(!carNumberTextField->text().isEmpty());
    return;
  }
  // The document number has a limit of its own; the name, province and city share the one the
  // plate also uses.
  zqLibraryLimitBytes(field, field == certificatesNumberTextField ? rules::kDocumentNumberLimit
                                                                  : rules::kNameLimit);
}

void ZQLibraryImportDetailViewController::viewWillAppear(bool animated) {
  ZQBaseViewController::viewWillAppear(animated);
  // The tip is shown just while there is no photo. The plate form has no tip label, hence the
  // check.
  if (addPhotoTipLable) addPhotoTipLable->setVisible(photoImageData.empty());
}

void ZQLibraryImportDetailViewController::viewDidLayoutSubviews() {
  ZQBaseNavigationBar *bar = navigationBar();
  if (bar) {
    const auto insets = zqLibraryFormInsets(this);
    // Without insets the pass ends before the base class and the form are laid out, and the
    // earlier positions stay.
    if (!insets) return;
    // Stored before the layout methods below run, because they read these members and not the
    // insets.
    letfBarBtnLeftConstrait = insets->left;
    rightBarBtnRightConstrait = insets->right;
    sureButtonBottom = insets->bottom;
    topNavigationViewHight = insets->topBar;
    bar->setMetrics(insets->topBar, insets->left, insets->left);
  }
  ZQBaseViewController::viewDidLayoutSubviews();
  if (!bar) return;
  if (kind_ == Kind::Vehicles)
    layOutPlateForm();
  else
    layOutPersonForm();
}

// With a width of 375 and a left inset of 16, the row is 343 wide, the text field 215, and the
// button starts at 63 and is 249 wide, which leaves 63 on both sides. The max calls keep a narrow
// window from giving negative widths.
void ZQLibraryImportDetailViewController::layOutPlateForm() {
  if (!carNumberTextField) return;
  const int left = letfBarBtnLeftConstrait;
  const int w = std::max(0, width() - 2 * left);
  QWidget *row = carNumberTextField->parentWidget();
  row->setGeometry(left, contentTop() + 16, w, kPlateRowHeight);
  carNumberTextField->setGeometry(112, 0, std::max(0, w - 112 - 16), kPlateRowHeight);
  // QRect's bottom() is the last row inside, so a row at 80 with height 48 ends at 127 and the
  // button starts at 167.
  sureButton->setGeometry(left + 47, row->geometry().bottom() + 40, std::max(0, w - 94),
                          kPlateSendHeight);
}

void ZQLibraryImportDetailViewController::layOutPersonForm() {
  if (!formScrollView) return;
  const int top = contentTop();
  const int left = letfBarBtnLeftConstrait;
  // The button is placed from the bottom up and the scroll area gets what remains above it: with a
  // height of 800 and a bottom inset of 20 the button starts at 740 and the form ends at 728.
  const int sendTop = height() - sureButtonBottom - kPersonSendHeight;
  sureButton->setGeometry(left + 47, sendTop,
                          std::max(0, width() - left - 47 - rightBarBtnRightConstrait),
                          kPersonSendHeight);
  formScrollView->setGeometry(left, top, std::max(0, width() - 2 * left),
                              std::max(0, sendTop - 12 - top));
  QWidget *photoArea = faceImageView->parentWidget();
  const int w = formScrollView->width();
  const int x = (w - kPersonPhotoSide) / 2;
  faceImageView->setGeometry(x, 0, kPersonPhotoSide, kPersonPhotoSide);
  photoButton->setGeometry(x, 0, kPersonPhotoSide, kPersonPhotoSide);
  addPhotoTipLable->setGeometry(0, kPersonPhotoSide + 8, w, 20);
  photoArea->setMinimumWidth(0);
  // The add picture is drawn just while no photo is held; otherwise a new layout pass would cover
  // the preview.
  if (photoImageData.empty())
    faceImageView->setPixmap(
        zqLibraryPicture("添加人脸照片", QSize(kPersonPhotoSide, kPersonPhotoSide)));
  // Keeps the flat button above the picture of the same size, so a click on the picture reaches
  // it.
  photoButton->raise();
}

// Text and colour change together: the text is what visibleForm later reads as the choice, and
// black replaces the placeholder grey.
void ZQLibraryImportDetailViewController::showChosen(QLabel *label, const QString &text) {
  label->setText(text);
  label->setStyleSheet(ZQKitStyle::sheet("font-size: $bodySize; color: $black;"));
}

// Puts the pickers back to not chosen. visibleForm passes the same localized keys along for
// comparison, so both places have to use the same ones.
void ZQLibraryImportDetailViewController::showPlaceholders() {
  const QString style = ZQKitStyle::sheet("font-size: $bodySize; color: %1;")
                            .arg(ZQKitStyle::hex(ZQKitPalette::kPersonFormGrey));
  sexLabel->setText(localizedText(rules::kGenderPlaceholder));
  countryLabel->setText(localizedText(rules::kCountryPlaceholder));
  certificatesLabel->setText(localizedText(rules::kDocumentPlaceholder));
  for (QLabel *l : {sexLabel, countryLabel, certificatesLabel}) l->setStyleSheet(style);
}

void ZQLibraryImportDetailViewController::sexButtonClick() {
  // The alert's handler runs later, so it goes through a guarded pointer and does nothing once the
  // form is gone.
  QPointer<ZQLibraryImportDetailViewController> self(this);
  sexAlert = personChoiceAlert(this, rules::kGenderPlaceholder, rules::genderChoices(),
                               [self](const rules::Choice &c) {
                                 if (!self) return;
                                 // The value goes into the request and the text onto the form, so
                                 // they are set together.
                                 self->faceGender = c.value;
                                 self->showChosen(self->sexLabel, localizedText(c.key));
                               });
}

void ZQLibraryImportDetailViewController::certificatesButtonClick() {
  QPointer<ZQLibraryImportDetailViewController> self(this);
  certificatesAlert = personChoiceAlert(
      this, rules::kDocumentPlaceholder, rules::documentChoices(), [self](const rules::Choice &c) {
        if (!self) return;
        self->indentificationType = c.value;
        self->showChosen(self->certificatesLabel, localizedText(c.key));
      });
}

void ZQLibraryImportDetailViewController::countryButtonClick() {
  auto *list = new ZQCountryListViewController;
  // Marked before its view loads: the rows made then show no calling code.
  list->isFaceimportType = true;
  list->loadViewIfNeeded();
  // Takes the key of the first stored country; with nothing stored, or an empty table, the list
  // gets an empty code.
  std::string defaultCode;
  if (auto countries = ZQPublicUtil::storage().readDefalutCountry();
      countries && !countries->empty())
    defaultCode = countries->begin()->first;
  list->setDefaultCountryCode(defaultCode);
  QPointer<ZQLibraryImportDetailViewController> self(this);
  list->addDidSelectCountryBlock([self](const ZQCountryChoice &choice) {
    if (!self) return;
    // The name on the label is all that is kept of the choice; visibleForm reads it from there
    // when the form is sent.
    self->showChosen(self->countryLabel, QString::fromStdString(choice.countryName));
    self->dismissViewControllerAnimated(true);
  });
  countryList = list;
  presentViewController(list, true);
}

void ZQLibraryImportDetailViewController::cameraButton() {
  QPointer<ZQLibraryImportDetailViewController> self(this);
  platform::ui::ViewController *camera =
      zqMakeFaceCameraScreen([self](const std::vector<uint8_t> &jpeg) {
        if (self) self->didSelectPhoto(std::string(jpeg.begin(), jpeg.end()));
      });
  if (!camera) return;
  if (platform::ui::NavigationController *nav = navigationController())
    nav->pushViewController(camera, true);
  else
    delete camera;
}

// Runs inside the crop screen's confirm click. The scaled picture is just the preview, 82 by 110
// for a 3:4 photo of 810 by 1080; the JPEG bytes are kept as received for the request.
void ZQLibraryImportDetailViewController::didSelectPhoto(const std::string &jpeg) {
  QPixmap picture;
  picture.loadFromData(reinterpret_cast<const uchar *>(jpeg.data()), static_cast<uint>(jpeg.size()),
                       "JPEG");
  faceImageView->setPixmap(picture.scaled(kPersonPhotoSide, kPersonPhotoSide, Qt::KeepAspectRatio,
                                          Qt::SmoothTransformation));
  // Stored before the pop, because viewWillAppear hides the tip on the strength of this data.
  photoImageData = jpeg;
  // Whatever is above the form now is the photo's camera and crop screens.
  platform::ui::NavigationController *nav = navigationController();
  // Pops only when the form is in the stack and not already on top. One step without animation
  // removes both the camera and the crop screen.
  if (nav && nav->topViewController() != this && nav->viewControllers().contains(this))
    nav->popToViewController(this, false);
}

// A snapshot of what the form shows, used for the untouched check and for the request. The
// placeholders go along so that the rules can tell a chosen text from an unchosen one.
rules::PersonForm ZQLibraryImportDetailViewController::visibleForm() const {
  rules::PersonForm f;
  f.name = personText(nameTextField->text());
  f.province = personText(provinceTextField->text());
  f.city = personText(cityTextField->text());
  f.documentNumber = personText(certificatesNumberTextField->text());
  f.genderText = personText(sexLabel->text());
  f.countryText = personText(countryLabel->text());
  f.documentText = personText(certificatesLabel->text());
  f.genderPlaceholder = personText(localizedText(rules::kGenderPlaceholder));
  f.countryPlaceholder = personText(localizedText(rules::kCountryPlaceholder));
  f.documentPlaceholder = personText(localizedText(rules::kDocumentPlaceholder));
  f.hasPhoto = !photoImageData.empty();
  return f;
}

// True while nothing would be lost by leaving. Both the back button and the swipe back depend on
// it.
bool ZQLibraryImportDetailViewController::isCanBackToOtherController() const {
  if (kind_ == Kind::Vehicles) return carNumberTextField->text().isEmpty();
  return rules::isUntouched(visibleForm());
}

nlohmann::json ZQLibraryImportDetailViewController::setCarJsonEnable(
    const ZQCarDetialInfo &car) const {
  return ZQLibraryRecords::carBody(car);
}

nlohmann::json ZQLibraryImportDetailViewController::setPeopleJsonEnable(
    const ZQFacePersonInfo &person) const {
  return ZQLibraryRecords::peopleBody(person);
}

// Shows the reason itself when sending is refused, so the caller just returns. With no device set,
// reachability is asked for an empty id.
bool ZQLibraryImportDetailViewController::mayBeSent() const {
  // The device's reachability: one added by its address answers over a
  // LAN without a gateway.
  const bool connected =
      ZQDeviceInfoManager::sharedInstance().canReach(deviceInfo ? deviceInfo->deviceId() : "");
  // For a person just the connection and the presence of a photo are passed; the text fields play
  // no part in this check.
  const rules::SendCheck check =
      kind_ == Kind::Vehicles
          ? rules::plateSendCheck(connected, carNumberTextField->text().toStdString())
          : rules::personSendCheck(connected, !photoImageData.empty());
  switch (check) {
    case rules::SendCheck::NoNetwork:
      QMTKToast::showErrorWithText(personText(localizedText("当前网络不可用")));
      return false;
    case rules::SendCheck::NoPhoto:
      QMTKToast::showErrorWithText(personText(localizedText("请添加图片信息")));
      return false;
    case rules::SendCheck::BlankPlate:
      QMTKToast::showWarnWithText(personText(localizedText("不能为空")));
      return false;
    default: return true;
  }
}

nlohmann::json ZQLibraryImportDetailViewController::body() const {
  if (kind_ == Kind::Vehicles)
    return setCarJsonEnable(
        rules::plateOf(carNumberTextField->text().toStdString(), zqLibraryNow()));
  // Read in a statement of its own, because the order in which arguments are evaluated is not
  // fixed. This way the first time is taken before the second.
  const int64_t now = zqLibraryNow();
  return setPeopleJsonEnable(rules::personOf(visibleForm(), faceGender, indentificationType,
                                             photoImageData, now, zqLibraryNow()));
}

void ZQLibraryImportDetailViewController::sureButtonClick() {
  if (!mayBeSent()) return;
  QMTKProgressHUD::showLoading();
  // Built here on the main thread, since it reads the widgets; the background block works on
  // copies of the request, the device and the id.
  const nlohmann::json request = body();
  const auto send = kind_ == Kind::Vehicles
                        ? ZQLibraryImportServices::current().setCarLibrariesInfo
                        : ZQLibraryImportServices::current().setPeopleLibrariesInfo;
  const Device device = deviceInfo;
  const int32_t id = library.id;
  QPointer<ZQLibraryImportDetailViewController> self(this);
  platform::DispatchQueue::global()->async([self, send, device, id, request] {
    auto answer = [self](int64_t code, const nlohmann::json &response) {
      platform::mainQueue()->async([self, code, response] {
        // The form may be gone when the answer arrives. The loading sign, shown before the
        // request, still has to be taken down then.
        if (self)
          self->applyReply(code, response);
        else
          QMTKProgressHUD::dismiss();
      });
    };
    // With no service set, a failure code of -1 takes the same way back as a real answer, so the
    // loading sign is not left standing.
    if (send)
      send(device, id, request, answer);
    else
      answer(-1, nullptr);
  });
}

void ZQLibraryImportDetailViewController::applyReply(int64_t code, const nlohmann::json &response) {
  // A device that refuses the plate in "ResponseCode" refused it; a refused
  // face names its cause, and a refusal without one still shows the device's
  // code, never success.
  const int64_t result = kind_ == Kind::Vehicles
                             ? ZQLibraryRecords::plateImportResult(code, response)
                             : ZQLibraryRecords::personImportResult(code, response);
  // Taken down before either page is pushed, so the loading sign does not stay over it.
  QMTKProgressHUD::dismiss();
  if (result != 0) {
    pushToFaceImportFailViewWithErrorCode(result);
    return;
  }
  QPointer<ZQLibraryImportDetailViewController> self(this);
  // Success does not clear the form by itself; that happens when the page runs this handler. Until
  // then the entered data stays.
  zqLibraryPushResultPage(this, 0, personText(titleLable->text()), [self] {
    if (self) self->reSetData();
  });
}

// The empty handler is what keeps the input: unlike the success page's handler, it does not call
// reSetData.
void ZQLibraryImportDetailViewController::pushToFaceImportFailViewWithErrorCode(int64_t errorCode) {
  // Importing again comes back to the form as it was.
  zqLibraryPushResultPage(this, errorCode, personText(titleLable->text()), [] {});
}

void ZQLibraryImportDetailViewController::reSetData() {
  if (kind_ == Kind::Vehicles) {
    carNumberTextField->clear();
    // Clearing a field that is already empty emits no textChanged, so the button is disabled
    // explicitly.
    sureButton->setEnabled(false);
    return;
  }
  showPlaceholders();
  faceImageView->clear();
  addPhotoTipLable->show();
  // Has to be empty before the layout call at the end, which draws the add picture again only when
  // no photo is held.
  photoImageData.clear();
  // The stored values go back to 0 along with the labels; otherwise a new person would be sent
  // with the previous one's gender or document type.
  faceGender = 0;
  indentificationType = 0;
  for (QLineEdit *field :
       {nameTextField, provinceTextField, cityTextField, certificatesNumberTextField})
    field->clear();
  viewDidLayoutSubviews();
}

// An untouched form closes at once. Otherwise the alert asks, and both of its buttons report to
// alertViewClickedButtonAtIndex, with 0 for staying and 1 for leaving.
void ZQLibraryImportDetailViewController::backViewController() {
  if (isCanBackToOtherController()) {
    if (platform::ui::NavigationController *nav = navigationController())
      nav->popViewControllerAnimated(true);
    return;
  }
  QPointer<ZQLibraryImportDetailViewController> self(this);
  showAlert = ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), localizedText("返回将不保留信息，是否返回？"), 1, this, localizedText("否"),
      [self] {
        if (self) self->alertViewClickedButtonAtIndex(self->showAlert, 0);
      },
      localizedText("是"),
      [self] {
        if (self) self->alertViewClickedButtonAtIndex(self->showAlert, 1);
      },
      ZQCustomAlertView::Action::Destroys);
}

void ZQLibraryImportDetailViewController::alertViewClickedButtonAtIndex(QMessageBox *alert,
                                                                        int index) {
  // Leaves only on index 1 of the alert that is current; an answer from an earlier alert is
  // ignored.
  if (alert != showAlert || index != 1) return;
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}

// A swipe back cannot ask first, so it is refused while the form holds input and the user has to
// take the back button. On an untouched form the base class decides.
bool ZQLibraryImportDetailViewController::gestureRecognizerShouldBegin(
    platform::ui::InteractivePopGesture *gesture) {
  return isCanBackToOtherController() &&
         ZQBaseViewController::gestureRecognizerShouldBegin(gesture);
}
