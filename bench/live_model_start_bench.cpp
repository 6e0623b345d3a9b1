// What the live model adds to starting STREAMS live views of one channel:
// a page of STREAMS panes started with ZQLiveModel::startCurrentPageCell
// (the reconciler thread, the operation queue of 16, each pane's channel
// state) against STREAMS flat ZQTalvexSDK::startLiveWithChannlInfo calls on
// as many threads released together, on one device record logged in with
// ZQTalvexSDK::localLoginSDK3. Both are timed from the request to each
// stream's first decoded picture: on the flat side the first call of the
// stream's picture callback, on the model's side the moment the live
// callbacks have copied a picture into the pane (its `hasFrameData`, polled
// every 200 µs). ROUNDS rounds, the two sides interleaved (each goes first
// in every other round); the password comes from TALVEX_PASSWORD.
//
//   live_model_start_bench ADDRESS PORT USER CHANNEL STREAMS ROUNDS
//
// Prints one line per round and side and two summary lines
//   side=flat|model streams=N rounds=R median_mean_ms=X median_max_ms=Y failures=F
// that bench/run_live_start.sh compares.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <latch>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench_round_times.h"
#include "bench_sdk3_device.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_talvex_sdk_live.h"
#include "app/live/zq_live_model.h"
#include "sdk/api/talvex_sdk_api.h"
#include "vextal/base/vextal_sdk_api.h"

// After the VexTal records, which it reads without including them.
#include "app/live/zq_live_callbacks.h"

