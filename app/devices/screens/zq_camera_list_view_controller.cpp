#include "app/devices/screens/zq_camera_list_view_controller.h"

#include <QMouseEvent>
#include <QScrollBar>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/devices/screens/zq_camera_tree_pictures.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/registry.h"

namespace {

// How far the tree is pulled down past its top before a release refreshes.
constexpr int kPullToRefresh = 60;
constexpr int kRefreshHeaderHeight = 44;

platform::QueuePriority priorityOf(int p) {
  return p == 0 ? platform::QueuePriority::High : platform::QueuePriority::Default;
}

}  // namespace

// ------------------------------------------------------------- the header

ZQCameraListRefreshHeader::ZQCameraListRefreshHeader(QWidget *parent) : QLabel(parent) {
  setObjectName("refreshHeader");
  setAlignment(Qt::AlignCenter);
  setFont(systemFontOfSize(13));
  hide();
}

void ZQCameraListRefreshHeader::showPulling(bool ready) {
  setText(localizedText((ready ? prompts_.headerPulling : prompts_.headerIdle).c_str()));
  show();
  raise();
}

void ZQCameraListRefreshHeader::beginRefreshing() {
  refreshing_ = true;
  setText(localizedText(prompts_.headerRefreshing.c_str()));
  show();
  raise();
}

void ZQCameraListRefreshHeader::headerEndRefreshing() {
  refreshing_ = false;
  hide();
}

// ------------------------------------------------------------------ screen

ZQCameraListViewController::ZQCameraListViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  refreshDeviceList = [] {
    ZQDeviceInfoManager::sharedInstance().updateDeviceInfoListAndChannelList();
  };
}

ZQCameraListViewController::~ZQCameraListViewController() { treeObservers_.clear(); }

void ZQCameraListViewController::initData() {
  ZQBaseViewController::initData();
  checkBoxArray.clear();
  checkFavoritesArray.clear();
  selectDeviceList.clear();
  hasVmsDevice = hasDevice = hasLeave = hasExpand = false;
  refresh_.isDragging = refresh_.isReloading = refresh_.hasReloadNotification = false;
  refresh_.reload = [this] { reloadTreeView(); };
  refresh_.searching = [this] { return isSearchModel(); };
}

std::string ZQCameraListViewController::currentCellId() const {
  return cellId.empty() ? RATableViewCell::kReuseIdentifier : cellId;
}

platform::ui::TableView *ZQCameraListViewController::treeView() {
  if (!treeView_) {
    treeView_ = new platform::ui::TableView(this);
    treeView_->setObjectName("treeView");
    treeView_->setFrameShape(QFrame::NoFrame);
    treeView_->setRowHeight(kTreeRowHeight);
    treeView_->setSeparatorColor(Qt::transparent);
    treeView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    treeView_->viewport()->setAutoFillBackground(true);
    QPalette p = treeView_->viewport()->palette();
    p.setColor(QPalette::Window, QColor::fromRgbF(0.97, 0.97, 0.97));
    treeView_->viewport()->setPalette(p);
    const QString id = QString::fromStdString(currentCellId());
    treeView_->registerCell(id, [this, id]() -> platform::ui::TableViewCell * {
      if (makeCell) return makeCell();
      return new RATableViewCell(id);
    });
    treeView_->setDataSource(this);
    treeView_->setDelegate(this);
    treeView_->viewport()->installEventFilter(this);
    treeView_->show();
  }
  return treeView_;
}

ZQChooseAddDeviceTypeView *ZQCameraListViewController::chooseAddDeviceTypeView() {
  if (!chooseAddDeviceTypeView_) chooseAddDeviceTypeView_ = new ZQChooseAddDeviceTypeView(this);
  return chooseAddDeviceTypeView_;
}

void ZQCameraListViewController::initListener() {
  ZQBaseViewController::initListener();
  refreshHeader = new ZQCameraListRefreshHeader(treeView());
  QMTKTableViewRefresh::initPrompt(*refreshHeader);
  for (const char *name :
       {zqnotice::kEventSdkDeviceLogin, zqnotice::kEventSdkExceptionCallBack,
        zqnotice::kEventNetworkStatusChanged, zqnotice::kEventDevicChannelUpdateSucceed}) {
    treeObservers_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
        name, [this, life = std::weak_ptr<int>(life_)](const platform::Notification &) {
          platform::mainQueue()->async([this, life] {
            if (life.lock()) handleReloadNotification();
          });
        }));
  }
}

