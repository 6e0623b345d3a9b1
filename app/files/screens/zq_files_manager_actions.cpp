// The files manager's edit mode and what it does with the selection: select
// all per filter, share, save to the album, delete; the taps that open the
// picture viewer and the recording player, and the calls they make back.
#include <QMenu>
#include <QMessageBox>

#include "app/files/screens/zq_files_manager_services.h"
#include "app/files/screens/zq_files_manager_view_controller.h"
#include "app/files/screens/zq_picture_view_controller.h"
#include "app/files/screens/zq_video_view_controller.h"
#include "app/file_cells/screens/zq_file_manger_collection_view_cell.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/qmtk_action_sheet.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/shell/zq_permission_access.h"
#include "platform/foundation/logger.h"
#include "platform/ui/navigation_controller.h"

namespace {

void fmToast(const char *key) { QMTKToast::showWithText(localizedText(key).toStdString()); }

void fmDeselectAll(std::vector<ZQFileRef> &list) {
  for (const ZQFileRef &f : list) f->isSelected = false;
}

}  // namespace

// ------------------------------------------------------------ edit mode

void ZQFilesManagerViewController::onEditButtonClick() {
  for (const ZQFileRef &f : fileSelectedArray) f->isSelected = false;
  fileSelectedArray.clear();
  isEdit = true;
  editButton->hide();
  fileManagerButton->hide();
  leftBarButton->hide();
  shutDownButton->show();
  navigationTitle = localizedText("已选择");
  bottomView->show();
  bottomView->raise();
  bottomStyleView->hide();
  refreshView();
}

void ZQFilesManagerViewController::shutDownEditButtonClick() {
  shutDownButton->hide();
  editButton->show();
  fileManagerButton->setVisible(!isJumpTo);
  leftBarButton->setVisible(isJumpTo);
  bottomView->hide();
  bottomStyleView->show();
  isEdit = false;
  navigationTitleLabel->setText(localizedText("图像管理"));
  refreshView();
}

void ZQFilesManagerViewController::didSelectItemAtIndexPath(size_t section, size_t item) {
  const auto &sections = currentSections();
  if (section >= sections.size() || item >= sections[section].list.size()) return;
  const ZQFileRef file = sections[section].list[item];
  if (!isEdit) {
    platform::ui::NavigationController *nav = navigationController();
    if (!nav) return;
    if (file->isVideo) {
      auto *player = dynamic_cast<ZQVideoViewController *>(
          ZQStoryboard::ZQInstantiateViewControllerWithidentifier("ZQVideoViewController"));
      if (!player) return;
      player->setFileBean(*file);
      nav->pushViewController(player, true);
      return;
    }
    auto *viewer = dynamic_cast<ZQPictureViewController *>(
        ZQStoryboard::ZQInstantiateViewControllerWithidentifier(
            ZQPictureViewController::kIdentifier));
    if (!viewer) return;
    viewer->fileBean = file;
    viewer->fileList = fileByPictureArray;
    viewer->type = 0;
    nav->pushViewController(viewer, true);
    return;
  }
  if (section >= cells_.size() || item >= cells_[section].size()) return;
  ZQFileMangerCollectionViewCell *cell = cells_[section][item];
  const bool picked = !cell->selectedButton->isChecked();
  file->isSelected = picked;
  if (picked) {
    fileSelectedArray.push_back(file);
  } else {
    fileSelectedArray.erase(std::remove(fileSelectedArray.begin(), fileSelectedArray.end(), file),
                            fileSelectedArray.end());
  }
  cell->setSelectionButton(true, picked);
  cell->setBrightness(picked);
  updateEditButtons();
  updateTitle();
}

void ZQFilesManagerViewController::onSelectedAllButtonClick() {
  APP_LOG_INFO("");
  // The button's own click flips it; the screen sets it from the selection.
  const bool wasSelected = fileSelectedArray.size() == currentFilterCount();
  if (wasSelected) {
    bottomSelectedAllButton->setChecked(false);
    fmDeselectAll(fileByVideoArray);
    fmDeselectAll(fileByPictureArray);
    fileSelectedArray.clear();
  } else {
    std::vector<ZQFileRef> list;
    if (fileStyle == 2) {
      list = fileByVideoArray;
    } else if (fileStyle == 1) {
      list = fileByPictureArray;
    } else {
      list = fileByVideoArray;
      list.insert(list.end(), fileByPictureArray.begin(), fileByPictureArray.end());
    }
    if (list.empty()) {
      bottomSelectedAllButton->setChecked(false);
      return;  // nothing at all happens
    }
    for (const ZQFileRef &f : list) {
      if (f->isSelected) continue;
      f->isSelected = true;
      fileSelectedArray.push_back(f);
    }
  }
  refreshView();
}

