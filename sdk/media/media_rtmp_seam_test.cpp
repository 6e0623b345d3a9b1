// The RTMP seam of the media sessions: the hand-over of units that come
// before a start knows its session number, and the replaceable table.
#include "sdk/media/media_rtmp_seam.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ns_RirIRE {
namespace {

// Records what reaches the "player" and when the number became known.
struct Sink {
  std::vector<std::string> events;
  bool published = false;
};

bool Route(uint32_t no, const std::string &unit, Sink &sink) {
  uint32_t port = 0;
  const bool known = CRtmpUnclaimedUnits::route(
      no, reinterpret_cast<const uint8_t *>(unit.data()), static_cast<uint32_t>(unit.size()),
      [&](uint32_t *found) {
        *found = 3;
        return sink.published;
      },
      &port);
  if (known) sink.events.push_back("live " + unit);
  return known;
}

void End(int64_t no, Sink &sink) {
  CRtmpUnclaimedUnits::endStart(
      no,
      [&](uint8_t *data, uint32_t length) {
        sink.events.push_back("held " + std::string(reinterpret_cast<char *>(data), length));
      },
      [&] {
        sink.events.push_back("published");
        sink.published = true;
      });
}

TEST(RtmpUnclaimedUnits, EarlyUnitsReachTheirSessionFirstAndOthersAreDropped) {
  Sink sink;
  EXPECT_FALSE(Route(5, "before any start", sink));
  EXPECT_EQ(CRtmpUnclaimedUnits::held(), 0u);

  CRtmpUnclaimedUnits::beginStart();
  EXPECT_FALSE(Route(5, "a", sink));
  EXPECT_FALSE(Route(5, "b", sink));
  EXPECT_FALSE(Route(6, "other", sink));
  EXPECT_EQ(CRtmpUnclaimedUnits::held(), 3u);
  End(5, sink);
  // No start runs any more: what no one claimed is gone.
  EXPECT_EQ(CRtmpUnclaimedUnits::held(), 0u);
  EXPECT_TRUE(Route(5, "c", sink));
  EXPECT_EQ(sink.events, (std::vector<std::string>{"held a", "held b", "published", "live c"}));

  // A failed start publishes nothing; a stopped session's units go.
  Sink failed;
  CRtmpUnclaimedUnits::beginStart();
  CRtmpUnclaimedUnits::beginStart();
  EXPECT_FALSE(Route(7, "x", failed));
  EXPECT_FALSE(Route(8, "y", failed));
  CRtmpUnclaimedUnits::drop(8);
  EXPECT_EQ(CRtmpUnclaimedUnits::held(), 1u);
  End(-1, failed);
  EXPECT_EQ(CRtmpUnclaimedUnits::held(), 1u);  // the other start still runs
  End(-1, failed);
  EXPECT_EQ(CRtmpUnclaimedUnits::held(), 0u);
  EXPECT_TRUE(failed.events.empty());
}

TEST(RtmpUnclaimedUnits, HoldingIsBounded) {
  Sink sink;
  CRtmpUnclaimedUnits::beginStart();
  const std::string big(1u << 20, 'u');
  int held = 0;
  for (int i = 0; i < 20; ++i) {
    Route(9, big, sink);
    held = static_cast<int>(CRtmpUnclaimedUnits::held());
  }
  EXPECT_EQ(held, 8);
  End(9, sink);
  EXPECT_EQ(sink.events.size(), 9u);  // eight held units, then published
}

int32_t FakeInit(uint32_t, TQRtmp_ReportCallBack, TQRtmp_DataCallBack, TQRtmp_LogCallBack) {
  return 99;
}

TEST(MediaRtmpCalls, AFakeReplacesOnlyWhatItGives) {
  EXPECT_EQ(MediaRtmpCalls().TQRtmp_Init, &::TQRtmp_Init);
  CMediaRtmpCalls fake{};
  fake.TQRtmp_Init = &FakeInit;
  SetMediaRtmpCalls(&fake);
  EXPECT_EQ(MediaRtmpCalls().TQRtmp_Init(1, nullptr, nullptr, nullptr), 99);
  EXPECT_EQ(MediaRtmpCalls().TQRtmp_StopStream, &::TQRtmp_StopStream);
  const CMediaRtmpCalls before = SetMediaRtmpCalls(nullptr);
  EXPECT_EQ(before.TQRtmp_Init, &FakeInit);
  EXPECT_EQ(MediaRtmpCalls().TQRtmp_Init, &::TQRtmp_Init);
}

}  // namespace
}  // namespace ns_RirIRE
