/*
 * Builds the menu from which a user picks a way to add a device, and a separate three-button
 * overlay. initViews creates the widgets for both the signed-in and the signed-out face,
 * initListener wires them, viewWillAppear picks the face from the login state in app storage, and
 * viewDidLayoutSubviews places everything by hand from the bar's metrics. The entry handlers build
 * the next screen and give it to pushAnimated, which owns it from then on. The overlay shares no
 * state with the menu: it reports a tapped button to its delegate and hides itself when its cover
 * is pressed.
 */
#include "app/devices/screens/zq_add_device_type_choose_view_controller.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "app/devices/screens/zq_scan_qrcode_view_controller.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_umeng_analysis_tool.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_account.h"
#include "app/kit/zq_screen_inputs_devices.h"
#include "app/kit/zq_screen_inputs_wifi.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"

namespace {

// Fixed height of the address, LAN and Wi-Fi entries, and the least height of the scan entry,
// which viewDidLayoutSubviews may make taller.
constexpr int kEntryHeight = 60;

QLabel *menuLabel(QWidget *parent, const char *name, const QString &text, int size,
                  const QString &colour) {
  auto *label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setWordWrap(true);
  // Presses pass through the label to the button it lies on, so the text reacts like the rest of
  // the row.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  label->setStyleSheet(
      QString("font-size: %1px; color: %2; background: transparent;").arg(size).arg(colour));
  return label;
}

// One entry of the menu: a white row the whole of which is the button.
QPushButton *menuEntry(QWidget *parent, const char *name) {
  auto *entry = new QPushButton(parent);
  entry->setObjectName(name);
  entry->setFlat(true);
  entry->setCursor(Qt::PointingHandCursor);
  // The $ names are filled in by sheet and %1 afterwards by arg. The selector names the object, so
  // the white ground and rounded corners stay with this button and don't spread to its children.
  entry->setStyleSheet(ZQKitStyle::sheet("QPushButton#%1 { background: $white; border: none; "
                                         "border-radius: $panelRadius; text-align: left; }")
                           .arg(name));
  // Callers add their labels through layout(). The margins are counted again in
  // viewDidLayoutSubviews: 10 + 10 is the 20 in the scan entry's height, and 20 + 20 is the 40
  // taken off its text width. Change them together.
  auto *column = new QVBoxLayout(entry);
  column->setContentsMargins(20, 10, 20, 10);
  column->setSpacing(0);
  return entry;
}

// The signed-out header's artwork, drawn: a camera with a plus beside it.
QPixmap addDeviceArtwork() {
  return ZQKitPictures::icon(ZQKitIcon::kAddDeviceArt, QSize(120, 84), Qt::white);
}

// One sink for the whole process, created on first use and empty until setUsageEventSink assigns
// through the returned reference.
ZQAddDeviceTypeChooseViewController::UsageEventSink &usageEventSink() {
  static ZQAddDeviceTypeChooseViewController::UsageEventSink sink;
  return sink;
}

// The analytics hook gets the event in any case; the extra sink gets it only if one is set,
// because calling an empty std::function would throw.
void sendUsageEvent(const char *eventId) {
  ZQUmengAnalysisTool::uploadEventWithAttribute(platform::Value(), eventId);
  if (usageEventSink()) usageEventSink()(eventId);
}

}  // namespace

ZQAddDeviceTypeChooseViewController::ZQAddDeviceTypeChooseViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  // ZQAddDeviceViewController looks for this exact string in the navigation stack to skip the menu
  // after a successful add, so the two must change together.
  setIdentifier("ZQAddDeviceTypeChooseViewController");
}

