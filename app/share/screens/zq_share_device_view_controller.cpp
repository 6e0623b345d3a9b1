/*
 * Turns an opener's input into a model and a set of panels, and keeps the two in step.
 * setShareVCModle or openWith only store values; initData makes the model from them, initViews
 * builds the panels on that model, and loadData fills it and shows the result. After that a tap
 * goes from a panel to the model and comes back through the panel's Host as a refresh or a new
 * layout. What the model wants shown outside the panels, such as toasts, the loading sign or
 * closing, goes through the Presenter. The steps depend on each other: the panels dereference the
 * model, and the theme and data steps dereference the panels.
 */
#include "app/share/screens/zq_share_device_view_controller.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>
#include <cstdio>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/qmtk_action_sheet.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_input_limit.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/screens/zq_text_view.h"
#include "app/share/screens/zq_device_qr_code_record_view_controller.h"
#include "app/share/zq_share_device_layout.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"
#include "app/share/screens/zq_share_device_view_parts.h"

using namespace zqshareui;

namespace {

// The QR tab's taps are shown again by the screen, and its expiry row opens
// the screen's picker.
class QRCodeHost : public ZQShareQRCodePanel::Host {
 public:
  // A plain reference is enough: the host belongs to its panel and the panel to the screen, so the
  // screen outlives both.
  explicit QRCodeHost(ZQShareDeviceViewController &screen) : screen_(screen) {}
  void modelChanged() override { screen_.refresh(); }
  // Goes through the screen's expiry panel, which buildShareTab makes before the QR panel exists.
  void openExpiryPicker() override { screen_.onChangeExpirationTimeButtonClick(); }

 private:
  ZQShareDeviceViewController &screen_;
};

// The targets', the recent users', the picker's and the share bar's taps
// are shown again by the screen.
class RefreshHost : public ZQShareTargetsPanel::Host,
                    public ZQShareRecentUsersPanel::Host,
                    public ZQShareExpiryPanel::Host,
                    public ZQShareSendPanel::Host {
 public:
  // Each of the four panels gets an instance of its own; the single modelChanged serves whichever
  // Host interface that panel holds.
  explicit RefreshHost(ZQShareDeviceViewController &screen) : screen_(screen) {}
  void modelChanged() override { screen_.refresh(); }

 private:
  ZQShareDeviceViewController &screen_;
};

// The rights' choices are shown again by the screen, and a new kind lays
// it out again.
class RightsHost : public ZQShareRightsPanel::Host {
 public:
  explicit RightsHost(ZQShareDeviceViewController &screen) : screen_(screen) {}
  void modelChanged() override { screen_.refresh(); }
  // Only lays out again; showing changed values is the separate modelChanged call.
  void relayout() override { screen_.updateSubviewsFrame(); }

 private:
  ZQShareDeviceViewController &screen_;
};

}  // namespace

// Empty until a test fills it, and shared by the whole process: a value left here also reaches
// every screen loaded later. initData copies it, so a change made after loading does not reach
// that screen's model.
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
}

// A device given here makes takeOpenerInput skip the opener's input altogether, its record
// included. With a null device a stored input still wins and replaces mode, target and channel.
void ZQShareDeviceViewController::setShareVCModle(ZQShareMode modle, ZQShareTarget type,
                                                  std::shared_ptr<ZQDeviceInfoBean> device,
                                                  std::shared_ptr<ZQChannelInfoBean> channel) {
  modle_ = modle;
  type_ = type;
  device_ = std::move(device);
  channel_ = std::move(channel);
}

