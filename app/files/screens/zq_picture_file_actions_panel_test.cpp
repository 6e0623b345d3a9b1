// The picture viewer's file actions against a host of its own, over a
// screen pushed above the files manager: a delete asks first, cancel keeps
// the file, confirmed the files manager deletes it and the host gets it
// back; the album asks after its permission and the files manager saves.
// A refused permission asks nothing; a file the files manager cannot
// delete, no files manager below, or no picture shown hand nothing back.
#include "app/files/screens/zq_picture_file_actions_panel.h"

#include <QMessageBox>

#include "app/files/screens/zq_files_manager_test_support.h"
#include "app/foundation/zq_photo_album.h"
#include "app/kit/screens/zq_base_view_controller.h"

namespace zq_picture_file_actions_panel_test {

using namespace fm_test;

class Host : public ZQPictureFileActionsPanel::Host {
 public:
  ZQFileRef shownFile() override { return file; }
  platform::ui::ViewController *screen() override { return shown; }
  QWidget *shareSource() override { return nullptr; }
  void fileDeleted(const ZQFileRef &f) override { deleted.push_back(f); }
  ZQFileRef file;
  platform::ui::ViewController *shown = nullptr;
  std::vector<ZQFileRef> deleted;
};

class RefusedAlbum : public AlbumAccess {
 public:
  void requestPhotoAuthorization(std::optional<ZQPhotoAccessLevel>,
                                 std::function<void(int)> answer) override {
    answer(2);
  }
};

class PictureFileActionsPanel : public FilesScreenTest {
 protected:
  // A screen above the files manager when `withFiles`, alone otherwise,
  // showing the first picture.
  void openAbove(bool withFiles) {
    open();
    host.file = screen->fileByPictureArray.at(0);
    if (!withFiles) {
      delete nav;
      nav = new ZQBaseNavigationController;
      nav->resize(375, 667);
      screen = nullptr;
    }
    host.shown = new ZQBaseViewController;
    nav->pushViewController(host.shown, false);
    host.shown->loadViewIfNeeded();
    nav->show();
    QApplication::processEvents();
  }
  Host host;
};

TEST_F(PictureFileActionsPanel, AConfirmedDeleteHandsTheFileBackAndTheAlbumAsksFirst) {
  const std::string name = put(localTime(2024, 4, 15, 9, 0), false);
  openAbove(true);
  ZQPictureFileActionsPanel panel(host);
  panel.onDeleteButtonClick();
  ASSERT_TRUE(panel.deleteAlert);
  EXPECT_EQ(panel.deleteAlert->text(), localizedText("确认删除？"));
  panel.answerDeleteAlert(0);
  EXPECT_FALSE(panel.deleteAlert);
  EXPECT_TRUE(host.deleted.empty());
  EXPECT_TRUE(fs::exists(host.file->path));

  panel.onExportButtonClick();
  ASSERT_TRUE(panel.exportAlert);
  EXPECT_EQ(panel.exportAlert->text(),
            QString::fromStdString(ZQPhotoAlbum::exportQuestion(true, false)));
  panel.answerExportAlert(1);
  EXPECT_FALSE(panel.exportAlert);
  EXPECT_EQ(saved, std::vector<std::string>{name});

  panel.onDeleteButtonClick();
  panel.answerDeleteAlert(1);
  EXPECT_EQ(host.deleted, std::vector<ZQFileRef>{host.file});
  EXPECT_FALSE(fs::exists(host.file->path));
  EXPECT_EQ(toasts().back(), text("删除文件成功！"));
}

TEST_F(PictureFileActionsPanel, WhatCannotBeDoneHandsNothingBack) {
  put(localTime(2024, 4, 15, 9, 0), false);
  openAbove(true);
  ZQPermissionAccess::setSystem(std::make_shared<RefusedAlbum>());
  ZQPictureFileActionsPanel panel(host);
  panel.onExportButtonClick();
  EXPECT_FALSE(panel.exportAlert) << "refused, nothing asked";

  // Gone from the disk already: the files manager says it failed.
  fs::remove(host.file->path);
  panel.answerDeleteAlert(1);
  EXPECT_EQ(toasts().back(), text("删除文件失败！"));
  host.file = nullptr;
  panel.answerDeleteAlert(1);
  panel.answerExportAlert(1);
  EXPECT_TRUE(host.deleted.empty());
  EXPECT_TRUE(saved.empty());
}

TEST_F(PictureFileActionsPanel, WithNoFilesManagerBelowAConfirmationDoesNothing) {
  put(localTime(2024, 4, 15, 9, 0), false);
  openAbove(false);
  ZQPictureFileActionsPanel panel(host);
  panel.answerDeleteAlert(1);
  panel.answerExportAlert(1);
  EXPECT_TRUE(host.deleted.empty());
  EXPECT_TRUE(saved.empty());
  EXPECT_TRUE(fs::exists(host.file->path));
  EXPECT_EQ(nav->topViewController(), host.shown);
}

}  // namespace zq_picture_file_actions_panel_test
