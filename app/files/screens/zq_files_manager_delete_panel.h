#pragma once
// The files manager's deleting: the edit bar's deletion of the selection
// after a confirmation, on a background queue under the loading indicator,
// a failure keeping picked only the files that stayed; and the one file
// the picture viewer or the recording player deletes, on the calling
// thread. Main thread only, but for the batch's removal.

#include <QObject>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/files/zq_files_manager_model.h"

class QMessageBox;
namespace platform::ui {
class ViewController;
}

class ZQFilesManagerDeletePanel : public QObject {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    virtual std::shared_ptr<ZQFilesManagerModel> model() = 0;
    virtual std::vector<ZQFileRef> &selection() = 0;
    // The screen: it presents the alert.
    virtual platform::ui::ViewController *screen() = 0;
    // `count` files left the store: the screen counts them off, takes its
    // lists anew from the model and shows them.
    virtual void filesRemoved(int64_t count) = 0;
    // Some of them stayed: the lists taken anew and counted from them.
    virtual void filesReloaded() = 0;
    // The lists shown again after that.
    virtual void showFiles() = 0;
  };

  explicit ZQFilesManagerDeletePanel(Host &host);
  ~ZQFilesManagerDeletePanel() override;

  void onDeleteButton();
  // The confirmation's answer: only index 1 deletes.
  void answerDeleteAlert(int index);
  // Deletes one file now, on the calling thread; true when it is gone.
  bool deleteFile(const ZQFileBean &file);

  QMessageBox *deleteAlert = nullptr;

 private:
  Host &host_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
