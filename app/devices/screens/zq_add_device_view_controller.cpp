/*
 * Runs the form that adds a device by address, by DDNS or by P2P, and then either goes back or
 * opens the live view. Three panels hold the fields and a fourth the SDK and stream choices; the
 * mode word tested by isDeviceType decides which form shows, which one visibleForm reads and
 * whether an account is needed. Saving and starting live send that form to the model, whose
 * replies come back through callbacks guarded by a QPointer. The panels from initData must exist
 * before initViews, which has them build their views. Several completions replace or pop this
 * screen, so the code after such a step keeps to local variables.
 */
#include "app/devices/screens/zq_add_device_view_controller.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/devices/screens/zq_device_form_common.h"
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
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_plain_basic_question.h"
#include "app/kit/zq_screen_inputs_account.h"
#include "app/kit/zq_screen_inputs_live.h"
#include "app/kit/zq_screen_inputs_pickers.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/defaults.h"
#include "platform/ui/side_menu_container.h"

namespace {

using Rules = ZQAddDeviceRules;

std::string addSs(const QString &s) { return s.toStdString(); }

// The forms' rows and start-live buttons, over the screen.
class AddFormHost : public ZQAddDeviceFormHost {
 public:
  // p2p_ is fixed when the panel is made and selects which of the two start-live handlers the
  // panel's button runs. The reference to the screen stays good because the screen owns the panel
  // and the panel owns this host.
  AddFormHost(ZQAddDeviceViewController &screen, bool p2p) : s_(screen), p2p_(p2p) {}
  void chooseSdkType() override { s_.choices().onSdkTypeButtonClick(); }
  void chooseLiveStream() override { s_.choices().onLiveButtonClick(); }
  void choosePlaybackStream() override { s_.choices().onPlaybackButtonClick(); }
  void startLive() override {
    if (p2p_)
      s_.onStartCloudLiveButtonClick();
    else
      s_.onStartLocalLiveButtonClick();
  }

 private:
  ZQAddDeviceViewController &s_;
  bool p2p_;
};

// Connects the choices panel to the screen. The panel asks choosesForP2P to learn whether the
// cloud or the local set is meant, and reports a change so that the forms' labels are refreshed.
class AddChoicesHost : public ZQAddDeviceChoicesPanel::Host {
 public:
  explicit AddChoicesHost(ZQAddDeviceViewController &screen) : s_(screen) {}
  bool choosesForP2P() const override { return s_.isDeviceType(Rules::kP2P); }
  void choicesChanged() override { s_.updateStreamType(); }

 private:
  ZQAddDeviceViewController &s_;
};

}  // namespace

ZQAddDeviceViewController::ZQAddDeviceViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  setIdentifier("ZQAddDeviceViewController");
  // Gives the screen a model from the start, which is why the destructor and the button handlers
  // use model_ without a null check. A later setServices call swaps it.
  setServices(zqMakeAddDeviceServices());
}

ZQAddDeviceViewController::~ZQAddDeviceViewController() {
  // Replies that come after the screen went find no one to tell.
  model_->setOnAddingChanged(nullptr);
  // The QPointers in these handlers turn null only when the QWidget base is destroyed, after this
  // class's members. Clearing the handlers here covers the time between, when a report would reach
  // a half-destroyed screen.
  model_->setOnSignedOut(nullptr);
  model_->setOnBasicRefused(nullptr);
}

// Builds a new model over the given services and attaches the three reports it can make: adding
// started or ended, signed out, and Basic refused. Handlers set on the former model go with it, so
// they have to be attached again each time.
void ZQAddDeviceViewController::setServices(std::shared_ptr<ZQAddDeviceServices> services) {
  // A retry kept from the model before would reach the one that is gone.
  sendAnyway_ = nullptr;
  model_ = std::make_unique<ZQAddDeviceModel>(std::move(services), ZQPublicUtil::storage());
  QPointer<ZQAddDeviceViewController> self(this);
  model_->setOnAddingChanged([self](bool adding) {
    if (self) self->setAdding(adding);
  });
  model_->setOnSignedOut([self] {
    if (self) self->showCloudLogin();
  });
  model_->setOnBasicRefused([self](ZQAddDeviceModel::SendAnyway sendAnyway) {
    if (self) self->showBasicRefused(std::move(sendAnyway));
  });
}

