#include "app/favorites/screens/zq_favorites_channel_view_controller.h"

#include <QEvent>
#include <QPixmap>

#include "app/foundation/zq_favorites_bean.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_favorites.h"
#include "app/favorites/screens/zq_favorites_pictures.h"
#include "app/favorites/screens/zq_favorites_screen_services.h"
#include "platform/foundation/logger.h"
#include "platform/ui/animations.h"

namespace {

constexpr int kAddButtonSide = 44;
constexpr const char *kCellIdentifier = ZQFavoritesChannelPresenter::kCellIdentifier;

}  // namespace

ZQFavoritesChannelViewController::ZQFavoritesChannelViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  setObjectName("ZQFavoritesChannelViewController");
}

ZQFavoritesChannelViewController::~ZQFavoritesChannelViewController() {
  if (favoritesChlManagerView) favoritesChlManagerView->delegate = nullptr;
}

void ZQFavoritesChannelViewController::initData() {
  ZQBaseViewController::initData();
  ZQFavoritesScreenServices &s = ZQFavoritesScreenServices::current();
  ZQFavoritesChannelPresenter::Routes routes;
  routes.pushCameraPicker = [this](const std::vector<ZQFavoritesChannelPresenter::Channel> &held) {
    platform::ui::ViewController *picker =
        ZQOpen(ZQFavoritesCameraListInput{ZQCameraPickCount::Several, held});
    if (!picker) return;
    if (platform::ui::NavigationController *nav = navigationController())
      nav->pushViewController(picker, true);
    else
      delete picker;
  };
  routes.reloadData = [this] {
    if (devTableView) devTableView->reloadData();
  };
  routes.removeDeviceManagerListView = [this] { removeDeviceManagerListView(); };
  routes.showAlertView = [this](const ZQFavoritesChannelPresenter::Alert &a) { showAlertView(a); };
  routes.screenRatio = s.screenRatio;
  presenter = std::make_unique<ZQFavoritesChannelPresenter>(s.groups(), s.channels(), s.settings(),
                                                            std::move(routes));
  presenter->favorites = favorites_;
}

void ZQFavoritesChannelViewController::initViews() {
  ZQBaseViewController::initViews();
  installNavigationBar();
  addButton = new QPushButton("+", navigationBar());
  addButton->setObjectName("addButton");
  addButton->setFont(systemFontOfSize(28));
  addButton->setFlat(true);
  zqSetRole(addButton, "onDarkButton");
  connect(addButton, &QPushButton::clicked, this, [this] { onEditButtonClick(); });
  devTableView = new platform::ui::TableView(this);
  devTableView->setObjectName("devTableView");
  devTableView->setFrameShape(QFrame::NoFrame);
  devTableView->setRowHeight(ZQFavoritesTableViewCell::kChannelRowHeight);
  devTableView->setTableFooterView(new QWidget);
  devTableView->registerCell(kCellIdentifier,
                             [] { return new ZQFavoritesTableViewCell(kCellIdentifier); });
  devTableView->setDataSource(this);
  devTableView->setDelegate(this);
}

void ZQFavoritesChannelViewController::initListener() {
  ZQBaseViewController::initListener();
  presenter->initListener();
}

void ZQFavoritesChannelViewController::loadData() {
  ZQBaseViewController::loadData();
  presenter->loadData();
  if (navigationTitleLabel)
    zqFavoritesSetElidedText(navigationTitleLabel,
                             QString::fromStdString(presenter->navigationTitle));
  devTableView->reloadData();
}

void ZQFavoritesChannelViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  if (!devTableView) return;
  const auto orientation = platform::ui::ScreenMetrics::statusBarOrientation(window());
  const bool land = platform::ui::ScreenMetrics::isLandscape(orientation);
  const bool turned = land != isLandScreen_;
  isLandScreen_ = land;
  ZQBaseNavigationBar *bar = navigationBar();
  const int right = bar ? static_cast<int>(ZQFavoritesChannelPresenter::rightSpace(
                                               static_cast<int>(orientation), bar->rightInset())
                                               .value_or(10))
                        : 10;
  if (bar) {
    addButton->setGeometry(bar->width() - right - kAddButtonSide, bar->height() - kAddButtonSide,
                           kAddButtonSide, kAddButtonSide);
    if (navigationTitleLabel)
      zqFavoritesSetElidedText(navigationTitleLabel,
                               QString::fromStdString(presenter->navigationTitle));
  }
  const int top = contentTop();
  devTableView->setGeometry(0, top, width(), std::max(0, height() - top));
  if (favoritesChlManagerBgView) {
    favoritesChlManagerBgView->setGeometry(rect());
    favoritesChlManagerBgView->raise();
    // The list is rebuilt in its portrait form on a turn.
    if (turned && favoritesChlManagerView) {
      favoritesChlManagerView->delegate = nullptr;
      delete favoritesChlManagerView;
      favoritesChlManagerView = nullptr;
      showManagerListView();
    }
  }
  if (alertView) alertView->raise();
}

// ------------------------------------------------------------------ rows

