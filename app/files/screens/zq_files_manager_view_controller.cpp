/*
 * Runs the files screen: it scans the store into a model, hands day groups and counts to its
 * panels and lays them out. loadData builds a new model and its lists in the background and
 * publishes them together on the main queue, while takeModelLists re-reads the lists of the model
 * already held. The grid's content follows the filter buttons' checked state, but the counts and
 * the empty view follow the filter bar's fileStyle, so those two must change together. Work that
 * may outlive the screen holds a weak reference to alive_ and checks it before touching members.
 */
#include "app/files/screens/zq_files_manager_view_controller.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "app/file_cells/screens/zq_files_pictures.h"
#include "app/files/screens/zq_files_manager_hosts.h"
#include "app/files/screens/zq_files_manager_layout.h"
#include "app/files/screens/zq_files_manager_services.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/ui/screen_metrics.h"

namespace {

// Goes by the status bar's orientation, not by the widget's width and height; without a widget the
// lookup gets no window.
bool fmIsLandscape(const QWidget *w) {
  const auto o = platform::ui::ScreenMetrics::statusBarOrientation(w ? w->window() : nullptr);
  return platform::ui::ScreenMetrics::isLandscape(o);
}

}  // namespace

// The hosts are made first and, being the first member, destroyed last, so the panels' references
// to them hold for the panels' whole life.
ZQFilesManagerViewController::ZQFilesManagerViewController(QWidget *parent)
    : ZQBaseHomeViewController(parent), hosts_(std::make_unique<ZQFilesManagerHosts>(*this)) {
  setObjectName(kIdentifier);
}

// The observer tokens are dropped while the other members are still whole. alive_ then goes with
// the members, which turns steps still queued into no-ops.
ZQFilesManagerViewController::~ZQFilesManagerViewController() { observers_.clear(); }

void ZQFilesManagerViewController::installServices(Services services) {
  zqInstallFilesManagerServices(std::move(services));
}

void ZQFilesManagerViewController::initData() {
  ZQBaseHomeViewController::initData();
  fileSelectedArray.clear();
}

void ZQFilesManagerViewController::initViews() {
  ZQBaseHomeViewController::initViews();
  ZQBaseNavigationBar *bar = installNavigationBar(true);
  fileManagerButton = bar->menuButton;
  // The back button stands where the menu button would; it only pops.
  leftBarButton = bar->backButton;
  leftBarButton->setObjectName("leftBarButton");
  // Whatever the button already had connected to this screen is removed, or one click would run
  // that handler as well as the one below.
  leftBarButton->disconnect(this);
  connect(leftBarButton, &QPushButton::clicked, this, [this] { onLeftBarBackButtonClick(); });
  // Exactly one of the two buttons shows, by how the screen was opened; openWith must therefore
  // run before the views are made.
  fileManagerButton->setVisible(!isJumpTo);
  leftBarButton->setVisible(isJumpTo);
  navigationTitleLabel->setText(localizedText("文件管理"));

  contentView = new QWidget(this);
  contentView->setObjectName("contentView");
  grid = std::make_unique<ZQFilesManagerGridPanel>(*hosts_, contentView);
  filterBar = std::make_unique<ZQFilesManagerFilterBarPanel>(*hosts_, this);
  edit = std::make_unique<ZQFilesManagerEditPanel>(*hosts_, bar, this);
  share = std::make_unique<ZQFilesManagerSharePanel>(*hosts_);
  albumExport = std::make_unique<ZQFilesManagerExportPanel>(*hosts_);
  deletion = std::make_unique<ZQFilesManagerDeletePanel>(*hosts_);
  // The panel is looked up at the click, not captured.
  connect(edit->bottomShareButton, &QPushButton::clicked, this,
          [this] { share->onShareButtonClick(); });
  connect(edit->bottomExportButton, &QPushButton::clicked, this,
          [this] { albumExport->onExportButton(); });
  connect(edit->bottomDeleteButton, &QPushButton::clicked, this,
          [this] { deletion->onDeleteButton(); });

  noContentImage()->setPixmap(zqGalleryPicture("no_file", QSize(117, 117)));
  noContentLabel()->setText(localizedText("暂无文件信息"));
  noContentImage()->hide();
  noContentLabel()->hide();
  edit->updateEditButtons();
}

