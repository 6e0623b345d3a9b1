/*
 * Shows the pictures of one alarm event as a scrolling grid and runs its view and edit modes. The
 * inputs are stored before loading, initData builds gallery_ from them, and initViews then builds
 * the widgets from what gallery_ reports. A user action goes to gallery_ first, and the title,
 * buttons and cells are redrawn from its new state afterwards, so the widgets hold no picks of
 * their own. Work that finishes later comes back through the main queue and checks alive_ before
 * it touches the screen.
 */
#include "app/alarm/screens/zq_alarm_image_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <cmath>
#include <mutex>

#include "app/file_cells/screens/zq_collection_header_reusable_view.h"
#include "app/file_cells/screens/zq_files_bar_buttons.h"
#include "app/file_cells/screens/zq_files_pictures.h"
#include "app/file_cells/screens/zq_system_share_util.h"
#include "app/file_cells/screens/zq_file_manger_collection_view_cell.h"
#include "app/alarm/zq_alarm_event_downloads.h"
#include "app/alarm/zq_alarm_picture_pager_model.h"
#include "app/foundation/zq_photo_album.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/net/zq_image_cache.h"
#include "app/shell/zq_permission_access.h"
#include "platform/foundation/atomic_file.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

using zqalarm::ZQAlarmImageGallery;

namespace {

// 32u << 20 is 33,554,432; it is the limit handed to readWholeFile for one picture.
constexpr size_t kGalleryPictureLimit = 32u << 20;

// Guards galleryServices(). A local static is built on first use, so the order in which globals
// are set up does not matter.
std::mutex &galleryServicesMutex() {
  static std::mutex m;
  return m;
}

// Hands out a bare reference without locking; the caller has to hold galleryServicesMutex() while
// using it.
ZQAlarmImageGallery::Calls &galleryServices() {
  static ZQAlarmImageGallery::Calls calls;
  return calls;
}

// Fills in the app's own calls first, then lets each installed entry that is not empty replace its
// default. The result is a copy, so a gallery already built keeps its calls when installServices
// runs again.
ZQAlarmImageGallery::Calls galleryCalls() {
  ZQAlarmImageGallery::Calls d;
  d.readFile = [](const std::string &path) -> std::optional<zqalarm::Bytes> {
    auto text = platform::readWholeFile(path, kGalleryPictureLimit);
    // A failed read stays nullopt and does not turn into an empty picture.
    if (!text) return std::nullopt;
    return zqalarm::Bytes(text->begin(), text->end());
  };
  d.cachedImage = [](const std::string &url) { return ZQImageCache::shared().imageForKey(url); };
  // The gallery passes a text key and the translation happens here, which is why a replaced toast
  // receives the raw key.
  d.toast = [](const std::string &key) {
    QMTKToast::showWithText(localizedText(key.c_str()).toStdString());
  };
  d.showLoading = [] { QMTKProgressHUD::showLoading(); };
  d.dismissLoading = [] { QMTKProgressHUD::dismiss(); };
  // The desktop's album is a folder; the save runs off the main queue and
  // answers on it.
  d.saveToAlbum = [](const zqalarm::ZQGalleryPicture &picture, std::function<void(bool)> done) {
    // Picture and callback are captured by value because the task runs after this call has
    // returned. An empty result from writeImage counts as a failed save.
    platform::DispatchQueue::global()->async([picture, done] {
      const bool saved = !ZQPhotoAlbum::writeImage(picture.data, picture.name).empty();
      platform::mainQueue()->async([done, saved] { done(saved); });
    });
  };
  std::lock_guard<std::mutex> g(galleryServicesMutex());
  const ZQAlarmImageGallery::Calls &s = galleryServices();
  if (s.readFile) d.readFile = s.readFile;
  if (s.cachedImage) d.cachedImage = s.cachedImage;
  if (s.toast) d.toast = s.toast;
  if (s.showLoading) d.showLoading = s.showLoading;
  if (s.dismissLoading) d.dismissLoading = s.dismissLoading;
  if (s.saveToAlbum) d.saveToAlbum = s.saveToAlbum;
  return d;
}

}  // namespace