void ZQAddDeviceTypeChooseViewController::initViews() {
  navigationView = new QWidget(this);
  navigationView->setObjectName("navigationView");
  navigationView->setAttribute(Qt::WA_StyledBackground);
  addDeviceNavigImage = new QLabel(navigationView);
  addDeviceNavigImage->setObjectName("addDeviceNavigImage");
  addDeviceNavigImage->setScaledContents(true);
  installNavigationBar();
  navigationTitleLabel->setText(localizedText("添加设备"));
  // Drops any connection the button already has to this screen. Otherwise an earlier back handler
  // would run beside backVC and one click could go back twice.
  disconnect(navigationBar()->backButton, nullptr, this, nullptr);
  connect(navigationBar()->backButton, &QPushButton::clicked, this, [this] { backVC(); });
  addDeviceLable = menuLabel(navigationView, "addDeviceLable", localizedText("选择添加设备的方式"),
                             15, ZQKitStyle::hex(ZQKitPalette::kWhite));
  addDeviceLable->setAlignment(Qt::AlignCenter);
  addDeviceImageView = new QLabel(navigationView);
  addDeviceImageView->setObjectName("addDeviceImageView");
  addDeviceImageView->setAlignment(Qt::AlignCenter);
  addDeviceImageView->setPixmap(addDeviceArtwork());
  // A child of the navigation bar, not of the header, so its geometry is later given in the bar's
  // own coordinates.
  loginIconButton = new QPushButton(localizedText("账号"), navigationBar());
  loginIconButton->setObjectName("loginIconButton");
  loginIconButton->setFlat(true);
  zqSetRole(loginIconButton, "onBarText");

  entries_ = new QWidget(this);
  entries_->setObjectName("addDeviceEntries");
  auto *column = new QVBoxLayout(entries_);
  column->setContentsMargins(16, 12, 16, 12);
  column->setSpacing(12);

  // The button has no text of its own. The label inside carries it, which lets viewWillAppear
  // recolour the label to the theme without touching the button's style.
  loginViewView = new QPushButton(entries_);
  loginViewView->setObjectName("loginViewView");
  loginViewView->setFlat(true);
  loginViewView->setStyleSheet("QPushButton#loginViewView { border: none; }");
  auto *login = new QHBoxLayout(loginViewView);
  login->setContentsMargins(4, 0, 4, 0);
  loginOrSignLabel = menuLabel(loginViewView, "loginOrSignLabel", localizedText("登录/注册云账号"),
                               15, ZQKitStyle::hex(ZQKitPalette::kText));
  loginOrSignLabel->setAlignment(Qt::AlignCenter);
  login->addWidget(loginOrSignLabel);
  loginViewView->setFixedHeight(36);
  column->addWidget(loginViewView);
  lineView = new QWidget(entries_);
  lineView->setObjectName("lineView");
  lineView->setFixedHeight(1);
  lineView->setStyleSheet(ZQKitStyle::sheet("background: $frameGrey;"));
  column->addWidget(lineView);

  // Text and height are left open here: both labels get their words in viewWillAppear, since they
  // depend on the login state, and the height follows from the wrapped text during layout.
  quickAddDeviceView = menuEntry(entries_, "quickAddDeviceView");
  qcanLable = menuLabel(quickAddDeviceView, "qcanLable", QString(), 16,
                        ZQKitStyle::hex(ZQKitPalette::kListText));
  quickAddTiplable = menuLabel(quickAddDeviceView, "quickAddTiplable", QString(), 12,
                               ZQKitStyle::hex(ZQKitPalette::kAddTip));
  quickAddDeviceView->layout()->addWidget(qcanLable);
  quickAddDeviceView->layout()->addWidget(quickAddTiplable);
  column->addWidget(quickAddDeviceView);

  ipDomainView = menuEntry(entries_, "ipDomainView");
  iPLabel = menuLabel(ipDomainView, "iPLabel", localizedText("IP/域名添加"), 16,
                      ZQKitStyle::hex(ZQKitPalette::kListText));
  ipDomainView->layout()->addWidget(iPLabel);
  ipDomainView->setFixedHeight(kEntryHeight);
  column->addWidget(ipDomainView);

  autoSearchView = menuEntry(entries_, "autoSearchView");
  autoSearchLabel = menuLabel(autoSearchView, "autoSearchLabel", localizedText("局域网搜索"), 16,
                              ZQKitStyle::hex(ZQKitPalette::kListText));
  autoSearchView->layout()->addWidget(autoSearchLabel);
  autoSearchView->setFixedHeight(kEntryHeight);
  column->addWidget(autoSearchView);

  addWifiDeviceView = menuEntry(entries_, "addWifiDeviceView");
  addWifiLabel = menuLabel(addWifiDeviceView, "addWifiLabel", localizedText("Wi-Fi摄像机配置"), 16,
                           ZQKitStyle::hex(ZQKitPalette::kListText));
  addWifiDeviceView->layout()->addWidget(addWifiLabel);
  addWifiDeviceView->setFixedHeight(kEntryHeight);
  column->addWidget(addWifiDeviceView);
  // Takes up the spare height, so the entries keep to the top and aren't spread over the screen.
  column->addStretch(1);
}

