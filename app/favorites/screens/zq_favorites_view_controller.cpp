/*
 * Connects the presenter's decisions to widgets and back. initData builds the presenter with its
 * routes, initViews the table, and loadData fills both. A row tap goes through the presenter to an
 * action list on a dimming cover, and from there to a route, the name dialog or the delete
 * confirmation. Adding a group has two halves: a confirmed name leads to the picker, whose result
 * returns as a notification to handleCameraListNoti. Changes to the groups are drawn by
 * reloadData, which reads everything from the presenter.
 */
#include "app/favorites/screens/zq_favorites_view_controller.h"

#include <QEvent>

#include "app/foundation/zq_favorites_bean.h"
#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_input_limit.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_favorites.h"
#include "app/favorites/screens/zq_favorites_pictures.h"
#include "app/favorites/screens/zq_favorites_screen_services.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_live.h"
#include "app/live/zq_favorites_camera_list_presenter.h"
#include "platform/foundation/logger.h"
#include "platform/ui/animations.h"
#include "platform/ui/side_menu_container.h"

namespace {

constexpr const char *kLiveSection = "LiveNavigationController";
constexpr const char *kRenameTitle = "重命名";
constexpr const char *kNewNameTitle = "请输入名称";
constexpr const char *kDeleteTitle = "确认删除？";
constexpr int kAddButtonSide = 44;

}  // namespace

ZQFavoritesViewController::ZQFavoritesViewController(QWidget *parent)
    : ZQBaseHomeViewController(parent) {
  setObjectName("ZQFavoritesViewController");
}

ZQFavoritesViewController::~ZQFavoritesViewController() {
  // The list is a child widget, destroyed by the QWidget base only after this class's own part is
  // gone, so it must not be left with a delegate it could still call.
  if (favoritesManagerView) favoritesManagerView->delegate = nullptr;
}

void ZQFavoritesViewController::initData() {
  ZQBaseHomeViewController::initData();
  ZQFavoritesScreenServices &s = ZQFavoritesScreenServices::current();
  // The routes may capture this because the presenter that receives them is a member of this
  // controller.
  ZQFavoritesPresenter::Routes routes;
  routes.canReachAny = s.canReachAny;
  routes.isShowAlertIfNotWifi = s.isShowAlertIfNotWifi;
  routes.showNoNetworkAlertView = [this] { showNoNetworkAlertView(); };
  routes.openLiveWithFavorites = [this](const Group &group) { openLive(group); };
  routes.pushChannelScreen = [this](const Group &group) {
    platform::ui::ViewController *screen = ZQOpen(ZQFavoritesChannelInput{group});
    if (!screen) return;
    pushScreen(screen);
  };
  routes.pushCameraPicker = [this] {
    platform::ui::ViewController *picker =
        ZQOpen(ZQFavoritesCameraListInput{ZQCameraPickCount::Several, {}});
    if (!picker) return;
    newGroupPicker_ = picker;
    // A flag still set at this point means that no result was taken from the picker. Naming this
    // as the context object drops the connection if the controller is destroyed before the picker.
    connect(picker, &QObject::destroyed, this, [this] {
      // Gone without a result: a later one is not the new group's.
      if (presenter && presenter->addFavoritesFlag) presenter->cameraPickerClosedWithoutResult();
    });
    pushScreen(picker);
  };
  routes.screenRatio = s.screenRatio;
  presenter = std::make_unique<ZQFavoritesPresenter>(s.groups(), s.channels(), s.settings(),
                                                     std::move(routes));
}

void ZQFavoritesViewController::initViews() {
  ZQBaseHomeViewController::initViews();
  ZQBaseNavigationBar *bar = installNavigationBar(true);
  bar->titleLabel->setText(localizedText("收藏夹"));
  addButton = new QPushButton("+", bar);
  addButton->setObjectName("addButton");
  addButton->setFont(systemFontOfSize(28));
  addButton->setFlat(true);
  zqSetRole(addButton, "onDarkButton");
  connect(addButton, &QPushButton::clicked, this, [this] { onAddButtonClick(); });

  favBgView = new QWidget(this);
  favBgView->setObjectName("favBgView");
  favBgView->setAttribute(Qt::WA_StyledBackground);
  favBgView->setStyleSheet(ZQKitStyle::sheet("#favBgView { background: $background; }"));
  favTableView = new platform::ui::TableView(favBgView);
  favTableView->setObjectName("favTableView");
  favTableView->setFrameShape(QFrame::NoFrame);
  favTableView->setRowHeight(ZQFavoritesTableViewCell::kGroupRowHeight);
  favTableView->setTableFooterView(new QWidget);
  favTableView->registerCell(kCellIdentifier,
                             [] { return new ZQFavoritesTableViewCell(kCellIdentifier); });
  favTableView->setDataSource(this);
  favTableView->setDelegate(this);

  zqFavoritesSetPicture(noContentImage(), "no_item",
                        QSize(kNoContentImageSide, kNoContentImageSide));
  noContentLabel()->setText(localizedText("没有收藏"));
}