// gallery_ is still null after construction; gallery() returns something only once initData has
// run.
ZQalarmImageController::ZQalarmImageController(QWidget *parent) : ZQBaseViewController(parent) {
  setObjectName(kIdentifier);
}

// Destroying alive_ along with the other members expires the weak pointers held by blocks still
// waiting in the main queue, and that turns them into no-ops.
ZQalarmImageController::~ZQalarmImageController() = default;

// Replaces the whole set, not single entries: passing {} brings back all the defaults. It affects
// galleries built after the call.
void ZQalarmImageController::installServices(ZQAlarmImageGallery::Calls calls) {
  std::lock_guard<std::mutex> g(galleryServicesMutex());
  galleryServices() = std::move(calls);
}

void ZQalarmImageController::openWith(const ZQAlarmImageInput &input) {
  setInputs({input.alarmImageArray, input.deviceInfo, input.bean, input.filePath});
}

// Has to run before initData, which hands inputs_ to gallery_. configureCell later uses one row
// number for both, so the two must describe the same pictures.
void ZQalarmImageController::setInputs(zqalarm::ZQAlarmGalleryInputs inputs) {
  inputs_ = std::move(inputs);
}

// Returns null without pushing anything when nav or event is null, or when ZQOpen does not yield
// this class. The inputs are handed over before the push, so they are in place when the view
// loads.
ZQalarmImageController *ZQalarmImageController::jumpToCatchImgListVCWithEventBean(
    platform::ui::NavigationController *nav, const std::shared_ptr<ZQAlarmEventBean> &event,
    DeviceLookup deviceByDeviceId) {
  if (!nav || !event) return nullptr;
  if (!deviceByDeviceId) deviceByDeviceId = zqalarm::zqAlarmDownloadCalls().deviceByDeviceId;
  zqalarm::ZQAlarmGalleryInputs in = zqalarm::galleryInputsForEvent(event, deviceByDeviceId);
  auto *screen = dynamic_cast<ZQalarmImageController *>(ZQOpen(
      ZQAlarmImageInput{std::move(in.alarmImageArray), in.deviceInfo, in.bean, in.filePath}));
  if (!screen) return nullptr;
  nav->pushViewController(screen, true);
  return screen;
}

// Builds gallery_ before initViews, which reads it for the grid's visibility, the buttons and the
// cells.
void ZQalarmImageController::initData() {
  ZQBaseViewController::initData();
  gallery_ = std::make_unique<ZQAlarmImageGallery>(inputs_, galleryCalls());
}