// ------------------------------------------------------------ share

void ZQFilesManagerViewController::onShareButtonClick() {
  APP_LOG_INFO("");
  if (fileSelectedArray.empty()) return;
  std::vector<ZQShareItem> items;
  for (const ZQFileRef &f : fileSelectedArray) items.emplace_back(*f);
  ZQSystemShareUtil::sharePictureAndVideoWithFileList(items, this, bottomShareButton);
}

void ZQFilesManagerViewController::shareFile(const ZQFileBean &file) {
  if (!fileModel) return;
  for (const ZQFileRef &f : fileSelectedArray) f->isSelected = false;
  fileSelectedArray = {std::make_shared<ZQFileBean>(file)};
  if (file.isVideo) {
    zqFilesManagerServices().shareByPlatform(*fileModel, {ZQShareItem(file)}, 1, this);
    return;
  }
  delete shareSheet;
  shareSheet = new QMenu(this);
  shareSheet->setObjectName("shareSheet");
  shareSheet->setTitle(localizedText("请选择分享类型"));
  QAction *title = shareSheet->addAction(localizedText("请选择分享类型"));
  title->setEnabled(false);
  connect(shareSheet->addAction(localizedText("邮件")), &QAction::triggered, this,
          [this] { answerShareSheet(1); });
  connect(shareSheet->addAction(localizedText("短信")), &QAction::triggered, this,
          [this] { answerShareSheet(2); });
  shareSheet->addSeparator();
  connect(shareSheet->addAction(localizedText("取消")), &QAction::triggered, this,
          [this] { answerShareSheet(0); });
  QMTKActionSheet::show(shareSheet);
}

void ZQFilesManagerViewController::answerShareSheet(int index) {
  if (shareSheet) {
    shareSheet->hide();
    shareSheet->deleteLater();
    shareSheet = nullptr;
  }
  if (index != 1 && index != 2) return;
  if (!fileModel) return;
  std::vector<ZQShareItem> items;
  for (const ZQFileRef &f : fileSelectedArray) items.emplace_back(*f);
  zqFilesManagerServices().shareByPlatform(*fileModel, items, index == 1 ? 1 : 0, this);
}

// ------------------------------------------------------------ album

void ZQFilesManagerViewController::onExportButton() {
  APP_LOG_INFO("");
  if (fileSelectedArray.empty()) return;
  std::weak_ptr<bool> alive = alive_;
  auto onMain = zqFilesManagerServices().runOnMain;
  // The answer may come on another thread; the question goes up on main.
  ZQPermissionAccess::requestAccessWithPermissionAccessType(
      ZQPermissionAccessTypePhotoAddOnly, this, [this, alive, onMain](bool granted) {
        if (!granted) return;
        onMain([this, alive] {
          if (!alive.expired()) showExportAlert();
        });
      });
}

void ZQFilesManagerViewController::showExportAlert() {
  if (exportAlert) return;
  std::weak_ptr<bool> alive = alive_;
  auto answer = [this, alive](int index) {
    if (!alive.expired()) answerExportAlert(index);
  };
  exportAlert = ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), localizedText("确认导出到相册？"), 1, this, localizedText("取消"),
      [answer] { answer(0); }, localizedText("确认"), [answer] { answer(1); });
}

void ZQFilesManagerViewController::answerExportAlert(int index) {
  if (exportAlert) {
    exportAlert->hide();
    exportAlert->deleteLater();
    exportAlert = nullptr;
  }
  if (index != 1 || !fileModel) return;
  QMTKProgressHUD::showLoading();
  std::weak_ptr<bool> alive = alive_;
  // The model leaves in the selection only what was not saved.
  fileModel->exportFileList(
      fileSelectedArray,
      [this, alive] {
        if (alive.expired()) return;
        fmToast("导出文件成功！");
        QMTKProgressHUD::dismiss();
        refreshView();
      },
      [this, alive](const std::string &message) {
        if (alive.expired()) return;
        QMTKToast::showWithText(message);
        QMTKProgressHUD::dismiss();
        refreshView();
      });
}

