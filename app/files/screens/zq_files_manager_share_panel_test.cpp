// The files manager's sharing against a host of its own: the notice's
// recording goes by mail at once and becomes the whole selection, a
// snapshot goes the way its sheet is answered and cancel sends nothing;
// before the model is made nothing is shared or picked.
#include "app/files/screens/zq_files_manager_share_panel.h"

#include <QMenu>

#include "app/files/screens/zq_files_manager_services.h"
#include "app/files/screens/zq_files_manager_test_support.h"

namespace zq_files_manager_share_panel_test {

using namespace fm_test;

class Host : public ZQFilesManagerSharePanel::Host {
 public:
  std::shared_ptr<ZQFilesManagerModel> model() override { return store; }
  std::vector<ZQFileRef> &selection() override { return picked; }
  platform::ui::ViewController *screen() override { return &shown; }
  QWidget *shareAnchor() override { return &shown; }
  std::shared_ptr<ZQFilesManagerModel> store;
  std::vector<ZQFileRef> picked;
  platform::ui::ViewController shown;
};

using FilesManagerSharePanel = FilesScreenTest;

TEST_F(FilesManagerSharePanel, ARecordingGoesByMailAndASnapshotTheWayItsSheetIsAnswered) {
  Host host;
  ZQFilesManagerSharePanel panel(host);
  ZQFileBean picture;
  picture.path = "/nonexistent/a.jpg";
  ZQFileBean recording = picture;
  recording.isVideo = true;
  panel.shareFile(recording);
  EXPECT_TRUE(shares.empty());
  EXPECT_TRUE(host.picked.empty()) << "no model, nothing picked";

  host.store = std::make_shared<ZQFilesManagerModel>(zqFilesManagerServices().store);
  auto earlier = std::make_shared<ZQFileBean>(picture);
  earlier->isSelected = true;
  host.picked = {earlier};
  panel.shareFile(recording);
  EXPECT_FALSE(earlier->isSelected);
  ASSERT_EQ(host.picked.size(), 1u);
  EXPECT_TRUE(host.picked[0]->isVideo);
  EXPECT_FALSE(panel.shareSheet);
  for (int answer : {2, 1, 0}) {
    panel.shareFile(picture);
    ASSERT_TRUE(panel.shareSheet);
    EXPECT_EQ(panel.shareSheet->title(), localizedText("请选择分享类型"));
    panel.answerShareSheet(answer);
    EXPECT_FALSE(panel.shareSheet);
  }
  EXPECT_EQ(shares, (std::vector<std::pair<int, size_t>>{{1, 1}, {0, 1}, {1, 1}}));
}

}  // namespace zq_files_manager_share_panel_test
