#pragma once
// The files manager screen "ZQFilesManagerViewController" ("图像管理"): the
// local snapshots and recordings as a grid of thumbnails by day, filtered to
// all files by time, pictures or videos; a tap opens the picture viewer or
// the recording player, and the edit mode's selection is shared, saved to
// the album or deleted. The picture viewer and the recording player find it
// below themselves on the navigation stack and ask it to delete or save the
// file they show.
//
// The model is made, and a batch deletion runs, on a background queue under
// the loading indicator; the screen's state changes only on the main queue.
// Openers pushing it from another screen set the property "isJumpTo": it
// then shows a back button instead of the side menu's.

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/file_cells/screens/zq_collection_header_reusable_view.h"
#include "app/file_cells/screens/zq_system_share_util.h"
#include "app/files/zq_files_manager_model.h"
#include "app/foundation/zq_file_bean.h"
#include "app/kit/screens/zq_base_home_view_controller.h"

class QMenu;
class QMessageBox;
class ZQFileMangerCollectionViewCell;

// A day's header: its date, and "今天" beside it on the current day.
class ZQFilesDayHeaderView : public ZQCollectionHeaderReusableView {
 public:
  explicit ZQFilesDayHeaderView(QWidget *parent = nullptr);
  QLabel *todayLabel;
  int ableLeft = 10;  // the labels' leading inset

 protected:
  void resizeEvent(QResizeEvent *event) override;
};

class ZQFilesManagerViewController : public ZQBaseHomeViewController {
  Q_OBJECT
  Q_PROPERTY(bool isJumpTo MEMBER isJumpTo)

 public:
  static constexpr const char *kIdentifier = "ZQFilesManagerViewController";
  static constexpr const char *kNavigationIdentifier = "FilesManagerNavigationController";

  // What the screen reaches; an empty entry takes the app's own.
  struct Services {
    std::function<void(std::function<void()>)> runInBackground;
    std::function<void(std::function<void()>)> runOnMain;
    // What each new model reaches (the album, creation times).
    ZQFilesStoreServices store;
    // Mail (platform 1) or text message (any other) of the items.
    std::function<void(ZQFilesManagerModel &, const std::vector<ZQShareItem> &, int platform,
                       platform::ui::ViewController *)>
        shareByPlatform;
  };
  static void installServices(Services services);

  explicit ZQFilesManagerViewController(QWidget *parent = nullptr);
  ~ZQFilesManagerViewController() override;

  // Deletes one file now, on the calling thread; YES when it is gone.
  bool deleteFile(const ZQFileBean &file);
  // Saves one file to the photo album under the loading indicator.
  void exportFile(const ZQFileBean &file);

  bool isJumpTo = false;

  // Screen state.
  std::shared_ptr<ZQFilesManagerModel> fileModel;
  std::vector<ZQDateOrderDataBean> fileByTimeArray;
  std::vector<ZQFileRef> fileByVideoArray;
  std::vector<ZQDateOrderDataBean> fileByVideoTimeArray;
  std::vector<ZQFileRef> fileByPictureArray;
  std::vector<ZQDateOrderDataBean> fileByPictureTimeArray;
  std::vector<ZQFileRef> fileSelectedArray;
  int32_t fileStyle = 0;  // 0 all by time, 1 pictures, 2 videos
  QString navigationTitle;
  int64_t numberOfFiles = 0;
  bool isEdit = false;
  QMenu *shareSheet = nullptr;
  QMessageBox *exportAlert = nullptr;
  QMessageBox *deleteAlert = nullptr;

  // Views.
  QPushButton *leftBarButton = nullptr;
  QPushButton *fileManagerButton = nullptr;
  QPushButton *editButton = nullptr;
  QPushButton *shutDownButton = nullptr;
  QLabel *pictureNumLabel = nullptr;
  QWidget *contentView = nullptr;
  QScrollArea *timeColloectionView = nullptr;
  QWidget *sequenceByTime = nullptr;
  QWidget *bottomView = nullptr;
  QPushButton *bottomSelectedAllButton = nullptr;
  QPushButton *bottomShareButton = nullptr;
  QPushButton *bottomExportButton = nullptr;
  QPushButton *bottomDeleteButton = nullptr;
  QWidget *bottomStyleView = nullptr;
  QPushButton *bottomTimeStyleButton = nullptr;
  QPushButton *bottomPictureStyleButton = nullptr;
  QPushButton *bottomVideoStyleButton = nullptr;

  // The grid as shown: one header per day, the cells of each day.
  const std::vector<ZQFilesDayHeaderView *> &headers() const { return headers_; }
  const std::vector<std::vector<ZQFileMangerCollectionViewCell *>> &sectionCells() const {
    return cells_;
  }
  // The day groups the grid shows for the current filter.
  const std::vector<ZQDateOrderDataBean> &currentSections() const;
  QSize itemSize() const { return frame_; }

  void onEditButtonClick();
  void shutDownEditButtonClick();
  void onTimeStyleButtonClick();
  void onCameraButtonClick();
  void onPlaybackButtonClick();
  void onSelectedAllButtonClick();
  void onShareButtonClick();
  void onExportButton();
  void onDeleteButton();
  void onLeftBarBackButtonClick();
  void didSelectItemAtIndexPath(size_t section, size_t item);
  void refreshView();
  // The "shareFile" notification's step for one file.
  void shareFile(const ZQFileBean &file);
  // The share sheet's answer: 0 cancel, 1 mail, 2 text message.
  void answerShareSheet(int index);
  // The alerts' answers: only index 1 acts.
  void answerExportAlert(int index);
  void answerDeleteAlert(int index);

 protected:
  void initData() override;
  void initViews() override;
  void initListener() override;
  void loadData() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void loadFile();
  void refreshLabel();
  void updatePictureNum();
  void updateEditButtons();
  void updateTitle();
  void selectFilter(int32_t style);
  void reloadGrid();
  void layoutGrid();
  void configureCell(ZQFileMangerCollectionViewCell *cell, const ZQFileRef &file);
  void showExportAlert();
  void takeModelLists();
  bool filterIsEmpty() const;
  size_t currentFilterCount() const;

  std::vector<ZQFilesDayHeaderView *> headers_;
  std::vector<std::vector<ZQFileMangerCollectionViewCell *>> cells_;
  QWidget *gridContent_ = nullptr;
  QSize frame_;
  std::optional<bool> lastLandscape_;
  std::vector<platform::ObserverToken> observers_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
