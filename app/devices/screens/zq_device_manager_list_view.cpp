/*
 * Builds a bottom panel of action rows for a device or a favourite group and turns taps into calls
 * on its delegate. Both constructors go through initCommonView, which makes the header and an
 * empty scroll view, and initControls, which picks the row types, builds a widget for each and
 * slides the panel up. A device panel also listens for reload notices: a start puts the spinner on
 * the update-channels row, a successful end throws the scroll view away and runs the same two
 * steps again. rows_, rowViews_ and reloadChannelView describe the current scroll view and must be
 * replaced together with it.
 */
#include "app/devices/screens/zq_device_manager_list_view.h"

#include <QPainter>
#include <algorithm>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/devices/screens/zq_devices_manager_pictures.h"
#include "app/devices/zq_device_manager_list_rows.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/animations.h"
#include "platform/ui/screen_metrics.h"

namespace rows = zq_device_manager_list;

namespace {

// The spinner over the update-channels icon: a ring in the list's blue.
class ZQReloadSpinner : public QWidget {
 public:
  explicit ZQReloadSpinner(QWidget *parent) : QWidget(parent) { setObjectName("loadingView"); }

 protected:
  // The ring is rendered for the widget's own size and pixel ratio, so the geometry given by
  // showReloadChannelAnimation decides how large it is drawn.
  void paintEvent(QPaintEvent *) override {
    QPainter(this).drawPixmap(
        0, 0,
        ZQKitPictures::icon(ZQKitIcon::kReloadRing, size(),
                            ZQKitStyle::colour(ZQKitPalette::kAccent), devicePixelRatioF()));
  }
};

// Hands the screen mode to the row rules as a plain width and height pair; an unknown mode stays
// nullopt and the rules get to decide what that means.
std::optional<std::pair<int, int>> modePixels() {
  const auto mode = platform::ui::ScreenMetrics::modePixelSize();
  if (!mode) return std::nullopt;
  return std::make_pair(mode->width(), mode->height());
}

// A one-pixel line. The width is clamped at zero, so a caller may pass a difference such as
// rowWidth - 60 on a very narrow host.
QWidget *separator(QWidget *parent, int x, int y, int width) {
  auto *line = new QLabel(parent);
  line->setAttribute(Qt::WA_StyledBackground);
  zqSetRole(line, "lightRule");
  line->setGeometry(x, y, std::max(0, width), 1);
  return line;
}

}  // namespace

namespace {

ZQDeviceManagerListView::Services defaultServices() {
  ZQDeviceManagerListView::Services d;
  d.isPlentifulModel = [] { return ZQDeviceInfoManager::sharedInstance().isPlentifulModel(); };
  // The login may wait for the device: off the main queue; its start and
  // end notices come back to the main queue.
  d.reloadDeviceAndChannelList = [](const ZQDeviceManagerListView::Device &device) {
    // The shared pointer is captured by value, so the device outlives a panel that is closed while
    // the login is still waiting.
    platform::DispatchQueue::global()->async([device] {
      ZQDeviceInfoManager::sharedInstance().reloadDeviceAndChannelList(device, true);
    });
  };
  // The analytics hook has no body in this app.
  d.uploadEvent = [](const std::string &) {};
  return d;
}

}  // namespace

// One set of hooks shared by all panels. Code here tests a hook before calling it, so an empty
// std::function simply switches that service off.
ZQDeviceManagerListView::Services &ZQDeviceManagerListView::services() {
  static Services s = defaultServices();
  return s;
}

void ZQDeviceManagerListView::resetServices() { services() = defaultServices(); }

