#include "app/share/screens/zq_share_device_view_controller.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>
#include <cstdio>

#include "app/device/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/kit/ui/qmtk_action_sheet.h"
#include "app/kit/ui/zq_custom_alert_view.h"
#include "app/kit/ui/zq_input_limit.h"
#include "app/kit/ui/zq_kit_colors.h"
#include "app/kit/ui/zq_kit_text.h"
#include "app/kit/ui/zq_storyboard.h"
#include "app/kit/ui/zq_text_view.h"
#include "app/share/screens/zq_device_qr_code_detail_view_controller.h"
#include "app/share/screens/zq_device_qr_code_record_view_controller.h"
#include "app/share/zq_share_device_layout.h"
#include "platform/foundation/clock.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

constexpr int kShareRowHeight = 44;
constexpr int kShareHeadingHeight = 36;
constexpr int kShareGridHeight = 228;
constexpr const char *kRoleCellId = "userShareTypeCheckedTableViewCell";

QString shareText(const std::string &key) { return localizedText(key.c_str()); }

QWidget *shareBox(QWidget *parent, const char *name, const char *background) {
  auto *box = new QWidget(parent);
  box->setObjectName(name);
  box->setAttribute(Qt::WA_StyledBackground);
  box->setStyleSheet(QString("#%1 { background: %2; }").arg(name, background));
  return box;
}

QLabel *shareLabel(QWidget *parent, const char *name, const QString &text, int size,
                   const char *colour) {
  auto *label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setFont(systemFontOfSize(size));
  label->setStyleSheet(QString("color: %1; background: transparent;").arg(colour));
  return label;
}

QLineEdit *shareField(QWidget *parent, const char *name, bool readOnly) {
  auto *field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setReadOnly(readOnly);
  field->setFrame(false);
  field->setAlignment(readOnly ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft);
  field->setFont(systemFontOfSize(14));
  field->setStyleSheet("color: #424242; background: transparent;");
  return field;
}

// A transparent button over a row, grey while held.
QPushButton *shareCover(QWidget *parent, const char *name) {
  auto *button = new QPushButton(parent);
  button->setObjectName(name);
  button->setFlat(true);
  button->setStyleSheet(
      "QPushButton { border: none; background: transparent; }"
      " QPushButton:pressed { background: rgba(217, 217, 217, 120); }");
  return button;
}

QPushButton *shareBarButton(QWidget *parent, const char *name, const QString &title) {
  auto *button = new QPushButton(title, parent);
  button->setObjectName(name);
  button->setFont(systemFontOfSize(16));
  return button;
}

// The parts of "yyyy-MM-dd HH:mm:ss" for the picker (zeros when it is not
// one).
tagVEXTALTime shareExpiryParts(const std::string &text) {
  tagVEXTALTime t{};
  unsigned v[6] = {};
  if (std::sscanf(text.c_str(), "%u-%u-%u %u:%u:%u", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) == 6)
    t = {v[0], v[1], v[2], v[3], v[4], v[5]};
  return t;
}

// One row of the role list: the check mark, the name and the line under it,
// each found again by its tag.
class ZQShareRoleCell : public platform::ui::TableViewCell {
 public:
  ZQShareRoleCell() : platform::ui::TableViewCell(kRoleCellId) {
    setAttribute(Qt::WA_StyledBackground);
    check = new QLabel(this);
    check->setProperty("tag", 10000);
    check->setPixmap(checkPicture());
    check->setScaledContents(true);
    name = shareLabel(this, "roleName", QString(), 14, "#424242");
    name->setProperty("tag", 10001);
    line = shareBox(this, "roleLine", "#dee2ed");
    line->setProperty("tag", 10002);
  }
  // The model's row for the table's width: texts, marks and frames.
  void fill(const ZQShareDeviceModel::RoleRow &r) {
    name->setText(QString::fromStdString(r.name));
    check->setVisible(r.checked);
    line->setVisible(!r.separatorHidden);
    setStyleSheet(r.roundedBottom ? "background: white; border-bottom-left-radius: 10px;"
                                    " border-bottom-right-radius: 10px;"
                                  : "background: white;");
    check->setGeometry(roleRect(r.check));
    name->setGeometry(roleRect(r.label));
    line->setGeometry(roleRect(r.separator));
  }
  static QRect roleRect(const ZQShareRect &f) {
    return QRect(qRound(f.x), qRound(f.y), qRound(f.width), qRound(f.height));
  }
  static QPixmap checkPicture() {
    QPixmap bundled = imageNamed("share_user_checked");
    if (!bundled.isNull()) return bundled;
    QPixmap drawn(44, 44);
    drawn.fill(Qt::transparent);
    QPainter p(&drawn);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(themeColorWithName("navigation.backgroundcolor.portrait"), 5));
    p.drawPolyline(QPolygonF({QPointF(8, 22), QPointF(18, 32), QPointF(36, 12)}));
    return drawn;
  }
  QLabel *check;
  QLabel *name;
  QWidget *line;
};

}  // namespace

std::optional<ZQShareDeviceModel::Services> &ZQShareDeviceViewController::testServices() {
  static std::optional<ZQShareDeviceModel::Services> services;
  return services;
}

ZQShareDeviceViewController::ZQShareDeviceViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  setObjectName("ZQShareDeviceViewController");
}

ZQShareDeviceViewController::~ZQShareDeviceViewController() {
  // The share password is not kept past its screen.
  if (model_) model_->screenWillGo();
  if (QRCodeConfirmPwdTextField) QRCodeConfirmPwdTextField->clear();
}

void ZQShareDeviceViewController::setShareVCModle(uint64_t modle, uint64_t type,
                                                  std::shared_ptr<ZQDeviceInfoBean> device,
                                                  std::shared_ptr<ZQChannelInfoBean> channel) {
  modle_ = modle;
  type_ = type;
  device_ = std::move(device);
  channel_ = std::move(channel);
}