// Any start other than RegistrationCode opens the address form. Before the view is loaded only
// viewType is kept, and initViews picks it up through loadDetailView; afterwards the forms are
// reloaded at once, which puts the defaults back in.
void ZQAddDeviceViewController::openWith(const ZQAddDeviceInput &input) {
  viewType = input.start == ZQAddDeviceStart::RegistrationCode ? ZQAddDeviceView::RegistrationCode
                                                               : ZQAddDeviceView::Address;
  if (isViewLoaded()) loadDetailView();
}

void ZQAddDeviceViewController::initData() {
  // The panels read the storage in use when the view loads.
  choices_ =
      std::make_unique<ZQAddDeviceChoicesPanel>(this, std::make_unique<AddChoicesHost>(*this));
  addressForm_ =
      std::make_unique<ZQAddDeviceAddressPanel>(std::make_unique<AddFormHost>(*this, false));
  // The address and DDNS forms get hosts with p2p false and the P2P form one with true, so their
  // start buttons lead to the local and the cloud path respectively.
  ddnsForm_ = std::make_unique<ZQAddDeviceDdnsPanel>(this, ZQPublicUtil::storage(),
                                                     std::make_unique<AddFormHost>(*this, false));
  p2pForm_ = std::make_unique<ZQAddDeviceP2PPanel>(std::make_unique<AddFormHost>(*this, true));
  // Only a starting value: loadDetailView replaces it with the mode of the default form.
  addTypeString = Rules::kP2P;
  addSucceed = false;
  zqInstallFormToasts();
}

void ZQAddDeviceViewController::initViews() {
  installNavigationBar();
  saveButton = new QPushButton(localizedText("保存"), navigationBar());
  saveButton->setObjectName("saveButton");
  ZQAlertKeys::markSubmitButton(saveButton);  // Enter in the form saves
  saveButton->setFlat(true);
  saveButton->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { color: $white; font-size: $buttonSize; border: none; }"
                        " QPushButton:disabled { color: $barDisabled; }"));
  // Takes off any earlier link from the back button to this screen. initListener then connects the
  // handler that can also skip the menu after an add.
  disconnect(navigationBar()->backButton, nullptr, this, nullptr);

  backgroundScrollView = new QScrollArea(this);
  backgroundScrollView->setObjectName("backgroundScrollView");
  backgroundScrollView->setFrameShape(QFrame::NoFrame);
  backgroundScrollView->setWidgetResizable(true);
  // Created without a parent; setWidget below hands it to the scroll area, which then deletes it.
  auto *content = new QWidget;
  content->setObjectName("addDeviceContent");
  content->setStyleSheet(
      ZQKitStyle::sheet("QWidget#addDeviceContent { background: $formGround; }"));
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  chooseView = new QWidget(content);
  chooseView->setObjectName("chooseView");
  chooseView->setAttribute(Qt::WA_StyledBackground);
  chooseView->setStyleSheet(ZQKitStyle::sheet("QWidget#chooseView { background: $white; }"));
  chooseView->setFixedHeight(46);
  auto *tabs = new QHBoxLayout(chooseView);
  tabs->setContentsMargins(0, 0, 0, 0);
  tabs->setSpacing(0);
  // Makes one tab as a button of 43 above a bar of 3, together the 46 of chooseView. The button is
  // returned and the bar goes out through the pointer, because loadDetailView shows the bar of the
  // chosen tab only.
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

  // Sits between the tabs and the forms, so the same notice serves whichever form is showing. It
  // stays hidden until the model reports a refusal.
  basicRefusedView = new QWidget(content);
  basicRefusedView->setObjectName("basicRefusedView");
  auto *refusal = new QVBoxLayout(basicRefusedView);
  refusal->setContentsMargins(16, 10, 16, 6);
  refusal->setSpacing(6);
  basicRefusedLabel = new QLabel(zqBasicRefusedNote(), basicRefusedView);
  basicRefusedLabel->setObjectName("basicRefusedLabel");
  basicRefusedLabel->setWordWrap(true);
  basicRefusedLabel->setStyleSheet(ZQKitStyle::sheet("color: $alertRed; font-size: $detailSize;"));
  refusal->addWidget(basicRefusedLabel);
  plainBasicButton = new QPushButton(zqSendPlainBasicAction(), basicRefusedView);
  plainBasicButton->setObjectName("plainBasicButton");
  plainBasicButton->setStyleSheet(ZQKitStyle::sheet(
      "QPushButton { background: $white; color: $alertRed; border: 1px solid $frameGrey;"
      " border-radius: $smallRadius; font-size: $detailSize; padding: 6px 12px; }"));
  refusal->addWidget(plainBasicButton, 0, Qt::AlignLeft);
  basicRefusedView->hide();
  column->addWidget(basicRefusedView);

  // All three forms build into the one column, and showForm then leaves just one of them visible.
  addressForm_->makeViews(column);
  ddnsForm_->makeViews(column);
  p2pForm_->makeViews(column);
  column->addStretch(1);
  backgroundScrollView->setWidget(content);

  // Has to come last: it fills the panels' views and styles the tabs, which must all exist by now.
  loadDetailView();
}

