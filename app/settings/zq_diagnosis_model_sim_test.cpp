// The diagnosis export's model on tools/zeze_sim.py's scripted packs: a
// camera's current pack through three polls, a recorder's history and its
// channels, the busy codes, a close while packing, a second export while one
// runs, and pack names that must not become paths.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/facade/zq_zeze_api.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/settings/zq_diagnosis_model.h"
#include "platform/foundation/foundation_test_support.h"
#include "platform/foundation/paths.h"

using json = nlohmann::json;

namespace {

// The model's wait is replaced by a recorder, so packing loops finish without sleeping, and every
// status write is collected in order. Both lists sit behind one mutex because some tests run the
// export on a second thread, and the hooks run on whichever thread exports.
class DiagnosisModelOnSim : public ns_RirIRE::zeze_test::SimSuite<DiagnosisModelOnSim> {
 protected:
  void SetUp() override {
    SimSuite::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be checked
    // before the simulator is used.
    if (HasFatalFailure()) return;
    // The app home is set through a static call and would outlive this fixture, so TearDown sets
    // it back to empty.
    platform::Paths::setAppHome(home_.path());
    model_.wait = [this](double s) {
      std::lock_guard<std::mutex> g(mutex_);
      waits_.push_back(s);
    };
    // The returned id is not kept: the observer stays for as long as the model, which belongs to
    // the same fixture.
    model_.addStatusObserver([this](int64_t s) {
      std::lock_guard<std::mutex> g(mutex_);
      statuses_.push_back(s);
    });
  }
  void TearDown() override { platform::Paths::setAppHome(""); }

  // Scripts the simulated device's diagnosis answers. It has to run before the export it is meant
  // for, and a test may call it again to change the answers for the next one.
  void script(const json &s) {
    sim_->config(json{{"family_state", {{"diagnosis", {{"script", s}}}}}}.dump());
  }
  // dvrType 0 is a camera and 1 a recorder. A negative channelIndex leaves channelInfo empty,
  // which means the whole device, so the request paths then carry no /Channels/ part.
  void useDevice(int32_t dvrType, int32_t channelIndex = -1) {
    model_.deviceInfo = zeze_app_test::deviceOn(*sim_, "diag", dvrType);
    if (channelIndex < 0) return;
    auto channel = std::make_shared<ZQChannelInfoBean>();
    auto detail = std::make_shared<ZQChannelDetailInfoBean>();
    detail->setChannelIndex(channelIndex);
    detail->setChannelName("Gate");
    channel->setChannelDetailInfo(detail);
    model_.channelInfo = channel;
  }
  // (code, path) of one export on this thread.
  std::pair<int64_t, std::string> exportKey(const std::string &key) {
    // These values survive when the block is never called, so -99 tells an unanswered export from
    // one that failed with a code.
    std::pair<int64_t, std::string> out{-99, "unanswered"};
    model_.exportDiagnosisButtonClickWithFileKey(key, [&](int64_t code, const std::string &path) {
      out = {code, path};
    });
    return out;
  }
  // The diagnosis requests the device answered, as "path?query".
  std::vector<std::string> asked() {
    std::vector<std::string> out;
    for (auto &[target, headers] : sim_->requests())
      if (target.find("Diagnosis") != std::string::npos ||
          target.find("FileDownload") != std::string::npos) {
        // Equal neighbours are folded into one entry, so four status polls in a row appear once
        // and the expected lists do not depend on the number of polls.
        if (out.empty() || out.back() != target) out.push_back(target);
      }
    return out;
  }
  std::vector<int64_t> statuses() {
    std::lock_guard<std::mutex> g(mutex_);
    return statuses_;
  }

  foundation_test::ScratchFolder home_;
  ZQDiagnosisModel model_;
  std::mutex mutex_;
  std::vector<double> waits_;
  std::vector<int64_t> statuses_;
};

// Returns the archive's member names as tar prints them, one per line, or an empty string when tar
// cannot be started. The path is set between single quotes for the shell, so it must not contain
// one itself.
std::string diagnosisListing(const std::string &path) {
  std::string out;
  FILE *p = popen(("tar tzf '" + path + "'").c_str(), "r");
  char buf[256];
  while (p && fgets(buf, sizeof buf, p)) out += buf;
  if (p) pclose(p);
  return out;
}

}  // namespace