ZQShareDeviceModel::Presenter ZQShareDeviceViewController::presenter() {
  QPointer<ZQShareDeviceViewController> self(this);
  ZQShareDeviceModel::Presenter p;
  p.toast = [](const std::string &key) { QMTKToast::showWithText(shareText(key).toStdString()); };
  p.errorToast = [](const std::string &key) {
    QMTKToast::showErrorWithText(shareText(key).toStdString());
  };
  p.toastText = [](const std::string &text) { QMTKToast::showWithText(text); };
  p.showLoading = [] { QMTKProgressHUD::showLoading(); };
  p.dismissLoading = [] { QMTKProgressHUD::dismiss(); };
  p.close = [self] {
    if (self) self->closeScreen();
  };
  p.requestFailed = [self](const QMTKHttpResponse &reply) {
    if (!self) return;
    if (self->progressHudErrorHandler)
      self->progressHudErrorHandler(reply);
    else
      QMTKProgressHUD::dismiss();
    self->refresh();
  };
  p.openQRCode = [self](const ZQQRCodeInfoBean &record) {
    if (!self || !self->navigationController()) return;
    platform::ui::NavigationController *nav = self->navigationController();
    auto *list = ZQStoryboard::ZQInstantiateViewControllerWithidentifier(
        "ZQDeviceQRCodeRecordViewController");
    auto *detail = ZQStoryboard::ZQInstantiateViewControllerWithidentifier(
        "ZQDeviceQRCodeDetailViewController");
    if (list) nav->pushViewController(list, false);
    if (auto *d = dynamic_cast<ZQDeviceQRCodeDetailViewController *>(detail)) {
      d->delegate = dynamic_cast<ZQDeviceQRCodeRecordViewController *>(list);
      d->delegateObject = list;
      d->qrCodeBean = std::make_shared<ZQQRCodeInfoBean>(record);
      d->calledByShareDevice = true;
    }
    if (detail) nav->pushViewController(detail, true);
    // Queued so that it shows over the screens just pushed.
    QMetaObject::invokeMethod(
        nav, [] { QMTKToast::showWithText(shareText("二维码生成成功").toStdString()); },
        Qt::QueuedConnection);
  };
  return p;
}

void ZQShareDeviceViewController::closeScreen() {
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}

// Openers below this library (the devices manager) cannot call
// setShareVCModle; they set the same inputs as properties.
void ZQShareDeviceViewController::takeOpenerProperties() {
  if (device_) return;
  device_ = property("deviceInfo").value<std::shared_ptr<ZQDeviceInfoBean>>();
  channel_ = property("channelInfo").value<std::shared_ptr<ZQChannelInfoBean>>();
  // The share-record list names the device by its cloud name and the
  // channel by its index (0: the whole device).
  const QString jqName = property("deviceJqName").toString();
  if (!device_ && !jqName.isEmpty())
    device_ =
        ZQDeviceInfoManager::sharedInstance().cloudDeviceInfoByDeviceJqName(jqName.toStdString());
  const int channelIndex = property("channelIndex").toInt();
  if (device_ && !channel_ && channelIndex > 0) {
    for (const auto &c : device_->channelList())
      if (c && c->channelDetailInfo() && c->channelDetailInfo()->channelIndex() == channelIndex)
        channel_ = c;
    if (!channel_) {
      channel_ = std::make_shared<ZQChannelInfoBean>();
      channel_->channelDetailInfo()->setChannelIndex(channelIndex);
      channel_->channelDetailInfo()->setChannelName(
          property("channelName").toString().toStdString());
    }
  }
  modle_ = property("shareVCModle").toULongLong();
  type_ = property("shareVCType").toULongLong();
  if (modle_ != 1) return;
  record_.account = property("currentRecordAccount").toString().toStdString();
  record_.permission = property("currentRecordPermission").toString().toStdString();
  record_.expired = property("currentRecordExpired").toString().toStdString();
  record_.date = property("currentRecordDate").toDouble();
  record_.secName = property("currentRecordSecName").toString().toStdString();
}

void ZQShareDeviceViewController::initData() {
  ZQBaseViewController::initData();
  takeOpenerProperties();
  ZQShareDeviceModel::Services services;
  if (testServices()) {
    services = *testServices();
  } else {
    store_ = std::make_unique<ZQShareUsersStore>(ZQShareUsersStore::getPlistPath());
    ZQAppStorage &storage = ZQAppStorage::sharedInstance();
    auto user = storage.readUserInfo();
    services.store = store_.get();
    services.uid = user ? user->uid : std::string();
    services.appModel = storage.readAppModel();
    services.now = [] { return platform::Clock::current()->wallNow(); };
  }
  model_ = std::make_unique<ZQShareDeviceModel>(std::move(services), presenter());
  model_->setShareVCModle(modle_, type_, device_, channel_);
  model_->setRecord(record_);
  model_->targets().toast = [](const std::string &key) {
    QMTKToast::showWithText(shareText(key).toStdString());
  };
}

void ZQShareDeviceViewController::initViews() {
  ZQBaseViewController::initViews();
  installNavigationBar();
  navigationTitleLabel->setText(localizedText("共享"));
  QPushButton *back = navigationBar()->backButton;
  back->disconnect(this);
  connect(back, &QPushButton::clicked, this, &ZQShareDeviceViewController::onNavBackBtnClicked);
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("ZQShareDeviceViewController { background: #F5F6FA; }");

  deviceNameLabel = shareLabel(this, "deviceNameLabel", QString(), 16, "#424242");
  deviceNameLabel->setAlignment(Qt::AlignCenter);

  topChooseTypeBgView = shareBox(this, "topChooseTypeBgView", "white");
  topShareViewButton =
      shareBarButton(topChooseTypeBgView, "topShareViewButton", localizedText("共享给用户"));
  topQRCodeButton =
      shareBarButton(topChooseTypeBgView, "topQRCodeButton", localizedText("二维码共享"));
  for (QPushButton *b : {topShareViewButton, topQRCodeButton}) b->setCheckable(true);
  shareLine = shareBox(topChooseTypeBgView, "shareLine", "#1E88F7");
  QRCodeLine = shareBox(topChooseTypeBgView, "QRCodeLine", "#1E88F7");
  connect(topShareViewButton, &QPushButton::clicked, this,
          &ZQShareDeviceViewController::showShareTypeBgView);
  connect(topQRCodeButton, &QPushButton::clicked, this,
          &ZQShareDeviceViewController::showQRCodeBgView);

  buildShareTab();
  buildQRTab();
  buildPopups();
}

