#pragma once
// The files manager's sharing: the edit bar's share of the selection
// through the system sheet, and the "shareFile" notice's one file, a
// recording by mail at once and a snapshot by the way the user picks on
// the share type sheet. Main thread only.

#include <QObject>
#include <memory>
#include <vector>

#include "app/files/zq_files_manager_model.h"

class QMenu;
class QWidget;
namespace platform::ui {
class ViewController;
}

class ZQFilesManagerSharePanel : public QObject {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    virtual std::shared_ptr<ZQFilesManagerModel> model() = 0;
    virtual std::vector<ZQFileRef> &selection() = 0;
    // The screen: it presents the sheets.
    virtual platform::ui::ViewController *screen() = 0;
    // What the system sheet points at.
    virtual QWidget *shareAnchor() = 0;
  };

  explicit ZQFilesManagerSharePanel(Host &host);
  ~ZQFilesManagerSharePanel() override;

  void onShareButtonClick();
  // The "shareFile" notice's step for one file: it becomes the selection.
  void shareFile(const ZQFileBean &file);
  // The share type sheet's answer: 0 cancel, 1 mail, 2 text message.
  void answerShareSheet(int index);

  QMenu *shareSheet = nullptr;

 private:
  Host &host_;
};