void ZQAddDeviceViewController::initListener() {
  ZQBaseViewController::initListener();
  connect(navigationBar()->backButton, &QPushButton::clicked, this,
          [this] { onNavigationBackButtonClick(); });
  connect(saveButton, &QPushButton::clicked, this, [this] { onSaveButtonClick(); });
  connect(ipDomainButton, &QPushButton::clicked, this, [this] { selectAddTpyeIsIpDomain(); });
  connect(JQDDNSButton, &QPushButton::clicked, this, [this] { sleectAddTpyeIsJqddns(); });
  connect(plainBasicButton, &QPushButton::clicked, this, [this] {
    QPointer<ZQAddDeviceViewController> self(this);
    // The retry runs only after the user agrees in the question. The screen may have closed or the
    // retry been dropped by then, hence both checks.
    plainBasicAlert = zqAskPlainBasic(this, [self] {
      if (!self || !self->sendAnyway_) return;
      // The retry is moved out and the member cleared before the call, so one refusal allows one
      // retry, and a new refusal reported during send can store its own without being wiped. The
      // form is read now, so edits made since the refusal are sent too.
      const ZQAddDeviceModel::SendAnyway send = std::move(self->sendAnyway_);
      self->sendAnyway_ = nullptr;
      self->basicRefusedView->hide();
      send(self->visibleForm());
    });
  });
}

void ZQAddDeviceViewController::showBasicRefused(ZQAddDeviceModel::SendAnyway sendAnyway) {
  sendAnyway_ = std::move(sendAnyway);
  basicRefusedView->show();
  // The form may be scrolled down to its start button, with the notice out of sight above.
  backgroundScrollView->ensureWidgetVisible(basicRefusedView);
}

void ZQAddDeviceViewController::loadData() {
  updateArea();
  updateStreamType();
}

// Exactly one form, the one the mode word names, with its start strip; the
// tabs go with the address and DDNS forms.
void ZQAddDeviceViewController::showForm() {
  addressForm_->setShown(isDeviceType(Rules::kIpDomain));
  ddnsForm_->setShown(isDeviceType(Rules::kHomeDNS));
  p2pForm_->setShown(isDeviceType(Rules::kP2P));
  chooseView->setVisible(!isDeviceType(Rules::kP2P));
}