void ZQAddDeviceTypeChooseViewController::initListener() {
  ZQBaseViewController::initListener();
  connect(quickAddDeviceView, &QPushButton::clicked, this, [this] { quickAddCloudDevice(); });
  connect(ipDomainView, &QPushButton::clicked, this, [this] { ipTypeAddDevice(); });
  connect(autoSearchView, &QPushButton::clicked, this, [this] { autoSearch(); });
  connect(addWifiDeviceView, &QPushButton::clicked, this, [this] { addWifiDeviceButtonClick(); });
  connect(loginIconButton, &QPushButton::clicked, this, [this] { loginOrUserInfo(); });
  // Shares its handler with loginIconButton. Only one of the two shows at a time, and the handler
  // reads the login state itself rather than trusting which was clicked.
  connect(loginViewView, &QPushButton::clicked, this, [this] { loginOrUserInfo(); });
}

// The login state can change while another screen covers the menu, so it is read afresh here. Each
// branch below sets the header style, the scan title and the tip that the other one sets, so
// nothing of the former face stays behind.
void ZQAddDeviceTypeChooseViewController::viewWillAppear(bool animated) {
  ZQBaseViewController::viewWillAppear(animated);
  setStyleSheet(
      ZQKitStyle::sheet("ZQAddDeviceTypeChooseViewController { background: $background; }"));
  setAttribute(Qt::WA_StyledBackground);
  addDeviceNavigImage->setPixmap(themeImageWithName("背景"));
  const QColor theme = themeColorWithName("navigation.backgroundcolor.portrait");
  loginOrSignLabel->setStyleSheet(
      ZQKitStyle::sheet("font-size: $bodySize; color: %1; background: transparent;")
          .arg(theme.name()));
  const bool signedIn = ZQPublicUtil::storage().isLogin();
  if (signedIn) {
    navigationView->setStyleSheet(
        ZQKitStyle::sheet("QWidget#navigationView { background: $navigationGrey; }"));
    quickAddTiplable->setText(QString());
    quickAddTiplable->hide();
    qcanLable->setText(localizedText("扫一扫"));
  } else {
    // A theme without a usable colour falls back to the navigation grey, so the white artwork
    // still has a dark enough ground of a defined colour.
    navigationView->setStyleSheet(
        QString("QWidget#navigationView { background: %1; }")
            .arg(theme.isValid() ? theme.name() : ZQKitStyle::hex(ZQKitPalette::kNavigationGrey)));
    quickAddTiplable->setText(localizedText(
        "扫一扫免注册添加设备（VMS不支持）。请确保设备开启免注册添加功能并设置了强密码。"));
    quickAddTiplable->show();
    qcanLable->setText(localizedText("免注册添加设备"));
  }
  // The gap of 10 between title and tip is the same 10 that viewDidLayoutSubviews adds to the scan
  // entry's height. Signed in, the tip is hidden and the gap goes with it.
  static_cast<QVBoxLayout *>(quickAddDeviceView->layout())->setSpacing(signedIn ? 0 : 10);
  addDeviceLable->setVisible(signedIn);
  loginIconButton->setVisible(signedIn);
  addDeviceImageView->setVisible(!signedIn);
  lineView->setVisible(!signedIn);
  loginViewView->setVisible(!signedIn);
  // Header height and scan entry height both depend on the face just chosen, and a change of face
  // alone brings no resize, so the layout is run by hand. It must come after the texts and
  // visibilities are set, because it measures them.
  viewDidLayoutSubviews();
}

// Replaces the sink for every instance of the menu. An empty function turns the extra reporting
// off.
void ZQAddDeviceTypeChooseViewController::setUsageEventSink(UsageEventSink sink) {
  usageEventSink() = std::move(sink);
}

// Without metrics the bar counts as 64 high. Signed in, the header is just the bar. Signed out, a
// bar of 88 gives 199 and every other height gives 175, so the default of 64 also gains 111.
int ZQAddDeviceTypeChooseViewController::headerHeight() const {
  const auto metrics = currentNavigationBarMetrics(this);
  const int bar = metrics ? metrics->height : 64;
  if (ZQPublicUtil::storage().isLogin()) return bar;
  // Signed out the header carries the artwork: 111 points more in
  // portrait, a fixed height in landscape.
  return bar == 88 ? 199 : 175;
}