void ZQShareDeviceViewController::buildShareTab() {
  // The share tab scrolls: in landscape its editor reaches below the bar.
  auto *scroll = new QScrollArea(this);
  scroll->setObjectName("shareTypeBgView");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setStyleSheet("QScrollArea { background: transparent; }");
  shareContent = shareBox(nullptr, "shareContent", "#F5F6FA");
  scroll->setWidget(shareContent);
  shareTypeBgView = scroll;
  auto *rows = shareBox(shareContent, "shareRowsBgView", "white");
  rows->setProperty("shareRows", true);
  inputCloudAccountTitleLabel =
      shareLabel(rows, "inputCloudAccountTitleLabel", localizedText("共享给"), 14, "#424242");
  inputCloudAccountsLabel = shareLabel(rows, "inputCloudAccountsLabel", QString(), 14, "#C2C2C2");
  inputCloudAccountsLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  inputCloudAccountsCoverBtn = shareCover(rows, "inputCloudAccountsCoverBtn");
  connect(inputCloudAccountsCoverBtn, &QPushButton::clicked, this,
          &ZQShareDeviceViewController::onAddSharedUsersButtonClick);
  selectSharedUsersBtn = shareBarButton(rows, "selectSharedUsersBtn", localizedText("最近"));
  selectSharedUsersBtn->setFont(systemFontOfSize(13));
  selectSharedUsersBtn->setStyleSheet("border: none; color: #1E88F7; background: transparent;");
  connect(selectSharedUsersBtn, &QPushButton::clicked, this,
          &ZQShareDeviceViewController::onSelectSharedUsersButtonClick);
  inputCloudAccountRightBtn = shareBarButton(rows, "inputCloudAccountRightBtn", "+");
  inputCloudAccountRightBtn->setFont(systemFontOfSize(24));
  inputCloudAccountRightBtn->setStyleSheet(
      "border: none; color: #1E88F7; background: transparent;");
  connect(inputCloudAccountRightBtn, &QPushButton::clicked, this,
          &ZQShareDeviceViewController::onAddSharedUsersButtonClick);

  shareChoosePerTypeBgView = shareBox(rows, "shareChoosePerTypeBgView", "white");
  shareLabel(shareChoosePerTypeBgView, "shareChoosePerTypeTitle", localizedText("权限类型"), 14,
             "#424242")
      ->setGeometry(15, 0, 120, kShareRowHeight);
  shareChoosePerTypeTextField =
      shareField(shareChoosePerTypeBgView, "shareChoosePerTypeTextField", true);
  shareChoosePerTypeBtn = shareCover(shareChoosePerTypeBgView, "shareChoosePerTypeBtn");
  connect(shareChoosePerTypeBtn, &QPushButton::clicked, this,
          &ZQShareDeviceViewController::onChangeShareTypeButtonClick);

  auto *expiryRow = shareBox(rows, "shareExpirationTimeRow", "white");
  shareLabel(expiryRow, "shareExpirationTimeTitle", localizedText("有效期"), 14, "#424242")
      ->setGeometry(15, 0, 120, kShareRowHeight);
  shareExpirationTimeTextField = shareField(expiryRow, "shareExpirationTimeTextField", true);
  shareExpirationTimeCoverBtn = shareCover(expiryRow, "shareExpirationTimeCoverBtn");
  connect(shareExpirationTimeCoverBtn, &QPushButton::clicked, this,
          &ZQShareDeviceViewController::onChangeExpirationTimeButtonClick);

  sharePerTypeTitleLab = shareLabel(shareContent, "sharePerTypeTitleLab", QString(), 14, "#888888");
  funcSharePerTypeNoticeLab =
      shareLabel(shareContent, "funcSharePerTypeNoticeLab",
                 localizedText("勾选要共享的功能，实况为必选项"), 12, "#888888");
  funcSharePerTypeNoticeLab->setWordWrap(true);

  userShareTypePerTableBgView = shareBox(shareContent, "userShareTypePerTableBgView", "white");
  userShareTypePerTableBgView->setStyleSheet(
      "#userShareTypePerTableBgView { background: white; border-radius: 10px; }");
  userSharePerTypeCheckedTableView = new platform::ui::TableView(userShareTypePerTableBgView);
  userSharePerTypeCheckedTableView->setObjectName("userSharePerTypeCheckedTableView");
  userSharePerTypeCheckedTableView->setFrameShape(QFrame::NoFrame);
  userSharePerTypeCheckedTableView->setSeparatorColor(Qt::transparent);
  auto *roleFooter = new QWidget;
  roleFooter->setFixedHeight(0);
  userSharePerTypeCheckedTableView->setTableFooterView(roleFooter);
  userSharePerTypeCheckedTableView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  userSharePerTypeCheckedTableView->setStyleSheet("background: transparent;");
  userSharePerTypeCheckedTableView->registerCell(kRoleCellId, [] { return new ZQShareRoleCell; });
  userSharePerTypeCheckedTableView->setDataSource(this);
  userSharePerTypeCheckedTableView->setDelegate(this);

  funcSharePerTypeCheckBgView = shareBox(shareContent, "funcSharePerTypeCheckBgView", "white");
  funcSharePerTypeCheckBgView->setStyleSheet(
      "#funcSharePerTypeCheckBgView { background: white; border-radius: 10px; }");

  shareBtnBgView = shareBox(this, "shareBtnBgView", "white");
  shareButton = shareBarButton(shareBtnBgView, "shareButton", localizedText("共享"));
  cancelShareBtn = shareBarButton(shareBtnBgView, "cancelShareBtn", localizedText("取消共享"));
  cancelShareBtn->setStyleSheet(
      "QPushButton { border: none; border-left: 1px solid #dee2ed; color: #F2553D;"
      " background: white; }");
  connect(shareButton, &QPushButton::clicked, this,
          &ZQShareDeviceViewController::onShareButtonClick);
  connect(cancelShareBtn, &QPushButton::clicked, this,
          &ZQShareDeviceViewController::onCancelShareButtonClick);
}