namespace {

using Clock = std::chrono::steady_clock;
using zq_live::ZQLiveModel;

// One round's times of a side: its line, then kept for the medians.
void modelBenchRound(BenchRoundTimes &side, const char *name, int round,
                     const std::vector<double> &ms) {
  const BenchRoundTimes::Round r = side.add(ms);
  std::printf("side=%s round=%d streams=%zu ok=%d mean_ms=%.1f max_ms=%.1f\n", name, round,
              ms.size(), r.ok, r.mean, r.worst);
  std::fflush(stdout);
}

double modelBenchMs(Clock::time_point t0, Clock::time_point t1) {
  return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

ZQLiveModel::Channel modelBenchChannel(const ZQLiveModel::Device &device, int channel) {
  auto record = std::make_shared<ZQChannelInfoBean>();
  record->setDeviceId(device->deviceId());
  record->channelDetailInfo()->setChannelIndex(channel);
  record->previewInfoBean()->setLiveStreamType(1);
  return record;
}

// The first picture of each flat stream, by play handle.
std::mutex modelBenchFirstLock;
std::map<void *, Clock::time_point> modelBenchFirstByHandle;

void modelBenchFlatPicture(void *handle, tagTALVEXPictureDataV30 *, void *) {
  const auto now = Clock::now();
  std::lock_guard<std::mutex> g(modelBenchFirstLock);
  modelBenchFirstByHandle.emplace(handle, now);
}

std::vector<double> modelBenchFlat(const ZQLiveModel::Device &device, int channel, int streams) {
  std::vector<double> ms(static_cast<size_t>(streams), -1);
  std::vector<ZQLiveModel::Channel> records;
  for (int i = 0; i < streams; ++i) records.push_back(modelBenchChannel(device, channel));
  {
    std::lock_guard<std::mutex> g(modelBenchFirstLock);
    modelBenchFirstByHandle.clear();
  }
  std::latch go(streams);
  std::vector<std::thread> threads;
  for (int i = 0; i < streams; ++i)
    threads.emplace_back([&, i] {
      go.arrive_and_wait();
      const auto t0 = Clock::now();
      ZQTalvexSDK::startLiveWithChannlInfo(records[i], device, modelBenchFlatPicture,
                                           LIVE_TALVEX_PARSE_CALLBACK, LIVE_TALVEX_AUDIO_CALLBACK,
                                           LIVE_TALVEX_DATA_CALLBACK);
      void *handle = records[i]->previewInfoBean()->streamHandle1();
      if (handle == nullptr) return;
      const auto deadline = t0 + std::chrono::seconds(20);
      while (Clock::now() < deadline) {
        {
          std::lock_guard<std::mutex> g(modelBenchFirstLock);
          auto it = modelBenchFirstByHandle.find(handle);
          if (it != modelBenchFirstByHandle.end()) {
            ms[i] = modelBenchMs(t0, it->second);
            return;
          }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
  for (auto &t : threads) t.join();
  for (auto &record : records)
    if (record->previewInfoBean()->streamHandle1() != nullptr)
      ZQTalvexSDK::stopLiveSDK3(record, device);
  return ms;
}

std::vector<double> modelBenchPage(const ZQLiveModel::Device &device, int channel, int streams) {
  auto model = ZQLiveModel::initWithScreenModel(streams);
  const ZQLiveModel::Cells cells = model->getLiveCellList();
  for (int i = 0; i < streams; ++i) {
    cells[i]->channelInfo = modelBenchChannel(device, channel);
    cells[i]->setDeviceInfo(device);
    cells[i]->liveIndex = i;
    cells[i]->cellStatus = 1;
  }
  std::vector<double> ms(static_cast<size_t>(streams), -1);
  const auto t0 = Clock::now();
  model->startCurrentPageCell();
  // A pane has its first picture once the live callbacks copied one in.
  const auto deadline = t0 + std::chrono::seconds(20);
  int pending = streams;
  while (pending > 0 && Clock::now() < deadline) {
    for (int i = 0; i < streams; ++i) {
      if (ms[i] >= 0 || !cells[i]->hasFrameData.load()) continue;
      ms[i] = modelBenchMs(t0, Clock::now());
      --pending;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  model->waitUntilIdle(30);
  model->stopCurrentPageCell();
  model->waitUntilIdle(30);
  return ms;
}

int modelBenchMain(const char *address, int port, const char *user, const char *password,
                   int channel, int streams, int rounds) {
  if (!TALVEX_Init()) return 1;
  auto device = benchSdk3Device(address, port, user, password, true);
  if (device->userId1() == nullptr) {
    std::fprintf(stderr, "login failed: SDK code %d\n", device->lastErrorCode());
    TALVEX_Cleanup();
    return 1;
  }
  BenchRoundTimes flat, model;
  // The side that goes first alternates: the second finds the device warm.
  for (int r = 1; r <= rounds; ++r) {
    if (r % 2) modelBenchRound(flat, "flat", r, modelBenchFlat(device, channel, streams));
    modelBenchRound(model, "model", r, modelBenchPage(device, channel, streams));
    if (r % 2 == 0) modelBenchRound(flat, "flat", r, modelBenchFlat(device, channel, streams));
  }
  ZQLiveModel::resetForTests();
  ZQTalvexSDK::logoutSDK3(device);
  TALVEX_Cleanup();
  for (auto [name, side] : {std::pair{"flat", &flat}, std::pair{"model", &model}})
    std::printf("side=%s streams=%d rounds=%d median_mean_ms=%.1f median_max_ms=%.1f failures=%d\n",
                name, streams, rounds, benchMedian(side->means), benchMedian(side->maxes),
                side->failures);
  return flat.failures == 0 && model.failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  const char *password = std::getenv("TALVEX_PASSWORD");
  if (argc != 7 || password == nullptr) {
    std::fprintf(stderr, "usage: TALVEX_PASSWORD=... %s ADDRESS PORT USER CHANNEL STREAMS ROUNDS\n",
                 argv[0]);
    return 2;
  }
  return modelBenchMain(argv[1], std::atoi(argv[2]), argv[3], password, std::atoi(argv[4]),
                        std::clamp(std::atoi(argv[5]), 1, 16),
                        std::clamp(std::atoi(argv[6]), 1, 1000));
}
