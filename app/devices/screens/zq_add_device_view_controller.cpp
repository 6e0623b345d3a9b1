#include "app/devices/screens/zq_add_device_view_controller.h"

#include <QDynamicPropertyChangeEvent>
#include <QHBoxLayout>
#include <QStringList>
#include <QVBoxLayout>

#include "app/codes/zq_code_manager.h"
#include "app/devices/screens/devices_add_screens.h"
#include "app/devices/screens/zq_device_form_common.h"
#include "app/devices/screens/zq_device_form_sheets.h"
#include "app/devices/screens/zq_devices_manager_view_controller.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/qmtk_action_sheet.h"
#include "app/kit/screens/zq_alert_keys.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_input_limit.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/defaults.h"
#include "platform/ui/side_menu_container.h"

namespace {

using Rules = ZQAddDeviceRules;

QString addQs(const std::string &s) { return QString::fromStdString(s); }
std::string addSs(const QString &s) { return s.toStdString(); }

constexpr int kAddCaptionWidth = 96;

// One row of a form, named by its control: caption, the control, and a
// chooser or show-password button at the end.
QWidget *addRow(QWidget *form, const char *captionKey, QWidget *control,
                QPushButton *trailing = nullptr, const QString &trailingText = QString()) {
  if (trailing) {
    trailing->setFlat(true);
    trailing->setText(trailingText.isEmpty() ? QString::fromUtf8("›") : trailingText);
    trailing->setMinimumWidth(28);
    trailing->setStyleSheet(ZQKitStyle::sheet("font-size: 15px; color: $hint; border: none;"));
  }
  return zqFormRow(form, QString("addRow_") + control->objectName(), captionKey, kAddCaptionWidth,
                   control, trailing);
}

// "Shown" flips the button; the field shows its text while it is selected.
void wireShowPassword(QPushButton *button, QLineEdit *field) {
  button->setCheckable(true);
  QObject::connect(button, &QPushButton::clicked, field, [button, field] {
    field->setEchoMode(button->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
    button->setText(localizedText(button->isChecked() ? "隐藏" : "显示"));
    field->clearFocus();
  });
}

}  // namespace

ZQAddDeviceViewController::ZQAddDeviceViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  setIdentifier("ZQAddDeviceViewController");
  setServices(zqMakeAddDeviceServices());
}

ZQAddDeviceViewController::~ZQAddDeviceViewController() {
  // Replies that come after the screen went find no one to tell.
  model_->setOnAddingChanged(nullptr);
  model_->setOnSignedOut(nullptr);
}

void ZQAddDeviceViewController::setServices(std::shared_ptr<ZQAddDeviceServices> services) {
  model_ = std::make_unique<ZQAddDeviceModel>(std::move(services), ZQPublicUtil::storage());
  QPointer<ZQAddDeviceViewController> self(this);
  model_->setOnAddingChanged([self](bool adding) {
    if (self) self->setAdding(adding);
  });
  model_->setOnSignedOut([self] {
    if (self) self->showCloudLogin();
  });
}

bool ZQAddDeviceViewController::event(QEvent *e) {
  if (e->type() == QEvent::DynamicPropertyChange &&
      static_cast<QDynamicPropertyChangeEvent *>(e)->propertyName() == "viewType") {
    viewType = property("viewType").toULongLong();
    if (isViewLoaded()) loadDetailView();
  }
  return ZQBaseViewController::event(e);
}

void ZQAddDeviceViewController::initData() {
  localSdkType = cloudSdkType = "Default";
  localLiveStreamType = cloudLiveStreamType = 4;
  localRecordingStreamType = cloudRecordingStreamType = 3;
  addTypeString = Rules::kP2P;
  addSucceed = false;
  zqInstallFormToasts();
  ddnsServers_ = Rules::ddnsServers(ZQPublicUtil::storage());
}