void ZQCameraListViewController::viewDidLoad() {
  ZQBaseViewController::viewDidLoad();
  noDeviceImage = new QLabel(this);
  noDeviceImage->setObjectName("noDeviceImage");
  noDeviceImage->setProperty("image", "no_devices");
  noDeviceImage->setPixmap(zqCameraTreePicture("no_devices", {117, 117}));
  noDeviceImage->hide();
  noDeviceLabel = new QLabel(this);
  noDeviceLabel->setObjectName("noDeviceLabel");
  noDeviceLabel->setFont(systemFontOfSize(14));
  noDeviceLabel->setAlignment(Qt::AlignCenter);
  noDeviceLabel->setStyleSheet(ZQKitStyle::sheet("QLabel { color: $hint; }"));
  noDeviceLabel->hide();
  noDataLabel = new QLabel(localizedText("未搜索到结果"), this);
  noDataLabel->setObjectName("noDataLabel");
  noDataLabel->setFont(systemFontOfSize(14));
  noDataLabel->setAlignment(Qt::AlignCenter);
  zqSetRole(noDataLabel, "emptyNote");
  noDataLabel->hide();
  loadData();
}

void ZQCameraListViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  layoutEmptyState();
}

void ZQCameraListViewController::layoutEmptyState() {
  // A subclass that places the tree elsewhere lays it out itself.
  if (treeView_ && treeView_->parentWidget() == this) treeView_->setGeometry(rect());
  if (!noDeviceImage) return;
  const int w = width(), h = height();
  noDeviceImage->setGeometry((w - 117) / 2, (h - 117) / 2, 117, 117);
  // The picture's lower edge holds no drawing: the text sits on it.
  noDeviceLabel->setGeometry(0, noDeviceImage->y() + 117 - 20, w, 20);
  const int centre = h / 2 - h * 50 / 568;
  noDataLabel->setGeometry(0, centre - 10, w, 20);
  noDataLabel->raise();
  if (treeView_ && refreshHeader)
    refreshHeader->setGeometry(0, 0, treeView_->width(), kRefreshHeaderHeight);
}

void ZQCameraListViewController::updateEmptyState() {
  if (!noDeviceImage) return;
  const EmptyState s = emptyState();
  noDataLabel->setVisible(s.noDataLabel);
  noDeviceImage->setVisible(s.picture);
  noDeviceLabel->setVisible(s.picture);
  noDeviceLabel->setText(localizedText(emptyListText()));
  layoutEmptyState();
  if (s.picture) {
    noDeviceImage->raise();
    noDeviceLabel->raise();
  }
}

// ------------------------------------------------------------ appearance

void ZQCameraListViewController::viewWillAppear(bool animated) {
  ZQBaseViewController::viewWillAppear(animated);
  const bool plentiful = ZQDeviceInfoManager::sharedInstance().isPlentifulModel();
  if (plentiful) QMTKProgressHUD::showLoading();
  rebuildInBackground(0, [this, plentiful] {
    if (plentiful) QMTKProgressHUD::dismiss();
    reloadTreeViewWithAnimationDisabled();
  });
}

void ZQCameraListViewController::viewDidDisappear(bool animated) {
  ZQBaseViewController::viewDidDisappear(animated);
  hasLeave = true;
}

void ZQCameraListViewController::rebuildInBackground(int priority, std::function<void()> then) {
  const std::string keyword = searchKeyWord;
  auto built = std::make_shared<ZQCameraTreeBuilder>(builder(keyword));
  const std::weak_ptr<int> life = life_;
  platform::DispatchQueue::global(priorityOf(priority))->async([this, life, built, keyword, then] {
    auto roots = std::make_shared<Nodes>(built->constructDeviceTrees());
    platform::mainQueue()->async([this, life, built, keyword, roots, then] {
      if (!life.lock()) return;
      installDeviceTrees(std::move(*roots), *built, keyword);
      updateEmptyState();
      if (then) then();
    });
  });
}

// ---------------------------------------------------------------- reloads

void ZQCameraListViewController::rebuildRows() {
  rows_.clear();
  std::function<void(const Node &, int64_t)> walk = [&](const Node &node, int64_t level) {
    node->level = level;
    rows_.push_back(node);
    if (!node->expand) return;
    for (const Node &child : node->children) walk(child, level + 1);
  };
  for (const Node &root : getTreeRootDatas()) walk(root, 0);
}

void ZQCameraListViewController::reloadTreeViewWithAnimationDisabled() {
  reselectedTreeViewCellButton();
  expandAllRootObject();
  treeView()->reloadData();
}

