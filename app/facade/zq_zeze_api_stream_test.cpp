// The ZEZE client's streamed download on tools/zeze_sim.py: the body reaches
// the writer piece by piece after the challenge round, the device's JSON
// answers keep their codes and write nothing, and error pages, refusing
// writers, the size cap and a cancel all end the download as failures.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "app/facade/zq_zeze_api.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"

namespace {

using nlohmann::json;
using zeze_app_test::envelope;
using zeze_app_test::route;
using zeze_app_test::SimDevice;

// The query belongs to the request only. The simulator's routes and its request counts go by the
// path before the question mark.
const std::string kStreamTarget =
    std::string(ZQZezeApi::kFileStreamPath) + "?FilePath=/mnt/diagnosis/a.tar.gz";

class ZezeStreamDownload : public ns_RirIRE::zeze_test::SimSuite<ZezeStreamDownload> {
 protected:
  void SetUp() override {
    SimSuite::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it is checked here
    // before sim_ is dereferenced.
    if (HasFatalFailure()) return;
    ZQPublicUtil::useStorage(&store_);
    device_ = zeze_app_test::deviceOn(*sim_);
  }
  void TearDown() override {
    // The cap belongs to the process and outlives a test, so the one lowered by the cap test is
    // put back here. The storage is detached because store_ dies with the fixture.
    ZQZezeApi::setMaxDownloadBytes(ZQZezeApi::kMaxDownloadBytes);
    ZQPublicUtil::useStorage(nullptr);
  }

  // The code starts at 99, which no case expects, so a handler that never ran cannot pass for a
  // result.
  struct Result {
    int calls = 0;
    int64_t code = 99;
    json reply;
    std::string written;
    int pieces = 0;
  };
  // Both callbacks write to a local by reference, which holds because the download has ended when
  // the call returns. A refusing writer still records the piece it refuses, so the tests can count
  // how often it was asked.
  Result download(bool writerRefuses = false) {
    Result r;
    ZQZezeApi::getDiagnosisFileDownloadToWriterWithDeviceInfo(
        device_, kStreamTarget,
        [&](const char *data, std::size_t size) {
          ++r.pieces;
          r.written.append(data, size);
          return !writerRefuses;
        },
        [&](int64_t code, const json &reply) {
          ++r.calls;
          r.code = code;
          r.reply = reply;
        });
    return r;
  }
  size_t streamRequests() { return sim_->requestsTo(ZQZezeApi::kFileStreamPath).size(); }

  ScratchStorage s_;
  ZQAppStorage store_{*s_.defaults};
  std::shared_ptr<ZQDeviceInfoBean> device_;
};

}  // namespace

TEST_F(ZezeStreamDownload, TheBodyReachesTheWriterAfterTheChallengeRound) {
  // The length is given because the bytes are not meant as text: one control byte, three letters
  // and another control byte make 5.
  const std::string small("\x01raw\x7f", 5);
  std::string large(300000, '\0');
  // The letters run a, h, o, v, c (4 * 7 % 26 is 2) and repeat only after 26 bytes, so swapped or
  // lost pieces show up in the comparison.
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>('a' + i * 7 % 26);
  for (const std::string &body : {small, large}) {
    SCOPED_TRACE(body.size());
    sim_->reset();
    // Forgetting the stored challenge makes each body start with an unauthorised try, which is why
    // two requests are expected for both.
    device_->setAuthDic({});
    route(*sim_, "GET " + std::string(ZQZezeApi::kFileStreamPath), {{"body", body}});
    const Result r = download();
    EXPECT_EQ(r.calls, 1);
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.written, body);
    EXPECT_EQ(r.reply["Length"], body.size());
    EXPECT_EQ(streamRequests(), 2u) << "one challenged try, one answered";
  }
}

TEST_F(ZezeStreamDownload, RefusalsAndFailuresWriteNothing) {
  const std::string stream = "GET " + std::string(ZQZezeApi::kFileStreamPath);
  const struct {
    const char *config;  // the device's settings, or ""
    json answer;         // the stream route's answer
    int64_t code;
  } cases[] = {
      {"", {{"json", envelope(60004)}}, 60004},
      {"", {{"status", 500}, {"json", envelope(7)}}, 7},
      {"", {{"json", {{"Other", 1}}}}, -1},
      {"", {{"status", 500}, {"body", "<html>device error</html>"}}, -1},
      {"", {{"status", 404}, {"body", "not here"}}, -1},
      {"", {{"drop", true}}, -1},
      {R"({"password": "other"})", {{"body", "never sent"}}, 401},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.answer.dump());
    sim_->reset();
    // The settings go in after the reset, and only for the row that has any; the others run on the
    // simulator's defaults.
    if (*c.config) sim_->config(c.config);
    device_->setAuthDic({});
    route(*sim_, stream, c.answer);
    const Result r = download();
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(r.code, c.code);
    EXPECT_TRUE(r.reply.is_null());
    // Error pages must not end up in the caller's file, even though their bytes arrive on the same
    // connection as a real download would.
    EXPECT_TRUE(r.written.empty()) << r.written;
  }
}

TEST_F(ZezeStreamDownload, ARefusingWriterStopsTheDownload) {
  route(*sim_, "GET " + std::string(ZQZezeApi::kFileStreamPath),
        {{"body", std::string(200000, 'x')}});
  const Result r = download(true);
  EXPECT_EQ(r.code, -1);
  // One piece out of 200000 bytes shows that the first refusal is enough: the writer is not asked
  // again.
  EXPECT_EQ(r.pieces, 1);
}

TEST_F(ZezeStreamDownload, ABodyOverTheCapEndsWithItsOwnCode) {
  ZQZezeApi::setMaxDownloadBytes(100000);
  route(*sim_, "GET " + std::string(ZQZezeApi::kFileStreamPath),
        {{"body", std::string(300000, 'x')}});
  const Result r = download();
  EXPECT_EQ(r.code, ZQZezeApi::kDownloadTooLarge);
  // The writer may already have received bytes when the cap is noticed, so only the upper bound is
  // certain.
  EXPECT_LE(r.written.size(), 100000u);
}

TEST_F(ZezeStreamDownload, TheDiagnosisCancelEndsAStreamedDownload) {
  route(*sim_, "GET /ZEZE/V1.0/System/DeviceInfo", {{"json", envelope(0)}});
  ASSERT_EQ(download().calls, 1);  // learns the challenge: one request below
  sim_->reset();
  route(*sim_, "GET " + std::string(ZQZezeApi::kFileStreamPath), {{"delay", 20}, {"body", "late"}});
  // Written by the download's thread and read here, hence atomic.
  std::atomic<int64_t> code{99};
  std::thread t([&] { code = download().code; });
  const std::string name = "diagnosis_getDiagnosisFileDownloadWithDeviceInfo";
  auto registered = [&] {
    for (const auto &n : ZQZezeApi::taskDicInstance().names())
      if (n == name) return true;
    return false;
  };
  // Waits for both signs: the name in the register, without which the cancel finds nothing, and
  // the request at the device, which shows that the exchange is really under way.
  while (!registered() || streamRequests() == 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ZQZezeApi::taskDicInstance().cancelTasksContaining("diagnosis");
  t.join();
  EXPECT_EQ(code, -1);
}