void ZQShareDeviceViewController::buildQRTab() {
  QRCodeBgView = shareBox(this, "QRCodeBgView", "transparent");
  auto *rows = shareBox(QRCodeBgView, "QRRowsBgView", "white");
  auto *pwdRow = shareBox(rows, "QRPasswordRow", "white");
  shareLabel(pwdRow, "QRPasswordTitle", localizedText("共享密码"), 14, "#424242")
      ->setGeometry(15, 0, 110, kShareRowHeight);
  QRCodeConfirmPwdTextField = shareField(pwdRow, "QRCodeConfirmPwdTextField", false);
  QRCodeConfirmPwdTextField->setEchoMode(QLineEdit::Password);
  QRCodeConfirmPwdTextField->setPlaceholderText(localizedText("6-20位字母与数字组合"));
  ZQInputLimit::limitTextField(QRCodeConfirmPwdTextField, ZQShareDeviceModel::kQRPasswordLimit);
  connect(QRCodeConfirmPwdTextField, &QLineEdit::textChanged, this, [this](const QString &text) {
    if (model_ && !refreshing_) model_->setQRPassword(text.toStdString());
  });
  QRCodeShowPwdBtn = shareBarButton(pwdRow, "QRCodeShowPwdBtn", QString());
  QRCodeShowPwdBtn->setCheckable(true);
  QRCodeShowPwdBtn->setText(localizedText("显示"));
  QRCodeShowPwdBtn->setFont(systemFontOfSize(13));
  QRCodeShowPwdBtn->setStyleSheet("border: none; color: #1E88F7; background: transparent;");
  connect(QRCodeShowPwdBtn, &QPushButton::clicked, this,
          &ZQShareDeviceViewController::onShowPasswordButtonClick);

  auto *expiryRow = shareBox(rows, "QRExpirationTimeRow", "white");
  shareLabel(expiryRow, "QRExpirationTimeTitle", localizedText("有效期"), 14, "#424242")
      ->setGeometry(15, 0, 110, kShareRowHeight);
  QRExpirationTimeTextField = shareField(expiryRow, "QRExpirationTimeTextField", true);
  QRExpirationTimeCoverBtn = shareCover(expiryRow, "QRExpirationTimeCoverBtn");
  connect(QRExpirationTimeCoverBtn, &QPushButton::clicked, this,
          &ZQShareDeviceViewController::onChangeExpirationTimeButtonClick);

  auto *roleRow = shareBox(rows, "QRPermissionRow", "white");
  shareLabel(roleRow, "QRPermissionTitle", localizedText("共享权限"), 14, "#424242")
      ->setGeometry(15, 0, 110, kShareRowHeight);
  QRPermissionTextField = shareField(roleRow, "QRPermissionTextField", true);
  QRPermissionGuideImage = shareLabel(roleRow, "QRPermissionGuideImage", ">", 16, "#C2C2C2");
  QRPermissionCoverBtn = shareCover(roleRow, "QRPermissionCoverBtn");
  connect(QRPermissionCoverBtn, &QPushButton::clicked, this,
          &ZQShareDeviceViewController::onChangePermissionButtonClick);

  QRGenerateBtnBgView = shareBox(this, "QRGenerateBtnBgView", "white");
  QRGenerateBtn = shareBarButton(QRGenerateBtnBgView, "QRGenerateBtn", localizedText("生成二维码"));
  connect(QRGenerateBtn, &QPushButton::clicked, this,
          &ZQShareDeviceViewController::onGenerateButtonClick);
}

void ZQShareDeviceViewController::buildPopups() {
  inputCloudAccountsCoverView = shareBox(this, "inputCloudAccountsCoverView", "rgba(0,0,0,128)");
  auto *panel = shareBox(inputCloudAccountsCoverView, "inputCloudAccountsPanel", "white");
  panel->setStyleSheet("#inputCloudAccountsPanel { background: white; border-radius: 12px; }");
  inputCloudAccountsTextContentView = shareBox(panel, "inputCloudAccountsTextContentView", "white");
  inputCloudAccountsTextContentView->setStyleSheet(
      "#inputCloudAccountsTextContentView { border: 2px solid #dee2ed; background: white; }");
  inputCloudAccountsTextView = new ZQTextView(inputCloudAccountsTextContentView);
  inputCloudAccountsTextView->setObjectName("inputCloudAccountsTextView");
  inputCloudAccountsTextView->setPlaceholder(localizedText(ZQShareTargetsModel::kPlaceholderKey));
  inputCloudAccountsTextView->installEventFilter(this);
  connect(inputCloudAccountsTextView, &QPlainTextEdit::textChanged, this, [this] {
    if (model_ && !refreshing_)
      model_->targets().setTextViewText(inputCloudAccountsTextView->toPlainText().toStdString());
  });
  inputCloudAccountsCancelBtn =
      shareBarButton(panel, "inputCloudAccountsCancelBtn", localizedText("取消"));
  inputCloudAccountsSubmitButton =
      shareBarButton(panel, "inputCloudAccountsSubmitButton", localizedText("确定"));
  for (QPushButton *b : {inputCloudAccountsCancelBtn, inputCloudAccountsSubmitButton})
    b->setStyleSheet(
        "QPushButton { border: 1px solid #dee2ed; background: white;"
        " color: #424242; }");
  connect(inputCloudAccountsCancelBtn, &QPushButton::clicked, this,
          &ZQShareDeviceViewController::onShareCancelButtonClick);
  connect(inputCloudAccountsSubmitButton, &QPushButton::clicked, this,
          &ZQShareDeviceViewController::onTureButtonClick);

  datePickerBgView = shareBox(this, "datePickerBgView", "rgba(0,0,0,128)");
  datePickerView = ZQCustomPickerView::instanceView(this);
  datePickerView->setDelegate(this);
  datePickerView->timeArray(true);

  shareUsersView = ZQShareUsersView::initWithNib(this);
  shareUsersView->delegate = this;
  shareUsersView->shareUsersTableView->setSeparatorColor(Qt::transparent);
  shareUsersView->shareUsersTableView->registerCell(ZQShareUsersTableViewCell::kReuseIdentifier,
                                                    [] { return new ZQShareUsersTableViewCell; });
  shareUsersView->shareUsersTableView->setDataSource(this);
  shareUsersView->shareUsersTableView->setDelegate(this);
  shareUsersView->shareView->setStyleSheet(
      "#shareView { background: white; border-radius: 12px; }");
}