ZQDeviceManagerListView::ZQDeviceManagerListView(Device device, bool land, QWidget *parent)
    : QWidget(parent), deviceInfoBean(std::move(device)), isLandScreen(land) {
  setObjectName("deviceManagerView");
  // A tap on the panel never reaches the dimming background, which closes it.
  setAttribute(Qt::WA_NoMousePropagation);
  setAttribute(Qt::WA_StyledBackground);
  zqSetRole(this, "deviceManagerPanel");
  initCommonView();
  // Without a device there is a header but no rows, no slide-in and no observers. The reload
  // handlers use deviceInfoBean unchecked and rely on this return.
  if (!deviceInfoBean) return;
  initControls();
  auto &center = platform::NotificationCenter::defaultCenter();
  // The observers are added after the rows exist, so a start notice finds its icon, and before the
  // reload request below, so that its notices are not missed.
  startObserver_ =
      center.addObserver(zqnotice::kEventReloadDeviceStart,
                         [this](const platform::Notification &n) { onReloadStart(n); });
  endObserver_ = center.addObserver(zqnotice::kEventReloadDeviceEnd,
                                    [this](const platform::Notification &n) { onReloadEnd(n); });
  if (services().isPlentifulModel && services().isPlentifulModel()) {
    // A reload already running only gets the spinner; asking again would start a second login. A
    // device shown online but not logged in is asked to reload now, and its spinner comes with the
    // start notice.
    if (deviceInfoBean->isReloadChannel())
      showReloadChannelAnimation();
    else if (deviceInfoBean->isShowDeviceOnLine() && !deviceInfoBean->isDeviceSDKLoggedIn())
      reloadChannel();
  }
}

ZQDeviceManagerListView::ZQDeviceManagerListView(Favorite favorite, bool land, QWidget *parent)
    : QWidget(parent), favoriteBean(std::move(favorite)), isLandScreen(land) {
  setObjectName("deviceManagerView");
  setAttribute(Qt::WA_NoMousePropagation);
  setAttribute(Qt::WA_StyledBackground);
  zqSetRole(this, "deviceManagerPanel");
  initCommonView();
  // A favourite panel registers no observers, so the reload handlers, which need a device, never
  // run for it.
  if (!favoriteBean) return;
  initControls();
}

int ZQDeviceManagerListView::sideInset() const {
  return rows::sideInset(modePixels(), isLandScreen);
}

void ZQDeviceManagerListView::initCommonView() {
  // Sizes come from the host, because the panel itself has no useful geometry before it is
  // presented.
  const int w = parentWidget() ? parentWidget()->width() : width();
  const int side = sideInset();
  // The header is made once and kept across rebuilds, along with the text put in it; only the
  // scroll view is made anew each time.
  if (!deviceNameLabel) {
    deviceNameLabel = new QLabel(this);
    deviceNameLabel->setObjectName("deviceNameLabel");
    deviceNameLabel->setAlignment(Qt::AlignCenter);
    deviceNameLabel->setWordWrap(true);
    deviceNameLabel->setFont(systemFontOfSize(17));
    deviceNameLabel->setAttribute(Qt::WA_StyledBackground);
    deviceNameLabel->setStyleSheet(ZQKitStyle::sheet("background: $white; color: black;"));
    separator(deviceNameLabel, 0, 43, w);
  }
  deviceNameLabel->setGeometry(side, 0, std::max(0, w - 2 * side), rows::kHeaderHeight);
  // This overwrites the pointer without deleting what it held, so a rebuild must delete the old
  // scroll view first, as onReloadEnd does.
  scrollView = new QScrollArea(this);
  scrollView->setObjectName("scrollView");
  scrollView->setFrameShape(QFrame::NoFrame);
  scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollView->setWidgetResizable(false);
  auto *content = new QWidget;
  content->setObjectName("scrollContent");
  content->setAttribute(Qt::WA_StyledBackground);
  content->setStyleSheet(ZQKitStyle::sheet("#scrollContent { background: $white; }"));
  scrollView->setWidget(content);
  // During a rebuild the panel is already on screen, and Qt keeps a child added to a visible
  // parent hidden until it is shown.
  scrollView->show();
  // The new scroll view is stacked above the older header label, so the header is raised again.
  // Rows start one header height down in the content and scroll beneath it.
  deviceNameLabel->raise();
}