void ZQFavoritesViewController::initListener() {
  ZQBaseHomeViewController::initListener();
  pickerObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      zqnotice::kGetFavroites,
      [this](const platform::Notification &n) { handleCameraListNoti(n); });
}

void ZQFavoritesViewController::loadData() {
  ZQBaseHomeViewController::loadData();
  // The presenter must load first: the row count, the names and the empty state are read from it
  // during reloadData.
  presenter->loadData();
  reloadData();
}

void ZQFavoritesViewController::reloadData() {
  // Without a table there is nothing to draw, so a call before initViews has built it does
  // nothing.
  if (!favTableView) return;
  favTableView->reloadData();
  const bool none = presenter->showsNoContent();
  noContentImage()->setVisible(none);
  noContentLabel()->setVisible(none);
  if (none) {
    // Raised each time they show, so that a sibling such as the table's background cannot cover
    // them.
    noContentImage()->raise();
    noContentLabel()->raise();
  }
}

void ZQFavoritesViewController::viewDidLayoutSubviews() {
  ZQBaseHomeViewController::viewDidLayoutSubviews();
  if (!favTableView) return;
  const auto orientation = platform::ui::ScreenMetrics::statusBarOrientation(window());
  const bool land = platform::ui::ScreenMetrics::isLandscape(orientation);
  // Compared before isLandScreen is overwritten. The new value must then be in place before
  // showManagerListView passes it to a rebuilt list.
  const bool turned = land != isLandScreen;
  isLandScreen = land;
  const int top = contentTop();
  // Puts the button at the bar's bottom right: in a bar 390 wide and 64 high with no right inset
  // it lands at x = 390 - 44 - 8 = 338, y = 64 - 44 = 20.
  if (ZQBaseNavigationBar *bar = navigationBar())
    addButton->setGeometry(bar->width() - bar->rightInset() - kAddButtonSide - 8,
                           bar->height() - kAddButtonSide, kAddButtonSide, kAddButtonSide);
  favBgView->setGeometry(0, top, width(), std::max(0, height() - top));
  favTableView->setGeometry(favBgView->rect());
  if (favoritesManagerListBgView) {
    favoritesManagerListBgView->setGeometry(rect());
    favoritesManagerListBgView->raise();
    // A turn rebuilds the open list for the new shape.
    if (turned && favoritesManagerView) {
      // The delegate goes first, so that the list cannot call back while it is destroyed. The
      // pointer must be null for showManagerListView to build a new list; the cover stays and is
      // used again.
      favoritesManagerView->delegate = nullptr;
      delete favoritesManagerView;
      favoritesManagerView = nullptr;
      showManagerListView();
    }
  }
  // The order matters: the cover may just have been raised, so an open alert has to be lifted back
  // above it.
  if (renameAlert) renameAlert->raise();
  if (deleteAlert) deleteAlert->raise();
}

// ------------------------------------------------------------------ rows

int ZQFavoritesViewController::numberOfRowsInSection(platform::ui::TableView *, int) {
  return static_cast<int>(presenter->numberOfRows());
}

platform::ui::TableViewCell *ZQFavoritesViewController::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath indexPath) {
  auto *cell =
      dynamic_cast<ZQFavoritesTableViewCell *>(table->dequeueReusableCell(kCellIdentifier));
  if (!cell) return nullptr;
  // Done for each dequeued cell, because a reused one still holds the index path of the row it
  // showed before.
  cell->setCellWithDelegate(this, indexPath, false);
  if (indexPath.row >= 0 && indexPath.row < presenter->numberOfRows()) {
    const Group &group = presenter->list[static_cast<size_t>(indexPath.row)];
    zqFavoritesSetElidedText(cell->nameLabel, QString::fromStdString(group->favoritesName));
  }
  zqFavoritesSetPicture(cell->iconImage, "收藏夹", QSize(30, 30));
  return cell;
}