// Creates the widgets first and fills them last: updateActionButtons needs the bottom buttons, and
// reloadData needs gridContent_ and headerView.
void ZQalarmImageController::initViews() {
  ZQBaseViewController::initViews();
  ZQBaseNavigationBar *bar = installNavigationBar();
  backButton = bar->backButton;
  // Drops the connections the button already has to this screen, so a click runs backAlarm and no
  // other handler here.
  backButton->disconnect(this);
  connect(backButton, &QPushButton::clicked, this, [this] { backAlarm(); });
  // Both buttons run the same toggle. They share one rectangle in the bar, and onEditButtonClick
  // shows one while hiding the other.
  editButton = zqFilesNavButton(bar, "editButton", "编辑");
  closeButton = zqFilesNavButton(bar, "closeButton", "取消");
  connect(editButton, &QPushButton::clicked, this, [this] { onEditButtonClick(); });
  connect(closeButton, &QPushButton::clicked, this, [this] { onEditButtonClick(); });

  ColloectionView = new QScrollArea(this);
  ColloectionView->setObjectName("ColloectionView");
  ColloectionView->setFrameShape(QFrame::NoFrame);
  // The grid scrolls as a phone's does: by wheel or drag, no bars taking
  // its width.
  ColloectionView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ColloectionView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  zqSetRole(ColloectionView, "panelScroll");
  // Made without a parent because setWidget takes ownership. The scroll area does not resize its
  // content by default, so layoutGrid sets the size.
  gridContent_ = new QWidget;
  gridContent_->setObjectName("gridContent");
  gridContent_->setStyleSheet(ZQKitStyle::sheet("QWidget#gridContent { background: $white; }"));
  ColloectionView->setWidget(gridContent_);
  // A child of the content and not of the screen, so the time scrolls away with the cells.
  headerView = new ZQCollectionHeaderReusableView(gridContent_);
  if (inputs_.bean)
    headerView->timeLabel->setText(QString::fromStdString(inputs_.bean->timeString));

  // Belongs to the screen and not to the grid, because the grid is hidden whenever this text
  // shows.
  eventLable = new QLabel(localizedText("暂无告警图片"), this);
  eventLable->setObjectName("eventLable");
  eventLable->setAlignment(Qt::AlignCenter);
  eventLable->setStyleSheet(ZQKitStyle::sheet("color: $hint; font-size: $bodySize;"));

  bottomView = new QWidget(this);
  bottomView->setObjectName("bottomView");
  bottomView->setAttribute(Qt::WA_StyledBackground);
  zqSetRole(bottomView, "bottomToolBar");
  auto *row = new QHBoxLayout(bottomView);
  row->setContentsMargins(8, 0, 8, 0);
  bottomSelectedAllButton = zqFilesBarButton(bottomView, "bottomSelectedAllButton",
                                             "selectall_selected", "全选", ZQFilesBarStyle::Action);
  // A click flips the check mark before the handler runs; updateActionButtons then sets it to what
  // gallery_ says.
  bottomSelectedAllButton->setCheckable(true);
  bottomShareButton = zqFilesBarButton(bottomView, "bottomShareButton", "share_selected", "分享",
                                       ZQFilesBarStyle::Action);
  bottomExportButton = zqFilesBarButton(bottomView, "bottomExportButton", "export_selected", "导出",
                                        ZQFilesBarStyle::Action);
  bottomDeleteButton = zqFilesBarButton(bottomView, "bottomDeleteButton", "delete_selected", "删除",
                                        ZQFilesBarStyle::Action);
  for (QPushButton *b :
       {bottomSelectedAllButton, bottomShareButton, bottomExportButton, bottomDeleteButton})
    row->addWidget(b, 1);
  connect(bottomSelectedAllButton, &QPushButton::clicked, this,
          [this] { onSelectedAllButtonClick(); });
  connect(bottomShareButton, &QPushButton::clicked, this, [this] { onShareButtonClick(); });
  connect(bottomExportButton, &QPushButton::clicked, this, [this] { onExportButton(); });
  bottomView->hide();

  closeButton->hide();
  // Exactly one of the grid and the empty text is visible.
  const bool any = gallery_->hasPictures();
  ColloectionView->setVisible(any);
  eventLable->setVisible(!any);
  // Kept so that updateTitle can put the plain title back when edit mode ends.
  deviceTitle = localizedText(ZQAlarmImageGallery::kTitleKey);
  navigationTitleLabel->setText(deviceTitle);
  updateActionButtons();
  reloadData();
}

// The notification may be posted from any thread, so the reload is moved to the main queue. The
// screen can be gone by the time the block runs, hence the alive check before `this` is used.
void ZQalarmImageController::initListener() {
  ZQBaseViewController::initListener();
  std::weak_ptr<bool> alive = alive_;
  observers_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
      kRefreshView, [this, alive](const platform::Notification &) {
        platform::mainQueue()->async([this, alive] {
          if (!alive.expired()) reloadData();
        });
      }));
}

void ZQalarmImageController::backAlarm() {
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}

// In edit mode the title is the selected text with the count in brackets, so two picks end in
// "(2)"; otherwise it is deviceTitle.
void ZQalarmImageController::updateTitle() {
  if (!navigationTitleLabel) return;
  if (gallery_->isEdit())
    navigationTitleLabel->setText(QString("%1(%2)")
                                      .arg(localizedText(ZQAlarmImageGallery::kSelectedKey))
                                      .arg(gallery_->pickedCount()));
  else
    navigationTitleLabel->setText(deviceTitle);
}

// Copies state from gallery_ to the buttons. setChecked does not emit clicked, so this cannot call
// onSelectedAllButtonClick again.
void ZQalarmImageController::updateActionButtons() {
  bottomShareButton->setEnabled(gallery_->actionsEnabled());
  bottomExportButton->setEnabled(gallery_->actionsEnabled());
  bottomSelectedAllButton->setChecked(gallery_->selectAllSelected());
}