QWidget *ZQAddDeviceViewController::makeStartView(const char *name, QPushButton **button) {
  auto *view = new QWidget;
  view->setObjectName(name);
  auto *h = new QHBoxLayout(view);
  h->setContentsMargins(24, 24, 24, 12);
  *button = new QPushButton(localizedText("开始预览"), view);
  (*button)->setObjectName(QString(name) + "Button");
  (*button)->setFixedHeight(44);
  const QString theme = themeColorWithName("navigation.backgroundcolor.portrait").name();
  (*button)->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { background: white; color: $text; border: 1px "
                        "solid #dcdcdc; border-radius: 4px; font-size: 16px; }"
                        " QPushButton:pressed { color: %1; }"
                        " QPushButton:disabled { color: #bbbbbb; }")
          .arg(theme));
  h->addWidget(*button);
  return view;
}

void ZQAddDeviceViewController::initViews() {
  installNavigationBar();
  saveButton = new QPushButton(localizedText("保存"), navigationBar());
  saveButton->setObjectName("saveButton");
  ZQAlertKeys::markSubmitButton(saveButton);  // Enter in the form saves
  saveButton->setFlat(true);
  saveButton->setStyleSheet(
      "QPushButton { color: white; font-size: 16px; border: none; }"
      " QPushButton:disabled { color: #aaaaaa; }");
  disconnect(navigationBar()->backButton, nullptr, this, nullptr);

  backgroundScrollView = new QScrollArea(this);
  backgroundScrollView->setObjectName("backgroundScrollView");
  backgroundScrollView->setFrameShape(QFrame::NoFrame);
  backgroundScrollView->setWidgetResizable(true);
  auto *content = new QWidget;
  content->setObjectName("addDeviceContent");
  content->setStyleSheet("QWidget#addDeviceContent { background: #F4F4F4; }");
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  chooseView = new QWidget(content);
  chooseView->setObjectName("chooseView");
  chooseView->setAttribute(Qt::WA_StyledBackground);
  chooseView->setStyleSheet("QWidget#chooseView { background: white; }");
  chooseView->setFixedHeight(46);
  auto *tabs = new QHBoxLayout(chooseView);
  tabs->setContentsMargins(0, 0, 0, 0);
  tabs->setSpacing(0);
  auto tab = [&](const char *name, const QString &title, QWidget **bar) {
    auto *cell = new QWidget(chooseView);
    auto *v = new QVBoxLayout(cell);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto *b = new QPushButton(title, cell);
    b->setObjectName(name);
    b->setFlat(true);
    b->setFixedHeight(43);
    v->addWidget(b);
    *bar = new QWidget(cell);
    (*bar)->setFixedHeight(3);
    v->addWidget(*bar);
    tabs->addWidget(cell, 1);
    return b;
  };
  ipDomainButton = tab("ipDomainButton", localizedText("IP/域名"), &ipDomainTpyeColorView);
  JQDDNSButton = tab("JQDDNSButton", "HomeDNS", &jqddnsTypeColorView);
  column->addWidget(chooseView);

  localDeviceView = zqFormColumn("localDeviceView");
  localDeviceNameTextField = zqFormField("localDeviceNameTextField", "请输入设备名称");
  addRow(localDeviceView, "设备名称", localDeviceNameTextField);
  localDeviceAddressTextField = zqFormField("localDeviceAddressTextField", "请输入IP地址/域名");
  addRow(localDeviceView, "地址", localDeviceAddressTextField);
  localDevicePortTextField = zqFormField("localDevicePortTextField", "请输入端口");
  addRow(localDeviceView, "端口", localDevicePortTextField);
  localDeviceUserNameTextField = zqFormField("localDeviceUserNameTextField", "请输入用户名");
  addRow(localDeviceView, "用户名", localDeviceUserNameTextField);
  localPasswordTextField = zqFormField("localPasswordTextField", "请输入密码");
  localPasswordShowButton = new QPushButton;
  localPasswordShowButton->setObjectName("localPasswordShowButton");
  addRow(localDeviceView, "密码", localPasswordTextField, localPasswordShowButton,
         localizedText("显示"));
  localSdkTypeLabel = zqFormValue("localSdkTypeLabel");
  auto *localSdk = new QPushButton;
  addRow(localDeviceView, "媒体流协议", localSdkTypeLabel, localSdk);
  localLiveLabel = zqFormValue("localLiveLabel");
  auto *localLive = new QPushButton;
  addRow(localDeviceView, "预览码流", localLiveLabel, localLive);
  localPlaybackLabel = zqFormValue("localPlaybackLabel");
  auto *localPlayback = new QPushButton;
  addRow(localDeviceView, "回放码流", localPlaybackLabel, localPlayback);
  column->addWidget(localDeviceView);
  startLocalView = makeStartView("startLocalView", &startLocalLiveButton);
  column->addWidget(startLocalView);

  jqDDNSDeviceView = zqFormColumn("jqDDNSDeviceView");
  jqDDNSDeviceNameTextField = zqFormField("jqDDNSDeviceNameTextField", "请输入设备名称");
  addRow(jqDDNSDeviceView, "设备名称", jqDDNSDeviceNameTextField);
  jqDDNSLabel = zqFormValue("jqDDNSLabel");
  addRow(jqDDNSDeviceView, "服务", jqDDNSLabel);
  jqDDNSServerAddressLabel = zqFormValue("jqDDNSServerAddressLabel");
  jqDDNSServiceButton = new QPushButton;
  jqDDNSServiceButton->setObjectName("jqDDNSServiceButton");
  addRow(jqDDNSDeviceView, "服务器地址", jqDDNSServerAddressLabel, jqDDNSServiceButton);
  jqDDNSDeviceDomainNameTextField = zqFormField("jqDDNSDeviceDomainNameTextField", "请输入域名");
  addRow(jqDDNSDeviceView, "域名", jqDDNSDeviceDomainNameTextField);
  jqDDNSDeviceUserNameTextField = zqFormField("jqDDNSDeviceUserNameTextField", "请输入用户名");
  addRow(jqDDNSDeviceView, "用户名", jqDDNSDeviceUserNameTextField);
  jqDDNSPasswordTextField = zqFormField("jqDDNSPasswordTextField", "请输入密码");
  jqDDNSPasswordShowButton = new QPushButton;
  jqDDNSPasswordShowButton->setObjectName("jqDDNSPasswordShowButton");
  addRow(jqDDNSDeviceView, "密码", jqDDNSPasswordTextField, jqDDNSPasswordShowButton,
         localizedText("显示"));
  jqDDNSSdkTypeLabel = zqFormValue("jqDDNSSdkTypeLabel");
  auto *ddnsSdk = new QPushButton;
  addRow(jqDDNSDeviceView, "媒体流协议", jqDDNSSdkTypeLabel, ddnsSdk);
  jqDDNSLiveLabel = zqFormValue("jqDDNSLiveLabel");
  auto *ddnsLive = new QPushButton;
  addRow(jqDDNSDeviceView, "预览码流", jqDDNSLiveLabel, ddnsLive);
  jqDDNSPlaybackLabel = zqFormValue("jqDDNSPlaybackLabel");
  auto *ddnsPlayback = new QPushButton;
  addRow(jqDDNSDeviceView, "回放码流", jqDDNSPlaybackLabel, ddnsPlayback);
  column->addWidget(jqDDNSDeviceView);
  startJQDDNSView = makeStartView("startJQDDNSView", &startJQDDNSLiveButton);
  column->addWidget(startJQDDNSView);

  cloudDeviceView = zqFormColumn("cloudDeviceView");
  cloudDeviceNameTextField = zqFormField("cloudDeviceNameTextField", "设备名称");
  addRow(cloudDeviceView, "设备名称", cloudDeviceNameTextField);
  QrCodeTextField = zqFormField("QrCodeTextField", "请输入注册码");
  addRow(cloudDeviceView, "注册码", QrCodeTextField);
  cloudSdkTypeLabel = zqFormValue("cloudSdkTypeLabel");
  auto *cloudSdk = new QPushButton;
  addRow(cloudDeviceView, "媒体流协议", cloudSdkTypeLabel, cloudSdk);
  cloudLiveLabel = zqFormValue("cloudLiveLabel");
  auto *cloudLive = new QPushButton;
  addRow(cloudDeviceView, "预览码流", cloudLiveLabel, cloudLive);
  cloudPlaybackLabel = zqFormValue("cloudPlaybackLabel");
  auto *cloudPlayback = new QPushButton;
  addRow(cloudDeviceView, "回放码流", cloudPlaybackLabel, cloudPlayback);
  column->addWidget(cloudDeviceView);
  startCloudView = makeStartView("startCloudView", &startCloudLiveButton);
  column->addWidget(startCloudView);
  column->addStretch(1);
  backgroundScrollView->setWidget(content);

  for (QPushButton *b : {localSdk, ddnsSdk, cloudSdk})
    connect(b, &QPushButton::clicked, this, [this] { onSdkTypeButtonClick(); });
  for (QPushButton *b : {localLive, ddnsLive, cloudLive})
    connect(b, &QPushButton::clicked, this, [this] { onLiveButtonClick(); });
  for (QPushButton *b : {localPlayback, ddnsPlayback, cloudPlayback})
    connect(b, &QPushButton::clicked, this, [this] { onPlaybackButtonClick(); });

  for (QLineEdit *name :
       {localDeviceNameTextField, jqDDNSDeviceNameTextField, cloudDeviceNameTextField})
    zqLimitNameField(name, Rules::kNameLimit);
  zqLimitAddressField(localDeviceAddressTextField, Rules::kAddressLimit);
  ZQInputLimit::limitTextField(localDevicePortTextField, Rules::kPortLimit);
  ZQInputLimit::limitTextField(QrCodeTextField, Rules::kRegCodeLimit);
  for (QLineEdit *f : {localDeviceUserNameTextField, localPasswordTextField,
                       jqDDNSDeviceUserNameTextField, jqDDNSPasswordTextField})
    ZQInputLimit::limitTextField(f, Rules::kUserLimit);
  for (QLineEdit *f : {localPasswordTextField, jqDDNSPasswordTextField})
    f->setEchoMode(QLineEdit::Password);
  wireShowPassword(localPasswordShowButton, localPasswordTextField);
  wireShowPassword(jqDDNSPasswordShowButton, jqDDNSPasswordTextField);
  jqDDNSLabel->setText("HomeDNS");
  loadDetailView();
}

