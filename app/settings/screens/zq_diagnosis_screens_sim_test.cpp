// The diagnosis export screen on tools/zeze_sim.py: a camera's pack
// exported through the loading card and shared, shared again from the phone,
// the leave question deleting the packs; a recorder's channel choice.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/facade/zq_zeze_test_support.h"
#include "app/file_cells/screens/zq_system_share_util.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/settings/screens/zq_device_list_view_controller.h"
#include "app/settings/screens/zq_diagnosis_export_view_controller.h"
#include "platform/foundation/foundation_test_support.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/paths.h"

using json = nlohmann::json;

namespace {

// Returns null when the box is null or when none of its buttons has exactly this text, so the
// labels asked for below must match the alert's own wording.
QAbstractButton *diagnosisAlertButton(QMessageBox *box, const QString &text) {
  for (QAbstractButton *b : box ? box->buttons() : QList<QAbstractButton *>())
    if (b->text() == text) return b;
  return nullptr;
}

// Lists the archive with the system tar, one entry name per line, newline included. A name longer
// than the 256-byte buffer arrives in pieces that are joined again by the append. If tar can't be
// started, the listing is empty.
std::string diagnosisTarListing(const std::string &path) {
  std::string out;
  FILE *p = popen(("tar tzf '" + path + "'").c_str(), "r");
  char buf[256];
  while (p && fgets(buf, sizeof buf, p)) out += buf;
  if (p) pclose(p);
  return out;
}

class DiagnosisScreensOnSim : public ns_RirIRE::zeze_test::SimSuite<DiagnosisScreensOnSim> {
 protected:
  void SetUp() override {
    SimSuite::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so without this check
    // the set-up would go on without a working simulator.
    if (HasFatalFailure()) return;
    platform::Paths::setAppHome(home_.path());
    // Takes the place of the share sheet and keeps the text of each shared item. For an exported
    // pack that text is its path on the phone. The list is not cleared within a test, so its size
    // counts the shares so far.
    ZQSystemShareUtil::setPresenter(
        [this](const std::vector<ZQShareOutput> &items, platform::ui::ViewController *, QWidget *) {
          for (const auto &i : items) shared_.push_back(i.text);
        });
  }
  void TearDown() override {
    // The presenter captures this fixture, so it is taken away before anything else. The screens
    // are deleted before the queue is drained, so blocks still waiting run with their views gone,
    // while the app home is still the scratch folder.
    ZQSystemShareUtil::setPresenter(nullptr);
    delete nav_;
    platform::mainQueue()->drain();
    platform::Paths::setAppHome("");
  }
  ZQDiagnosisExportViewController *openCamera() {
    auto *screen = new ZQDiagnosisExportViewController;
    auto &vm = screen->viewModel();
    // The view model is filled in before the screen is pushed, because opening it already reads
    // the device for the title and for the choice between camera and recorder.
    vm->isConnected = [] { return true; };
    vm->diagnosisModel().deviceInfo = zeze_app_test::deviceOn(*sim_, "门口摄像机", 0);
    // Waits are recorded instead of slept, which keeps the test quick and lets it check the
    // polling schedule.
    vm->diagnosisModel().wait = [this](double s) { waits_.push_back(s); };
    nav_ = new ZQBaseNavigationController;
    // An empty screen goes underneath, so that leaving the export screen has somewhere to go back
    // to.
    nav_->pushViewController(new platform::ui::ViewController, false);
    nav_->pushViewController(screen, false);
    nav_->resize(375, 667);
    nav_->show();
    return screen;
  }
  bool waitFor(const std::function<bool()> &until) {
    return platform::mainQueue()->runUntil(until, 20);
  }

  foundation_test::ScratchFolder home_;
  ZQBaseNavigationController *nav_ = nullptr;
  std::vector<std::string> shared_;
  std::vector<double> waits_;
};

}  // namespace