// Turns edit mode on or off. gallery_ switches first, and isEditLayout_ must be set before
// viewDidLayoutSubviews, because gridHeightLoss() reads it to make room for the bottom bar. The
// reload comes last and gives each cell its mark for the new mode.
void ZQalarmImageController::onEditButtonClick() {
  gallery_->onEditButtonClick();
  const bool edit = gallery_->isEdit();
  editButton->setVisible(!edit);
  closeButton->setVisible(edit);
  backButton->setVisible(!edit);
  bottomView->setVisible(edit);
  isEditLayout_ = edit;
  // A new edit starts with nothing picked: no cell stays darkened.
  for (ZQFileMangerCollectionViewCell *cell : cells_) cell->setBrightness(false);
  updateTitle();
  updateActionButtons();
  viewDidLayoutSubviews();
  reloadData();
}

void ZQalarmImageController::onSelectedAllButtonClick() {
  gallery_->onSelectedAllButtonClick();
  updateTitle();
  updateActionButtons();
  // One press can change the mark of every cell, so the whole grid is configured again.
  reloadData();
}

void ZQalarmImageController::onShareButtonClick() {
  // gallery_ raises the notice for an empty pick itself, so there is nothing more to do here.
  const auto picks = gallery_->shareItems();
  if (picks.empty()) return;
  std::vector<ZQShareItem> items;
  for (const zqalarm::ZQGalleryPicture &p : picks) items.push_back(ZQSharePicture{p.data, p.name});
  ZQSystemShareUtil::sharePictureAndVideoWithFileList(items, this, bottomShareButton);
}

// First step of the export: gallery_ decides whether there is something to export, then album
// access is requested, then showExportAlert asks the user, and only the confirm button starts
// saving.
void ZQalarmImageController::onExportButton() {
  if (!gallery_->exportRequested()) return;
  std::weak_ptr<bool> alive = alive_;
  // The answer may come on another thread; the question goes up on main.
  ZQPermissionAccess::requestAccessWithPermissionAccessType(
      ZQPermissionAccessTypePhotoAddOnly, this, [this, alive](bool granted) {
        if (!granted) return;
        platform::mainQueue()->async([this, alive] {
          if (!alive.expired()) showExportAlert();
        });
      });
}

void ZQalarmImageController::showExportAlert() {
  // Two quick presses can both be granted; the second one finds the question already up and leaves
  // it alone.
  if (exportAlert) return;
  std::weak_ptr<bool> alive = alive_;
  // Index 0 is cancel and 1 is confirm. The pointer is cleared before gallery_ gets the answer, so
  // a later export can ask again.
  auto answer = [this, alive](int index) {
    if (alive.expired()) return;
    exportAlert = nullptr;
    gallery_->answerExportAlert(index);
  };
  exportAlert = ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), QString::fromStdString(ZQPhotoAlbum::exportQuestion(true, false)), 1, this,
      localizedText("取消"), [answer] { answer(0); }, localizedText("确认"),
      [answer] { answer(1); });
}

// gallery_ decides what a tap means: it either returns an `open` request for the pager or, in edit
// mode, reports whether the row is now picked. A row past the last cell is ignored.
void ZQalarmImageController::didSelectItemAtIndexPath(size_t row) {
  if (row >= cells_.size()) return;
  const auto tap = gallery_->didSelectItem(row);
  if (tap.open) {
    ZQAlarmEventPictureDetailInput input;
    input.eventBean = tap.open->eventBean;
    input.pictureModel = tap.open->pictureModel;
    // Each file becomes one pager item in the same order, so currentIndex still points at the
    // tapped picture.
    for (const ZQFileBean &file : tap.open->alarmImageArray)
      input.alarmImageArray.push_back(zqalarm::ZQPagerItem::fileItem(file));
    input.currentIndex = tap.open->currentIndex;
    // Until it is pushed the pager has no owner, so it is deleted when there is no navigation
    // controller to take it.
    platform::ui::ViewController *pager = ZQOpen(input);
    if (pager) {
      if (platform::ui::NavigationController *nav = navigationController())
        nav->pushViewController(pager, true);
      else
        delete pager;
    }
  } else if (gallery_->isEdit()) {
    // Only the tapped cell changes, so it is updated directly without a reload.
    ZQFileMangerCollectionViewCell *cell = cells_[row];
    cell->setSelectionButton(true, tap.picked);
    cell->setBrightness(tap.picked);
    updateTitle();
  }
  updateActionButtons();
}