void ZQFilesManagerViewController::initListener() {
  ZQBaseHomeViewController::initListener();
  std::weak_ptr<bool> alive = alive_;
  // Taken once here, so services installed later don't change how these observers reach the main
  // queue.
  auto onMain = zqFilesManagerServices().runOnMain;
  auto &center = platform::NotificationCenter::defaultCenter();
  observers_.push_back(center.addObserver(zqnotice::kRefreshView,
                                          [this, alive, onMain](const platform::Notification &) {
                                            onMain([this, alive] {
                                              if (!alive.expired()) refreshView();
                                            });
                                          }));
  observers_.push_back(center.addObserver(
      zqnotice::kShareFile, [this, alive, onMain](const platform::Notification &n) {
        // The shared pointer is captured below and keeps the file alive until the main queue step
        // has run, even if the poster lets go of it. A notice without a file is ignored.
        std::shared_ptr<ZQFileBean> file = n.userInfo.object<ZQFileBean>("fileBean");
        if (!file) return;
        onMain([this, alive, file] {
          // The panel is null until initViews has made it.
          if (!alive.expired() && share) share->shareFile(*file);
        });
      }));
}

void ZQFilesManagerViewController::loadData() {
  ZQBaseHomeViewController::loadData();
  QMTKProgressHUD::showLoading();
  grid->sequenceByTime->setStyleSheet(QString("QWidget#sequenceByTime { background: %1; }")
                                          .arg(ZQKitStyle::hex(ZQKitPalette::kGroundPale)));
  // Copied into the tasks, so the scan keeps the services it started with even if others are
  // installed meanwhile.
  const ZQFilesManagerServices s = zqFilesManagerServices();
  std::weak_ptr<bool> alive = alive_;
  s.runInBackground([this, alive, s] {
    // The scan reads the disk: never on the main queue.
    auto model = std::make_shared<ZQFilesManagerModel>(s.store);
    auto all = model->fileListByDateOrderWithArray();
    const ZQFileTypeOrderDataBean types = model->fileListByTypeOrder();
    auto videos = types.videoList;
    auto videoDays = model->fileListByDateOrderWithArray(&videos);
    auto pictures = types.pictureList;
    auto pictureDays = model->fileListByDateOrderWithArray(&pictures);
    s.runOnMain([this, alive, model, all, videos, videoDays, pictures, pictureDays] {
      // The screen may have been closed during the scan; the results are then dropped.
      if (alive.expired()) return;
      fileModel = model;
      fileByTimeArray = all;
      fileByVideoArray = videos;
      fileByVideoTimeArray = videoDays;
      fileByPictureArray = pictures;
      fileByPictureTimeArray = pictureDays;
      // Counted from the two kinds' flat lists: 2 videos and 2 pictures give 4.
      numberOfFiles = static_cast<int64_t>(videos.size() + pictures.size());
      refreshLabel();
      grid->reloadGrid();
      QMTKProgressHUD::dismiss();
      updatePictureNum();
    });
  });
}

void ZQFilesManagerViewController::takeModelLists() {
  // There is no model until the first load has finished. numberOfFiles is not recomputed here, so
  // code that removes files has to adjust it itself.
  if (!fileModel) return;
  // The grouping of all files is the one the deletion built.
  fileByTimeArray = fileModel->fileListByDateOrderWithArray();
  const ZQFileTypeOrderDataBean types = fileModel->fileListByTypeOrder();
  fileByVideoArray = types.videoList;
  fileByVideoTimeArray = fileModel->fileListByDateOrderWithArray(&fileByVideoArray);
  fileByPictureArray = types.pictureList;
  fileByPictureTimeArray = fileModel->fileListByDateOrderWithArray(&fileByPictureArray);
}

// Renews the lists and the counts line, but neither redraws the grid nor updates the empty view;
// callers that need those ask for them.
void ZQFilesManagerViewController::loadFile() {
  takeModelLists();
  updatePictureNum();
}

bool ZQFilesManagerViewController::filterIsEmpty() const {
  switch (filterBar->fileStyle) {
    case 1: return fileByPictureArray.empty();
    case 2: return fileByVideoArray.empty();
    default: return fileByTimeArray.empty();
  }
}

size_t ZQFilesManagerViewController::currentFilterCount() const {
  switch (filterBar->fileStyle) {
    case 1: return fileByPictureArray.size();
    case 2: return fileByVideoArray.size();
    // A negative count must not reach the cast: -1 would turn into the largest size_t.
    default: return static_cast<size_t>(std::max<int64_t>(0, numberOfFiles));
  }
}

void ZQFilesManagerViewController::refreshLabel() {
  const bool empty = filterIsEmpty();
  noContentImage()->setVisible(empty);
  noContentLabel()->setVisible(empty);
  if (empty) {
    // Raised each time they show, so that sibling widgets don't cover them.
    noContentImage()->raise();
    noContentLabel()->raise();
  }
  updatePictureNum();
}

