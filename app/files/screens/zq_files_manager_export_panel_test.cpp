// The files manager's saving to the album against a host of its own: the
// selection's export asks first and cancel saves nothing; confirmed, the
// failures stay picked and the host shows them; one file the viewer asks
// to save leaves the selection alone; before the model nothing is saved.
#include "app/files/screens/zq_files_manager_export_panel.h"

#include <QMessageBox>

#include "app/files/screens/zq_files_manager_services.h"
#include "app/files/screens/zq_files_manager_test_support.h"
#include "app/foundation/zq_photo_album.h"

namespace zq_files_manager_export_panel_test {

using namespace fm_test;

class Host : public ZQFilesManagerExportPanel::Host {
 public:
  std::shared_ptr<ZQFilesManagerModel> model() override { return store; }
  std::vector<ZQFileRef> &selection() override { return picked; }
  platform::ui::ViewController *screen() override { return &shown; }
  void refreshView() override { ++refreshes; }
  std::shared_ptr<ZQFilesManagerModel> store;
  std::vector<ZQFileRef> picked;
  platform::ui::ViewController shown;
  int refreshes = 0;
};

using FilesManagerExportPanel = FilesScreenTest;

TEST_F(FilesManagerExportPanel, TheSelectionIsSavedAfterTheQuestionAndItsFailuresStayPicked) {
  const std::string kept = put(localTime(2024, 4, 15, 9, 0), false);
  const std::string failed = put(localTime(2024, 4, 15, 9, 1), false);
  failing = {failed};
  Host host;
  ZQFilesManagerExportPanel panel(host);
  panel.exportFile(ZQFileBean{});
  EXPECT_TRUE(saved.empty()) << "no model, nothing saved";

  host.store = std::make_shared<ZQFilesManagerModel>(zqFilesManagerServices().store);
  for (const ZQFileRef &f : host.store->fileList) f->isSelected = true;
  host.picked = host.store->fileList;
  ASSERT_EQ(host.picked.size(), 2u);
  panel.onExportButton();
  ASSERT_TRUE(panel.exportAlert);
  EXPECT_EQ(panel.exportAlert->text(),
            QString::fromStdString(ZQPhotoAlbum::exportQuestion(true, false)));
  panel.answerExportAlert(0);
  EXPECT_FALSE(panel.exportAlert);
  EXPECT_TRUE(saved.empty()) << "cancel saves nothing";
  panel.onExportButton();
  panel.answerExportAlert(1);
  EXPECT_EQ(saved.size(), 2u);
  EXPECT_EQ(toasts().back(), text("导出文件失败！"));
  ASSERT_EQ(host.picked.size(), 1u);
  EXPECT_EQ(fs::path(host.picked[0]->path).filename().string(), failed);
  EXPECT_EQ(host.refreshes, 1);

  // The viewer's one file: saved, the selection as it was.
  saved.clear();
  ZQFileBean one;
  one.path = save_ + "/" + kept;
  one.fileName = kept;
  panel.exportFile(one);
  EXPECT_EQ(saved, std::vector<std::string>{kept});
  EXPECT_EQ(toasts().back(), ZQPhotoAlbum::exportedMessage(true, false));
  EXPECT_EQ(host.picked.size(), 1u);
  EXPECT_EQ(host.refreshes, 1);
}

}  // namespace zq_files_manager_export_panel_test
