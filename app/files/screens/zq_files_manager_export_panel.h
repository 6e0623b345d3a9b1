#pragma once
// The files manager's saving to the photo album: the edit bar's export of
// the selection after the album's permission and a confirmation, leaving
// picked only what was not saved, and the one file the picture viewer or
// the recording player asks to save. Main thread only; the permission's
// answer may come on another thread and is taken to the main queue.

#include <QObject>
#include <memory>
#include <vector>

#include "app/files/zq_files_manager_model.h"

class QMessageBox;
namespace platform::ui {
class ViewController;
}

class ZQFilesManagerExportPanel : public QObject {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    virtual std::shared_ptr<ZQFilesManagerModel> model() = 0;
    virtual std::vector<ZQFileRef> &selection() = 0;
    // The screen: it presents the permission's question and the alert.
    virtual platform::ui::ViewController *screen() = 0;
    virtual void refreshView() = 0;
  };

  explicit ZQFilesManagerExportPanel(Host &host);
  ~ZQFilesManagerExportPanel() override;

  void onExportButton();
  // The confirmation's answer: only index 1 saves.
  void answerExportAlert(int index);
  // One file saved under the loading indicator; the selection is not
  // touched.
  void exportFile(const ZQFileBean &file);

  QMessageBox *exportAlert = nullptr;

 private:
  void showExportAlert();

  Host &host_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