void ZQCameraListViewController::reloadTreeViewWithResetFrame() {
  int firstRow = -1;
  const auto cells = treeView()->visibleCells();
  for (platform::ui::TableViewCell *cell : cells)
    if (firstRow < 0 || cell->indexPath().row < firstRow) firstRow = cell->indexPath().row;
  reselectedTreeViewCellButton();
  expandAllRootObject();
  treeView()->reloadData();
  if (firstRow >= 0 && firstRow < static_cast<int>(rows_.size()))
    treeView()->scrollToRowAtIndexPath({0, firstRow});
  refresh_.reloadDone();
}

void ZQCameraListViewController::reloadTreeView() {
  rebuildInBackground(1, [this] {
    // Roots replaced while the screen shows must reach the view; a hidden
    // screen is reloaded by its next appearance.
    if (isVisible())
      reloadTreeViewWithResetFrame();
    else
      refresh_.reloadDone();
  });
}

void ZQCameraListViewController::expandAllRootObject() { rebuildRows(); }

void ZQCameraListViewController::expandObject(const Node &node) {
  if (!node || !node->expand) return;
  rebuildRows();
}

void ZQCameraListViewController::handleReloadNotification() { refresh_.handleReloadNotification(); }

void ZQCameraListViewController::headerRereshing() {
  checkBoxArray.clear();
  checkFavoritesArray.clear();
  if (refreshHeader) refreshHeader->beginRefreshing();
  if (refreshDeviceList) refreshDeviceList();
  rebuildInBackground(1, [this] {
    reloadTreeViewWithAnimationDisabled();
    if (refreshHeader) refreshHeader->headerEndRefreshing();
    platform::NotificationCenter::defaultCenter().post(zqnotice::kEventRefreshEnd);
  });
}

// ------------------------------------------------------------ tree answers

bool ZQCameraListViewController::treeViewShouldExpandRowForItem(const Node &item) const {
  return item && item->cellType != RADataObject::kCellChannel;
}

void ZQCameraListViewController::treeViewWillExpandRowForItem(const Node &item) {
  if (!item) return;
  item->expand = true;
  ZQDeviceInfoManager &manager = ZQDeviceInfoManager::sharedInstance();
  if (const Device device = manager.deviceInfoByDeviceId(item->deviceId);
      device && manager.isPlentifulModel() && !device->isDeviceSDKLoggedIn())
    manager.reloadDeviceAndChannelList(device, false);
  rebuildRows();
  treeView()->reloadData();
}

void ZQCameraListViewController::treeViewWillCollapseRowForItem(const Node &item) {
  if (!item) return;
  item->expand = false;
  rebuildRows();
  treeView()->reloadData();
}

int ZQCameraListViewController::levelForCellForItem(const Node &item) const {
  return item ? static_cast<int>(item->level) : 0;
}

void ZQCameraListViewController::treeViewDidSelectRowForItem(const Node &) {}

int ZQCameraListViewController::numberOfRowsInSection(platform::ui::TableView *, int) {
  return static_cast<int>(rows_.size());
}

int ZQCameraListViewController::rowOf(const Node &node) const {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i] == node) return static_cast<int>(i);
  return -1;
}

platform::ui::TableViewCell *ZQCameraListViewController::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath indexPath) {
  platform::ui::TableViewCell *plain =
      table->dequeueReusableCell(QString::fromStdString(currentCellId()));
  auto *cell = dynamic_cast<RATableViewCell *>(plain);
  if (!cell || indexPath.row < 0 || indexPath.row >= static_cast<int>(rows_.size())) return plain;
  const Node &item = rows_[static_cast<size_t>(indexPath.row)];
  item->level = levelForCellForItem(item);
  cell->setupWithData(item);
  cell->setSideInset(treeRowInset);
  const QPointer<ZQCameraListViewController> self(this);
  if (!cell->additionButtonTapAction)
    cell->additionButtonTapAction = [self](QAbstractButton *button) {
      if (self) self->buttonSelected(button);
    };
  if (!cell->loadChannelsButtonTapAction)
    cell->loadChannelsButtonTapAction = [self](QAbstractButton *button, const Node &node,
                                               RATableViewCell *c) {
      if (self) self->loadChannelBtnSelected(button, node, c);
    };
  return cell;
}

void ZQCameraListViewController::didSelectRowAtIndexPath(platform::ui::TableView *,
                                                         platform::ui::IndexPath indexPath) {
  if (indexPath.row < 0 || indexPath.row >= static_cast<int>(rows_.size())) return;
  // The row's node stays alive through the picker's action, whatever it
  // rebuilds.
  const Node item = rows_[static_cast<size_t>(indexPath.row)];
  if (treeViewShouldExpandRowForItem(item)) {
    if (item->expand)
      treeViewWillCollapseRowForItem(item);
    else
      treeViewWillExpandRowForItem(item);
  }
  treeViewDidSelectRowForItem(item);
}