int ZQFavoritesChannelViewController::numberOfRowsInSection(platform::ui::TableView *, int) {
  return static_cast<int>(presenter->numberOfRows());
}

platform::ui::TableViewCell *ZQFavoritesChannelViewController::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath indexPath) {
  auto *cell =
      dynamic_cast<ZQFavoritesTableViewCell *>(table->dequeueReusableCell(kCellIdentifier));
  if (!cell) return nullptr;
  cell->setCellWithDelegate(this, indexPath, true);
  const ZQFavoritesChannelPresenter::Cell row = presenter->cellForRow(indexPath.row);
  zqFavoritesSetElidedText(cell->nameLabel, QString::fromStdString(row.nameText));
  cell->nameLabel->setStyleSheet(ZQKitStyle::textColour(ZQKitStyle::hex(row.nameColour)));
  zqFavoritesSetElidedText(cell->deviceName, QString::fromStdString(row.deviceText));
  cell->deviceName->setStyleSheet(ZQKitStyle::textColour(ZQKitStyle::hex(row.deviceColour)));
  // A file that does not decode shows the grey channel too.
  const QPixmap thumb =
      row.iconImagePath.empty() ? QPixmap() : QPixmap(QString::fromStdString(row.iconImagePath));
  if (thumb.isNull()) {
    zqFavoritesSetPicture(cell->iconImage, ZQFavoritesChannelPresenter::kNoThumbnailImage,
                          QSize(45, 45));
  } else {
    cell->iconImage->setPixmap(
        thumb.scaled(cell->iconImage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    cell->iconImage->setProperty("image", QString::fromStdString(row.iconImagePath));
  }
  return cell;
}

// ----------------------------------------------------------- action list

void ZQFavoritesChannelViewController::seletedCellWithIndexPath(platform::ui::IndexPath indexPath) {
  if (indexPath.row < 0 || indexPath.row >= presenter->numberOfRows() || !presenter->favorites)
    return;
  presenter->seletedCellWithIndexPath(indexPath.row);
  showManagerListView();
}

void ZQFavoritesChannelViewController::showManagerListView() {
  if (!presenter->favorites || !presenter->favoritesChannel) return;
  if (!favoritesChlManagerBgView) {
    favoritesChlManagerBgView = new QWidget(this);
    favoritesChlManagerBgView->setObjectName("favoritesChlManagerBgView");
    favoritesChlManagerBgView->setAttribute(Qt::WA_StyledBackground);
    favoritesChlManagerBgView->setStyleSheet(
        QString("#favoritesChlManagerBgView { background: %1; }")
            .arg(ZQKitStyle::cover(ZQKitPalette::kManagerCoverAlpha)));
    favoritesChlManagerBgView->setGeometry(rect());
    favoritesChlManagerBgView->installEventFilter(this);
    favoritesChlManagerBgView->show();
  }
  favoritesChlManagerBgView->raise();
  if (!favoritesChlManagerView) {
    favoritesChlManagerView =
        new ZQDeviceManagerListView(presenter->favorites, false, favoritesChlManagerBgView);
    favoritesChlManagerView->delegate = this;
  }
  favoritesChlManagerView->deviceNameLabel->setText(
      QString::fromStdString(presenter->favoritesChannel->channelName));
}

bool ZQFavoritesChannelViewController::eventFilter(QObject *watched, QEvent *event) {
  if (watched == favoritesChlManagerBgView && event->type() == QEvent::MouseButtonRelease)
    removeManagerListAction();
  return ZQBaseViewController::eventFilter(watched, event);
}

void ZQFavoritesChannelViewController::removeManagerListAction() { removeDeviceManagerListView(); }

void ZQFavoritesChannelViewController::removeDeviceManagerListView() {
  QWidget *cover = favoritesChlManagerBgView;
  ZQDeviceManagerListView *list = favoritesChlManagerView;
  favoritesChlManagerView = nullptr;
  favoritesChlManagerBgView = nullptr;
  ZQDeviceManagerListView::slideAway(list, cover);
}

bool ZQFavoritesChannelViewController::answersRow(int) const { return true; }

void ZQFavoritesChannelViewController::onDeleteButtonClickWithFavoritesInfo(const Favorite &) {
  presenter->onDeleteButtonClickWithDeviceInfo();
}

void ZQFavoritesChannelViewController::showAlertView(
    const ZQFavoritesChannelPresenter::Alert &alert) {
  if (alertView) alertView->close();
  const std::string other = alert.otherButtonTitles.empty() ? "" : alert.otherButtonTitles[0];
  auto *view = new ZQFavoritesAlert(this, alert.title.c_str(), false,
                                    alert.cancelButtonTitle.c_str(), other.c_str());
  alertView = view;
  view->cancelAction = [this, view] {
    view->close();
    presenter->alertViewClickedButtonAtIndex(0);
  };
  view->otherAction = [this, view] {
    view->close();
    presenter->alertViewClickedButtonAtIndex(1);
  };
}

// ---------------------------------------------------------------- adding

void ZQFavoritesChannelViewController::onEditButtonClick() { presenter->onEditButtonClick(); }
