/*
 * Builds the upright tool bar and carries out share, export and delete for the file its host
 * names. Share opens the sheet directly, while export and delete first show a confirmation whose
 * accepting button calls the matching clicked method with 1. Those methods find the files manager
 * on the navigation stack and hand it the file, so without one below nothing is exported or
 * deleted. Export also needs photo permission before its question appears.
 */
#include "app/files/screens/zq_video_file_actions_panel.h"

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <vector>

#include "app/foundation/zq_photo_album.h"
#include "app/file_cells/screens/zq_system_share_util.h"
#include "app/files/screens/zq_files_manager_view_controller.h"
#include "app/files/screens/zq_video_view_pictures.h"
#include "app/files/zq_video_player_rules.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/shell/zq_permission_access.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/view_controller.h"

ZQVideoFileActionsPanel::ZQVideoFileActionsPanel(Host &host, QWidget *parent) : host_(host) {
  bottomView = new QWidget(parent);
  bottomImageView = new QLabel(bottomView);
  bottomImageView->setPixmap(zqVideoPicture("遮罩下", QSize(375, 83)));
  bottomImageView->setScaledContents(true);
  shareButton = zqVideoButton(bottomView, "picture_share", "share_selected", 8, 33);
  exportButton = zqVideoButton(bottomView, "picture_export", "export_selected", 8, 33);
  deleteButton = zqVideoButton(bottomView, "picture_delete", "delete_selected", 8, 33);
  separateLineOne = new QWidget(bottomView);
  separateLineTwo = new QWidget(bottomView);
  for (QWidget *line : {separateLineOne, separateLineTwo}) zqSetRole(line, "panel");
  connect(shareButton, &QPushButton::clicked, this, [this] { onShareButtonClick(); });
  connect(exportButton, &QPushButton::clicked, this, [this] { onExportButtonClick(); });
  connect(deleteButton, &QPushButton::clicked, this, [this] { onDeleteButtonClick(); });
}

ZQVideoFileActionsPanel::~ZQVideoFileActionsPanel() = default;

// The layout's buttons are taken in the order share, export, delete, and its separators from left
// to right in the same way as the lines are declared.
void ZQVideoFileActionsPanel::place(const ZQVideoPlayerLayout &l) {
  zqVideoSetFrame(bottomView, l.toolBar);
  QPushButton *tools[3] = {shareButton, exportButton, deleteButton};
  for (int k = 0; k < 3; ++k) zqVideoSetFrame(tools[k], l.toolButtons[k]);
  zqVideoSetFrame(separateLineOne, l.separators[0]);
  zqVideoSetFrame(separateLineTwo, l.separators[1]);
}

void ZQVideoFileActionsPanel::updateSourceView() {
  // A phone's share sheet needs no anchor.
  if (!host_.largeTablet()) return;
  // Made once and then only moved. It is lowered beneath its siblings so that it doesn't cover the
  // real buttons, and shown explicitly because a child added to a visible parent stays hidden.
  if (!sourceView) {
    sourceView = new QPushButton(host_.screen());
    sourceView->setFlat(true);
    zqSetRole(sourceView, "bare");
    sourceView->setGeometry(0, 0, 0, 0);
    sourceView->show();
    sourceView->lower();
  }
  if (host_.landscape())
    sourceView->setGeometry(host_.headerShareButtonFrame());
  else
    sourceView->setGeometry(shareButton->x(), host_.screenHeight() - bottomView->height(), 49, 49);
}

void ZQVideoFileActionsPanel::onShareButtonClick() {
  APP_LOG_INFO("%s [Line %d]", __func__, __LINE__);
  // The anchor is moved before the sheet opens, since the layout may have turned since the last
  // share. Off a large tablet `sourceView` stays null unless one was made earlier.
  updateSourceView();
  ZQSystemShareUtil::sharePictureAndVideoWithFileList(std::vector<ZQShareItem>{host_.file()},
                                                      host_.screen(), sourceView);
}

void ZQVideoFileActionsPanel::onExportButtonClick() {
  APP_LOG_INFO("%s [Line %d]", __func__, __LINE__);
  // The panel may be gone by the time the permission or the user answers, so the pointer is
  // checked again at each later step.
  QPointer<ZQVideoFileActionsPanel> self(this);
  ZQPermissionAccess::requestAccessWithPermissionAccessType(
      ZQPermissionAccessTypePhotoAddOnly, host_.screen(), [self](bool granted) {
        if (!granted) return;
        // The answer may come on the permission system's thread.
        platform::mainQueue()->async([self] {
          if (!self) return;
          self->exportAlert = ZQCustomAlertView::initAlertControllerWithTitle(
              QString(), QString::fromStdString(ZQPhotoAlbum::exportQuestion(false, true)), 1,
              self->host_.screen(), localizedText("取消"), nullptr, localizedText("确认"), [self] {
                if (self) self->exportAlertClicked(1);
              });
        });
      });
}

void ZQVideoFileActionsPanel::onDeleteButtonClick() {
  APP_LOG_INFO("%s [Line %d]", __func__, __LINE__);
  QPointer<ZQVideoFileActionsPanel> self(this);
  deleteAlert = ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), localizedText("确认删除？"), 1, host_.screen(), localizedText("取消"), nullptr,
      localizedText("删除"),
      [self] {
        if (self) self->deleteAlertClicked(1);
      },
      ZQCustomAlertView::Action::Destroys);
}

void ZQVideoFileActionsPanel::exportAlertClicked(int index) {
  if (index != 1) return;
  // Any other kind of navigation controller, or none, gives null, and the answer is then dropped
  // silently.
  auto *nav = dynamic_cast<ZQBaseNavigationController *>(host_.screen()->navigationController());
  if (!nav) return;
  if (auto *files = nav->getViewControllerWithClass<ZQFilesManagerViewController>())
    files->exportFile(host_.file());
}

void ZQVideoFileActionsPanel::deleteAlertClicked(int index) {
  if (index != 1) return;
  auto *nav = dynamic_cast<ZQBaseNavigationController *>(host_.screen()->navigationController());
  if (!nav) return;
  auto *files = nav->getViewControllerWithClass<ZQFilesManagerViewController>();
  if (!files) return;
  // The file is asked of the host and deleted while this screen is still on the stack; only then
  // is the screen popped. The early returns above leave the screen open when nothing could be
  // deleted.
  files->deleteFile(host_.file());
  nav->popViewControllerAnimated(true);
}
