#include "app/files/screens/zq_files_manager_delete_panel.h"

#include <QMessageBox>
#include <algorithm>

#include "app/files/screens/zq_files_manager_services.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/foundation/logger.h"

namespace {

void fmDeleteToast(const char *key) { QMTKToast::showWithText(localizedText(key).toStdString()); }

}  // namespace

ZQFilesManagerDeletePanel::ZQFilesManagerDeletePanel(Host &host) : host_(host) {}

// An alert still up is the screen's child and goes with it; its answer, and
// a batch's end, then find the panel gone.
ZQFilesManagerDeletePanel::~ZQFilesManagerDeletePanel() = default;

void ZQFilesManagerDeletePanel::onDeleteButton() {
  APP_LOG_INFO("");
  if (host_.selection().empty() || deleteAlert) return;
  std::weak_ptr<bool> alive = alive_;
  auto answer = [this, alive](int index) {
    if (!alive.expired()) answerDeleteAlert(index);
  };
  deleteAlert = ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), localizedText("确认删除？"), 1, host_.screen(), localizedText("取消"),
      [answer] { answer(0); }, localizedText("删除"), [answer] { answer(1); },
      ZQCustomAlertView::Action::Destroys);
}

void ZQFilesManagerDeletePanel::answerDeleteAlert(int index) {
  if (deleteAlert) {
    deleteAlert->hide();
    deleteAlert->deleteLater();
    deleteAlert = nullptr;
  }
  const std::shared_ptr<ZQFilesManagerModel> model = host_.model();
  if (index != 1 || host_.selection().empty() || !model) return;
  QMTKProgressHUD::showLoading();
  const ZQFilesManagerServices s = zqFilesManagerServices();
  std::weak_ptr<bool> alive = alive_;
  const std::vector<ZQFileRef> selection = host_.selection();
  s.runInBackground([this, alive, s, model, selection] {
    const bool removed = model->removeFileList(selection);
    s.runOnMain([this, alive, removed, selection, model] {
      if (alive.expired()) return;
      QMTKProgressHUD::dismiss();
      std::vector<ZQFileRef> &picked = host_.selection();
      if (removed) {
        picked.clear();
        fmDeleteToast("删除文件成功！");
        host_.filesRemoved(static_cast<int64_t>(selection.size()));
        return;
      }
      fmDeleteToast("删除文件失败！");
      // Files that stayed keep their records; those that went leave the
      // lists, so the grid never shows a file that is gone.
      host_.filesReloaded();
      std::vector<ZQFileRef> kept;
      for (const ZQFileRef &f : picked)
        if (std::find(model->fileList.begin(), model->fileList.end(), f) != model->fileList.end())
          kept.push_back(f);
      picked = kept;
      host_.showFiles();
    });
  });
}

bool ZQFilesManagerDeletePanel::deleteFile(const ZQFileBean &file) {
  const std::shared_ptr<ZQFilesManagerModel> model = host_.model();
  if (!model) return false;
  // The viewer and the player hold copies: the store's record is the one
  // with the same path.
  ZQFileRef record;
  for (const ZQFileRef &f : model->fileList)
    if (f->path == file.path) record = f;
  if (!record) record = std::make_shared<ZQFileBean>(file);
  if (!model->removeFileList({record})) {
    fmDeleteToast("删除文件失败！");
    return false;
  }
  fmDeleteToast("删除文件成功！");
  std::vector<ZQFileRef> &picked = host_.selection();
  picked.erase(std::remove(picked.begin(), picked.end(), record), picked.end());
  host_.filesRemoved(1);
  return true;
}