TEST_F(DiagnosisModelOnSim, CameraPacksThroughThreePollsThenStoresThePackPrivately) {
  useDevice(0);
  // Each 1 means still packing and costs one wait of 3 seconds; the 2 ends the loop at the fourth
  // poll, so the final 3 is never asked for. The last wait of 0.5 holds the stored state before
  // the status goes on to closed, giving 1, 2, 4.
  script({{"pack_status", {1, 1, 1, 2, 3}}});
  auto [code, path] = exportKey("header");
  ASSERT_EQ(code, 0);
  EXPECT_EQ(path, ZQDiagnosisModel::getDiagnosisFloder() + "/diag_header.tar.gz");
  EXPECT_EQ(statuses(), (std::vector<int64_t>{1, 2, 4}));
  EXPECT_EQ(waits_, (std::vector<double>{3, 3, 3, 0.5}));
  EXPECT_EQ(diagnosisListing(path), "device.log\n");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions: read and write for the owner,
  // nothing for others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string query = "?FilePath=/mnt/diagnosis/diag_header.tar.gz";
  EXPECT_EQ(asked(),
            (std::vector<std::string>{"/ZEZE/V1.0/System/Diagnosis/FileURL",
                                      "/ZEZE/V1.0/System/Diagnosis/PackStatus" + query,
                                      "/ZEZE/V1.0/System/FileDownload/FileStream" + query}));

  // Again in the same visit: the stored copy, no request.
  size_t before = sim_->requests().size();
  // A key already stored in this visit is answered from the local file. The status then ends at
  // local instead of passing through exporting, stored and closed.
  auto again = exportKey("header");
  EXPECT_EQ(again, std::make_pair(int64_t{0}, path));
  EXPECT_EQ(model_.currentDownStatus(), kDiagnosisStatusLocal);
  EXPECT_EQ(sim_->requests().size(), before);
  EXPECT_TRUE(model_.hasLocalDiagnosisFiles());

  model_.deleteAllDiagnosisFiles();
  EXPECT_FALSE(model_.hasLocalDiagnosisFiles());
  // Deleting removes the folder itself, not just the packs in it.
  EXPECT_FALSE(std::filesystem::exists(ZQDiagnosisModel::getDiagnosisFloder()));
}

TEST_F(DiagnosisModelOnSim, RecorderChannelHistoryAndItsPackTakeTheChannelPaths) {
  useDevice(1, 3);
  // The fourth entry has no Size and is left out, so the list below has three.
  script({{"history",
           {{{"FileName", "a.tgz"}, {"Size", 1048576}, {"Time", 1}},
            {{"FileName", "b.tgz"}, {"Size", 1048577}, {"Time", 2}},
            {{"FileName", "c.tgz"}, {"Size", 1536}, {"Time", 3}},
            {{"FileName", "d.tgz"}, {"Time", 4}}}}});
  int64_t code = -99;
  model_.getDiagnosisHistoryListWithResultBlock(
      [&](int64_t c, const ZQDiagnosisModel::History *) { code = c; });
  ASSERT_EQ(code, 0);
  auto list = model_.historyDiagnosisList();
  ASSERT_EQ(list.size(), 3u);
  // Exactly 1048576 bytes is not over one megabyte, so it prints as 1048576 / 1024 = 1024KB. One
  // byte more switches to the MB form, and 1536 / 1024 = 1.5 rounds to 2KB.
  EXPECT_EQ(list[0].size, "1024KB");
  EXPECT_EQ(list[1].size, "1.0MB");
  EXPECT_EQ(list[2].size, "2KB");
  EXPECT_EQ(model_.getTitleName(), "Gate");

  auto [exported, path] = exportKey("b.tgz");
  ASSERT_EQ(exported, 0);
  EXPECT_EQ(path, ZQDiagnosisModel::getDiagnosisFloder() + "/b.tgz");
  EXPECT_TRUE(model_.historyDiagnosisList()[1].hasDown);
  // The listing and the address request go through channel 3, while the download uses the
  // device-wide path. A history pack is already packed, so no PackStatus request appears.
  EXPECT_EQ(asked(), (std::vector<std::string>{
                         "/ZEZE/V1.0/Channels/3/System/Diagnosis/Infos",
                         "/ZEZE/V1.0/Channels/3/System/Diagnosis/FileURL?FileName=b.tgz",
                         "/ZEZE/V1.0/System/FileDownload/FileStream?FilePath=/mnt/diagnosis/"
                         "b.tgz"}));
}