// Fills the scroll view made by initCommonView. Exactly one of the two beans is set here; the null
// checks in the constructors guarantee it.
void ZQDeviceManagerListView::initControls() {
  if (favoriteBean) {
    rows_ = rows::rowsForFavorite(favoriteBean->isChannelFavorites);
  } else {
    const bool plentiful = services().isPlentifulModel && services().isPlentifulModel();
    rows_ = rows::rowsForDevice(*deviceInfoBean, plentiful);
  }
  // On a rebuild these still point at widgets that died with the old scroll view, so they are
  // dropped before new rows are added.
  rowViews_.clear();
  reloadChannelView = nullptr;
  for (size_t i = 0; i < rows_.size(); ++i)
    rowViews_.emplace_back(rows_[i], initFuncViewWithType(rows_[i], static_cast<int>(i)));
  presentManagerListViewWithUnitNum(static_cast<int>(rows_.size()));
}

// Builds the row at index `place`, counted from zero below the header. The children overlap on
// purpose: picture and title underneath, a flat button over the whole row to take the taps.
QWidget *ZQDeviceManagerListView::initFuncViewWithType(int type, int place) {
  const int w = parentWidget() ? parentWidget()->width() : width();
  const int side = sideInset();
  const int rowWidth = std::max(0, w - 2 * side);
  const rows::RowInfo info = rows::rowInfo(type);
  auto *row = new QWidget(scrollView->widget());
  row->setObjectName(QString("row%1").arg(type));
  row->setGeometry(side, rows::kHeaderHeight + rows::kRowHeight * place, rowWidth,
                   rows::kRowHeight);
  auto *icon = new QLabel(row);
  icon->setObjectName("icon");
  icon->setGeometry(15, 10, 30, 30);
  zqDevicesManagerSetPicture(icon, info.icon, QSize(30, 30));
  auto *title = new QLabel(row);
  title->setObjectName("title");
  title->setText(info.title.empty() ? QString() : localizedText(info.title.c_str()));
  title->setFont(systemFontOfSize(17));
  title->setWordWrap(true);
  title->setGeometry(70, 0, std::max(0, rowWidth - 70), rows::kRowHeight);
  if (type == rows::kUpgrade) {
    auto *dot = new QLabel(row);
    dot->setObjectName("redPoint");
    zqDevicesManagerSetPicture(dot, "red_point", QSize(8, 8));
    dot->setGeometry(13, 8, 8, 8);
    // The dot is shown only when the device has upgrade information and that reports new firmware;
    // with no information it stays hidden.
    const auto upgrade = deviceInfoBean ? deviceInfoBean->upgradeInfo() : nullptr;
    dot->setVisible(upgrade && upgrade->isNewFirmwareVersion());
  }
  separator(row, 60, 48, rowWidth - 60);
  auto *button = new QPushButton(row);
  button->setObjectName("button");
  button->setFlat(true);
  zqSetRole(button, "bare");
  button->setGeometry(0, 0, rowWidth, rows::kRowHeight);
  // The row's button lies over its title: it is what a screen reader (or
  // anything reading the window) meets, so it carries the title as its name.
  button->setAccessibleName(title->text());
  // A type without a title gets a button that does nothing when clicked.
  if (!info.title.empty())
    connect(button, &QPushButton::clicked, this, [this, type] { tapRow(type); });
  // The spinner later takes this icon's place, so it is remembered here; it stays null when the
  // update-channels row is not offered.
  if (type == rows::kReloadChannel) reloadChannelView = icon;
  // The content grows with each row, so rows must be built in rising order of place; a lower one
  // built last would shrink it again.
  scrollView->widget()->resize(w, rows::kHeaderHeight + rows::kRowHeight * (place + 1));
  return row;
}

// Returns null for a type that this panel does not show. The widget belongs to the current scroll
// view, so do not keep the pointer across a reload.
QWidget *ZQDeviceManagerListView::rowOfType(int type) const {
  for (const auto &[t, view] : rowViews_)
    if (t == type) return view;
  return nullptr;
}