void ZQShareDeviceViewController::loadTheme() {
  ZQBaseViewController::loadTheme();
  const QString theme = themeColorWithName("navigation.backgroundcolor.portrait").name();
  for (QWidget *line : {shareLine, QRCodeLine})
    line->setStyleSheet(QString("background: %1;").arg(theme));
  for (QPushButton *tab : {topShareViewButton, topQRCodeButton})
    tab->setStyleSheet(QString("QPushButton { border: none; background: white; color: #424242; }"
                               " QPushButton:checked { color: %1; }")
                           .arg(theme));
  QRGenerateBtn->setStyleSheet(QString("QPushButton { border: none; background: white;"
                                       " color: #424242; } QPushButton:pressed { color: %1; }")
                                   .arg(theme));
  if (model_) refresh();  // the share button's colours
}

void ZQShareDeviceViewController::loadData() {
  ZQBaseViewController::loadData();
  model_->load();
  if (model_->controls().gridBuilt && !funcSharePerTypeCheckView) {
    funcSharePerTypeCheckView =
        new ZQShareFuncCheckView(&model_->grid(), funcSharePerTypeCheckBgView);
    funcSharePerTypeCheckView->show();
  }
  datePickerView->resetTime(shareExpiryParts(model_->expiryText()));
  refresh();
}

// ------------------------------------------------------------ showing state

void ZQShareDeviceViewController::refresh() {
  if (!model_ || !shareButton) return;
  refreshing_ = true;
  const ZQShareDeviceModel &m = *model_;
  const ZQShareDeviceModel::Controls &c = m.controls();
  ZQShareTargetsModel &targets = model_->targets();
  const bool shareTab = m.tab() == ZQShareDeviceModel::Tab::Share || !c.tabBarShown;
  const bool role = m.kind() == ZQShareDeviceModel::Kind::Role;

  deviceNameLabel->setText(QString::fromStdString(m.deviceName()));
  topChooseTypeBgView->setVisible(c.tabBarShown);
  topShareViewButton->setEnabled(c.tabButtonsEnabled);
  topQRCodeButton->setEnabled(c.tabButtonsEnabled);
  topShareViewButton->setChecked(shareTab);
  topQRCodeButton->setChecked(!shareTab);
  shareLine->setVisible(shareTab);
  QRCodeLine->setVisible(!shareTab);
  shareTypeBgView->setVisible(shareTab);
  shareBtnBgView->setVisible(shareTab);
  QRCodeBgView->setVisible(!shareTab);
  QRGenerateBtnBgView->setVisible(!shareTab);

  const std::string rowText = targets.rowText().empty() ? targets.prompt() : targets.rowText();
  // Typed names are shown as they are; the prompt comes localised already.
  inputCloudAccountsLabel->setText(QString::fromStdString(rowText));
  inputCloudAccountsLabel->setStyleSheet(QString("color: %1; background: transparent;")
                                             .arg(targets.rowColor().empty()
                                                      ? ZQShareTargetsModel::kPromptColor
                                                      : targets.rowColor().c_str()));
  inputCloudAccountsCoverBtn->setEnabled(c.entryEnabled);
  inputCloudAccountRightBtn->setVisible(c.addButtonShown);
  selectSharedUsersBtn->setVisible(c.addButtonShown);

  shareChoosePerTypeBgView->setVisible(c.kindRowShown);
  const QString kind = shareText(m.kindTitleKey());
  shareChoosePerTypeTextField->setText(kind);
  sharePerTypeTitleLab->setText(kind);
  shareExpirationTimeTextField->setText(QString::fromStdString(m.expiryText()));
  QRExpirationTimeTextField->setText(QString::fromStdString(m.expiryText()));
  userShareTypePerTableBgView->setVisible(role);
  funcSharePerTypeCheckBgView->setVisible(!role);
  funcSharePerTypeNoticeLab->setVisible(m.noticeShown());
  userSharePerTypeCheckedTableView->reloadData();
  if (funcSharePerTypeCheckView) funcSharePerTypeCheckView->reloadCheckedStatus();

  // In change mode the share button saves; its title is the laid-out one.
  shareButton->setText(c.shareTitle.empty() ? localizedText(m.changeMode() ? "保存" : "共享")
                                            : shareText(c.shareTitle));
  const QString theme = themeColorWithName("navigation.backgroundcolor.portrait").name();
  shareButton->setStyleSheet(QString("QPushButton { border: none; background: white; color: %1; }"
                                     " QPushButton:pressed { color: %2; }")
                                 .arg(c.shareTitleColor.empty()
                                          ? QString("#424242")
                                          : QString::fromStdString(c.shareTitleColor),
                                      theme));
  cancelShareBtn->setVisible(c.cancelShareShown);

  const QString password = QString::fromStdString(m.qrPassword());
  if (QRCodeConfirmPwdTextField->text() != password) QRCodeConfirmPwdTextField->setText(password);
  QRCodeConfirmPwdTextField->setEchoMode(m.qrPasswordSecure() ? QLineEdit::Password
                                                              : QLineEdit::Normal);
  QRCodeShowPwdBtn->setChecked(m.qrShowPasswordSelected());
  QRCodeShowPwdBtn->setText(localizedText(m.qrShowPasswordSelected() ? "隐藏" : "显示"));
  QRPermissionTextField->setText(QString::fromStdString(m.qrPermission()));
  QRPermissionCoverBtn->setAttribute(Qt::WA_TransparentForMouseEvents, !m.qrPermissionEnabled());
  QRPermissionCoverBtn->setEnabled(m.qrPermissionEnabled());
  QRPermissionGuideImage->setVisible(m.qrPermissionEnabled());

  inputCloudAccountsCoverView->setVisible(targets.entryPanelShown());
  const QString typed = QString::fromStdString(targets.textViewText());
  if (inputCloudAccountsTextView->toPlainText() != typed)
    inputCloudAccountsTextView->setText(typed);
  datePickerBgView->setVisible(targets.darkBackgroundShown());
  datePickerView->setVisible(m.pickerShown());
  shareUsersView->setVisible(targets.recentPanelShown());
  shareUsersView->shareUsersTableView->reloadData();
  for (QWidget *w : {datePickerBgView, static_cast<QWidget *>(shareUsersView),
                     static_cast<QWidget *>(datePickerView), inputCloudAccountsCoverView})
    if (w->isVisible()) w->raise();
  refreshing_ = false;
}

void ZQShareDeviceViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  updateSubviewsFrame();
}

void ZQShareDeviceViewController::updateSubviewsFrame() {
  if (!model_ || !shareButton) return;
  using platform::ui::ScreenMetrics;
  const QSize mode = ScreenMetrics::modePixelSize().value_or(QSize());
  const bool landscape = ScreenMetrics::isLandscape(ScreenMetrics::statusBarOrientation(window()));
  const int W = width();
  const int H = height();
  const zqshare::ShareDeviceLayout l =
      zqshare::shareDeviceLayout(zqshare::screenShapeForPixels(mode.width(), mode.height()),
                                 landscape, W, H, W, model_->changeMode());
  const int nav = qRound(l.navigationHeight);
  const int inset = qRound(l.sideInset);
  const int bottom = qRound(l.bottomBarHeight);
  if (ZQBaseNavigationBar *bar = navigationBar()) {
    bar->setMetrics(nav, qRound(l.barButtonLeft), 0);
    bar->setGeometry(0, 0, W, nav);
  }
  int y = nav;
  deviceNameLabel->setGeometry(inset, y, W - 2 * inset, kShareRowHeight);
  y += kShareRowHeight;
  const int tabs = topChooseTypeBgView->isVisible() ? qRound(model_->controls().tabBarHeight) : 0;
  topChooseTypeBgView->setGeometry(0, y, W, tabs);
  topShareViewButton->setGeometry(0, 0, W / 2, tabs - 2);
  topQRCodeButton->setGeometry(W / 2, 0, W - W / 2, tabs - 2);
  shareLine->setGeometry(W / 4 - 30, tabs - 2, 60, 2);
  QRCodeLine->setGeometry(W / 2 + W / 4 - 30, tabs - 2, 60, 2);
  y += tabs + 10;
  const int contentHeight = std::max(0, H - y - bottom);

  // The share tab: targets, kind, expiry rows; then the editor.
  shareTypeBgView->setGeometry(0, y, W, contentHeight);
  QWidget *rows = inputCloudAccountsLabel->parentWidget();
  const int kindRow =
      shareChoosePerTypeBgView->isVisible() ? qRound(model_->controls().kindRowHeight) : 0;
  rows->setGeometry(0, 0, W, 2 * kShareRowHeight + kindRow);
  const int accountLeft = qRound(l.accountTitleLeft);
  const int addRight = qRound(l.accountAddButtonRight);
  inputCloudAccountTitleLabel->setGeometry(accountLeft, 0, 90, kShareRowHeight);
  inputCloudAccountRightBtn->setGeometry(W - addRight - 36, 0, 36, kShareRowHeight);
  selectSharedUsersBtn->setGeometry(W - addRight - 36 - 44, 0, 44, kShareRowHeight);
  const int labelRight =
      inputCloudAccountRightBtn->isVisible() ? W - addRight - 84 : W - addRight - 10;
  inputCloudAccountsLabel->setGeometry(accountLeft + 90, 0,
                                       std::max(0, labelRight - accountLeft - 90), kShareRowHeight);
  inputCloudAccountsCoverBtn->setGeometry(0, 0, std::max(0, labelRight), kShareRowHeight);
  shareChoosePerTypeBgView->setGeometry(inset, kShareRowHeight, W - 2 * inset, kindRow);
  shareChoosePerTypeTextField->setGeometry(130, 0, std::max(0, W - 2 * inset - 145),
                                           kShareRowHeight);
  shareChoosePerTypeBtn->setGeometry(0, 0, W - 2 * inset, kindRow);
  QWidget *expiryRow = shareExpirationTimeTextField->parentWidget();
  expiryRow->setGeometry(inset, kShareRowHeight + kindRow, W - 2 * inset, kShareRowHeight);
  shareExpirationTimeTextField->setGeometry(130, 0, std::max(0, W - 2 * inset - 145),
                                            kShareRowHeight);
  shareExpirationTimeCoverBtn->setGeometry(expiryRow->rect());

  const int left = 15 + qRound(l.permissionLeft);
  const int editorWidth = std::max(0, W - left - 15 - qRound(l.permissionRight));
  int ey = rows->height();
  sharePerTypeTitleLab->setGeometry(left, ey, editorWidth, kShareHeadingHeight);
  ey += kShareHeadingHeight;
  if (funcSharePerTypeNoticeLab->isVisible()) {
    const int notice = funcSharePerTypeNoticeLab->heightForWidth(editorWidth) > 0
                           ? funcSharePerTypeNoticeLab->heightForWidth(editorWidth) + 1
                           : 17;
    funcSharePerTypeNoticeLab->setGeometry(left, ey, editorWidth, notice);
    ey += notice + 8;
  }
  const int roles = static_cast<int>(model_->roleNames().size()) * kShareRowHeight;
  userShareTypePerTableBgView->setGeometry(left, ey, editorWidth, roles);
  userSharePerTypeCheckedTableView->setGeometry(userShareTypePerTableBgView->rect());
  userSharePerTypeCheckedTableView->reloadData();
  funcSharePerTypeCheckBgView->setGeometry(left, ey, editorWidth, kShareGridHeight);
  const int editorHeight = funcSharePerTypeCheckBgView->isVisible()
                               ? kShareGridHeight
                               : userShareTypePerTableBgView->height();
  shareContent->resize(W, std::max(contentHeight, ey + editorHeight + 10));
  if (funcSharePerTypeCheckView)
    funcSharePerTypeCheckView->upadteFuncShareCheckSubViewsFrame(
        funcSharePerTypeCheckBgView->rect());

  shareBtnBgView->setGeometry(0, H - bottom, W, bottom);
  const int shareWidth = qRound(l.shareButtonWidth);
  shareButton->setGeometry(0, 0, shareWidth, kShareRowHeight);
  cancelShareBtn->setGeometry(shareWidth, 0, W - shareWidth, kShareRowHeight);

  // The QR tab: password, expiry and role rows.
  QRCodeBgView->setGeometry(0, y, W, contentHeight);
  QWidget *qrRows = QRCodeConfirmPwdTextField->parentWidget()->parentWidget();
  qrRows->setGeometry(0, 0, W, 3 * kShareRowHeight);
  int qy = 0;
  for (QLineEdit *field :
       {QRCodeConfirmPwdTextField, QRExpirationTimeTextField, QRPermissionTextField}) {
    QWidget *row = field->parentWidget();
    row->setGeometry(inset, qy, W - 2 * inset, kShareRowHeight);
    field->setGeometry(130, 0, std::max(0, W - 2 * inset - 130 - 56), kShareRowHeight);
    qy += kShareRowHeight;
  }
  QRExpirationTimeTextField->setGeometry(130, 0, std::max(0, W - 2 * inset - 145), kShareRowHeight);
  QRCodeShowPwdBtn->setGeometry(W - 2 * inset - 56, 0, 50, kShareRowHeight);
  QRExpirationTimeCoverBtn->setGeometry(QRExpirationTimeTextField->parentWidget()->rect());
  QRPermissionGuideImage->setGeometry(W - 2 * inset - 30, 0, 20, kShareRowHeight);
  QRPermissionCoverBtn->setGeometry(QRPermissionTextField->parentWidget()->rect());
  QRGenerateBtnBgView->setGeometry(0, H - bottom, W, bottom);
  QRGenerateBtn->setGeometry(0, 0, W, kShareRowHeight);

  // The pop-ups, centred on the screen.
  inputCloudAccountsCoverView->setGeometry(rect());
  QWidget *panel = inputCloudAccountsTextContentView->parentWidget();
  const int panelWidth = std::min(W - 40, 335);
  panel->setGeometry((W - panelWidth) / 2, nav + 40, panelWidth, 200);
  inputCloudAccountsTextContentView->setGeometry(15, 15, panelWidth - 30, 120);
  inputCloudAccountsTextView->setGeometry(2, 2, panelWidth - 34, 116);
  inputCloudAccountsCancelBtn->setGeometry(15, 148, (panelWidth - 45) / 2, 38);
  inputCloudAccountsSubmitButton->setGeometry(30 + (panelWidth - 45) / 2, 148,
                                              (panelWidth - 45) / 2, 38);
  datePickerBgView->setGeometry(rect());
  const ZQShareRect &pf = l.pickerFrame;
  datePickerView->setGeometry(qRound(pf.x), qRound(pf.y), qRound(pf.width), qRound(pf.height));
  shareUsersView->setGeometry(rect());
  shareUsersView->insideViewTopConstraint = qRound(l.insideViewTop);
  shareUsersView->insideViewLeftConstraint = qRound(l.insideViewLeft);
  shareUsersView->updateInsideView();
}