// ------------------------------------------------------------------ checks

void ZQCameraListViewController::buttonSelected(QAbstractButton *button) {
  RATableViewCell *cell = nullptr;
  for (QWidget *w = button; w && !cell; w = w->parentWidget())
    cell = dynamic_cast<RATableViewCell *>(w);
  if (!cell) return;
  const Node node = cell->data.lock();
  if (!node) return;
  const TapOutcome out = ZQCameraTree::buttonSelected(node, button->isChecked());
  if (out.playbackLimitExceeded) showPlaybackLimitAlert();
  treeView()->reloadData();
}

void ZQCameraListViewController::showPlaybackLimitAlert() {
  ZQCustomAlertView::initAlertControllerWithTitle(QString(), localizedText("最多支持4路回放"), 1,
                                                  this, localizedText("确认"), {}, QString(), {});
}

void ZQCameraListViewController::loadChannelBtnSelected(QAbstractButton *button, const Node &node,
                                                        RATableViewCell *cell) {
  if (button) button->hide();
  if (cell) cell->startLoading();
  ZQDeviceInfoManager &manager = ZQDeviceInfoManager::sharedInstance();
  const Device device = node ? manager.deviceInfoByDeviceId(node->deviceId) : nullptr;
  const QPointer<ZQCameraListViewController> self(this);
  const QPointer<RATableViewCell> shownCell(cell);
  auto finish = [self, shownCell, node, device](int32_t code) {
    platform::mainQueue()->async([self, shownCell, node, device, code] {
      if (!self) return;
      if (node && device) {
        ZQCameraTreeBuilder b = self->builder(self->searchKeyWord);
        if (const Node fresh = b.constructDeviceTree(device)) {
          ZQCameraTree::setAllChilrenExpandAndSelected(fresh, node);
          node->copyDataObject(*fresh);
        }
      }
      if (shownCell) shownCell->stopLoading();
      self->reloadTreeViewWithResetFrame();
      const char *text = code == 0                ? "更新通道成功"
                         : code == 1              ? "更新通道失败，请检视网络后重试"
                         : code == 2 || code == 3 ? "登录中，请稍后..."
                                                  : nullptr;
      if (text)
        QMTKToast::showWithText(
            // A device gone from the list is named by its row.
            (QString::fromStdString(device ? device->getDeviceName()
                                    : node ? node->name
                                           : std::string()) +
             " " + localizedText(text))
                .toStdString());
    });
  };
  if (!device) {
    finish(1);
    return;
  }
  manager.reloadDeviceAndChannelList(device, false, finish);
}

// ------------------------------------------------------- drag and pull

bool ZQCameraListViewController::eventFilter(QObject *watched, QEvent *event) {
  if (treeView_ && watched == treeView_->viewport()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        pressY_ = static_cast<QMouseEvent *>(event)->position().toPoint().y();
        pulling_ = false;
        break;
      case QEvent::MouseMove:
        if (pressY_ >= 0) {
          const int dy = static_cast<QMouseEvent *>(event)->position().toPoint().y() - pressY_;
          if (!isDragging() && std::abs(dy) > 4) scrollViewWillBeginDragging();
          if (treeView_->verticalScrollBar()->value() == 0 && dy > 0 && refreshHeader &&
              !refreshHeader->isRefreshing()) {
            pulling_ = true;
            refreshHeader->showPulling(dy >= kPullToRefresh);
          }
        }
        break;
      case QEvent::MouseButtonRelease: {
        const int dy = static_cast<QMouseEvent *>(event)->position().toPoint().y() - pressY_;
        const bool pull = pulling_ && dy >= kPullToRefresh;
        if (pulling_ && !pull && refreshHeader && !refreshHeader->isRefreshing())
          refreshHeader->hide();
        pressY_ = -1;
        pulling_ = false;
        // Widgets scroll without momentum: a drag ends at rest.
        if (isDragging()) scrollViewDidEndDragging(false);
        if (pull) headerRereshing();
        break;
      }
      default: break;
    }
  }
  return ZQBaseViewController::eventFilter(watched, event);
}

void registerCameraListScreens() {
  platform::ui::ScreenRegistry::add("VideoCameraListViewController",
                                    [] { return new ZQCameraListViewController; });
}