TEST_F(DiagnosisScreensOnSim, CameraPackIsSharedThenSharedAgainThenLeavingAsksAndDeletes) {
  sim_->config(
      json{{"family_state", {{"diagnosis", {{"script", {{"pack_status", {1, 1, 1, 2}}}}}}}}}
          .dump());
  // A pack left from an earlier visit goes when the screen opens.
  const std::string folder = home_.path() + "/Documents/DiagnosisFiles";
  std::filesystem::create_directories(folder);
  // An empty file is enough here, as only its existence is checked.
  std::FILE *old = std::fopen((folder + "/old.tgz").c_str(), "w");
  if (old) std::fclose(old);
  ZQDiagnosisExportViewController *screen = openCamera();
  // Nothing pumps the main queue between opening and this check, so the old pack must be gone by
  // the time openCamera returns.
  EXPECT_FALSE(std::filesystem::exists(folder + "/old.tgz"));
  ZQDiagnosisPageView *page = screen->diagnosisPageView();
  ASSERT_TRUE(page && page->headerView);
  EXPECT_EQ(page->headerView->titleLabel->text(), "诊断信息");
  EXPECT_EQ(page->tableView, nullptr) << "a camera has no history";
  EXPECT_EQ(screen->navigationTitleLabel->text(), "门口摄像机");

  page->headerView->exportButton->click();
  ASSERT_TRUE(waitFor([&] { return !shared_.empty(); }));
  // The script answers 1, 1, 1 and then 2. That gives three waits of 3, one for each unfinished
  // answer, and a last one of 0.5.
  EXPECT_EQ(waits_, (std::vector<double>{3, 3, 3, 0.5}));
  ASSERT_EQ(shared_.size(), 1u);
  EXPECT_EQ(shared_[0], folder + "/diag_header.tar.gz");
  EXPECT_EQ(diagnosisTarListing(shared_[0]), "device.log\n");
  EXPECT_FALSE(page->isLoadingShown());
  // Hiding the card does not destroy it, so its last state can still be read here.
  EXPECT_EQ(page->loadingView->loadDescirptionLabel->text(), "下载成功！");
  EXPECT_EQ(page->headerView->subLabel->text(), "已下载");

  // Again: from the phone, no request.
  const size_t asked = sim_->requests().size();
  page->headerView->exportButton->click();
  ASSERT_TRUE(waitFor([&] { return shared_.size() == 2; }));
  EXPECT_EQ(shared_[1], shared_[0]);
  EXPECT_EQ(sim_->requests().size(), asked);

  // Leaving asks; "取消" stays, "确定" deletes and leaves.
  screen->popToPrePage();
  ASSERT_TRUE(screen->leaveAlert());
  diagnosisAlertButton(screen->leaveAlert(), "取消")->click();
  // No event loop is running to carry out deleteLater, so deferred deletes are flushed by hand.
  // leaveAlert() is read from a QPointer, which turns null once its box is destroyed, so the next
  // question is not mistaken for this one.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(nav_->topViewController(), screen);
  EXPECT_TRUE(std::filesystem::exists(shared_[0]));
  screen->popToPrePage();
  ASSERT_TRUE(screen->leaveAlert());
  diagnosisAlertButton(screen->leaveAlert(), "确定")->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_NE(nav_->topViewController(), screen);
}

TEST_F(DiagnosisScreensOnSim, BusyCameraShowsTheBusyCardUntilItsButton) {
  sim_->config(json{{"family_state", {{"diagnosis", {{"script", {{"busy", 67}}}}}}}}.dump());
  ZQDiagnosisExportViewController *screen = openCamera();
  ZQDiagnosisPageView *page = screen->diagnosisPageView();
  page->headerView->exportButton->click();
  // The card is built the first time it is shown, so the pointer has to be checked before its
  // label is read.
  ASSERT_TRUE(waitFor([&] {
    return page->loadingView &&
           page->loadingView->loadDescirptionLabel->text() == "设备正忙，请稍候再试";
  }));
  EXPECT_TRUE(page->isLoadingShown());
  EXPECT_FALSE(screen->gestureRecognizerShouldBegin(nullptr)) << "no swipe while the card is up";
  // No question is answered here: in the busy state the button closes the card directly, unlike
  // during packing.
  page->loadingView->loadButton->click();
  ASSERT_TRUE(waitFor([&] { return !page->isLoadingShown(); }));
  EXPECT_TRUE(shared_.empty());
}