// ------------------------------------------------------------------ actions

void ZQShareDeviceViewController::onShareButtonClick() {
  model_->onShareButtonClick();
  refresh();
}

void ZQShareDeviceViewController::onCancelShareButtonClick() {
  QPointer<ZQShareDeviceViewController> self(this);
  ZQCustomAlertView::initAlertControllerWithTitle(QString(), localizedText("确定取消共享吗"), 1,
                                                  this, localizedText("否"), nullptr,
                                                  localizedText("是"), [self] {
                                                    if (!self) return;
                                                    self->model_->cancelShareDevice();
                                                    self->refresh();
                                                  });
}

void ZQShareDeviceViewController::onNavBackBtnClicked() {
  if (!model_->onNavBackBtnClicked()) return;
  QPointer<ZQShareDeviceViewController> self(this);
  ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), localizedText("是否保存修改？"), 1, this, localizedText("否"),
      [self] {
        if (self) self->model_->discardFromBackAlert();
      },
      localizedText("保存"),
      [self] {
        if (!self) return;
        self->model_->saveFromBackAlert();
        self->refresh();
      });
}

void ZQShareDeviceViewController::onAddSharedUsersButtonClick() {
  model_->targets().openEntry();
  refresh();
}

void ZQShareDeviceViewController::onShareCancelButtonClick() {
  model_->targets().cancelEntry();
  refresh();
}

void ZQShareDeviceViewController::onTureButtonClick() {
  model_->targets().submitEntry();
  refresh();
}

void ZQShareDeviceViewController::onSelectSharedUsersButtonClick() {
  model_->targets().openRecentList();
  refresh();
}