void ZQAddDeviceViewController::initListener() {
  ZQBaseViewController::initListener();
  connect(navigationBar()->backButton, &QPushButton::clicked, this,
          [this] { onNavigationBackButtonClick(); });
  connect(saveButton, &QPushButton::clicked, this, [this] { onSaveButtonClick(); });
  connect(ipDomainButton, &QPushButton::clicked, this, [this] { selectAddTpyeIsIpDomain(); });
  connect(JQDDNSButton, &QPushButton::clicked, this, [this] { sleectAddTpyeIsJqddns(); });
  connect(jqDDNSServiceButton, &QPushButton::clicked, this,
          [this] { onSwitchServerButtonClick(); });
  for (QPushButton *b : {startLocalLiveButton, startJQDDNSLiveButton})
    connect(b, &QPushButton::clicked, this, [this] { onStartLocalLiveButtonClick(); });
  connect(startCloudLiveButton, &QPushButton::clicked, this,
          [this] { onStartCloudLiveButtonClick(); });
}

void ZQAddDeviceViewController::loadData() {
  updateArea();
  updateStreamType();
}

void ZQAddDeviceViewController::showForm(QWidget *form) {
  localDeviceView->setVisible(form == localDeviceView);
  startLocalView->setVisible(form == localDeviceView);
  jqDDNSDeviceView->setVisible(form == jqDDNSDeviceView);
  startJQDDNSView->setVisible(form == jqDDNSDeviceView);
  cloudDeviceView->setVisible(form == cloudDeviceView);
  startCloudView->setVisible(form == cloudDeviceView);
  chooseView->setVisible(form != cloudDeviceView);
}

