/*
 * Lists a device and its channels in a table and opens the share screen for the row that is
 * tapped. The model turns the device and the channel list from the services into rows, the
 * controller hands them to the table, and each cell draws one row. The device must be set in the
 * model before initViews, which builds the first rows. A refresh works off the main thread and
 * returns to the main queue before it touches the model or the table. Cells place their subviews
 * by hand from the current width and side space, so each layout pass ends in a reload.
 */
#include "app/share/screens/zq_share_channels_choose_view_controller.h"

#include <QPixmap>
#include <QPointer>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/devices/screens/zq_camera_tree_pictures.h"
#include "app/foundation/zq_notched_screen.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

// Empty means the app's own services. The controller's constructor reads this, so an override
// affects just the screens created after it is set.
std::optional<ZQShareChannelsChooseViewController::Services> &shareChooseServicesOverride() {
  static std::optional<ZQShareChannelsChooseViewController::Services> services;
  return services;
}

// A bundle picture, else the device tree's drawing of the same name (the
// app ships no picture files): the device's kind, a channel without a
// thumbnail, the row's arrow.
QPixmap choosePicture(const QString &name, QSize size) {
  // scaled() ignores the aspect ratio by default, so a bundled picture comes back at exactly the
  // requested size. The result can still be null when the drawing is, which the cell handles.
  const QPixmap bundled = imageNamed(name);
  return bundled.isNull() ? zqCameraTreePicture(name, size) : bundled.scaled(size);
}

// One row: the device's or a channel's subviews, all kept, the unused ones
// hidden.
class ZQShareChannelsChooseCell : public platform::ui::TableViewCell {
 public:
  ZQShareChannelsChooseCell() : platform::ui::TableViewCell("channelsChooseTableViewCell") {
    setObjectName("channelsChooseTableViewCell");
    // A plain widget subclass does not paint a style sheet background without this attribute. The
    // object name set above must match the sheet's # selector.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(ZQKitStyle::sheet("#channelsChooseTableViewCell { background: $white; }"));
    auto make = [this](const char *name) {
      auto *l = new QLabel(this);
      l->setObjectName(name);
      return l;
    };
    typePicture = make("deviceTypePicture");
    typePicture->setScaledContents(true);
    deviceName = make("deviceName");
    deviceType = make("deviceType");
    thumbnail = make("channelThumbnail");
    thumbnail->setScaledContents(true);
    channelName = make("channelName");
    arrow = make("rightArrow");
    offline = make("offlineLabel");
    offline->setText(localizedText("离线"));
    zqSetRole(offline, "faintDetail");
    line = make("bottomLine");
    line->setStyleSheet(ZQKitStyle::sheet("background: $paleBlue;"));
  }
  // All are children of the cell, which deletes them; the constructor sets each one.
  QLabel *typePicture, *deviceName, *deviceType, *thumbnail, *channelName, *arrow, *offline, *line;

  // W is the row's width and S the space kept free at the sides. With W = 390 and S = 0, nameX is
  // 53 and the device name is 390 - 53 - 76 = 261 wide, ending at 314; the offline label fills 314
  // to 364, and the arrow starts at 364. The max with 0 keeps widths from going negative in a very
  // narrow table.
  void fill(const ZQShareChannelsChooseRow &row, int W, int S) {
    typePicture->setGeometry(S + 15, 16, 30, 25);
    const int nameX = S + 15 + 30 + 8;
    deviceName->setGeometry(nameX, 8, std::max(0, W - nameX - 76), 28);
    deviceType->setGeometry(nameX, 36, std::max(0, W - nameX - 76), 14);
    thumbnail->setGeometry(S + 25, 11, 48, 36);
    const int chX = S + 25 + 48 + 8;
    channelName->setGeometry(chX, 15, std::max(0, W - chX - 76), 28);
    arrow->setGeometry(W - 26 - S, 21, 16, 16);
    offline->setGeometry(W - 76 - S, 21, 50, 16);
    // The last pixel row of the 58-pixel row height set in initViews; change the two together.
    line->setGeometry(0, 57, W, 1);
    const QPixmap arrowPicture = choosePicture("箭头右", QSize(16, 16));
    if (!arrowPicture.isNull())
      arrow->setPixmap(arrowPicture);
    else
      arrow->setText(">");
    zqSetRole(arrow, "faintDetail");
    // Cells are reused, so one that last drew a device may now draw a channel. Visibility is
    // therefore set for both groups on each fill, not just switched on for the one needed.
    offline->setVisible(row.offlineShown);
    typePicture->setVisible(row.isDevice);
    deviceName->setVisible(row.isDevice);
    deviceType->setVisible(row.isDevice);
    thumbnail->setVisible(!row.isDevice);
    channelName->setVisible(!row.isDevice);
    if (row.isDevice) {
      deviceName->setText(QString::fromStdString(row.name));
      deviceName->setStyleSheet(
          ZQKitStyle::sheet("color: %1; font-size: $bodySize; font-weight: 500;")
              .arg(ZQKitStyle::hex(row.nameColour)));
      deviceType->setText(QString::fromStdString(row.typeText));
      deviceType->setStyleSheet(ZQKitStyle::sizedText(ZQKitStyle::hex(row.typeColour), 13));
      const QPixmap picture = choosePicture(QString::fromStdString(row.picture), QSize(30, 25));
      typePicture->setPixmap(picture);
      // The empty sheet matters as much as the filled one: it clears the coloured block that a
      // reused cell may still carry from a row without a picture.
      typePicture->setStyleSheet(
          picture.isNull() ? ZQKitStyle::sheet("background: $accent; border-radius: $smallRadius;")
                           : "");
    } else {
      channelName->setText(QString::fromStdString(row.name));
      channelName->setStyleSheet(ZQKitStyle::sizedText(ZQKitStyle::hex(row.nameColour), 15));
      // An empty or unreadable path gives a null pixmap. The grey channel picture is tried next,
      // and if that is null as well, a plain fill stands in its place.
      QPixmap thumb(QString::fromStdString(row.thumbFile));
      if (thumb.isNull()) thumb = choosePicture("通道灰", QSize(48, 36));
      thumbnail->setPixmap(thumb);
      thumbnail->setStyleSheet(thumb.isNull() ? ZQKitStyle::sheet("background: $placeholderFill;")
                                              : "");
    }
  }
};