void ZQShareDeviceViewController::onChangeShareTypeButtonClick() {
  auto *sheet = new QMenu(this);
  sheet->setObjectName("shareKindSheet");
  sheet->setTitle(localizedText("权限类型"));
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<ZQShareDeviceViewController> self(this);
  connect(sheet->addAction(localizedText("角色权限")), &QAction::triggered, this, [self] {
    if (!self) return;
    self->model_->chooseShareUserPerType();
    self->refresh();
    self->updateSubviewsFrame();
  });
  connect(sheet->addAction(localizedText("功能权限")), &QAction::triggered, this, [self] {
    if (!self) return;
    self->model_->chooseShareFuncPerType();
    self->refresh();
    self->updateSubviewsFrame();
  });
  sheet->addAction(localizedText("取消"));
  QMTKActionSheet::show(sheet);
}

void ZQShareDeviceViewController::onChangeExpirationTimeButtonClick() {
  datePickerView->resetTime(shareExpiryParts(model_->expiryText()));
  model_->openDatePicker();
  refresh();
}

void ZQShareDeviceViewController::onShowPasswordButtonClick() {
  model_->onShowPasswordButtonClick();
  QRCodeConfirmPwdTextField->clearFocus();
  refresh();
}

void ZQShareDeviceViewController::onChangePermissionButtonClick() {
  if (!model_->qrPermissionEnabled()) return;
  auto *sheet = new QMenu(this);
  sheet->setObjectName("QRPermissionChooseSheet");
  sheet->setTitle(localizedText("共享权限"));
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<ZQShareDeviceViewController> self(this);
  sheet->addAction(localizedText("取消"));
  const std::vector<std::string> &roles = model_->roleNames();
  for (std::size_t i = 0; i < roles.size(); ++i)
    connect(sheet->addAction(QString::fromStdString(roles[i])), &QAction::triggered, this,
            [self, i] {
              if (!self) return;
              self->model_->chooseQRPermission(i + 1);
              self->refresh();
            });
  QMTKActionSheet::show(sheet);
}

void ZQShareDeviceViewController::onGenerateButtonClick() {
  model_->setQRPassword(QRCodeConfirmPwdTextField->text().toStdString());
  model_->onGenerateButtonClick();
  refresh();
}

void ZQShareDeviceViewController::showShareTypeBgView() {
  model_->showShareTypeBgView();
  refresh();
}

void ZQShareDeviceViewController::showQRCodeBgView() {
  model_->showQRCodeBgView();
  refresh();
}

bool ZQShareDeviceViewController::eventFilter(QObject *watched, QEvent *event) {
  // A return in the target text ends the editing and is not inserted.
  if (watched == inputCloudAccountsTextView && event->type() == QEvent::KeyPress) {
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      inputCloudAccountsTextView->clearFocus();
      return true;
    }
  }
  return ZQBaseViewController::eventFilter(watched, event);
}

// ---------------------------------------------------------------- delegates

void ZQShareDeviceViewController::cancelDatePicker() {
  model_->cancelDatePicker();
  refresh();
}

void ZQShareDeviceViewController::tureDatePickerWithTime(const std::string &time) {
  model_->tureDatePickerWithTime(time);
  refresh();
}

void ZQShareDeviceViewController::sureShareUser() {
  model_->targets().sureShareUser();
  refresh();
}

void ZQShareDeviceViewController::cancelShareUser() {
  model_->targets().cancelShareUser();
  refresh();
}

void ZQShareDeviceViewController::deleteAllShareUser() {
  QPointer<ZQShareDeviceViewController> self(this);
  ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), localizedText("确定要清空已分享的账号记录？"), 1, this, localizedText("取消"),
      nullptr, localizedText("删除"), [self] {
        if (!self) return;
        self->model_->targets().deleteAllShareUser();
        self->refresh();
      });
}

void ZQShareDeviceViewController::selectShareUsersForCell(ZQShareUsersTableViewCell *cell,
                                                          bool isSave) {
  model_->targets().selectShareUsersForRow(cell->row.toULongLong(), isSave);
}

void ZQShareDeviceViewController::deleteShareUsersForCell(ZQShareUsersTableViewCell *cell) {
  model_->targets().deleteShareUsersForRow(cell->row.toULongLong());
  refresh();
}

int ZQShareDeviceViewController::numberOfRowsInSection(platform::ui::TableView *table, int) {
  if (!model_) return 0;
  if (shareUsersView && table == shareUsersView->shareUsersTableView)
    return static_cast<int>(model_->targets().shareUsers().size());
  return static_cast<int>(model_->roleNames().size());
}

platform::ui::TableViewCell *ZQShareDeviceViewController::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath path) {
  const auto row = static_cast<std::size_t>(path.row);
  if (shareUsersView && table == shareUsersView->shareUsersTableView) {
    auto *cell = static_cast<ZQShareUsersTableViewCell *>(
        table->dequeueReusableCell(ZQShareUsersTableViewCell::kReuseIdentifier));
    cell->delegate = this;
    cell->shareUsersLabel->setText(QString::fromStdString(model_->targets().shareUsers().at(row)));
    cell->row = QString::number(path.row);
    cell->selectButton->setChecked(model_->targets().rowChosen(row));
    return cell;
  }
  auto *cell = static_cast<ZQShareRoleCell *>(table->dequeueReusableCell(kRoleCellId));
  // The table's own width: set at once, where its viewport follows later.
  cell->fill(model_->roleRow(row, table->width()));
  return cell;
}

void ZQShareDeviceViewController::didSelectRowAtIndexPath(platform::ui::TableView *table,
                                                          platform::ui::IndexPath path) {
  // The recent users table has this delegate too; its taps leave the role.
  if (table != userSharePerTypeCheckedTableView) return;
  model_->selectRole(static_cast<std::size_t>(path.row));
  refresh();
}

QWidget *ZQShareDeviceViewController::getSubViewWithTag(int tag, QWidget *cell) {
  if (!cell) return nullptr;
  for (QWidget *child : cell->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
    if (child->property("tag").toInt() == tag && tag >= 10000 && tag <= 10002) return child;
  return nullptr;
}

void registerShareDeviceViewController() {
  platform::ui::ScreenRegistry::add("ZQShareDeviceViewController",
                                    [] { return new ZQShareDeviceViewController; });
}