void ZQAddDeviceViewController::loadDetailView() {
  if (!localDeviceView) return;
  const ZQAddDeviceForm defaults = Rules::defaultForm(viewType, ZQPublicUtil::storage());
  for (QLineEdit *name :
       {localDeviceNameTextField, jqDDNSDeviceNameTextField, cloudDeviceNameTextField})
    name->setText(addQs(defaults.name));
  for (QLineEdit *empty :
       {localDeviceAddressTextField, jqDDNSDeviceDomainNameTextField, QrCodeTextField})
    empty->clear();
  localDevicePortTextField->setText(addQs(defaults.port));
  for (QLineEdit *user : {localDeviceUserNameTextField, jqDDNSDeviceUserNameTextField})
    user->setText(addQs(defaults.userName));
  for (QLineEdit *password : {localPasswordTextField, jqDDNSPasswordTextField})
    password->setText(addQs(defaults.password));
  jqDDNSServerAddressLabel->setText(addQs(defaults.server));
  addTypeString = defaults.addTypeString;
  const QString theme = themeColorWithName("navigation.backgroundcolor.portrait").name();
  for (QWidget *bar : {ipDomainTpyeColorView, jqddnsTypeColorView})
    bar->setStyleSheet(QString("background: %1;").arg(theme));
  auto tabColour = [](QPushButton *b, const QString &colour) {
    b->setStyleSheet(QString("font-size: 15px; border: none; color: %1;").arg(colour));
  };
  if (isDeviceType(Rules::kP2P)) {
    navigationTitleLabel->setText("P2P");
    showForm(cloudDeviceView);
  } else {
    navigationTitleLabel->setText(localizedText("手动添加"));
    const bool address = isDeviceType(Rules::kIpDomain);
    showForm(address ? localDeviceView : jqDDNSDeviceView);
    ipDomainTpyeColorView->setVisible(address);
    jqddnsTypeColorView->setVisible(!address);
    tabColour(ipDomainButton, address ? theme : "#424242");
    tabColour(JQDDNSButton, address ? "#424242" : theme);
  }
}