// The model keeps these callbacks and a cloud reply may run them late, so those that touch the
// screen check self first. The toast and loading callbacks use no screen and need no check.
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
    // A handler that is set takes over the whole error display, including the loading sign;
    // otherwise the sign is just dismissed. The refresh follows in both cases.
    if (self->progressHudErrorHandler)
      self->progressHudErrorHandler(reply);
    else
      QMTKProgressHUD::dismiss();
    self->refresh();
  };
  // The record is copied, since the reference need not last as long as the screen that shows it.
  // The queued toast has the navigation controller as its context, so Qt drops it if that
  // controller is destroyed first.
  p.openQRCode = [self](const ZQQRCodeInfoBean &record) {
    if (!self || !self->navigationController()) return;
    platform::ui::NavigationController *nav = self->navigationController();
    ZQDeviceQRCodeRecordViewController::openCreatedCode(nav,
                                                        std::make_shared<ZQQRCodeInfoBean>(record));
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

void ZQShareDeviceViewController::openWith(const ZQShareDeviceInput &input) { opened_ = input; }

// The input of an opener that does not call setShareVCModle: the devices
// manager, below this library, and this area's lists.
void ZQShareDeviceViewController::takeOpenerInput() {
  // Runs before the model is made, since initData passes these members on to it.
  if (device_ || !opened_) return;
  const ZQShareDeviceInput &in = *opened_;
  device_ = in.device;
  channel_ = in.channel;
  // The share-record list names the device by its cloud name and the
  // channel by its index (0: the whole device).
  if (!device_ && !in.deviceJqName.empty())
    device_ = ZQDeviceInfoManager::sharedInstance().cloudDeviceInfoByDeviceJqName(in.deviceJqName);
  // With index 3 and a list holding only channels 1 and 2, a new channel bean with index 3 and the
  // input's name is used; it is not added to the device's list. If several channels carry the
  // index, the last one wins, as the loop does not stop at a match. Without a device the search is
  // skipped.
  if (device_ && !channel_ && in.channelIndex > 0) {
    for (const auto &c : device_->channelList())
      if (c && c->channelDetailInfo() && c->channelDetailInfo()->channelIndex() == in.channelIndex)
        channel_ = c;
    if (!channel_) {
      channel_ = std::make_shared<ZQChannelInfoBean>();
      channel_->channelDetailInfo()->setChannelIndex(in.channelIndex);
      channel_->channelDetailInfo()->setChannelName(in.channelName);
    }
  }
  modle_ = in.mode;
  type_ = in.target;
  // Only a change has an earlier share to start from; in the other modes record_ stays as it was.
  if (in.mode != ZQShareMode::Change) return;
  record_.account = in.record.account;
  record_.permission = in.record.permission;
  record_.expired = in.record.expired;
  record_.date = in.record.date;
  record_.secName = in.record.secName;
}

void ZQShareDeviceViewController::initData() {
  ZQBaseViewController::initData();
  takeOpenerInput();
  ZQShareDeviceModel::Services services =
      testServices() ? *testServices() : ZQShareDeviceModel::Services::app();
  // Has to exist before initViews, which hands *model_ to the panels. The member is declared ahead
  // of the panels, so it is also destroyed after them.
  model_ = std::make_unique<ZQShareDeviceModel>(std::move(services), presenter());
  model_->setShareVCModle(modle_, type_, device_, channel_);
  model_->setRecord(record_);
  // The targets part has a toast callback of its own, which the presenter does not fill.
  model_->targets().toast = [](const std::string &key) {
    QMTKToast::showWithText(shareText(key).toStdString());
  };
}

void ZQShareDeviceViewController::initViews() {
  ZQBaseViewController::initViews();
  installNavigationBar();
  navigationTitleLabel->setText(localizedText("共享"));
  QPushButton *back = navigationBar()->backButton;
  // Cuts every connection from the button to this screen, so that a tap runs only the handler
  // below and cannot leave without asking the model.
  back->disconnect(this);
  connect(back, &QPushButton::clicked, this, &ZQShareDeviceViewController::onNavBackBtnClicked);
  shareRecordButton = new QPushButton(localizedText("共享记录"), navigationBar());
  shareRecordButton->setObjectName("shareRecordButton");
  shareRecordButton->setFlat(true);
  shareRecordButton->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { color: $white; border: none; background: transparent; "
                        "font-size: $bodySize; }"));
  connect(shareRecordButton, &QPushButton::clicked, this,
          &ZQShareDeviceViewController::onShareRecordButtonClick);
  // Qt does not paint a style sheet background on a plain QWidget subclass without this attribute.
  // The sheet selects by class name, so the child widgets do not take the ground colour.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(ZQKitStyle::sheet("ZQShareDeviceViewController { background: $shareGround; }"));

  deviceNameLabel =
      shareLabel(this, "deviceNameLabel", QString(), 16, ZQKitStyle::hex(ZQKitPalette::kListText));
  deviceNameLabel->setAlignment(Qt::AlignCenter);

  topChooseTypeBgView =
      shareBox(this, "topChooseTypeBgView", ZQKitStyle::hex(ZQKitPalette::kWhite));
  topShareViewButton =
      shareBarButton(topChooseTypeBgView, "topShareViewButton", localizedText("共享给用户"));
  topQRCodeButton =
      shareBarButton(topChooseTypeBgView, "topQRCodeButton", localizedText("二维码共享"));
  // The :checked colour that loadTheme sets works only on checkable buttons.
  for (QPushButton *b : {topShareViewButton, topQRCodeButton}) b->setCheckable(true);
  shareLine =
      shareBox(topChooseTypeBgView, "shareLine", ZQKitStyle::hex(ZQKitPalette::kButtonBlue));
  QRCodeLine =
      shareBox(topChooseTypeBgView, "QRCodeLine", ZQKitStyle::hex(ZQKitPalette::kButtonBlue));
  connect(topShareViewButton, &QPushButton::clicked, this,
          &ZQShareDeviceViewController::showShareTypeBgView);
  connect(topQRCodeButton, &QPushButton::clicked, this,
          &ZQShareDeviceViewController::showQRCodeBgView);

  buildShareTab();
  qrCodePanel_ =
      std::make_unique<ZQShareQRCodePanel>(this, *model_, std::make_unique<QRCodeHost>(*this));
  // Another pointer to the panel's own field, valid only once the panel is made.
  QRCodeConfirmPwdTextField = qrCodePanel_->QRCodeConfirmPwdTextField;
  // Last, because it uses panels made in buildShareTab and because Qt stacks later siblings on
  // top, which puts the popups over both tabs.
  buildPopups();
}

