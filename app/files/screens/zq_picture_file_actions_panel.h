#pragma once
// The picture viewer's share, save to the album and delete, for the picture
// shown: the share sheet anchored on the share button in use, the photo
// album's permission and then its question, the deletion's question. The
// files manager below on the navigation stack exports and deletes; with
// none there a confirmation does nothing. A picture the files manager
// deleted goes back to the screen, which drops it from its list. Main
// thread only; a permission answered after the panel is gone asks nothing.

#include <memory>

#include "app/files/zq_files_manager_model.h"

class QMessageBox;
class QWidget;
class ZQFilesManagerViewController;
namespace platform::ui {
class ViewController;
}

class ZQPictureFileActionsPanel {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The picture shown; none when the list is empty.
    virtual ZQFileRef shownFile() = 0;
    // The screen: it presents the sheet and the questions, and its stack
    // holds the files manager.
    virtual platform::ui::ViewController *screen() = 0;
    // The share button in use, upright or turned: the sheet's anchor.
    virtual QWidget *shareSource() = 0;
    // The files manager removed `file` from the disk.
    virtual void fileDeleted(const ZQFileRef &file) = 0;
  };

  explicit ZQPictureFileActionsPanel(Host &host);
  ~ZQPictureFileActionsPanel();
  ZQPictureFileActionsPanel(const ZQPictureFileActionsPanel &) = delete;
  ZQPictureFileActionsPanel &operator=(const ZQPictureFileActionsPanel &) = delete;

  void onShareButtonClick();
  void onExportButtonClick();
  void onDeleteButtonClick();
  // The questions' answers (index 1 confirms).
  void answerExportAlert(int index);
  void answerDeleteAlert(int index);

  // The question shown last of each kind, until it is answered.
  QMessageBox *exportAlert = nullptr;
  QMessageBox *deleteAlert = nullptr;

 private:
  ZQFilesManagerViewController *filesManager() const;
  void showExportAlert();

  Host &host_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