void ZQAddDeviceViewController::viewWillAppear(bool animated) {
  ZQBaseViewController::viewWillAppear(animated);
  // The scanner's hand-over holds only until the screen shows it.
  platform::Defaults &defaults = ZQPublicUtil::storage().defaults();
  QrCodeTextField->setText(addQs(defaults.stringFor(kQrCodeDataKey).value_or("")));
  defaults.remove(kQrCodeDataKey);
}

void ZQAddDeviceViewController::updateArea() {
  if (jqDDNSServerAddressLabel)
    jqDDNSServerAddressLabel->setText(addQs(Rules::ddnsServerOfArea(ZQPublicUtil::storage())));
}

void ZQAddDeviceViewController::updateStreamType() {
  if (!cloudSdkTypeLabel) return;
  using app::ZQCodeManager;
  cloudSdkTypeLabel->setText(addQs(ZQCodeManager::sdkTypeStringByCode(cloudSdkType)));
  cloudLiveLabel->setText(addQs(ZQCodeManager::streamTypeStringByCode(cloudLiveStreamType)));
  cloudPlaybackLabel->setText(
      addQs(ZQCodeManager::playBackStreamTypeStringByCode(cloudRecordingStreamType)));
  const QString sdk = addQs(ZQCodeManager::sdkTypeStringByCode(localSdkType));
  const QString live = addQs(ZQCodeManager::streamTypeStringByCode(localLiveStreamType));
  const QString playback =
      addQs(ZQCodeManager::playBackStreamTypeStringByCode(localRecordingStreamType));
  localSdkTypeLabel->setText(sdk);
  jqDDNSSdkTypeLabel->setText(sdk);
  localLiveLabel->setText(live);
  jqDDNSLiveLabel->setText(live);
  localPlaybackLabel->setText(playback);
  jqDDNSPlaybackLabel->setText(playback);
}

void ZQAddDeviceViewController::viewDidLayoutSubviews() {
  ZQBaseNavigationBar *bar = zqFitFormBar(this);
  ZQBaseViewController::viewDidLayoutSubviews();
  if (!bar || !saveButton || !backgroundScrollView) return;
  zqPlaceFormSaveAndScroll(this, bar, saveButton, backgroundScrollView, contentTop());
  const int inset = bar->leftInset();
  if (QWidget *content = backgroundScrollView->widget())
    content->setContentsMargins(inset, 0, inset, 0);
}

void ZQAddDeviceViewController::onSdkTypeButtonClick() {
  sdkTypeSheet = zqShowProtocolSheet(
      this,
      [this](const char *protocol) {
        (isDeviceType(Rules::kP2P) ? cloudSdkType : localSdkType) = protocol;
      },
      [this] { updateStreamType(); });
}

