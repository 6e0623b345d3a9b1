/*
 * Builds the channel list and its rows, and leads from a row to the version page. The controller
 * serves as data source and delegate of its own table: initViews() creates the table and registers
 * the cell factory, and loadData() then attaches the controller and reloads, so the table has to
 * exist by that time. Rows index straight into channelArray, and both the cell callback and the
 * tap handler check the row against its size. A cell takes its texts and marks from the channel's
 * upgrade record through zqChannelVersionRow(), while a tap reads the record again before it opens
 * a page.
 */
#include "app/config/screens/zq_upgrade_channel_version_view_controller.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/config/screens/zq_upgrade_version_view_controller.h"
#include "app/devices/screens/zq_camera_tree_pictures.h"
#include "app/foundation/zq_upgrade_info_bean.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/ui/navigation_controller.h"

namespace {

constexpr int kChannelIconSide = 30;
constexpr int kChannelRedPointSide = 8;

// The label that shows the dot is fixed to the same kChannelRedPointSide, so changing the constant
// resizes picture and label together.
QPixmap channelVersionRedPoint() {
  return ZQKitPictures::icon(ZQKitIcon::kDot, QSize(kChannelRedPointSide, kChannelRedPointSide),
                             ZQKitStyle::colour(ZQKitPalette::kChannelAlert));
}

}  // namespace

// Builds the widgets once: the icon, a column with the name line above the version, and the arrow.
// Names, versions and marks are left to setChannelInfo(), so a reused cell keeps its layout and
// only changes its content.
ZQUpgradeChannelVersionTableViewCell::ZQUpgradeChannelVersionTableViewCell(QWidget *parent)
    : platform::ui::TableViewCell(kReuseIdentifier, parent) {
  // A QWidget subclass paints a background from its style sheet only with this attribute set, or
  // with a paintEvent() that does it.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(ZQKitStyle::sheet("ZQUpgradeChannelVersionTableViewCell { background: $white; }"));
  auto *h = new QHBoxLayout(this);
  h->setContentsMargins(16, 0, 12, 0);
  h->setSpacing(10);
  channelImageView = new QLabel(this);
  channelImageView->setObjectName("channelImageView");
  channelImageView->setPixmap(
      zqCameraTreePicture("通道灰", QSize(kChannelIconSide, kChannelIconSide)));
  channelImageView->setFixedSize(kChannelIconSide, kChannelIconSide);
  h->addWidget(channelImageView);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(4);
  texts->setContentsMargins(0, 12, 0, 12);
  auto *nameLine = new QHBoxLayout;
  nameLine->setSpacing(6);
  channelName = new QLabel(this);
  channelName->setObjectName("channelName");
  zqSetRole(channelName, "body");
  redPoint = new QLabel(this);
  redPoint->setObjectName("redPoint");
  redPoint->setPixmap(channelVersionRedPoint());
  redPoint->setFixedSize(kChannelRedPointSide, kChannelRedPointSide);
  nameLine->addWidget(channelName);
  nameLine->addWidget(redPoint);
  // The stretch takes the spare width of the line, so the dot stays right behind the name instead
  // of moving towards the arrow.
  nameLine->addStretch(1);
  channelVersion = new QLabel(this);
  channelVersion->setObjectName("channelVersion");
  zqSetRole(channelVersion, "hint");
  texts->addLayout(nameLine);
  texts->addWidget(channelVersion);
  // With a stretch factor of 1 the text column takes the free width, which keeps the arrow at the
  // right edge.
  h->addLayout(texts, 1);
  nextPage = new QLabel(QString::fromUtf8("›"), this);
  nextPage->setObjectName("nextPage");
  nextPage->setStyleSheet(ZQKitStyle::sheet("font-size: $glyphSize; color: $hint;"));
  h->addWidget(nextPage);
}

void ZQUpgradeChannelVersionTableViewCell::setChannelInfo(std::shared_ptr<ZQChannelInfoBean> c) {
  channelInfo_ = std::move(c);
  // The detail is null both for a null channel and for a channel that has none, so the one test
  // below covers both cases.
  const auto detail = channelInfo_ ? channelInfo_->channelDetailInfo() : nullptr;
  if (!detail) return;
  const auto r = detail->upgradeInfo();
  const ZQChannelVersionRow row =
      zqChannelVersionRow(r->isNewFirmwareVersion(), r->firmwareVersion());
  redPoint->setVisible(row.redPointShown);
  nextPage->setVisible(row.nextPageShown);
  channelName->setText(QString::fromStdString(detail->channelName()));
  channelVersion->setText(QString::fromStdString(row.versionText));
}