// Does nothing until the views exist. Otherwise it works out the default form for viewType, gives
// it to all three panels and takes its mode word. It also runs on a tab change, so the panels are
// then loaded from the defaults again.
void ZQAddDeviceViewController::loadDetailView() {
  if (!chooseView) return;
  const ZQAddDeviceForm defaults = Rules::defaultForm(viewType, ZQPublicUtil::storage());
  addressForm_->load(defaults);
  ddnsForm_->load(defaults);
  p2pForm_->load(defaults);
  // Must be set before showForm and the tests below, which read the mode.
  addTypeString = defaults.addTypeString;
  const QString theme = themeColorWithName("navigation.backgroundcolor.portrait").name();
  for (QWidget *bar : {ipDomainTpyeColorView, jqddnsTypeColorView})
    bar->setStyleSheet(ZQKitStyle::groundColour(theme));
  auto tabColour = [](QPushButton *b, const QString &colour) {
    b->setStyleSheet(
        ZQKitStyle::sheet("font-size: $bodySize; border: none; color: %1;").arg(colour));
  };
  showForm();
  // P2P has a title of its own and no tabs to style, as showForm has hidden them. In the other
  // modes the chosen tab gets the theme colour and its bar: with the address form, ipDomainButton
  // is themed and JQDDNSButton takes the plain list text colour.
  if (isDeviceType(Rules::kP2P)) {
    navigationTitleLabel->setText("P2P");
  } else {
    navigationTitleLabel->setText(localizedText("手动添加"));
    const bool address = isDeviceType(Rules::kIpDomain);
    ipDomainTpyeColorView->setVisible(address);
    jqddnsTypeColorView->setVisible(!address);
    const QString rest = ZQKitStyle::hex(ZQKitPalette::kListText);
    tabColour(ipDomainButton, address ? theme : rest);
    tabColour(JQDDNSButton, address ? rest : theme);
  }
}

void ZQAddDeviceViewController::viewWillAppear(bool animated) {
  ZQBaseViewController::viewWillAppear(animated);
  // The scanner's hand-over holds only until the screen shows it.
  platform::Defaults &defaults = ZQPublicUtil::storage().defaults();
  p2pForm_->takeScannedCode(defaults, kQrCodeDataKey);
}

void ZQAddDeviceViewController::updateArea() {
  // The panel is missing until initData has run, and a call before that is ignored.
  if (ddnsForm_) ddnsForm_->updateArea();
}

void ZQAddDeviceViewController::updateStreamType() {
  // The panel can exist before its views do, so the label is checked as well; the labels are then
  // filled by a later call.
  if (!p2pForm_ || !p2pForm_->cloudSdkTypeLabel) return;
  const ZQAddDeviceChoicesPanel &c = *choices_;
  p2pForm_->showChoices(c.cloudSdkType, c.cloudLiveStreamType, c.cloudRecordingStreamType);
  // The address and DDNS forms share one set.
  addressForm_->showChoices(c.localSdkType, c.localLiveStreamType, c.localRecordingStreamType);
  ddnsForm_->showChoices(c.localSdkType, c.localLiveStreamType, c.localRecordingStreamType);
}

// The bar is fitted before the base layout, and contentTop is read after it, so the save button
// and scroll area are placed from current values. A pass before initViews stops at the null check.
void ZQAddDeviceViewController::viewDidLayoutSubviews() {
  ZQBaseNavigationBar *bar = zqFitFormBar(this);
  ZQBaseViewController::viewDidLayoutSubviews();
  if (!bar || !saveButton || !backgroundScrollView) return;
  zqPlaceFormSaveAndScroll(this, bar, saveButton, backgroundScrollView, contentTop());
  const int inset = bar->leftInset();
  // Uses the bar's left inset on both sides, so the form lines up with the bar and stays out of
  // the side areas.
  if (QWidget *content = backgroundScrollView->widget())
    content->setContentsMargins(inset, 0, inset, 0);
}

void ZQAddDeviceViewController::selectAddTpyeIsIpDomain() {
  // A tab tap is marked AddressTab, whereas openWith sets Address, so the rules behind defaultForm
  // can tell the two apart.
  viewType = ZQAddDeviceView::AddressTab;
  loadDetailView();
  viewDidLayoutSubviews();
}

void ZQAddDeviceViewController::sleectAddTpyeIsJqddns() {
  viewType = ZQAddDeviceView::Ddns;
  loadDetailView();
}