TEST_F(DiagnosisModelOnSim, BusyCodesCountOnlyForTheirKindOfDevice) {
  struct Case {
    int32_t dvrType;
    int64_t code;
    int64_t status;
  };
  // 67 means busy only on a camera and 50226 only on a recorder. Swapped, the same codes end in
  // failed (3) instead of busy (5), yet the caller gets the device's code unchanged each time.
  for (const Case &c : {Case{0, 67, 5}, Case{1, 50226, 5}, Case{0, 50226, 3}, Case{1, 67, 3}}) {
    SCOPED_TRACE(c.code);
    // A fresh model for each case, so no status carries over from the case before.
    ZQDiagnosisModel model;
    model.deviceInfo = zeze_app_test::deviceOn(*sim_, "diag", c.dvrType);
    script({{"busy", c.code}});
    int64_t code = 0;
    model.exportDiagnosisButtonClickWithFileKey("header",
                                                [&](int64_t k, const std::string &) { code = k; });
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(model.currentDownStatus(), c.status);
  }
}

TEST_F(DiagnosisModelOnSim, ClosingWhilePackingStopsThePollsWithoutAnswering) {
  useDevice(0);
  script({{"pack_status", {1}}});
  // The close is written from inside the wait between two polls, on the exporting thread itself,
  // so the test needs no second thread to hit that moment.
  model_.wait = [this](double) { model_.setCurrentDownStatus(kDiagnosisStatusClosed); };
  auto answer = exportKey("header");
  EXPECT_EQ(answer.first, -99) << "a closed export answers nobody";
  size_t polls = 0;
  for (auto &r : asked()) polls += r.find("PackStatus") != std::string::npos;
  EXPECT_EQ(polls, 1u);
  // The busy lock was let go: the next export runs.
  script({{"pack_status", {2}}});
  // The closing hook is taken out so that it cannot close this export too.
  model_.wait = nullptr;
  EXPECT_EQ(exportKey("header").first, 0);
}

// The first export is parked in its poll wait on a second thread while this thread tries another
// one. The refused call answers code 1 with an empty path at once and writes no status.
TEST_F(DiagnosisModelOnSim, ASecondExportIsRefusedAndLeavesTheRunningStatusAlone) {
  useDevice(0);
  script({{"pack_status", {1, 2}}});
  std::mutex m;
  std::condition_variable cv;
  bool waiting = false, go = false;
  model_.wait = [&](double s) {
    // Only the 3 second poll wait parks the runner; the shorter hold after storing passes straight
    // through.
    if (s != 3) return;
    std::unique_lock<std::mutex> lk(m);
    waiting = true;
    cv.notify_all();
    cv.wait(lk, [&] { return go; });
  };
  std::pair<int64_t, std::string> first;
  std::thread runner([&] { first = exportKey("header"); });
  {
    // Once waiting is seen, the first export is certainly past its start and still running, so the
    // second call must meet it.
    std::unique_lock<std::mutex> lk(m);
    cv.wait(lk, [&] { return waiting; });
  }
  auto second = exportKey("header");
  EXPECT_EQ(second, std::make_pair(int64_t{1}, std::string()));
  EXPECT_EQ(model_.currentDownStatus(), kDiagnosisStatusExporting);
  {
    // The flag changes under the mutex, so the runner cannot check it, miss the notification and
    // then sleep for good.
    std::lock_guard<std::mutex> lk(m);
    go = true;
  }
  cv.notify_all();
  // The join comes before first is read, since the runner writes it without a lock.
  runner.join();
  EXPECT_EQ(first.first, 0);
  EXPECT_EQ(model_.currentDownStatus(), kDiagnosisStatusClosed);
}

