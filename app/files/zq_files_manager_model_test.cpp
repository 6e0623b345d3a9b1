// The saved files' list: by day, newest first, whichever name form a file
// has; other files and folders left out.
#include "app/files/zq_files_manager_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/system/qmtk_file_util.h"
#include "platform/foundation/paths.h"
#include "player/core/codec_test_support.h"

namespace {

namespace fs = std::filesystem;

class FilesManagerModel : public ::testing::Test {
 protected:
  void SetUp() override { platform::Paths::setAppHome(dir_.File("home")); }
  void TearDown() override { platform::Paths::setAppHome(""); }
  codec_test::TempDir dir_;
};

TEST_F(FilesManagerModel, SavedFilesByDayNewestFirst) {
  EXPECT_TRUE(ZQFilesManagerModel().fileListByDateOrderWithArray().empty());
  const std::string save = QMTKFileUtil::documentsPath() + "/Save";
  fs::create_directories(save + "/2026-12-29-23-00-00-000.jpg");  // a folder
  for (const char *name : {"2026-12-28-09-00-00-000.jpg", "2026-12-29 08-00-00-500_hnvr.mp4",
                           "2026-12-29-08-00-00-400.jpg", "notes.txt"})
    std::ofstream(save + "/" + name) << "x";
  const auto groups = ZQFilesManagerModel().fileListByDateOrderWithArray();
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].day, "2026-12-29");
  ASSERT_EQ(groups[0].list.size(), 2u);
  EXPECT_EQ(fs::path(groups[0].list[0].path).filename(), "2026-12-29 08-00-00-500_hnvr.mp4");
  EXPECT_TRUE(groups[0].list[0].isVideo);
  EXPECT_EQ(groups[0].list[0].thumbPath,
            QMTKFileUtil::cachesPath() + "/Thumb/2026-12-29 08-00-00-500.jpg");
  EXPECT_FALSE(groups[0].list[1].isVideo);
  EXPECT_EQ(groups[1].day, "2026-12-28");
  EXPECT_EQ(ZQFilesManagerModel().newestFile().path, groups[0].list[0].path);
}

}  // namespace