void ZQFilesManagerViewController::exportFile(const ZQFileBean &file) {
  if (!fileModel) return;
  QMTKProgressHUD::showLoading();
  // A list of its own: the screen's selection is not touched.
  auto single = std::make_shared<std::vector<ZQFileRef>>();
  single->push_back(std::make_shared<ZQFileBean>(file));
  fileModel->exportFileList(
      *single,
      [single] {
        fmToast("导出文件成功！");
        QMTKProgressHUD::dismiss();
      },
      [single](const std::string &message) {
        QMTKToast::showWithText(message);
        QMTKProgressHUD::dismiss();
      });
}

// ------------------------------------------------------------ delete

void ZQFilesManagerViewController::onDeleteButton() {
  APP_LOG_INFO("");
  if (fileSelectedArray.empty() || deleteAlert) return;
  std::weak_ptr<bool> alive = alive_;
  auto answer = [this, alive](int index) {
    if (!alive.expired()) answerDeleteAlert(index);
  };
  deleteAlert = ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), localizedText("确认删除？"), 1, this, localizedText("取消"),
      [answer] { answer(0); }, localizedText("删除"), [answer] { answer(1); });
}

void ZQFilesManagerViewController::answerDeleteAlert(int index) {
  if (deleteAlert) {
    deleteAlert->hide();
    deleteAlert->deleteLater();
    deleteAlert = nullptr;
  }
  if (index != 1 || fileSelectedArray.empty() || !fileModel) return;
  QMTKProgressHUD::showLoading();
  const ZQFilesManagerServices s = zqFilesManagerServices();
  std::weak_ptr<bool> alive = alive_;
  auto model = fileModel;
  const std::vector<ZQFileRef> selection = fileSelectedArray;
  s.runInBackground([this, alive, s, model, selection] {
    const bool removed = model->removeFileList(selection);
    s.runOnMain([this, alive, removed, selection, model] {
      if (alive.expired()) return;
      QMTKProgressHUD::dismiss();
      if (removed) {
        numberOfFiles -= static_cast<int64_t>(selection.size());
        fileSelectedArray.clear();
        fmToast("删除文件成功！");
        bottomSelectedAllButton->setChecked(false);
        bottomShareButton->setEnabled(false);
        bottomExportButton->setEnabled(false);
        bottomDeleteButton->setEnabled(false);
        loadFile();
        refreshLabel();
        refreshView();
      } else {
        fmToast("删除文件失败！");
        // Files that stayed keep their records; those that went leave the
        // lists, so the grid never shows a file that is gone.
        loadFile();
        numberOfFiles = static_cast<int64_t>(fileByVideoArray.size() + fileByPictureArray.size());
        std::vector<ZQFileRef> kept;
        for (const ZQFileRef &f : fileSelectedArray)
          if (std::find(model->fileList.begin(), model->fileList.end(), f) != model->fileList.end())
            kept.push_back(f);
        fileSelectedArray = kept;
        refreshLabel();
        refreshView();
      }
      updateTitle();
    });
  });
}

bool ZQFilesManagerViewController::deleteFile(const ZQFileBean &file) {
  if (!fileModel) return false;
  // The viewer and the player hold copies: the store's record is the one
  // with the same path.
  ZQFileRef record;
  for (const ZQFileRef &f : fileModel->fileList)
    if (f->path == file.path) record = f;
  if (!record) record = std::make_shared<ZQFileBean>(file);
  if (!fileModel->removeFileList({record})) {
    fmToast("删除文件失败！");
    return false;
  }
  fmToast("删除文件成功！");
  numberOfFiles -= 1;
  fileSelectedArray.erase(std::remove(fileSelectedArray.begin(), fileSelectedArray.end(), record),
                          fileSelectedArray.end());
  loadFile();
  refreshLabel();
  refreshView();
  return true;
}

void ZQFilesManagerViewController::onLeftBarBackButtonClick() {
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}