// The bar takes its metrics first, because the base layout follows and the bar's height and insets
// are read back further down.
void ZQAddDeviceTypeChooseViewController::viewDidLayoutSubviews() {
  ZQBaseNavigationBar *bar = navigationBar();
  if (bar) {
    if (auto metrics = currentNavigationBarMetrics(this))
      bar->setMetrics(metrics->height, metrics->sideInset, metrics->sideInset);
  }
  ZQBaseViewController::viewDidLayoutSubviews();
  // A layout pass that comes before initViews has made the bar and the entries ends here.
  if (!bar || !entries_) return;
  const int header = headerHeight();
  navigationView->setGeometry(0, 0, width(), header);
  // Puts the header behind its siblings, so its background doesn't cover the navigation bar.
  navigationView->lower();
  addDeviceNavigImage->setGeometry(0, 0, width(), header);
  const int top = bar->barHeight();
  // Label and artwork get the same rectangle, which works because viewWillAppear shows only one of
  // them. With a bar of 88 and a signed-out header of 199, the artwork has 111 points below the
  // bar. The max keeps the height from going negative.
  addDeviceLable->setGeometry(0, top, width(), std::max(0, header - top));
  addDeviceImageView->setGeometry(0, top, width(), std::max(0, header - top));
  // Sits in the bottom 44 points of the bar with a gap of 8 to the right inset. On a bar 375 wide
  // and 88 high with no inset, x is 307, the right edge is 367 and y is 44.
  loginIconButton->setGeometry(bar->width() - bar->rightInset() - 68, bar->barHeight() - 44, 60,
                               44);
  loginIconButton->raise();
  const int entriesWidth = width() - 2 * bar->leftInset();
  entries_->setGeometry(bar->leftInset(), header, entriesWidth, std::max(0, height() - header));
  // The scan entry grows with its explanation (signed out only).
  const int textWidth = entriesWidth - 32 - 40;
  // The text width leaves out the list's side margins (16 + 16) and the entry's own (20 + 20), so
  // 375 without insets leaves 303. A title 22 high gives 42, which the minimum lifts to 60; with a
  // tip 45 high the sum is 42 + 10 + 45 = 97.
  int scanHeight = 20 + qcanLable->heightForWidth(textWidth);
  // Asks whether the tip would show once the entry does. Plain isVisible is false while the menu
  // itself is not yet on screen, as it may be in viewWillAppear, and the tip's height would then
  // be missed.
  if (quickAddTiplable->isVisibleTo(quickAddDeviceView))
    scanHeight += 10 + quickAddTiplable->heightForWidth(textWidth);
  quickAddDeviceView->setFixedHeight(std::max(kEntryHeight, scanHeight));
}

// Takes ownership of the screen. Null is ignored, and with no navigation controller to push on,
// the screen is deleted rather than leaked, so callers must not use the pointer afterwards.
void ZQAddDeviceTypeChooseViewController::pushAnimated(platform::ui::ViewController *screen) {
  if (!screen) return;
  if (platform::ui::NavigationController *nav = navigationController()) {
    nav->pushViewController(screen, true);
    return;
  }
  delete screen;
}

// The answer about the camera may come late, so the push is queued on the main queue and the
// QPointer is tested there, just before use. The login state is read at that moment too, and
// decides whether the scanner opens to add to the account or without registration.
void ZQAddDeviceTypeChooseViewController::quickAddCloudDevice() {
  QPointer<ZQAddDeviceTypeChooseViewController> self(this);
  ZQScanQRCodeViewController::requestCameraAccess(this, [self](bool granted) {
    if (!granted) return;
    platform::mainQueue()->async([self] {
      if (!self) return;
      const ZQScanQRCodeKind type = ZQPublicUtil::storage().isLogin() ? ZQScanQRCodeKind::AddDevice
                                                                      : ZQScanQRCodeKind::QuickAdd;
      self->pushAnimated(ZQOpenOrStandIn(ZQScanQRCodeInput{type}));
    });
  });
}

void ZQAddDeviceTypeChooseViewController::ipTypeAddDevice() {
  sendUsageEvent("um_jqview_deviceAdd_ipDomain");
  pushAnimated(ZQOpenOrStandIn(ZQAddDeviceInput{ZQAddDeviceStart::Address}));
}

void ZQAddDeviceTypeChooseViewController::autoSearch() {
  // The phone searches over Wi-Fi only; a desktop's cable reaches the same
  // LAN, so any local link opens the search.
  if (!QMTKNetworkUtil::isConnectedLAN()) {
    QMTKToast::showWithText(localizedText("请先将手机连接Wi-Fi网络").toStdString());
    return;
  }
  // Sent after the network check, so a refused search is not counted as a use.
  sendUsageEvent("um_jqview_deviceAdd_autoSearch");
  pushAnimated(ZQOpenOrStandIn(ZQAutoSearchDeviceInput{}));
}

void ZQAddDeviceTypeChooseViewController::addWifiDeviceButtonClick() {
  // The Wi-Fi set-up begins with its prepare step over a new set-up model.
  pushAnimated(ZQOpenOrStandIn(ZQWiFiAddDevPageInput{ZQWiFiAddDevPage::Prepare}));
}

