/*
 * Saves files to the photo album by two paths. The edit bar's export runs in steps, from the
 * permission to the confirmation to the model's export, and any step may end it. A single file
 * skips the questions and goes straight to the model. Callbacks on the first path hold a weak
 * reference to alive_, which expires with the panel, and check it before they touch the panel.
 */
#include "app/files/screens/zq_files_manager_export_panel.h"

#include <QMessageBox>
#include <tuple>
#include <utility>

#include "app/files/screens/zq_files_manager_services.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_photo_album.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/shell/zq_permission_access.h"
#include "platform/foundation/logger.h"

namespace {

// What kinds of file an export holds: the folders its texts name.
std::pair<bool, bool> exportKinds(const std::vector<ZQFileRef> &files) {
  bool pictures = false;
  bool videos = false;
  // The conditional picks which flag to set. Two recordings and a snapshot give {true, true}, no
  // files give {false, false}, and a null reference counts as a picture.
  for (const ZQFileRef &f : files) (f && f->isVideo ? videos : pictures) = true;
  return {pictures, videos};
}

}  // namespace

ZQFilesManagerExportPanel::ZQFilesManagerExportPanel(Host &host) : host_(host) {}

// An alert still up is the screen's child and goes with it; its answer then
// finds the panel gone.
ZQFilesManagerExportPanel::~ZQFilesManagerExportPanel() = default;

void ZQFilesManagerExportPanel::onExportButton() {
  APP_LOG_INFO("");
  if (host_.selection().empty()) return;
  std::weak_ptr<bool> alive = alive_;
  // Fetched now and captured by value, so the answer can reach the main queue without touching the
  // panel from another thread.
  auto onMain = zqFilesManagerServices().runOnMain;
  // The answer may come on another thread; the question goes up on main.
  ZQPermissionAccess::requestAccessWithPermissionAccessType(
      ZQPermissionAccessTypePhotoAddOnly, host_.screen(), [this, alive, onMain](bool granted) {
        if (!granted) return;
        onMain([this, alive] {
          if (!alive.expired()) showExportAlert();
        });
      });
}

void ZQFilesManagerExportPanel::showExportAlert() {
  // Two taps can bring two permission answers; the second finds the alert up and adds none.
  if (exportAlert) return;
  std::weak_ptr<bool> alive = alive_;
  auto answer = [this, alive](int index) {
    if (!alive.expired()) answerExportAlert(index);
  };
  const auto [pictures, videos] = exportKinds(host_.selection());
  exportAlert = ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), QString::fromStdString(ZQPhotoAlbum::exportQuestion(pictures, videos)), 1,
      host_.screen(), localizedText("取消"), [answer] { answer(0); }, localizedText("确认"),
      [answer] { answer(1); });
}

void ZQFilesManagerExportPanel::answerExportAlert(int index) {
  if (exportAlert) {
    exportAlert->hide();
    // deleteLater, because this may be running inside the alert's own button handler. Clearing the
    // pointer lets the next export ask again.
    exportAlert->deleteLater();
    exportAlert = nullptr;
  }
  const std::shared_ptr<ZQFilesManagerModel> model = host_.model();
  if (index != 1 || !model) return;
  QMTKProgressHUD::showLoading();
  std::weak_ptr<bool> alive = alive_;
  // The message is made before the export starts, since the model takes saved files out of the
  // selection and their kinds could no longer be read from it.
  const std::string done =
      std::apply(ZQPhotoAlbum::exportedMessage, exportKinds(host_.selection()));
  // The model leaves in the selection only what was not saved.
  model->exportFileList(
      host_.selection(),
      [this, alive, done] {
        if (alive.expired()) return;
        QMTKToast::showWithText(done);
        QMTKProgressHUD::dismiss();
        host_.refreshView();
      },
      [this, alive](const std::string &message) {
        if (alive.expired()) return;
        QMTKToast::showWithText(message);
        QMTKProgressHUD::dismiss();
        host_.refreshView();
      });
}

void ZQFilesManagerExportPanel::exportFile(const ZQFileBean &file) {
  const std::shared_ptr<ZQFilesManagerModel> model = host_.model();
  if (!model) return;
  QMTKProgressHUD::showLoading();
  // A list of its own: the selection is not touched.
  auto single = std::make_shared<std::vector<ZQFileRef>>();
  single->push_back(std::make_shared<ZQFileBean>(file));
  // The model works on the list by reference, so both callbacks hold the shared pointer to keep it
  // alive until the export ends. They don't use the panel, so they need no alive check.
  model->exportFileList(
      *single,
      [single, done = ZQPhotoAlbum::exportedMessage(!file.isVideo, file.isVideo)] {
        QMTKToast::showWithText(done);
        QMTKProgressHUD::dismiss();
      },
      [single](const std::string &message) {
        QMTKToast::showWithText(message);
        QMTKProgressHUD::dismiss();
      });
}