// ----------------------------------------------------------- action list

void ZQFavoritesViewController::seletedCellWithIndexPath(platform::ui::IndexPath indexPath) {
  // The presenter handles the tap first, and favoritesInfo is read only afterwards. The row is
  // checked again here, so that a tap outside the list, say row 3 of 3, opens nothing even if
  // favoritesInfo holds a group.
  presenter->seletedCellWithIndexPath(indexPath.row);
  if (!presenter->favoritesInfo || indexPath.row < 0 || indexPath.row >= presenter->numberOfRows())
    return;
  showManagerListView();
}

// Creates only what is missing, so it serves both a tap and the rebuild after a turn, where the
// cover already exists. favoritesInfo must be set by then: its name is read without a check.
void ZQFavoritesViewController::showManagerListView() {
  if (!favoritesManagerListBgView) {
    favoritesManagerListBgView = new QWidget(this);
    favoritesManagerListBgView->setObjectName("favoritesManagerListBgView");
    favoritesManagerListBgView->setAttribute(Qt::WA_StyledBackground);
    favoritesManagerListBgView->setStyleSheet(
        QString("#favoritesManagerListBgView { background: %1; }")
            .arg(ZQKitStyle::cover(ZQKitPalette::kManagerCoverAlpha)));
    favoritesManagerListBgView->setGeometry(rect());
    favoritesManagerListBgView->installEventFilter(this);
    // A child added to a parent that is already visible stays hidden until it is shown.
    favoritesManagerListBgView->show();
  }
  favoritesManagerListBgView->raise();
  if (!favoritesManagerView) {
    favoritesManagerView = new ZQDeviceManagerListView(presenter->favoritesInfo, isLandScreen,
                                                       favoritesManagerListBgView);
    favoritesManagerView->delegate = this;
  }
  favoritesManagerView->deviceNameLabel->setText(
      QString::fromStdString(presenter->favoritesInfo->favoritesName));
}

bool ZQFavoritesViewController::eventFilter(QObject *watched, QEvent *event) {
  // The list closes on the release, not the press. The event is not swallowed here: it still goes
  // on to the base class's filter.
  if (watched == favoritesManagerListBgView && event->type() == QEvent::MouseButtonRelease)
    removeManagerListAction();
  return ZQBaseHomeViewController::eventFilter(watched, event);
}

void ZQFavoritesViewController::removeManagerListAction() { removeDeviceManagerListView(); }

void ZQFavoritesViewController::removeDeviceManagerListView() {
  QWidget *cover = favoritesManagerListBgView;
  ZQDeviceManagerListView *list = favoritesManagerView;
  // Both pointers are cleared before the slide starts, so a layout pass or a new tap during the
  // animation does not touch the widgets that are leaving; showManagerListView then builds a fresh
  // pair.
  favoritesManagerView = nullptr;
  favoritesManagerListBgView = nullptr;
  ZQDeviceManagerListView::slideAway(list, cover);
}

bool ZQFavoritesViewController::answersRow(int) const { return true; }

void ZQFavoritesViewController::onLiveButtonClickWithFavoritesInfo(const Favorite &group) {
  removeDeviceManagerListView();
  presenter->onLiveButtonClickWithDeviceInfo(group);
}

void ZQFavoritesViewController::onEditButtonClickWithFavoritesInfo(const Favorite &group) {
  removeDeviceManagerListView();
  presenter->onEditButtonClickWithDeviceInfo(group);
}

// The group argument is not passed on: rename and delete work on the group the presenter has held
// since the row was tapped.
void ZQFavoritesViewController::onRenameButtonClickWithFavoritesInfo(const Favorite &) {
  removeDeviceManagerListView();
  presenter->onRenameButtonClickWithFavoritesInfo();
  showAlertControllerWithTitle(kRenameTitle);
}

void ZQFavoritesViewController::onDeleteButtonClickWithFavoritesInfo(const Favorite &) {
  removeDeviceManagerListView();
  showAlertControllerWithTitle(kDeleteTitle);
}

// ---------------------------------------------------------- name dialog

void ZQFavoritesViewController::onAddButtonClick() {
  APP_LOG_INFO("add a favourites group");
  presenter->onAddButtonClick();
  showAlertControllerWithTitle(kNewNameTitle);
}

