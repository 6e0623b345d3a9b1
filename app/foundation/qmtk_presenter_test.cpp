/*
 * Installs a fresh recording presenter for each test and compares the full list of recorded calls,
 * so extra, missing or reordered calls fail too. A log sink collects the Info lines next to it,
 * which shows which requests are logged as well as shown. Both are process-wide, so TearDown puts
 * them back.
 */
#include "app/foundation/qmtk_presenter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/logger.h"

namespace {

using Call = QMTKRecordingPresenter::Call;

class PresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    recorder_ = std::make_shared<QMTKRecordingPresenter>();
    setQMTKPresenter(recorder_);
    // The sink holds a pointer to this fixture, so it must be taken out in TearDown before the
    // fixture is destroyed.
    platform::Logger::setSink([this](platform::LogLevel level, const std::string &line) {
      if (level == platform::LogLevel::Info) lines_.push_back(line);
    });
  }
  void TearDown() override {
    platform::Logger::setSink(nullptr);
    setQMTKPresenter(nullptr);
  }
  std::shared_ptr<QMTKRecordingPresenter> recorder_;
  std::vector<std::string> lines_;
};

TEST_F(PresenterTest, ToastsShowThreeSecondsAndLogAllButThePlainOne) {
  QMTKToast::showWithText("a");
  QMTKToast::showWarnWithText("b");
  QMTKToast::showErrorWithText("c");
  QMTKToast::showTopWithText("d");
  // The numbers are kind, place and seconds: kind 1 is Warning and 2 is Error, and place 1 is Top.
  const std::vector<Call> want = {{"toast", "a", 0, 0, 3.0},
                                  {"toast", "b", 1, 0, 3.0},
                                  {"toast", "c", 2, 0, 3.0},
                                  {"toast", "d", 0, 1, 3.0}};
  EXPECT_EQ(recorder_->calls(), want);
  // The plain toast "a" leaves no line, so the lines belong to b, c and d, and index 2 is the one
  // for d.
  ASSERT_EQ(lines_.size(), 3u);
  EXPECT_NE(lines_[0].find(" [Line "), std::string::npos);
  EXPECT_NE(lines_[0].find("\n\tb"), std::string::npos);
  EXPECT_NE(lines_[2].find("\n\td"), std::string::npos);
}

TEST_F(PresenterTest, HudStates) {
  QMTKProgressHUD::showLoadingWithMessage("ignored");
  QMTKProgressHUD::dismissWithSuccessMessage("ok");
  QMTKProgressHUD::dismissWithErrorMessage("bad");
  QMTKProgressHUD::dismiss();
  // One loading request makes two calls, the configuration and then state 0, and its text is
  // dropped. Success is 2, Error 3 and Hidden 1.
  const std::vector<Call> want = {{"config", "", 0, 0, 0},
                                  {"hud", "", 0, 0, 0},
                                  {"hud", "ok", 2, 0, 1.0},
                                  {"hud", "bad", 3, 0, 1.0},
                                  {"hud", "", 1, 0, 0}};
  EXPECT_EQ(recorder_->calls(), want);
  const QMTKHudConfig config = recorder_->lastConfig();
  EXPECT_EQ(config.presentationStyle, 6);
  EXPECT_EQ(config.overlayMode, 1);
  EXPECT_EQ(config.animationSeconds, 0.63);
  ASSERT_EQ(config.animationImages.size(), 20u);
  EXPECT_EQ(config.animationImages.front(), "loading00");
  EXPECT_EQ(config.animationImages.back(), "loading19");
  // Of the HUD calls only the error message is logged.
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_NE(lines_[0].find("\n\tbad"), std::string::npos);
}

TEST_F(PresenterTest, SoundsPlayOnlyFromTheResourceFolder) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const auto folder =
      std::filesystem::temp_directory_path() / ("qmtk_sound_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // looked up.
  std::ofstream(folder / "ding.caf") << "x";
  QMTKSoundUtil::setResourceFolder(folder.string());
  QMTKSoundUtil::playSound("ding", "caf");
  // This name has no file behind it, and the next is refused for its slash although the name
  // without "../" exists. Neither reaches the recorder.
  QMTKSoundUtil::playSound("missing", "caf");
  QMTKSoundUtil::playSound("../ding", "caf");
  QMTKSoundUtil::vibrate();
  const std::vector<Call> want = {{"sound", (folder / "ding.caf").string(), 0, 0, 0},
                                  {"vibrate", "", 4095, 0, 0}};
  EXPECT_EQ(recorder_->calls(), want);
  // TearDown does not reset the folder, so it is emptied here; with an empty folder playSound
  // returns at once.
  QMTKSoundUtil::setResourceFolder("");
  std::filesystem::remove_all(folder);
}

}  // namespace