// Signed in, this opens the account section's first screen. Signed out, it builds the account
// section in advance and gives it to the login as the screen to go to next.
void ZQAddDeviceTypeChooseViewController::loginOrUserInfo() {
  if (ZQPublicUtil::storage().isLogin()) {
    pushAnimated(zqFirstScreenOutOf(ZQOpenOrStandIn(ZQCloudAccountSectionInput{})));
    return;
  }
  // The account section the login hands on once the account is in, kept as
  // the login's hidden child.
  platform::ui::ViewController *next = ZQOpenOrStandIn(ZQCloudAccountSectionInput{});
  ZQCloudLoginSectionInput section;
  section.login.nextViewController = next;
  platform::ui::ViewController *login = zqFirstScreenOutOf(ZQOpenOrStandIn(section));
  if (next) {
    if (login) {
      // Parenting ties the section's life to the login, so it is deleted along with a login the
      // user abandons. The explicit hide stops Qt from showing it together with its parent.
      next->setParent(login);
      next->hide();
    } else {
      // With no login to own it the section would leak. The pushAnimated call below then gets null
      // and does nothing.
      delete next;
    }
  }
  pushAnimated(login);
}

// Opens the login with no next screen set, unlike loginOrUserInfo, and without looking at the
// login state.
void ZQAddDeviceTypeChooseViewController::loginOrScan() {
  sendUsageEvent("um_jqview_deviceAdd_scan");
  pushAnimated(zqFirstScreenOutOf(ZQOpenOrStandIn(ZQCloudLoginSectionInput{})));
}

void ZQAddDeviceTypeChooseViewController::backVC() {
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}

// ------------------------------------------------------------ the overlay

ZQChooseAddDeviceTypeView::ZQChooseAddDeviceTypeView(QWidget *parent) : QWidget(parent) {
  // Hidden until its owner shows it where it wants it.
  setObjectName("chooseAddDeviceTypeView");
  // 156 is three buttons of 52. At this size the card fills the overlay; when the owner makes it
  // taller, the stretch keeps the card at the bottom and the cover shows above it.
  resize(150, 156);
  hide();
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addStretch(1);
  auto *card = new QWidget(this);
  card->setObjectName("chooseAddDeviceTypeCard");
  card->setAttribute(Qt::WA_StyledBackground);
  card->setStyleSheet(ZQKitStyle::sheet("QWidget#chooseAddDeviceTypeCard { background: $white; }"));
  auto *buttons = new QVBoxLayout(card);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(0);
  auto make = [&](const char *name, const char *title) {
    auto *b = new QPushButton(localizedText(title), card);
    b->setObjectName(name);
    b->setFixedHeight(52);
    b->setFlat(true);
    b->setStyleSheet(
        ZQKitStyle::sheet("font-size: $buttonSize; color: $listText; border: none;"
                          " border-bottom: 1px solid $divider;"));
    // b is captured by value, since the local pointer is gone once make returns, while the click
    // comes much later.
    connect(b, &QPushButton::clicked, this, [this, b] { onClickAll(b); });
    buttons->addWidget(b);
    return b;
  };
  // Titles as the layout's load sets them.
  autoAdd = make("autoAdd", "自动搜索");
  manualAdd = make("manualAdd", "手动添加");
  scanAdd = make("scanAdd", "扫一扫");
  column->addWidget(card);
}

// The caller owns the overlay if parent is null; otherwise the parent deletes it.
ZQChooseAddDeviceTypeView *ZQChooseAddDeviceTypeView::instanceView(QWidget *parent) {
  return new ZQChooseAddDeviceTypeView(parent);
}

// Without a delegate a tap does nothing. The overlay doesn't hide itself here, so closing it after
// a choice is up to the delegate. As the delegate is not owned, it must outlive the overlay or be
// reset to null.
void ZQChooseAddDeviceTypeView::onClickAll(QPushButton *button) {
  if (delegate) delegate->onClick(button);
}

void ZQChooseAddDeviceTypeView::tap() { hide(); }

// Reached by presses on the cover, as the buttons take their own. Accepting the event keeps the
// press from travelling on to the parent screen.
void ZQChooseAddDeviceTypeView::mousePressEvent(QMouseEvent *event) {
  tap();
  event->accept();
}

// Lays the translucent cover over the whole overlay. Children paint after their parent, so the
// white card stays clear of it.
void ZQChooseAddDeviceTypeView::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.fillRect(rect(),
                   ZQKitStyle::colour(ZQKitPalette::kBlack, ZQKitPalette::kChooserCoverAlpha));
}