// True when the display's pixel size equals a listed one in either orientation: {1125, 2436} also
// matches 2436 by 1125. An unknown display size gives false.
bool shareChooseIs(const std::vector<QSize> &sizes) {
  const auto mode = platform::ui::ScreenMetrics::modePixelSize();
  if (!mode) return false;
  for (const QSize &s : sizes)
    if (*mode == s || *mode == s.transposed()) return true;
  return false;
}

}  // namespace

ZQShareChannelsChooseViewController::Services ZQShareChannelsChooseViewController::Services::app() {
  Services s;
  // Reads the list the channel manager holds; the controller calls this again after a refresh to
  // pick up the new channels.
  s.channelList = [](const std::string &deviceId) {
    return ZQChannelInfoManger::sharedInstance().channelInfoListByDeviceId(deviceId);
  };
  s.refreshDevice = [](const ZQShareChannelsChooseModel::Device &device,
                       std::function<void()> done) {
    // Runs on a background queue so the update does not block the interface. The device and the
    // callback are captured by value to outlive this call. The callback drops the update's
    // results, so the caller cannot tell success from failure and must not assume it is on the
    // main thread.
    platform::DispatchQueue::global()->async([device, done] {
      ZQDeviceInfoManager::sharedInstance().updateDeviceInfoAndChannelList(
          device, false, [done](auto &&...) { done(); });
    });
  };
  return s;
}

// Call before creating the screen; passing nullopt brings the app's services back.
void ZQShareChannelsChooseViewController::setServicesForTests(std::optional<Services> services) {
  shareChooseServicesOverride() = std::move(services);
}

// Copies the services once, so a later override does not change a screen that already exists.
ZQShareChannelsChooseViewController::ZQShareChannelsChooseViewController(QWidget *parent)
    : ZQBaseViewController(parent),
      services_(shareChooseServicesOverride() ? *shareChooseServicesOverride() : Services::app()) {
  setObjectName("ZQShareChannelsChooseViewController");
}

void ZQShareChannelsChooseViewController::initViews() {
  ZQBaseViewController::initViews();
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(
      ZQKitStyle::sheet("ZQShareChannelsChooseViewController { background: $groundGrey; }"));
  installNavigationBar();
  navigationTitleLabel->setText(localizedText("选择通道"));
  QPushButton *back = navigationBar()->backButton;
  // Drops existing connections from the button to this screen, so that one tap does not run an
  // earlier handler as well as the one connected next.
  back->disconnect(this);
  connect(back, &QPushButton::clicked, this, [this] { onNavBackBtnClicked(); });
  channelsChooseBgView = new QWidget(this);
  channelsChooseBgView->setObjectName("channelsChooseBgView");
  channelsChooseTable = new platform::ui::TableView(channelsChooseBgView);
  channelsChooseTable->setObjectName("channelsChooseTable");
  channelsChooseTable->setFrameShape(QFrame::NoFrame);
  channelsChooseTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  channelsChooseTable->setSeparatorColor(Qt::transparent);
  channelsChooseTable->setRowHeight(58);
  channelsChooseTable->setTableFooterView(new QWidget);
  // The name must match the one used in cellForRowAtIndexPath, whose static_cast relies on this
  // factory making that cell class.
  channelsChooseTable->registerCell("channelsChooseTableViewCell",
                                    [] { return new ZQShareChannelsChooseCell; });
  channelsChooseTable->setDataSource(this);
  channelsChooseTable->setDelegate(this);
  // Shows the channels already held, without waiting for a refresh.
  if (model_.shareDeviceInfo)
    model_.buildRows(services_.channelList(model_.shareDeviceInfo->deviceId()));
  channelsChooseTable->reloadData();
}