// Places the scroll view at its final size first and then animates only the panel around it, from
// zero height at the host's bottom edge up to the target.
void ZQDeviceManagerListView::presentManagerListViewWithUnitNum(int count) {
  QWidget *host = parentWidget();
  const int w = host ? host->width() : width();
  const int h = host ? host->height() : height();
  const rows::Placement p =
      rows::placementFor(w, h, rows::bottomInset(modePixels(), isLandScreen), count);
  scrollView->setGeometry(p.scroll.x, p.scroll.y, p.scroll.width, p.scroll.height);
  scrollView->widget()->resize(w, p.contentHeight);
  const QRect target(p.panel.x, p.panel.y, p.panel.width, p.panel.height);
  setGeometry(0, h, w, 0);
  show();
  raise();
  auto *slide = new QPropertyAnimation(this, "geometry");
  // Seconds become milliseconds: 0.3 gives 300, and the 0 set by a rebuild gives 0, so the new
  // rows appear without a slide.
  slide->setDuration(platform::ui::Animations::duration(static_cast<int>(pushListDuration * 1000)));
  slide->setStartValue(QRect(0, h, w, 0));
  slide->setEndValue(target);
  platform::ui::Animations::start(slide);
}

// Without a cover nothing happens, even to a list that was passed in. Otherwise the cover is
// deleted through the event loop, never directly, because the caller may still be inside a click
// handler of one of its children.
void ZQDeviceManagerListView::slideAway(ZQDeviceManagerListView *list, QWidget *cover) {
  if (!cover) return;
  QPointer<QWidget> held = cover;
  if (!list) {
    cover->deleteLater();
    return;
  }
  // tapRow gives up on a null delegate, so rows tapped while the panel is sliding away have no
  // effect.
  list->delegate = nullptr;
  auto *slide = new QPropertyAnimation(list, "geometry");
  slide->setDuration(platform::ui::Animations::duration(300));
  slide->setStartValue(list->geometry());
  slide->setEndValue(QRect(0, cover->height(), list->width(), 0));
  // The cover is the receiver, so Qt drops this connection if the cover is destroyed before the
  // slide ends.
  QObject::connect(slide, &QAbstractAnimation::finished, cover, [held] {
    if (held) held->deleteLater();
  });
  platform::ui::Animations::start(slide);
}

// Collapses the panel at the host's bottom edge in one step. It deletes nothing, so the panel can
// be presented again afterwards.
void ZQDeviceManagerListView::dismissManagerListView() {
  const int h = parentWidget() ? parentWidget()->height() : height();
  setGeometry(0, h, width(), 0);
}

void ZQDeviceManagerListView::reloadChannel() {
  if (deviceInfoBean && services().reloadDeviceAndChannelList)
    services().reloadDeviceAndChannelList(deviceInfoBean);
}

// Does nothing without an update-channels row. A second start notice reuses the spinner that is
// already there.
void ZQDeviceManagerListView::showReloadChannelAnimation() {
  if (!reloadChannelView) return;
  if (!loadingView) {
    // The spinner is a child of the row, not of the icon: the icon is hidden below and would hide
    // its children with it.
    loadingView = new ZQReloadSpinner(reloadChannelView->parentWidget());
    loadingView->setGeometry(reloadChannelView->geometry());
  }
  loadingView->show();
  loadingView->raise();
  reloadChannelView->hide();
}

// May be called when no spinner is running. The pointer is cleared at once although the widget
// goes later, so a new start makes a fresh spinner.
void ZQDeviceManagerListView::endReloadChannelAnimation() {
  if (loadingView) {
    loadingView->hide();
    loadingView->deleteLater();
    loadingView = nullptr;
  }
  if (reloadChannelView) reloadChannelView->show();
}

// Returns true when the action must be refused because the device is logging in, after queueing a
// toast. A device named Cam gives \"Cam登录中，请稍后...\".
bool ZQDeviceManagerListView::noticeDeviceIsReloading() {
  if (!deviceInfoBean || !deviceInfoBean->isReloadChannel()) return false;
  const std::string text =
      platform::stringWithFormat("%@%@", deviceInfoBean->getDeviceName(),
                                 platform::Localizer::localizedString("登录中，请稍后..."));
  platform::mainQueue()->async([text] { QMTKToast::showWithText(text); });
  return true;
}

void ZQDeviceManagerListView::onReloadStart(const platform::Notification &n) {
  // The notices are broadcast for whichever device is reloading, so each panel compares the id
  // with its own.
  if (n.userInfo.value(zqnotice::kKeyDeviceId).asString() != deviceInfoBean->deviceId()) return;
  showReloadChannelAnimation();
}