// The fourth argument of setCellWithIsEdit selects the source: false works from the picture's path
// and a copy saved from the device, true from its URL and the picture cache. SDK3 pictures use the
// first way, others the second.
void ZQalarmImageController::configureCell(size_t row) {
  ZQFileMangerCollectionViewCell *cell = cells_[row];
  const ZQAlarmPictureBean &pic = gallery_->allSelectArray()[row];
  const bool edit = gallery_->isEdit();
  if (gallery_->isSDK3()) {
    // The same row indexes gallery_ and inputs_ without a check, so both lists have to line up.
    cell->fileBean = inputs_.alarmImageArray[row];
    cell->setCellWithIsEdit(edit, pic, inputs_.bean, false, row);
    // Without a file name the cell is set up a second time, by URL, which replaces the first
    // setup.
    if (pic.fileName.empty()) {
      cell->deviceInfo = inputs_.deviceInfo;
      cell->setCellWithIsEdit(edit, pic, inputs_.bean, true, row);
    }
    return;
  }
  cell->deviceInfo = inputs_.deviceInfo;
  cell->setCellWithIsEdit(edit, pic, inputs_.bean, true, row);
}

// Adds or removes cells at the end only, so the ones in front are reused: going from 5 pictures to
// 3 deletes cells 4 and 3. Every remaining cell is then configured afresh.
void ZQalarmImageController::reloadData() {
  if (!gallery_ || !gridContent_) return;
  const size_t n = gallery_->count();
  while (cells_.size() > n) {
    delete cells_.back();
    cells_.pop_back();
  }
  while (cells_.size() < n) {
    auto *cell = new ZQFileMangerCollectionViewCell(gridContent_);
    // This filter is how taps reach the screen; see eventFilter.
    cell->installEventFilter(this);
    // A child added to a parent that is already visible stays hidden until it is shown.
    cell->show();
    cells_.push_back(cell);
  }
  // Placed first, so that configureCell works on cells that already have their size.
  layoutGrid();
  for (size_t i = 0; i < n; ++i) configureCell(i);
}

// Turns a left-button release on a cell into a tap. Qt sends the release to the widget that was
// pressed, so the rect check drops a press that was dragged off the cell. Handled releases stop
// here; everything else goes to the base class.
bool ZQalarmImageController::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    auto *mouse = static_cast<QMouseEvent *>(event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (mouse->button() == Qt::LeftButton && widget && widget->rect().contains(mouse->pos())) {
      const auto it = std::find(cells_.begin(), cells_.end(), widget);
      if (it != cells_.end()) {
        didSelectItemAtIndexPath(static_cast<size_t>(it - cells_.begin()));
        return true;
      }
    }
  }
  return ZQBaseViewController::eventFilter(watched, event);
}