ZQUpgradeChannelVersionViewController::ZQUpgradeChannelVersionViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  setIdentifier("ZQUpgradeChannelVersionViewController");
}

void ZQUpgradeChannelVersionViewController::initViews() {
  installNavigationBar();
  navigationTitleLabel->setText(localizedText("通道固件版本"));
  // Connections the button already has to this controller are dropped first, so one click cannot
  // pop two screens.
  disconnect(navigationBar()->backButton, nullptr, this, nullptr);
  connect(navigationBar()->backButton, &QPushButton::clicked, this,
          [this] { onNavgationBackClick(); });
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(
      ZQKitStyle::sheet("ZQUpgradeChannelVersionViewController { background: $groundPale; }"));
  deviceTableView = new platform::ui::TableView(this);
  deviceTableView->setObjectName("deviceTableView");
  deviceTableView->setFrameShape(QFrame::NoFrame);
  // The factory makes cells of exactly this type under this identifier; the static_cast in
  // cellForRowAtIndexPath() relies on that.
  deviceTableView->registerCell(ZQUpgradeChannelVersionTableViewCell::kReuseIdentifier,
                                [] { return new ZQUpgradeChannelVersionTableViewCell; });
  deviceTableView->setRowHeight(kRowHeight);
  deviceTableView->setTableFooterView(new QWidget);
  deviceTableView->tableFooterView()->setFixedHeight(1);
}

// Source and delegate are set before the reload, because the reload needs them for the row count,
// the cells and the heights.
void ZQUpgradeChannelVersionViewController::loadData() {
  deviceTableView->setDataSource(this);
  deviceTableView->setDelegate(this);
  deviceTableView->reloadData();
}

platform::ui::TableViewCell *ZQUpgradeChannelVersionViewController::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath path) {
  auto *cell = static_cast<ZQUpgradeChannelVersionTableViewCell *>(
      table->dequeueReusableCell(ZQUpgradeChannelVersionTableViewCell::kReuseIdentifier));
  // The size is cast to int so that the comparison is signed. With three channels the rows 0 to 2
  // are filled; for another row the cell is returned without being given a channel.
  if (cell && path.row >= 0 && path.row < static_cast<int>(channelArray.size()))
    cell->setChannelInfo(channelArray[static_cast<size_t>(path.row)]);
  return cell;
}

void ZQUpgradeChannelVersionViewController::didSelectRowAtIndexPath(platform::ui::TableView *,
                                                                    platform::ui::IndexPath path) {
  // The row is checked before the array is indexed, since operator[] does no check of its own; an
  // empty array rejects every row.
  if (path.row < 0 || path.row >= static_cast<int>(channelArray.size())) return;
  const Channel &channel = channelArray[static_cast<size_t>(path.row)];
  const auto detail = channel->channelDetailInfo();
  // The flag is read at the moment of the tap, not taken from the arrow on the row, so a record
  // that changed after the row was drawn decides by its present state.
  if (!detail || !detail->upgradeInfo()->isNewFirmwareVersion()) return;
  // The page has no parent yet, so this method owns it until it is pushed; without a navigation
  // controller it is deleted below.
  auto *page = new ZQUpgradeVersionViewController;
  page->setChannelInfo(channel);
  // With this opening the version page first checks whether the recorder itself is upgrading, and
  // refuses to start the channel's upgrade while it is.
  page->setUpgradeDeviceType(ZQUpgradeOpening::Camera);
  if (upgradeManager_) page->setUpgradeManager(upgradeManager_);
  if (platform::ui::NavigationController *nav = navigationController())
    nav->pushViewController(page, true);
  else
    delete page;
}

void ZQUpgradeChannelVersionViewController::onNavgationBackClick() {
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}

void ZQUpgradeChannelVersionViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  // The table is null until initViews() has run, and a layout pass may come earlier than that.
  if (!deviceTableView) return;
  // The bar is brought up to date first, because its left inset is read just below to place the
  // table.
  zqFollowNavigationBarMetrics(this);
  const int top = contentTop();
  const int inset = navigationBar()->leftInset();
  // The inset is taken off on both sides: a width of 812 with an inset of 44 gives a table 724
  // wide starting at 44.
  deviceTableView->setGeometry(inset, top, width() - 2 * inset, height() - top);
}