void ZQDeviceManagerListView::onReloadEnd(const platform::Notification &n) {
  if (n.userInfo.value(zqnotice::kKeyDeviceId).asString() != deviceInfoBean->deviceId()) return;
  // Runs for failed logins too. It also comes before the scroll view is deleted, since the spinner
  // lives inside a row and its pointer would be left dangling.
  endReloadChannelAnimation();
  // Only result 0 goes on to the rebuild; any other result keeps the rows as they were.
  if (n.userInfo.value("result").asInt(-1) != 0) return;
  // Rebuilt in place for the device's new state, shown at once.
  dismissManagerListView();
  // Deleting the scroll view deletes its content and rows as well, so the pointers into it are
  // reset before the two build steps run again.
  delete scrollView;
  scrollView = nullptr;
  reloadChannelView = nullptr;
  pushListDuration = 0;
  initCommonView();
  initControls();
}

// Entry point for clicks and for code that taps a row. The delegate is asked first, so a row it
// declines sends no usage event and shows no toast.
void ZQDeviceManagerListView::tapRow(int type) {
  if (!delegate || !delegate->answersRow(type)) return;
  if (favoriteBean) {
    tapFavoriteRow(type);
    return;
  }
  const rows::RowInfo info = rows::rowInfo(type);
  auto event = [&] {
    if (!info.event.empty() && services().uploadEvent) services().uploadEvent(info.event);
  };
  // Local copies, because the host may close the panel from inside its callback and slideAway then
  // clears the delegate; the shared pointer keeps the device alive meanwhile.
  ZQDeviceManagerListViewDelegate *d = delegate;
  const Device device = deviceInfoBean;
  switch (type) {
    case rows::kReloadChannel:
      // A tap during a running reload is ignored, so the device is not asked to log in twice.
      if (!device->isReloadChannel()) reloadChannel();
      return;
    case rows::kNetworkTest:
    case rows::kUpgrade:
    case rows::kAlarmOut:
      // The event is sent before the reload check, so a tap that is refused with the toast is
      // still counted.
      event();
      if (noticeDeviceIsReloading()) return;
      if (type == rows::kNetworkTest) d->onNetworkTestButtonClickWithDeviceInfo(device);
      if (type == rows::kUpgrade) d->onUpgradeButtonClickWithDeviceInfo(device);
      if (type == rows::kAlarmOut) d->onAlarmOutButtonClickWithDeviceInfo(device);
      return;
    case rows::kLive:
      event();
      d->onLiveButtonClickWithDeviceInfo(device);
      return;
    case rows::kEdit:
      event();
      d->onEditButtonClickWithDeviceInfo(device);
      return;
    case rows::kDelete:
      event();
      d->onDeleteButtonClickWithDeviceInfo(device);
      return;
    case rows::kDiagnosisExport:
      event();
      d->onDiagnosisExportButtonClickWithDeviceInfo(device);
      return;
    case rows::kShare:
      event();
      d->onShareButtonClickWithDeviceInfo(device);
      return;
    case rows::kBindToCloud: d->onBoundToCloudClickWithDeviceInfo(device); return;
    case rows::kFaceImport: d->onFaceDistingguishButtonClickWithDeviceInfo(device); return;
    case rows::kCarImport: d->onCarDistingguishButtonClickWithDeviceInfo(device); return;
    default: return;
  }
}

void ZQDeviceManagerListView::tapFavoriteRow(int type) {
  // A row the group's panel does not show is not answered.
  if (std::find(rows_.begin(), rows_.end(), type) == rows_.end()) return;
  ZQDeviceManagerListViewDelegate *d = delegate;
  const Favorite group = favoriteBean;
  switch (type) {
    case rows::kLive: d->onLiveButtonClickWithFavoritesInfo(group); return;
    case rows::kEdit: d->onEditButtonClickWithFavoritesInfo(group); return;
    case rows::kRename: d->onRenameButtonClickWithFavoritesInfo(group); return;
    case rows::kDelete: d->onDeleteButtonClickWithFavoritesInfo(group); return;
    default: return;
  }
}
