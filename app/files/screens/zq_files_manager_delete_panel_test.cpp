// The files manager's deleting against a host of its own: the selection's
// deletion asks first and cancel deletes nothing; confirmed, the files go
// and the host counts them off; when one cannot go only it stays picked
// and the host reloads; the viewer's one file goes by its path and leaves
// the selection; before the model nothing is deleted.
#include "app/files/screens/zq_files_manager_delete_panel.h"

#include <QMessageBox>

#include "app/files/screens/zq_files_manager_services.h"
#include "app/files/screens/zq_files_manager_test_support.h"

namespace zq_files_manager_delete_panel_test {

using namespace fm_test;

class Host : public ZQFilesManagerDeletePanel::Host {
 public:
  std::shared_ptr<ZQFilesManagerModel> model() override { return store; }
  std::vector<ZQFileRef> &selection() override { return picked; }
  platform::ui::ViewController *screen() override { return &shown; }
  void filesRemoved(int64_t count) override { calls.push_back("removed " + std::to_string(count)); }
  void filesReloaded() override { calls.push_back("reloaded"); }
  void showFiles() override { calls.push_back("shown"); }
  std::shared_ptr<ZQFilesManagerModel> store;
  std::vector<ZQFileRef> picked;
  platform::ui::ViewController shown;
  std::vector<std::string> calls;
};

using FilesManagerDeletePanel = FilesScreenTest;

TEST_F(FilesManagerDeletePanel, TheSelectionGoesAfterTheQuestionAndTheViewersFileByItsPath) {
  const std::string a = put(localTime(2024, 4, 15, 9, 0), false);
  const std::string b = put(localTime(2024, 4, 15, 9, 1), true);
  const std::string c = put(localTime(2024, 4, 15, 9, 2), false);
  Host host;
  ZQFilesManagerDeletePanel panel(host);
  ZQFileBean copy;
  copy.path = save_ + "/" + c;
  EXPECT_FALSE(panel.deleteFile(copy)) << "no model";
  EXPECT_TRUE(fs::exists(copy.path));

  host.store = std::make_shared<ZQFilesManagerModel>(zqFilesManagerServices().store);
  ASSERT_EQ(host.store->fileList.size(), 3u);
  // The viewer's copy: the store's record with its path goes, and the pick.
  for (const ZQFileRef &f : host.store->fileList)
    if (f->path == copy.path) host.picked = {f};
  ASSERT_EQ(host.picked.size(), 1u);
  EXPECT_TRUE(panel.deleteFile(copy));
  EXPECT_FALSE(fs::exists(copy.path));
  EXPECT_TRUE(host.picked.empty());
  EXPECT_EQ(toasts().back(), text("删除文件成功！"));
  EXPECT_EQ(host.calls, std::vector<std::string>{"removed 1"});

  host.calls.clear();
  host.picked = host.store->fileList;
  panel.onDeleteButton();
  ASSERT_TRUE(panel.deleteAlert);
  EXPECT_EQ(panel.deleteAlert->text(), localizedText("确认删除？"));
  panel.answerDeleteAlert(0);
  EXPECT_TRUE(fs::exists(save_ + "/" + a)) << "cancel deletes nothing";
  panel.onDeleteButton();
  panel.answerDeleteAlert(1);
  EXPECT_EQ(backgroundTasks, 1) << "the batch goes off the main queue";
  EXPECT_FALSE(fs::exists(save_ + "/" + a));
  EXPECT_FALSE(fs::exists(save_ + "/" + b));
  EXPECT_TRUE(host.picked.empty());
  EXPECT_EQ(host.calls, std::vector<std::string>{"removed 2"});
}

TEST_F(FilesManagerDeletePanel, AFileThatCannotGoStaysTheOnlyPick) {
  put(localTime(2024, 4, 15, 9, 0), false);
  put(localTime(2024, 4, 15, 9, 1), false);
  Host host;
  ZQFilesManagerDeletePanel panel(host);
  host.store = std::make_shared<ZQFilesManagerModel>(zqFilesManagerServices().store);
  host.picked = host.store->fileList;
  ASSERT_EQ(host.picked.size(), 2u);
  // Its folder entry is replaced by a non-empty folder of the same name.
  const ZQFileRef stays = host.picked[0];
  fs::remove(stays->path);
  fs::create_directories(stays->path + "/held");
  panel.onDeleteButton();
  panel.answerDeleteAlert(1);
  EXPECT_EQ(toasts().back(), text("删除文件失败！"));
  EXPECT_EQ(host.picked, std::vector<ZQFileRef>{stays});
  EXPECT_EQ(host.calls, (std::vector<std::string>{"reloaded", "shown"}));
}

}  // namespace zq_files_manager_delete_panel_test