TEST_F(DiagnosisModelOnSim, TheAddressIsFoundUnderEitherSpelling) {
  useDevice(0);
  // url_member sets the member name under which the device sends the address; code 0 shows that
  // the model read it from there.
  script({{"pack_status", {2}}, {"url_member", "Url"}});
  EXPECT_EQ(exportKey("header").first, 0);
  EXPECT_NE(model_.fileUrl().find("FilePath="), std::string::npos);
}

TEST_F(DiagnosisModelOnSim, APackNameThatIsNotPlainIsRefused) {
  useDevice(1);
  // Both the device's file name and the requested key are "..", a name that would lead out of the
  // pack folder if it were joined to a path.
  script({{"file_name", ".."}});
  auto [code, path] = exportKey("..");
  EXPECT_EQ(code, kDiagnosisUnsafeFileName);
  EXPECT_TRUE(path.empty());
  EXPECT_EQ(model_.currentDownStatus(), kDiagnosisStatusFailed);
  EXPECT_FALSE(model_.hasLocalDiagnosisFiles());
  EXPECT_FALSE(std::filesystem::exists(home_.path() + "/Documents/..diag"));
}

TEST(DiagnosisModelNames, OnlyPlainNamesAreKept) {
  struct Case {
    const char *name;
    bool plain;
  };
  // "." and ".." consist of characters that are accepted in "diag_1.tar.gz", so they need a rule
  // of their own. A space, a percent sign and non-ASCII letters are refused wherever they stand.
  for (const Case &c :
       {Case{"diag_1.tar.gz", true}, Case{"A-b.9", true}, Case{".", false}, Case{"..", false},
        Case{"", false}, Case{"a b", false}, Case{"a%2F..", false}, Case{"名.tgz", false}})
    EXPECT_EQ(ZQDiagnosisModel::isPlainFileName(c.name), c.plain) << c.name;
}

TEST(DiagnosisModelNames, CameraHasNoHistoryAndNeverAnswers) {
  ZQDiagnosisModel model;
  auto camera = std::make_shared<ZQDeviceInfoBean>();
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  // A device type of 0 makes this hand-built device a camera, so the test needs no simulator.
  row->DVRType = 0;
  camera->setLocalDeviceInfo(row);
  model.deviceInfo = camera;
  bool answered = false;
  model.loadHistoryDataWithBlock(
      [&](int64_t, const ZQDiagnosisModel::History *) { answered = true; });
  EXPECT_FALSE(answered);
}

TEST_F(DiagnosisModelOnSim, LeavingDuringAStalledPollCancelsItAndNobodyIsAnswered) {
  useDevice(0);
  // The device holds the poll for 8 seconds, which leaves time to cancel while the request is
  // still open.
  script({{"pack_status", {1}}, {"stall_seconds", 8}});
  std::pair<int64_t, std::string> answer{-99, "unanswered"};
  // The export blocks its thread, so it runs apart and this thread is free to leave the screen.
  std::thread runner([&] { answer = exportKey("header"); });
  // Until the device holds the poll.
  while (sim_->requestsTo("/ZEZE/V1.0/System/Diagnosis/PackStatus").empty())
    std::this_thread::yield();
  while (ZQZezeApi::taskDicInstance().names().empty()) std::this_thread::yield();
  // The poll has reached the device and the app's task is registered by now, so there is something
  // to cancel. Closed is written before the cancel: when the broken poll returns, the export
  // already sees the closed state and stays silent instead of reporting a failure.
  model_.setCurrentDownStatus(kDiagnosisStatusClosed);
  model_.stopZezeMethod();
  runner.join();
  EXPECT_EQ(answer.first, -99);
  EXPECT_EQ(sim_->requestsTo("/ZEZE/V1.0/System/FileDownload/FileStream").size(), 0u);
  EXPECT_TRUE(waits_.empty()) << "the cancelled poll ends the packing step";
}