TEST_F(DiagnosisScreensOnSim, ClosingACameraExportWhilePackingAsksThenStopsThePolls) {
  sim_->config(
      json{{"family_state", {{"diagnosis", {{"script", {{"pack_status", {1}}}}}}}}}.dump());
  ZQDiagnosisExportViewController *screen = openCamera();
  ZQDiagnosisPageView *page = screen->diagnosisPageView();
  auto &model = screen->viewModel()->diagnosisModel();
  // The second wait between polls is where the user answers "是": the pass
  // is held there until the question is up, so the card is still packing
  // when it is tapped.
  std::atomic<int> polls{0};
  // Atomic because the test thread sets it while the export pass is held inside the wait hook
  // below.
  std::atomic<bool> asked{false};
  model.wait = [&](double) {
    // Just the second wait is held; the first and any after the second return at once.
    if (++polls != 2) return;
    // 10000 steps of 1 ms limit the hold to roughly ten seconds, so a question that never appears
    // fails the test instead of hanging it.
    for (int i = 0; i < 10000 && !asked; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Sets the closed status directly in place of a tap on "是"; the alert itself is not clicked.
    model.setCurrentDownStatus(kDiagnosisStatusClosed);
  };
  page->headerView->exportButton->click();
  ASSERT_TRUE(waitFor([&] { return page->isLoadingShown(); }));
  page->loadingView->loadButton->click();
  asked = true;
  ASSERT_TRUE(screen->alertVC()) << "a camera's download asks first";
  ASSERT_TRUE(waitFor([&] { return !page->isLoadingShown(); }));
  // Digest authentication can send a request first without credentials and then again with them.
  // Counting those whose headers carry "response=" counts each poll once.
  size_t packPolls = 0;
  for (auto &[target, headers] : sim_->requests())
    packPolls += target.find("PackStatus") != std::string::npos &&
                 headers.find("response=") != std::string::npos;
  // The pass is closed during its second wait, so a third poll would mean that it went on after
  // closing.
  EXPECT_LE(packPolls, 2u);
  EXPECT_TRUE(shared_.empty());
  EXPECT_TRUE(screen->viewModel()->popVCWithIsGesture(false));
}

TEST_F(DiagnosisScreensOnSim, RecorderChannelsOpenTheExportForTheRecorderOrAChannel) {
  auto recorder = zeze_app_test::deviceOn(*sim_, "仓库录像机", 1);
  auto *screen = new ZQDeviceListViewController;
  screen->openWith(ZQDeviceListInput{recorder});
  screen->networkStatus = [] { return int64_t{1}; };
  screen->channelStore = [](const std::string &) {
    ZQDiagnosisChannels channels;
    for (int i = 1; i <= 3; ++i) {
      auto channel = std::make_shared<ZQChannelInfoBean>();
      auto detail = std::make_shared<ZQChannelDetailInfoBean>();
      detail->setChannelIndex(i);
      detail->setChannelName("通道" + std::to_string(i));
      // Channel 2 gets status 0 and the others 1, so the list should keep channels 1 and 3.
      detail->setStatusCode(i == 2 ? 0 : 1);
      channel->setChannelDetailInfo(detail);
      channels.push_back(channel);
    }
    return channels;
  };
  nav_ = new ZQBaseNavigationController;
  nav_->pushViewController(screen, false);
  nav_->resize(375, 667);
  nav_->show();
  ASSERT_EQ(screen->channelArray.size(), 2u) << "only online channels";
  EXPECT_EQ(screen->navigationTitleLabel->text(), "导出诊断信息");
  // Two channels fill rows 0 and 1; row 2 is past the end and must give null rather than read
  // outside the list.
  EXPECT_EQ(screen->tableViewModel->modelsAtIndexPath({0, 2}), nullptr);

  // Row 1 is the second online channel, 通道3. Opening 通道2 would mean that rows were matched against
  // the unfiltered list.
  screen->tableViewModel->didSelectRowAtIndexPath(screen->deviceTableView, {0, 1});
  ASSERT_TRUE(screen->lastOpened());
  EXPECT_EQ(screen->lastOpened()->navigationTitleLabel->text(), "通道3");
  EXPECT_EQ(screen->lastOpened()->viewModel()->diagnosisModel().channelInfo,
            screen->channelArray[1]);
  nav_->popViewControllerAnimated(false);

  screen->headerButtonClicked();
  ASSERT_TRUE(screen->lastOpened());
  EXPECT_EQ(screen->lastOpened()->navigationTitleLabel->text(), "仓库录像机");
  // A null channel is how the export is told to cover the whole recorder.
  EXPECT_EQ(screen->lastOpened()->viewModel()->diagnosisModel().channelInfo, nullptr);
}

TEST_F(DiagnosisScreensOnSim, RecorderHistoryListsItsPacksAndExportsOneWithoutPolling) {
  sim_->config(json{{"family_state",
                     {{"diagnosis",
                       {{"script",
                         {{"history",
                           {{{"FileName", "a.tgz"}, {"Size", 1048576}, {"Time", 1}},
                            {{"FileName", "b.tgz"}, {"Size", 1536}, {"Time", 2}}}}}}}}}}}
                   .dump());
  auto *screen = new ZQDiagnosisExportViewController;
  auto &vm = screen->viewModel();
  vm->isConnected = [] { return true; };
  vm->diagnosisModel().deviceInfo = zeze_app_test::deviceOn(*sim_, "仓库录像机", 1);
  nav_ = new ZQBaseNavigationController;
  nav_->pushViewController(screen, false);
  nav_->resize(375, 667);
  nav_->show();
  ZQDiagnosisPageView *page = screen->diagnosisPageView();
  EXPECT_EQ(page->headerView->titleLabel->text(), "当日诊断信息");
  ASSERT_TRUE(page->tableView);
  ASSERT_TRUE(waitFor([&] { return page->tableViewModel->dataSource.size() == 2; }));
  EXPECT_FALSE(page->noHistoryLabel->isVisible());
  // This reference points into the table's own list, which is cleared and refilled when the
  // history block reports again, so it is not used after the export starts.
  const auto &first =
      std::any_cast<const ZQDiagnosisHistoryBean &>(page->tableViewModel->dataSource[0]);
  // 1048576 bytes / 1024 = 1024, shown in KB and not turned into MB.
  EXPECT_EQ(first.size, "1024KB");

  // Passes the file name just as a tap on the row's button would, with no source view.
  vm->exportDiagnosisButtonClick(nullptr, "b.tgz");
  ASSERT_TRUE(waitFor([&] { return !shared_.empty(); }));
  EXPECT_EQ(shared_[0], home_.path() + "/Documents/DiagnosisFiles/b.tgz");
  EXPECT_TRUE(sim_->requestsTo("/ZEZE/V1.0/System/Diagnosis/PackStatus").empty());
  // The row is looked up afresh on each pass, because the table holds copies that get replaced
  // when the list is refilled with the new download flag.
  ASSERT_TRUE(waitFor([&] {
    return std::any_cast<const ZQDiagnosisHistoryBean &>(page->tableViewModel->dataSource[1])
        .hasDown;
  }));
}