void ZQAddDeviceViewController::onLiveButtonClick() {
  liveSheet = zqShowLiveStreamSheet(
      this,
      [this](int v) {
        (isDeviceType(Rules::kP2P) ? cloudLiveStreamType : localLiveStreamType) = v;
      },
      [this] { updateStreamType(); });
}

void ZQAddDeviceViewController::onPlaybackButtonClick() {
  playbackSheet = zqShowPlaybackStreamSheet(
      this,
      [this](int v) {
        (isDeviceType(Rules::kP2P) ? cloudRecordingStreamType : localRecordingStreamType) = v;
      },
      [this] { updateStreamType(); });
}

void ZQAddDeviceViewController::onSwitchServerButtonClick() {
  std::vector<std::pair<QString, int>> options;
  for (size_t i = 0; i < ddnsServers_.size(); ++i)
    options.push_back({addQs(ddnsServers_[i]), static_cast<int>(i)});
  serverSheet = zqShowChoiceSheet(
      this, localizedText("选择服务器地址"), options,
      [this](int v) {
        jqDDNSServerAddressLabel->setText(addQs(ddnsServers_[static_cast<size_t>(v)]));
      },
      [this] { updateStreamType(); });
}

void ZQAddDeviceViewController::selectAddTpyeIsIpDomain() {
  viewType = 1;
  loadDetailView();
  viewDidLayoutSubviews();
}

void ZQAddDeviceViewController::sleectAddTpyeIsJqddns() {
  viewType = 2;
  loadDetailView();
}

ZQAddDeviceForm ZQAddDeviceViewController::visibleForm() const {
  ZQAddDeviceForm form;
  form.addTypeString = addTypeString;
  if (isDeviceType(Rules::kP2P)) {
    form.name = addSs(cloudDeviceNameTextField->text());
    form.regCode = addSs(QrCodeTextField->text());
    form.sdkType = cloudSdkType;
    form.liveStreamType = cloudLiveStreamType;
    form.recordingStreamType = cloudRecordingStreamType;
    return form;
  }
  if (isDeviceType(Rules::kHomeDNS)) {
    form.name = addSs(jqDDNSDeviceNameTextField->text());
    form.domain = addSs(jqDDNSDeviceDomainNameTextField->text());
    form.server = addSs(jqDDNSServerAddressLabel->text());
    form.userName = addSs(jqDDNSDeviceUserNameTextField->text());
    form.password = addSs(jqDDNSPasswordTextField->text());
  } else {
    form.name = addSs(localDeviceNameTextField->text());
    form.address = addSs(localDeviceAddressTextField->text());
    form.port = addSs(localDevicePortTextField->text());
    form.userName = addSs(localDeviceUserNameTextField->text());
    form.password = addSs(localPasswordTextField->text());
  }
  form.sdkType = localSdkType;
  form.liveStreamType = localLiveStreamType;
  form.recordingStreamType = localRecordingStreamType;
  return form;
}

void ZQAddDeviceViewController::setAdding(bool adding) {
  for (QPushButton *b :
       {saveButton, startLocalLiveButton, startJQDDNSLiveButton, startCloudLiveButton})
    if (b) b->setEnabled(!adding);
}

void ZQAddDeviceViewController::onSaveButtonClick() {
  QPointer<ZQAddDeviceViewController> self(this);
  auto done = [self](const Device &device) {
    if (self) self->saveCompleted(device);
  };
  if (!isDeviceType(Rules::kP2P)) {
    model_->addLocalDeviceWithBlock(visibleForm(), done);
    return;
  }
  if (!model_->isCloudSignedIn()) {
    showLoginAccountAlertView();
    return;
  }
  model_->bindCloundDeviceWithBlock(visibleForm(), false, done);
}

void ZQAddDeviceViewController::saveCompleted(const Device &) {
  addSucceed = true;
  onNavigationBackButtonClick();
  QMTKToast::showWithText(addSs(localizedText("设备添加成功")));
}

void ZQAddDeviceViewController::onStartLocalLiveButtonClick() {
  QPointer<ZQAddDeviceViewController> self(this);
  model_->addLocalDeviceWithBlock(visibleForm(), [self](const Device &device) {
    if (self) self->liveCompleted(device);
  });
}

