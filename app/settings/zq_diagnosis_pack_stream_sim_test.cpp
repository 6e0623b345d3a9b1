// A large diagnosis pack on tools/zeze_sim.py arrives whole without the
// process holding it in memory, and a download cut mid-way or stopped at the
// size cap leaves no file behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/facade/zq_zeze_api.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/settings/zq_diagnosis_model.h"
#include "platform/foundation/foundation_test_support.h"
#include "platform/foundation/paths.h"
#include "sdk/http/http.h"

using json = nlohmann::json;

namespace {

// The process's peak resident size so far, in kB ("VmHWM").
long streamPeakRssKb() {
  // This mark only rises as the process runs, so the difference of two readings is how far the
  // peak grew in between. The prefix "VmHWM:" is six characters long; stol skips the blanks after
  // it and stops before the unit. -1 means the line was not found.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// sha256sum prints 64 hex digits before the file name, and only those are kept. Hashing in a
// separate process keeps the pack out of this one's memory. Without output the result is empty and
// matches no digest.
std::string streamSha256(const std::string &path) {
  std::string out;
  FILE *p = popen(("sha256sum '" + path + "'").c_str(), "r");
  char buf[128];
  if (p && fgets(buf, sizeof buf, p)) out = std::string(buf).substr(0, 64);
  if (p) pclose(p);
  return out;
}

class DiagnosisPackStreamOnSim : public ns_RirIRE::zeze_test::SimSuite<DiagnosisPackStreamOnSim> {
 protected:
  void SetUp() override {
    SimSuite::SetUp();
    if (HasFatalFailure()) return;
    platform::Paths::setAppHome(home_.path());
    // Poll waits and the stored state's hold return at once.
    model_.wait = [](double) {};
    model_.deviceInfo = zeze_app_test::deviceOn(*sim_, "diag", 0);
  }
  void TearDown() override {
    // The cap is static and would reach into the next test, so it is restored here, which also
    // happens after a failed assertion.
    ZQZezeApi::setMaxDownloadBytes(ZQZezeApi::kMaxDownloadBytes);
    platform::Paths::setAppHome("");
  }
  void script(const json &s) {
    sim_->config(json{{"family_state", {{"diagnosis", {{"script", s}}}}}}.dump());
  }
  // The diagnosis family's state as the device keeps it.
  json familyState() {
    std::string reply;
    // An empty object changes no setting; the reply is wanted for the state it carries.
    ns_RirIRE::httpPutAll(sim_->url("/__sim/config"), "", "{}", reply);
    return json::parse(reply, nullptr, false)["family_state"]["diagnosis"];
  }
  std::pair<int64_t, std::string> exportHeader() {
    std::pair<int64_t, std::string> out{-99, "unanswered"};
    model_.exportDiagnosisButtonClickWithFileKey("header",
                                                 [&](int64_t code, const std::string &path) {
                                                   out = {code, path};
                                                 });
    return out;
  }
  // Files of the pack folder, temporary ones included.
  size_t folderFiles() {
    // With the error code, a folder that does not exist counts as zero files instead of throwing,
    // which matters after an export that stored nothing.
    std::error_code e;
    size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(ZQDiagnosisModel::getDiagnosisFloder(), e);
         !e && it != std::filesystem::directory_iterator(); ++it)
      ++n;
    return n;
  }

  foundation_test::ScratchFolder home_;
  ZQDiagnosisModel model_;
};

}  // namespace

TEST_F(DiagnosisPackStreamOnSim, ALargePackArrivesWholeWithoutBeingHeldInMemory) {
  // Large enough that holding it would show. The simulator makes a random
  // pack as it sends it, so the download's 10 s of silence measure the
  // download, not the packing, on a loaded machine.
  const long packBytes = 64L << 20;
  script({{"pack_status", {2}}, {"pack_bytes", packBytes}, {"pack_random", true}});
  const long before = streamPeakRssKb();
  auto [code, path] = exportHeader();
  // Read before any check, so that parsing the state and comparing the file cannot add to the
  // measured growth.
  const long after = streamPeakRssKb();
  RecordProperty("peak_rss_growth_kb", std::to_string(after - before));
  ASSERT_EQ(code, 0);
  const json state = familyState();
  // Fatal on purpose: the checks below read members of this state.
  ASSERT_TRUE(state.contains("pack_sha256")) << state.dump();
  EXPECT_EQ(static_cast<long>(std::filesystem::file_size(path)), state["pack_size"].get<long>());
  // Random content does not compress, so the finished archive is larger than the bytes asked for.
  EXPECT_GT(state["pack_size"].get<long>(), packBytes);
  EXPECT_EQ(streamSha256(path), state["pack_sha256"].get<std::string>());
  // The pack is 64 << 20 bytes, or 65536 kB, and the limit is 32 << 10 = 32768 kB. Holding the
  // pack whole would pass the limit by far, while piecewise buffers stay well below it.
  EXPECT_LT(after - before, 32L << 10) << "peak RSS grew by " << (after - before) << " kB";
  EXPECT_EQ(folderFiles(), 1u) << "only the pack, no temporary file";
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(DiagnosisPackStreamOnSim, ADownloadCutMidwayLeavesNoFile) {
  // The connection ends after 300000 of at least 1048576 bytes, so part of the pack has already
  // been received when the download fails. That part must be gone afterwards and the pack must not
  // be registered as stored.
  script({{"pack_status", {2}},
          {"pack_bytes", 1 << 20},
          {"pack_random", true},
          {"cut_after", 300000}});
  auto [code, path] = exportHeader();
  EXPECT_EQ(code, -1);
  EXPECT_TRUE(path.empty());
  EXPECT_EQ(model_.currentDownStatus(), kDiagnosisStatusFailed);
  EXPECT_FALSE(model_.hasLocalDiagnosisFiles());
  EXPECT_EQ(folderFiles(), 0u);
}

TEST_F(DiagnosisPackStreamOnSim, APackOverTheCapStopsWithItsCodeAndLeavesNoFile) {
  // The cap is about a tenth of the pack, so the download is stopped by the app rather than the
  // device and reports its own code, not the -1 of a broken connection.
  ZQZezeApi::setMaxDownloadBytes(100000);
  script({{"pack_status", {2}}, {"pack_bytes", 1 << 20}, {"pack_random", true}});
  auto [code, path] = exportHeader();
  EXPECT_EQ(code, ZQZezeApi::kDownloadTooLarge);
  EXPECT_EQ(model_.currentDownStatus(), kDiagnosisStatusFailed);
  EXPECT_EQ(folderFiles(), 0u);
}

TEST_F(DiagnosisPackStreamOnSim, TheDevicesJsonRefusalKeepsItsCodeAndWritesNothing) {
  script({{"pack_status", {2}}});
  // Only the download's answer is replaced; the address and the pack status still come from the
  // script, so the export gets as far as the download. The JSON body must be read as a refusal and
  // not be kept as a pack.
  zeze_app_test::route(*sim_, "GET /ZEZE/V1.0/System/FileDownload/FileStream",
                       {{"json", zeze_app_test::envelope(60004)}});
  auto [code, path] = exportHeader();
  EXPECT_EQ(code, 60004);
  EXPECT_EQ(folderFiles(), 0u);
}