// The title also selects the mode, compared by content and not by pointer. kDeleteTitle gives a
// confirmation without a text field; another title gives the name dialog, whose buttons work
// through renameAlert.
void ZQFavoritesViewController::showAlertControllerWithTitle(const char *titleKey) {
  const bool removing = std::string(titleKey) == kDeleteTitle;
  auto *alert = new ZQFavoritesAlert(this, titleKey, !removing, "取消", removing ? "删除" : "确认");
  if (removing) {
    // An earlier confirmation is closed before the pointer moves to the new one, since nothing
    // here could reach it afterwards. The name dialog below follows the same rule.
    if (deleteAlert) deleteAlert->close();
    deleteAlert = alert;
    alert->cancelAction = [alert] { alert->close(); };
    alert->otherAction = [this, alert] {
      alert->close();
      deleteFavorites();
    };
    return;
  }
  if (renameAlert) renameAlert->close();
  renameAlert = alert;
  ZQInputLimit::limitTextField(alert->textField, ZQFavoritesPresenter::kNameLimit);
  alert->cancelAction = [this] { onCancelButtonClick(); };
  // Enter in the field presses the kit's preferred button, the second one.
  alert->otherAction = [this] { onTrueButtonClick(); };
}

void ZQFavoritesViewController::onCancelButtonClick() {
  if (!renameAlert) return;
  renameAlert->textField->clear();
  renameAlert->close();
}

void ZQFavoritesViewController::onTrueButtonClick() {
  APP_LOG_INFO("favourites name confirmed");
  addOrModifyFavorites();
}

void ZQFavoritesViewController::addOrModifyFavorites() {
  if (!renameAlert) return;
  const std::string name = renameAlert->textField->text().toStdString();
  // The presenter's call can push the picker through a route. This local weak pointer keeps hold
  // of the same dialog, and turns null if the dialog is destroyed meanwhile.
  QPointer<ZQFavoritesAlert> alert = renameAlert;
  // The dialog stays up on a refused name, for the user to change it.
  if (!presenter->addOrModifyFavorites(name)) return;
  if (alert) {
    alert->textField->clear();
    alert->close();
  }
  // Only a rename changes the list at once. A new group appears when its channels have been
  // picked, and handleCameraListNoti reloads then.
  if (presenter->isEdit) reloadData();
}

void ZQFavoritesViewController::deleteFavorites() {
  if (presenter->deleteFavorites()) reloadData();
}

void ZQFavoritesViewController::handleCameraListNoti(const platform::Notification &notification) {
  // The channel list's picker posts the same notice, so it is ignored unless a new group is
  // waiting for its channels.
  if (!presenter->addFavoritesFlag) return;
  const auto result = ZQFavoritesCameraListPresenter::Result::fromNotification(notification);
  presenter->handleCameraListNoti(result.checkBoxArray, result.allFavoritesArray.size());
  reloadData();
}

// ---------------------------------------------------------------- routes

void ZQFavoritesViewController::pushScreen(platform::ui::ViewController *screen) {
  // Takes ownership of the screen: the navigation stack receives it, and without a stack it is
  // deleted, as nothing else would hold it.
  if (!screen) return;
  if (platform::ui::NavigationController *nav = navigationController()) {
    nav->pushViewController(screen, true);
    return;
  }
  delete screen;
}

void ZQFavoritesViewController::openLive(const Group &group) {
  ZQFavoritesScreenServices::current().settings().currentIdentifier = kLiveSection;
  // The live screen at the section's root opens on the group.
  platform::ui::ViewController *section = ZQOpen(ZQLiveSectionInput{nullptr, group});
  if (!section) return;
  auto *stack = dynamic_cast<platform::ui::NavigationController *>(section);
  // A section that is not a navigation stack, or is an empty one, counts as its own first screen.
  platform::ui::ViewController *first =
      stack && !stack->viewControllers().isEmpty() ? stack->viewControllers().first() : section;
  // Gives the live screen its full size before the section is put on show.
  first->resize(zqkit::screenSize());
  // This screen goes with the section it belongs to.
  if (auto *nav = dynamic_cast<ZQBaseNavigationController *>(navigationController()))
    nav->jumpToNextViewController(section);
  else if (platform::ui::SideMenuContainer *container = sideMenuContainer())
    container->setContentViewController(section);
  else
    section->deleteLater();
}