void ZQFilesManagerViewController::updatePictureNum() {
  // Each "%" of the key's text takes the next number.
  auto fill = [](const char *key, std::vector<size_t> numbers) {
    QString text = localizedText(key);
    QString out;
    size_t next = 0;
    for (QChar c : text) {
      // With 2 and 0, "%张图片，%个视频" becomes "2张图片，0个视频". Numbers go in by position, so a translation
      // has to name pictures before videos; a "%" left over once the numbers run out is kept as it
      // is.
      if (c == '%' && next < numbers.size())
        out += QString::number(numbers[next++]);
      else
        out += c;
    }
    return out;
  };
  QString text;
  if (filterBar->fileStyle == 1)
    text = fill("%张图片", {fileByPictureArray.size()});
  else if (filterBar->fileStyle == 2)
    text = fill("%个视频", {fileByVideoArray.size()});
  else
    text = fill("%张图片，%个视频", {fileByPictureArray.size(), fileByVideoArray.size()});
  grid->pictureNumLabel->setText(text);
}

void ZQFilesManagerViewController::refreshView() {
  // A notice can ask for a refresh before the views exist.
  if (!edit) return;
  edit->updateEditButtons();
  edit->updateTitle();
  grid->reloadGrid();
}

// Returns a reference to a member list, so anything taken from it goes stale when the lists are
// renewed. Without a filter bar the picture groups are returned.
const std::vector<ZQDateOrderDataBean> &ZQFilesManagerViewController::currentSections() const {
  // The filter buttons' selected state decides: time, then video, else
  // picture.
  if (filterBar && filterBar->bottomTimeStyleButton->isChecked()) return fileByTimeArray;
  if (filterBar && filterBar->bottomVideoStyleButton->isChecked()) return fileByVideoTimeArray;
  return fileByPictureTimeArray;
}

// ------------------------------------------------------------ layout

void ZQFilesManagerViewController::viewWillAppear(bool animated) {
  ZQBaseHomeViewController::viewWillAppear(animated);
  // Laid out again on every appearance, since the orientation may have changed while another
  // screen was on top.
  viewDidLayoutSubviews();
}

void ZQFilesManagerViewController::viewDidLayoutSubviews() {
  const bool landscape = fmIsLandscape(this);
  // The metrics go to the bar before the base class's layout, and contentTop is read after it, so
  // one pass is enough for the new heights.
  const ZQFilesManagerLayout l = zqFilesManagerLayout(zqCurrentFilesScreenKind(), landscape);
  if (ZQBaseNavigationBar *bar = navigationBar())
    bar->setMetrics(l.topBarHeight, l.barButtonInset, l.barButtonInset);
  ZQBaseHomeViewController::viewDidLayoutSubviews();
  // A layout pass can come before initViews, when there are no panels to place.
  if (!contentView) return;
  if (ZQBaseNavigationBar *bar = navigationBar()) {
    edit->placeButtons(bar->width() - bar->rightInset() - 4, bar->barHeight() - 44);
    // The back button: x and y by screen class and orientation, in the bar.
    leftBarButton->move(l.backX, l.backY);
  }
  const int top = contentTop();
  const int bottom = l.bottomBarHeight;
  // Clamped for windows shorter than the two bars. At 667 high with 64 above and 49 below, 554
  // remain.
  const int contentHeight = std::max(0, height() - top - bottom);
  contentView->setGeometry(0, top, width(), contentHeight);
  // Side room is kept only on a notched phone held sideways.
  const int side = landscape && zqCurrentFilesScreenKind() == ZQFilesScreenKind::Notched ? 44 : 0;
  grid->place(width(), contentHeight, side);
  // The filter bar and the edit bar share the same strip; edit mode decides which of them shows.
  filterBar->bottomStyleView->setGeometry(0, height() - bottom, width(), bottom);
  edit->bottomView->setGeometry(0, height() - bottom, width(), bottom);
  // The first pass has no earlier orientation, so it takes the else branch. Later passes rebuild
  // the cells only on a turn and otherwise just move them, which keeps plain resizes cheap. The
  // new value is stored before refreshView, so a nested layout pass does not see the same turn
  // again.
  if (lastLandscape_ && *lastLandscape_ != landscape) {
    // Turned: the new orientation's squares and insets on every cell.
    lastLandscape_ = landscape;
    refreshView();
  } else {
    lastLandscape_ = landscape;
    grid->layoutGrid();
  }
  if (noContentImage()->isVisible()) {
    noContentImage()->raise();
    noContentLabel()->raise();
  }
}