// Collects the fields of the showing form together with the choices that belong to it: P2P takes
// the cloud set, DDNS and address share the local set. It is built anew on each call and so holds
// what is on screen at that moment.
ZQAddDeviceForm ZQAddDeviceViewController::visibleForm() const {
  ZQAddDeviceForm form;
  form.addTypeString = addTypeString;
  const ZQAddDeviceChoicesPanel &c = *choices_;
  if (isDeviceType(Rules::kP2P)) {
    p2pForm_->readInto(form);
    form.sdkType = c.cloudSdkType;
    form.liveStreamType = c.cloudLiveStreamType;
    form.recordingStreamType = c.cloudRecordingStreamType;
    return form;
  }
  if (isDeviceType(Rules::kHomeDNS))
    ddnsForm_->readInto(form);
  else
    addressForm_->readInto(form);
  form.sdkType = c.localSdkType;
  form.liveStreamType = c.localLiveStreamType;
  form.recordingStreamType = c.localRecordingStreamType;
  return form;
}

// Turns off the save button and the three start-live buttons while an add is running, so a second
// tap can't send the device twice, and turns them on again when it ends.
void ZQAddDeviceViewController::setAdding(bool adding) {
  // A new try of the form: the refusal said belongs to the last one.
  if (adding && basicRefusedView) basicRefusedView->hide();
  for (QPushButton *b : {saveButton, addressForm_->startLocalLiveButton,
                         ddnsForm_->startJQDDNSLiveButton, p2pForm_->startCloudLiveButton})
    if (b) b->setEnabled(!adding);
}

void ZQAddDeviceViewController::onSaveButtonClick() {
  QPointer<ZQAddDeviceViewController> self(this);
  auto done = [self](const Device &device) {
    if (self) self->saveCompleted(device);
  };
  // Address and DDNS devices are added without an account. A P2P device is bound to one, so a
  // signed-out user is asked to log in first and nothing is sent.
  if (!isDeviceType(Rules::kP2P)) {
    model_->addLocalDeviceWithBlock(visibleForm(), done);
    return;
  }
  if (!model_->isCloudSignedIn()) {
    showLoginAccountAlertView();
    return;
  }
  // Passes false for a plain save, where onStartCloudLiveButtonClick passes true.
  model_->bindCloundDeviceWithBlock(visibleForm(), false, done);
}

namespace {

// One hand-off for the whole process, empty until set. While it is empty, saveCompleted ends after
// its message.
ZQAddDeviceViewController::AddedChannelsHandOff &addedChannelsHandOff() {
  static ZQAddDeviceViewController::AddedChannelsHandOff handOff;
  return handOff;
}

}  // namespace

void ZQAddDeviceViewController::setAddedChannelsHandOff(AddedChannelsHandOff handOff) {
  addedChannelsHandOff() = std::move(handOff);
}

void ZQAddDeviceViewController::saveCompleted(const Device &device) {
  // Has to be set before the back step, which reads it to decide whether to leave the menu out.
  addSucceed = true;
  // Taken before going back, since the pop may delete this screen. From there on only locals and
  // shared objects are used, no members.
  platform::ui::NavigationController *nav = navigationController();
  onNavigationBackButtonClick();
  QMTKToast::showWithText(addSs(localizedText("设备添加成功")));
  // This screen may be gone now; the stack's top is where the add went back to.
  if (!nav || nav->viewControllers().isEmpty() || !device || !addedChannelsHandOff()) return;
  // Read after the pop, so this is the screen the user lands on, not the form.
  platform::ui::ViewController *returnedTo = nav->viewControllers().last();
  const auto channels =
      ZQChannelInfoManger::sharedInstance().onlineChannelInfoListByDeviceId(device->deviceId());
  // A device with no online channels has nothing to pass on, so the hand-off is not called with an
  // empty list.
  if (channels.empty()) return;
  addedChannelsHandOff()(
      returnedTo, ZQDevicesManagerViewController::Channels(channels.begin(), channels.end()));
}

// Adds the device just as a save does; only the completion differs, going on to live instead of
// back.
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

// Expects a device that is not null, as its type and id are read straight away. Type 2 goes to the
// camera list to pick from; any other type opens live directly.
void ZQAddDeviceViewController::liveCompleted(const Device &device) {
  if (device->DVRType() == 2)
    jumpCameraListViewControllerWithDevice(device);
  else
    jumpLiveViewControllerWithDevice(device);
}