void ZQShareDeviceViewController::buildShareTab() {
  targetsPanel_ = std::make_unique<ZQShareTargetsPanel>(this, model_->targets(), model_->controls(),
                                                        std::make_unique<RefreshHost>(*this));
  rightsPanel_ =
      std::make_unique<ZQShareRightsPanel>(this, *model_, std::make_unique<RightsHost>(*this));
  expiryPanel_ =
      std::make_unique<ZQShareExpiryPanel>(this, *model_, std::make_unique<RefreshHost>(*this));
  // The share tab scrolls: in landscape its editor reaches below the bar.
  auto *scroll = new QScrollArea(this);
  scroll->setObjectName("shareTypeBgView");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  zqSetRole(scroll, "clearScroll");
  shareContent = shareBox(nullptr, "shareContent", ZQKitStyle::hex(ZQKitPalette::kShareGround));
  // The scroll area takes ownership of shareContent, which was made without a parent for that
  // reason.
  scroll->setWidget(shareContent);
  shareTypeBgView = scroll;
  auto *rows = shareBox(shareContent, "shareRowsBgView", ZQKitStyle::hex(ZQKitPalette::kWhite));
  rows->setProperty("shareRows", true);
  // The three rows share one white box, while the rights editor goes straight into the scrolled
  // content, outside that box.
  targetsPanel_->buildRow(rows);
  rightsPanel_->buildKindRow(rows);
  expiryPanel_->buildRow(rows);
  rightsPanel_->buildEditor(shareContent);
  sendPanel_ =
      std::make_unique<ZQShareSendPanel>(this, *model_, std::make_unique<RefreshHost>(*this));
}

void ZQShareDeviceViewController::buildPopups() {
  targetsPanel_->buildEntryPanel();

  // Made before the picker and the recent users panel: siblings created later lie on top, so a
  // later background would cover them.
  datePickerBgView = shareBox(this, "datePickerBgView", ZQKitStyle::cover(ZQKitPalette::kDimAlpha));
  expiryPanel_->buildPicker();

  recentUsersPanel_ = std::make_unique<ZQShareRecentUsersPanel>(
      this, model_->targets(), std::make_unique<RefreshHost>(*this));
}

void ZQShareDeviceViewController::loadTheme() {
  ZQBaseViewController::loadTheme();
  const QString theme = themeColorWithName("navigation.backgroundcolor.portrait").name();
  for (QWidget *line : {shareLine, QRCodeLine})
    line->setStyleSheet(ZQKitStyle::groundColour(theme));
  // The kit's sheet function fills the $ names first; %1 is left for the theme colour, which is
  // known only here.
  for (QPushButton *tab : {topShareViewButton, topQRCodeButton})
    tab->setStyleSheet(
        ZQKitStyle::sheet("QPushButton { border: none; background: $white; color: $listText; }"
                          " QPushButton:checked { color: %1; }")
            .arg(theme));
  qrCodePanel_->loadTheme(theme);
  if (model_) refresh();  // the share button's colours
}

// The order matters: the model loads first, the rights grid and the picker are then set up on the
// loaded state, and the refresh comes last so that it reaches the new grid widgets too.
void ZQShareDeviceViewController::loadData() {
  ZQBaseViewController::loadData();
  model_->load();
  rightsPanel_->buildGrid();
  expiryPanel_->resetPicker();
  refresh();
}

// Has to run before a screen is looked up under this name. The factory returns a new screen
// without a parent, so whoever asks for it has to give it an owner.
void registerShareDeviceViewController() {
  platform::ui::ScreenRegistry::add("ZQShareDeviceViewController",
                                    [] { return new ZQShareDeviceViewController; });
}