void ZQShareChannelsChooseViewController::headerRereshing() {
  if (!model_.shareDeviceInfo) return;
  isRefreshing = true;
  // The user may leave before the refresh ends; the guarded pointer becomes null when the screen
  // is destroyed.
  QPointer<ZQShareChannelsChooseViewController> self(this);
  services_.refreshDevice(model_.shareDeviceInfo, [self] {
    // The pointer is tested after the hop, on the thread where widgets are destroyed, so the
    // screen cannot vanish between the test and its use.
    platform::mainQueue()->async([self] {
      if (!self) return;
      // The callback brings no data, so the list is read again. The rows must be rebuilt before
      // the reload, which asks the model for their number.
      self->model_.buildRows(self->services_.channelList(self->model_.shareDeviceInfo->deviceId()));
      self->channelsChooseTable->reloadData();
      self->isRefreshing = false;
    });
  });
}

void ZQShareChannelsChooseViewController::onNavBackBtnClicked() {
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}

void ZQShareChannelsChooseViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  // A layout pass can come before initViews has created the table.
  if (!channelsChooseTable) return;
  using platform::ui::ScreenMetrics;
  const auto o = ScreenMetrics::statusBarOrientation(window());
  // Physical pixel sizes, not points; a display that is not listed here or among the tablets
  // counts as neither.
  const bool notched = shareChooseIs(
      {{828, 1792}, {1125, 2436}, {1242, 2688}, {1080, 2340}, {1170, 2532}, {1284, 2778}});
  const bool tablet = shareChooseIs({{1668, 2388}, {2048, 2732}});
  // With no layout for this combination, the values from the previous pass stay in use.
  if (const auto l = ZQShareChannelsChooseLayout::forScreen(
          notched, tablet, ScreenMetrics::isPortrait(o), ScreenMetrics::isLandscape(o))) {
    navHight_ = l->navHight;
    bgviewBottom_ = l->bgviewBottom;
    landScreenSideSpace = l->landScreenSideSpace;
  }
  // Takes the lower of the two edges: a content top of 64 with a navHight_ of 88 starts the table
  // at 88.
  const int top = std::max(contentTop(), navHight_);
  channelsChooseBgView->setGeometry(0, top, width(), std::max(0, height() - top - bgviewBottom_));
  // The table is a child of the background view, so it takes that view's rect(), which starts at
  // 0,0, and not its geometry.
  channelsChooseTable->setGeometry(channelsChooseBgView->rect());
  // The cells were filled for the old width and side space; without this they would keep those
  // positions after a rotation.
  channelsChooseTable->reloadData();
}

int ZQShareChannelsChooseViewController::numberOfRowsInSection(platform::ui::TableView *, int) {
  return model_.rowCount();
}

platform::ui::TableViewCell *ZQShareChannelsChooseViewController::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath path) {
  auto *cell = static_cast<ZQShareChannelsChooseCell *>(
      table->dequeueReusableCell("channelsChooseTableViewCell"));
  cell->fill(model_.row(path.row), channelsChooseBgView->width(), landScreenSideSpace);
  return cell;
}

void ZQShareChannelsChooseViewController::didSelectRowAtIndexPath(platform::ui::TableView *,
                                                                  platform::ui::IndexPath path) {
  // Target and channel are both derived from the same row number, so the model's row order and
  // these two lookups must stay in step.
  ZQShareDeviceInput input;
  input.mode = ZQShareMode::New;
  input.target = ZQShareChannelsChooseModel::shareTypeForRow(path.row);
  input.device = model_.shareDeviceInfo;
  input.channel = model_.channelOfRow(path.row);
  platform::ui::ViewController *screen = ZQOpenOrStandIn(input);
  if (platform::ui::NavigationController *nav = navigationController())
    nav->pushViewController(screen, true);
}

// Must run before the screen is asked for by name.
void registerShareChannelsChooseScreens() {
  platform::ui::ScreenRegistry::add("ZQShareChannelsChooseViewController",
                                    [] { return new ZQShareChannelsChooseViewController; });
}