void ZQAddDeviceViewController::jumpLiveViewControllerWithDevice(const Device &device) {
  const auto channels =
      ZQChannelInfoManger::sharedInstance().onlineChannelInfoListByDeviceId(device->deviceId());
  // The message doesn't stop the jump: live still opens, with an empty list.
  if (channels.empty()) QMTKToast::showWithText(addSs(localizedText("通道不存在！")));
  ZQPublicUtil::storage().currentIdentifier = "LiveNavigationController";
  platform::ui::ViewController *section = ZQOpen(ZQLiveSectionInput{});
  if (!section) return;
  auto *stack = dynamic_cast<platform::ui::NavigationController *>(section);
  // The section may be a navigation stack, in which case the live screen is its first entry;
  // otherwise the section itself is the live screen.
  platform::ui::ViewController *live =
      stack && !stack->viewControllers().isEmpty() ? stack->viewControllers().first() : section;
  // Sized before it is shown, so its first layout already has the window's dimensions. Without a
  // window, this screen's own size is used.
  live->resize(window() ? window()->size() : size());
  // Tries the app's navigation controller, then the side menu container. With neither, the section
  // is released by deleteLater and not at once, because live is still used below.
  if (auto *nav = dynamic_cast<ZQBaseNavigationController *>(navigationController()))
    nav->jumpToNextViewController(section);
  else if (platform::ui::SideMenuContainer *container = sideMenuContainer())
    container->setContentViewController(section);
  else
    section->deleteLater();
  // This screen may be gone now: the live screen replaced the content.
  const ZQDevicesManagerViewController::Channels list(channels.begin(), channels.end());
  // An installed hand-off takes over completely; only without one does the list travel as ordinary
  // screen input.
  if (auto handOff = ZQDevicesManagerViewController::liveChannelsHandOff()) {
    handOff(live, list);
    return;
  }
  zqHandInput(live, ZQLiveInput{.initialList = list});
}

void ZQAddDeviceViewController::jumpCameraListViewControllerWithDevice(const Device &device) {
  platform::ui::NavigationController *nav = navigationController();
  if (!nav) return;
  platform::ui::ViewController *picker = ZQOpenOrStandIn(
      ZQLiveCameraListInput{.purpose = ZQCameraListPurpose::NewDevice, .addDeviceInfo = device});
  if (!picker) return;
  // Keeps the root and puts the picker on top, dropping whatever lay between: a stack of list,
  // menu and form becomes list and picker. Going back from the picker therefore can't return to a
  // form whose device is already added.
  const auto stack = nav->viewControllers();
  nav->setViewControllers({stack.first(), picker}, true);
}

// On consent the login is pushed on top of the form, so the form stays beneath with what was
// typed. The user may answer late, so both the screen and its navigation controller are checked
// again before the push.
void ZQAddDeviceViewController::showLoginAccountAlertView() {
  QPointer<ZQAddDeviceViewController> self(this);
  loginAlert = ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), localizedText("添加该设备需要先登录云账号，是否继续？"), 1, this,
      localizedText("取消"), nullptr, localizedText("确认"), [self] {
        if (!self || !self->navigationController()) return;
        self->navigationController()->pushViewController(ZQOpenOrStandIn(ZQCloudLoginInput{}),
                                                         true);
      });
}

// Runs when the model reports that the account is signed out. Unlike the alert's login, this one
// replaces the current content where it can. If there is no place to show it, it is released and
// the form stays.
void ZQAddDeviceViewController::showCloudLogin() {
  platform::ui::ViewController *login = ZQOpenOrStandIn(ZQCloudLoginSectionInput{});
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
  // After an add the menu is skipped as well: with list, menu and form on the stack, the menu is
  // found at index 1 and the pop goes to index 0. The search starts at 1 because it needs a screen
  // below the menu.
  if (addSucceed) {
    const auto stack = nav->viewControllers();
    for (int i = 1; i < stack.size(); ++i)
      if (stack[i]->identifier() == "ZQAddDeviceTypeChooseViewController") {
        nav->popToViewController(stack[i - 1], true);
        return;
      }
  }
  // Without a successful add, or with no menu in the stack, just this screen is popped.
  nav->popViewControllerAnimated(true);
}