// Lays the cells in rows with one pixel between them. Positions are rounded from the exact
// product, not added up, so errors do not grow: with side 93.5, column 0 covers 0 to 93, column 1
// starts at lround(94.5) = 95 and is 188 - 95 = 93 wide, and column 2 starts at 189.
void ZQalarmImageController::layoutGrid() {
  if (!ColloectionView || !gridContent_) return;
  const auto orientation = platform::ui::ScreenMetrics::statusBarOrientation(window());
  const bool portrait = !platform::ui::ScreenMetrics::isLandscape(orientation);
  const int gridWidth = std::max(1, ColloectionView->width());
  // The minimum of 20 keeps the column count sensible while the screen has no real width yet.
  const double side = std::max(20.0, zqalarm::galleryItemSide(width(), portrait));
  // The +1 on the width is there because the last column needs no gap after it: width 377 and side
  // 93.5 give 378 / 94.5 = 4 columns.
  const int columns = std::max(1, static_cast<int>(std::floor((gridWidth + 1) / (side + 1))));
  // Rounds up: 9 cells in 4 columns give (9 + 3) / 4 = 3 rows, and no cells give 0.
  const int rows = static_cast<int>((cells_.size() + columns - 1) / columns);
  const int top = ZQCollectionHeaderReusableView::kHeight;
  headerView->setGeometry(0, 0, gridWidth, top);
  for (size_t i = 0; i < cells_.size(); ++i) {
    const int col = static_cast<int>(i) % columns, line = static_cast<int>(i) / columns;
    const int x = static_cast<int>(std::lround(col * (side + 1)));
    const int y = top + 1 + static_cast<int>(std::lround(line * (side + 1)));
    const int w = static_cast<int>(std::lround((col + 1) * (side + 1) - 1)) - x;
    const int h = static_cast<int>(std::lround((line + 1) * (side + 1) - 1)) - (y - top - 1);
    cells_[i]->setGeometry(x, y, w, h);
  }
  // The content's height is what makes the grid scroll. With 3 rows of side 93.5 the cells take
  // lround(283.5) = 284 below the header and its gap.
  gridContent_->resize(gridWidth, top + 1 + static_cast<int>(std::lround(rows * (side + 1))));
}

// Sets the bar's metrics before the base class lays out, and reads contentTop() and barHeight()
// only after that, so the grid follows the new bar.
void ZQalarmImageController::viewDidLayoutSubviews() {
  const auto orientation = platform::ui::ScreenMetrics::statusBarOrientation(window());
  const bool landscape = platform::ui::ScreenMetrics::isLandscape(orientation);
  std::optional<std::pair<int, int>> mode;
  if (auto px = platform::ui::ScreenMetrics::modePixelSize())
    mode = std::make_pair(px->width(), px->height());
  const zqalarm::ZQAlarmGalleryLayout l = zqalarm::galleryLayout(mode, landscape);
  if (ZQBaseNavigationBar *bar = navigationBar()) {
    // A layout without a side inset leaves the bar's present insets as they are.
    const int side = l.barSideInset.value_or(bar->leftInset());
    const int right = l.barSideInset.value_or(bar->rightInset());
    bar->setMetrics(l.navigationHeight, side, right);
  }
  ZQBaseViewController::viewDidLayoutSubviews();
  // Layout can be asked for before initViews has made the grid.
  if (!ColloectionView) return;
  if (ZQBaseNavigationBar *bar = navigationBar()) {
    const int w = 64, h = 44, y = bar->barHeight() - h;
    // The button sits 8 pixels inside the right inset and on the bar's bottom edge: a bar 375 wide
    // and 88 high without inset puts it at x = 303, y = 44.
    const int x = bar->width() - bar->rightInset() - w - 8;
    editButton->setGeometry(x, y, w, h);
    closeButton->setGeometry(x, y, w, h);
    editButton->raise();
    closeButton->raise();
  }
  const int top = contentTop();
  const int barHeight = ZQAlarmImageGallery::kEditBarHeight;
  // For a height of 812, a top of 88 and a bottom space of 34 the grid gets 690; edit mode takes
  // the bar's height off that, and the bar goes directly below.
  const int gridHeight = std::max(0, height() - top - l.bottomSpace - gridHeightLoss());
  ColloectionView->setGeometry(l.gridSideInset, top, std::max(0, width() - 2 * l.gridSideInset),
                               gridHeight);
  bottomView->setGeometry(l.gridSideInset, top + gridHeight,
                          std::max(0, width() - 2 * l.gridSideInset), barHeight);
  eventLable->setGeometry(0, top, width(), std::max(0, height() - top - l.bottomSpace));
  // Comes last because it reads the grid's new width.
  layoutGrid();
}

// ------------------------------------------------------------ registration

void registerAlarmImageScreens() {
  // The alarm storyboard's scene of the same name as the class is this
  // gallery too, a new one on each open like any scene.
  for (const char *identifier : {ZQalarmImageController::kIdentifier, "ZQalarmImageViewController"})
    platform::ui::ScreenRegistry::add(identifier, [] { return new ZQalarmImageController; });
}