void ZQAddDeviceViewController::onStartCloudLiveButtonClick() {
  if (!model_->isCloudSignedIn()) {
    showLoginAccountAlertView();
    return;
  }
  QPointer<ZQAddDeviceViewController> self(this);
  model_->bindCloundDeviceWithBlock(visibleForm(), true, [self](const Device &device) {
    if (self) self->liveCompleted(device);
  });
}

void ZQAddDeviceViewController::liveCompleted(const Device &device) {
  if (device->DVRType() == 2)
    jumpCameraListViewControllerWithDevice(device);
  else
    jumpLiveViewControllerWithDevice(device);
}

void ZQAddDeviceViewController::jumpLiveViewControllerWithDevice(const Device &device) {
  const auto channels =
      ZQChannelInfoManger::sharedInstance().onlineChannelInfoListByDeviceId(device->deviceId());
  if (channels.empty()) QMTKToast::showWithText(addSs(localizedText("通道不存在！")));
  ZQPublicUtil::storage().currentIdentifier = "LiveNavigationController";
  platform::ui::ViewController *section = zqAddMakeScreen("LiveNavigationController");
  if (!section) return;
  auto *stack = dynamic_cast<platform::ui::NavigationController *>(section);
  platform::ui::ViewController *live =
      stack && !stack->viewControllers().isEmpty() ? stack->viewControllers().first() : section;
  live->resize(window() ? window()->size() : size());
  if (auto *nav = dynamic_cast<ZQBaseNavigationController *>(navigationController()))
    nav->jumpToNextViewController(section);
  else if (platform::ui::SideMenuContainer *container = sideMenuContainer())
    container->setContentViewController(section);
  else
    section->deleteLater();
  // This screen may be gone now: the live screen replaced the content.
  const ZQDevicesManagerViewController::Channels list(channels.begin(), channels.end());
  if (auto handOff = ZQDevicesManagerViewController::liveChannelsHandOff()) {
    handOff(live, list);
    return;
  }
  QStringList names;
  for (const auto &c : list) names << addQs(c->channelDetailInfo()->channelName());
  live->setProperty("initialList", names.join(", "));
}

void ZQAddDeviceViewController::jumpCameraListViewControllerWithDevice(const Device &device) {
  platform::ui::NavigationController *nav = navigationController();
  if (!nav) return;
  platform::ui::ViewController *picker = zqAddMakeScreen("ZQLiveCameraListViewController");
  if (!picker) return;
  picker->setProperty("cameraListTypeMode", 5);
  picker->setProperty("addDeviceInfo", QVariant::fromValue(device));
  const auto stack = nav->viewControllers();
  nav->setViewControllers({stack.first(), picker}, true);
}

void ZQAddDeviceViewController::showLoginAccountAlertView() {
  QPointer<ZQAddDeviceViewController> self(this);
  loginAlert = ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), localizedText("添加该设备需要先登录云账号，是否继续？"), 1, this,
      localizedText("取消"), nullptr, localizedText("确认"), [self] {
        if (!self || !self->navigationController()) return;
        self->navigationController()->pushViewController(
            zqAddMakeScreen("CloudLoginViewController"), true);
      });
}

void ZQAddDeviceViewController::showCloudLogin() {
  platform::ui::ViewController *login = zqAddMakeScreen("CloudLoginNavigationController");
  if (!login) return;
  if (auto *nav = dynamic_cast<ZQBaseNavigationController *>(navigationController()))
    nav->jumpToNextViewController(login);
  else if (platform::ui::SideMenuContainer *container = sideMenuContainer())
    container->setContentViewController(login);
  else
    login->deleteLater();
}

void ZQAddDeviceViewController::onNavigationBackButtonClick() {
  platform::ui::NavigationController *nav = navigationController();
  if (!nav) return;
  if (addSucceed) {
    const auto stack = nav->viewControllers();
    for (int i = 1; i < stack.size(); ++i)
      if (stack[i]->identifier() == "ZQAddDeviceTypeChooseViewController") {
        nav->popToViewController(stack[i - 1], true);
        return;
      }
  }
  nav->popViewControllerAnimated(true);
}
