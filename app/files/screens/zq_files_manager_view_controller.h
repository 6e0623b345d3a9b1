#pragma once
// The files manager screen "ZQFilesManagerViewController" ("文件管理"): the
// local snapshots and recordings as a grid of thumbnails by day, filtered to
// all files by time, pictures or videos; a tap opens the picture viewer or
// the recording player, and the edit mode's selection is shared, saved to
// the album or deleted. The picture viewer and the recording player find it
// below themselves on the navigation stack and ask it to delete or save the
// file they show.
//
// Its concerns are panels of their own: the grid of days and its counts
// line (ZQFilesManagerGridPanel), the filter bar
// (ZQFilesManagerFilterBarPanel), edit mode with its bar, picks and title
// (ZQFilesManagerEditPanel), sharing (ZQFilesManagerSharePanel), saving to
// the album (ZQFilesManagerExportPanel) and deleting
// (ZQFilesManagerDeletePanel); they reach the screen through
// ZQFilesManagerHosts. The screen keeps the model, the lists taken from it,
// the selection and the counts, its life cycle, the notices, the opening of
// a tapped file and the layout pass.
//
// The model is made, and a batch deletion runs, on a background queue under
// the loading indicator; the screen's state changes only on the main queue.
// Openers pushing it from another screen open it with
// ZQFilesManagerInput{ZQFilesManagerOpening::Pushed}: it then shows a back
// button instead of the side menu's.

#include <QPushButton>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/file_cells/screens/zq_system_share_util.h"
#include "app/files/zq_files_manager_model.h"
#include "app/foundation/zq_file_bean.h"
#include "app/kit/screens/zq_base_home_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_files.h"

class ZQFilesManagerDeletePanel;
class ZQFilesManagerEditPanel;
class ZQFilesManagerExportPanel;
class ZQFilesManagerFilterBarPanel;
class ZQFilesManagerGridPanel;
class ZQFilesManagerHosts;
class ZQFilesManagerSharePanel;

class ZQFilesManagerViewController : public ZQBaseHomeViewController,
                                     public ZQOpensWith<ZQFilesManagerInput> {
  Q_OBJECT
  // First of all: the panels are handed it as they are made.
  std::unique_ptr<ZQFilesManagerHosts> hosts_;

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
  void openWith(const ZQFilesManagerInput &input) override {
    isJumpTo = input.opening == ZQFilesManagerOpening::Pushed;
  }

  // The model and the lists taken from it.
  std::shared_ptr<ZQFilesManagerModel> fileModel;
  std::vector<ZQDateOrderDataBean> fileByTimeArray;
  std::vector<ZQFileRef> fileByVideoArray;
  std::vector<ZQDateOrderDataBean> fileByVideoTimeArray;
  std::vector<ZQFileRef> fileByPictureArray;
  std::vector<ZQDateOrderDataBean> fileByPictureTimeArray;
  std::vector<ZQFileRef> fileSelectedArray;  // in the order of picking
  int64_t numberOfFiles = 0;

  // The top bar's menu and back buttons, and what the panels lie on.
  QPushButton *leftBarButton = nullptr;
  QPushButton *fileManagerButton = nullptr;
  QWidget *contentView = nullptr;

  // The panels, made with the views and laid out by the screen.
  std::unique_ptr<ZQFilesManagerGridPanel> grid;
  std::unique_ptr<ZQFilesManagerFilterBarPanel> filterBar;
  std::unique_ptr<ZQFilesManagerEditPanel> edit;
  std::unique_ptr<ZQFilesManagerSharePanel> share;
  std::unique_ptr<ZQFilesManagerExportPanel> albumExport;
  std::unique_ptr<ZQFilesManagerDeletePanel> deletion;

  // The day groups the grid shows for the current filter.
  const std::vector<ZQDateOrderDataBean> &currentSections() const;

  // A tap on a file: outside edit mode it opens, in edit mode it is picked.
  void didSelectItemAtIndexPath(size_t section, size_t item);
  // The edit bar's buttons and the title from the selection, the grid anew.
  void refreshView();
  void onLeftBarBackButtonClick();

 protected:
  void initData() override;
  void initViews() override;
  void initListener() override;
  void loadData() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  friend class ZQFilesManagerHosts;

  void loadFile();
  void takeModelLists();
  void refreshLabel();
  void updatePictureNum();
  bool filterIsEmpty() const;
  size_t currentFilterCount() const;

  std::optional<bool> lastLandscape_;
  std::vector<platform::ObserverToken> observers_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
