#include "app/files/screens/zq_picture_file_actions_panel.h"

#include <QMessageBox>
#include <algorithm>

#include "app/foundation/zq_photo_album.h"
#include "app/file_cells/screens/zq_system_share_util.h"
#include "app/files/screens/zq_files_manager_services.h"
#include "app/files/screens/zq_files_manager_view_controller.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/shell/zq_permission_access.h"
#include "platform/foundation/logger.h"
#include "platform/ui/navigation_controller.h"

ZQPictureFileActionsPanel::ZQPictureFileActionsPanel(Host &host) : host_(host) {}

ZQPictureFileActionsPanel::~ZQPictureFileActionsPanel() = default;

ZQFilesManagerViewController *ZQPictureFileActionsPanel::filesManager() const {
  platform::ui::ViewController *screen = host_.screen();
  platform::ui::NavigationController *nav = screen ? screen->navigationController() : nullptr;
  if (!nav) return nullptr;
  for (platform::ui::ViewController *shown : nav->viewControllers())
    if (auto *files = dynamic_cast<ZQFilesManagerViewController *>(shown)) return files;
  return nullptr;
}

void ZQPictureFileActionsPanel::onShareButtonClick() {
  APP_LOG_INFO("");
  const ZQFileRef f = host_.shownFile();
  if (!f) return;
  ZQSystemShareUtil::sharePictureAndVideoWithFileList(std::vector<ZQShareItem>{ZQShareItem(*f)},
                                                      host_.screen(), host_.shareSource());
}

void ZQPictureFileActionsPanel::onExportButtonClick() {
  APP_LOG_INFO("");
  std::weak_ptr<bool> alive = alive_;
  auto onMain = zqFilesManagerServices().runOnMain;
  ZQPermissionAccess::requestAccessWithPermissionAccessType(
      ZQPermissionAccessTypePhotoAddOnly, host_.screen(), [this, alive, onMain](bool granted) {
        if (!granted) return;
        onMain([this, alive] {
          if (!alive.expired()) showExportAlert();
        });
      });
}

void ZQPictureFileActionsPanel::showExportAlert() {
  if (exportAlert) return;
  std::weak_ptr<bool> alive = alive_;
  exportAlert = ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), QString::fromStdString(ZQPhotoAlbum::exportQuestion(true, false)), 1,
      host_.screen(), localizedText("取消"),
      [this, alive] {
        if (!alive.expired()) answerExportAlert(0);
      },
      localizedText("确认"),
      [this, alive] {
        if (!alive.expired()) answerExportAlert(1);
      });
}

void ZQPictureFileActionsPanel::onDeleteButtonClick() {
  APP_LOG_INFO("");
  if (deleteAlert) return;
  std::weak_ptr<bool> alive = alive_;
  deleteAlert = ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), localizedText("确认删除？"), 1, host_.screen(), localizedText("取消"),
      [this, alive] {
        if (!alive.expired()) answerDeleteAlert(0);
      },
      localizedText("删除"),
      [this, alive] {
        if (!alive.expired()) answerDeleteAlert(1);
      },
      ZQCustomAlertView::Action::Destroys);
}

void ZQPictureFileActionsPanel::answerExportAlert(int index) {
  if (exportAlert) {
    exportAlert->hide();
    exportAlert->deleteLater();
    exportAlert = nullptr;
  }
  if (index != 1) return;
  ZQFilesManagerViewController *files = filesManager();
  const ZQFileRef f = host_.shownFile();
  if (files && f) files->exportFile(*f);
}

void ZQPictureFileActionsPanel::answerDeleteAlert(int index) {
  if (deleteAlert) {
    deleteAlert->hide();
    deleteAlert->deleteLater();
    deleteAlert = nullptr;
  }
  if (index != 1) return;
  ZQFilesManagerViewController *files = filesManager();
  const ZQFileRef f = host_.shownFile();
  if (!files || !f || !files->deleteFile(*f)) return;
  host_.fileDeleted(f);
}
