// The playback callbacks driven from a thread of their own, as a decoder
// thread calls them: which pane a picture reaches, what of it lands in the
// planes (odd line sizes, odd sizes, hardware pictures), what is dropped
// (too large, line sizes too short, a busy pane) and never waited for, the
// time stamp that carries no time, the framed-data mark, and sound for the
// matching panes only, matched without waiting for the PCM player.
#include "app/playback/zq_record_player_callbacks.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <functional>
#include <thread>

#include "app/files/pcm_players_test_support.h"
#include "app/files/zq_hard_decode_util.h"
#include "app/panes/zq_live_picture_test_support.h"
#include "app/playback/zq_record_player_test_support.h"
#include "platform/videotoolbox/video_toolbox.h"

namespace {

using namespace record_player_test;
using live_picture_test::kSaltU;
using live_picture_test::kSaltV;
using live_picture_test::kSaltY;
using live_picture_test::rowsEqual;
using live_picture_test::SourcePicture;

int gRecordVms = 0, gRecordSdk3 = 0, gRecordNobody = 0;
// Both are positive because the VexTal callbacks drop handles of 0 or less; there are two so that
// a match by path alone would show up.
constexpr int32_t kSdk2A = 41, kSdk2B = 42;

// Runs `work` on a thread of its own and waits for it to end.
void onDriverThread(const std::function<void()> &work) { std::thread(work).join(); }

// Four panes share the device type "SDK3" but hold different kinds of stream handle, so the tests
// show that a unit finds its pane by the handle and not by the device type.
class RecordCallbacks : public RecordPlayerTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first because bindWith relies on its `bind`.
    RecordPlayerTest::SetUp();
    sdk2_ = bindWith(0, [](ZQPreviewInfoBean &p) { p.setRecordStreamHandleSDK2(kSdk2A); });
    sdk3_ = bindWith(1, [](ZQPreviewInfoBean &p) { p.setRecordStreamHandleSDK3(&gRecordSdk3); });
    vms_ = bindWith(2, [](ZQPreviewInfoBean &p) { p.setRecordStreamHandleVMS(&gRecordVms); });
    other_ = bindWith(3, [](ZQPreviewInfoBean &p) { p.setRecordStreamHandleSDK2(kSdk2B); });
  }
  // A plain function pointer is enough since the lambdas above capture nothing; one with captures
  // would not convert.
  Pane bindWith(size_t i, void (*handles)(ZQPreviewInfoBean &)) {
    Pane pane = bind(i, device(0, "SDK3", static_cast<int32_t>(20 + i)));
    handles(*pane->channelInfo->previewInfoBean());
    return pane;
  }
  ZQRecordPlayer &engine() { return *manager_->player(); }

  Pane sdk2_, sdk3_, vms_, other_;
};

// Y rows of the width, chroma rows of half the width, packed.
bool holdsPicture(ZQRecordingViewDataBean &pane, int64_t w, int64_t h) {
  // The drawing lock is held over the size check and the comparison, so both describe the same
  // picture. The caller must not hold it already, as std::mutex is not recursive.
  std::lock_guard<std::mutex> g(pane.lock);
  // Rows are compared only once the size matches, since the offsets below are computed from the
  // expected width.
  if (pane.picWith != w || pane.picHeight != h) return false;
  // The offsets expect the pane's rows without padding, whatever the source line size was: at
  // width 640, luma row 3 starts at byte 1920. Halves round down, so a 33x17 picture is compared
  // as 33x17 luma and 16x8 chroma, with nothing expected for the odd last column and row.
  return rowsEqual(
             pane.pucDataY(), [w](int64_t k) { return k * w; }, h, w, 0, 0, kSaltY) &&
         rowsEqual(
             pane.pucDataU(), [w](int64_t k) { return k * (w / 2); }, h / 2, w / 2, 0, 0, kSaltU) &&
         rowsEqual(
             pane.pucDataV(), [w](int64_t k) { return k * (w / 2); }, h / 2, w / 2, 0, 0, kSaltV);
}

TEST_F(RecordCallbacks, PicturesReachTheirPaneWithOddLineSizesAndOddSizes) {
  struct Case {
    const char *name;
    int64_t w, h, pad;
    std::function<void(SourcePicture &)> deliver;
    Pane pane;
  };
  const Case cases[] = {
      {"SDK2 odd line sizes", 640, 360, 13,
       [](SourcePicture &s) {
         auto d = s.vextal();
         d.ullTimeStamp = 9000;
         RECORD_VEXTAL_VIDEO_CALLBACK(kSdk2A, &d, nullptr, kSdk2A);
       },
       sdk2_},
      {"SDK3 odd width and height", 33, 17, 7,
       [](SourcePicture &s) {
         auto d = s.talvex();
         d.tTimeStamp = 9000;
         RECORD_SDK3_VIDEO_CALLBACK(&gRecordSdk3, &d, nullptr);
       },
       sdk3_},
      {"platform", 64, 32, 1,
       [](SourcePicture &s) {
         auto d = s.talvex();
         d.tTimeStamp = 9000;
         RECORD_VMS_VIDEO_CALLBACK(&gRecordVms, &d, nullptr);
       },
       vms_},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SourcePicture src(c.w, c.h, c.pad);
    // The driver thread is joined before the checks, so the pane is read only after the callback
    // has returned.
    onDriverThread([&] { c.deliver(src); });
    ZQRecordingViewDataBean &pane = *c.pane;
    EXPECT_TRUE(pane.hasVideoData.load());
    EXPECT_TRUE(pane.hasStreamData.load());
    EXPECT_EQ(pane.timestamp.load(), 9000u);
    EXPECT_TRUE(holdsPicture(pane, c.w, c.h));
  }
  // This pane is an "SDK2" one too, but with handle 42, while the first case delivered to 41.
  EXPECT_FALSE(other_->hasVideoData.load());  // nobody else's stream
}

// Each case alters a valid 16x8 picture in one respect. Nothing may be stored, so both panes must
// still look untouched after every case and the cases do not influence one another.
TEST_F(RecordCallbacks, MisfitsAreDroppedBeforeTheirSizeReachesThePane) {
  SourcePicture small(16, 8);
  struct Case {
    const char *name;
    std::function<void()> deliver;
  };
  const Case cases[] = {
      {"4100x3100",
       [&] {
         auto d = small.talvex();
         d.dwPicWidth = 4100;
         d.dwPicHeight = 3100;
         // The line sizes are raised to fit the claimed width, leaving the size itself as the only
         // ground for refusal. The memory behind it holds just 16x8, so the refusal has to come
         // before any row is read.
         d.dwLineSize[0] = 4100;
         d.dwLineSize[1] = d.dwLineSize[2] = 2050;
         RECORD_SDK3_VIDEO_CALLBACK(&gRecordSdk3, &d, nullptr);
       }},
      {"SDK2 4100x3100",
       [&] {
         auto d = small.vextal();
         d.ulWidth = 4100;
         d.ulHeight = 3100;
         // Consistent line sizes again, so that this case also tests the size limit and not the
         // line size check.
         d.aulLineSize[0] = 4100;
         d.aulLineSize[1] = d.aulLineSize[2] = 2050;
         RECORD_VEXTAL_VIDEO_CALLBACK(kSdk2A, &d, nullptr, kSdk2A);
       }},
      {"line size below the width",
       [&] {
         auto d = small.talvex();
         // One byte less than the 16 a luma row needs.
         d.dwLineSize[0] = 15;
         RECORD_SDK3_VIDEO_CALLBACK(&gRecordSdk3, &d, nullptr);
       }},
      {"chroma line size below half the width",
       [&] {
         auto d = small.vextal();
         // One byte less than the 8 a chroma row needs (16 / 2); only the third plane is short, so
         // checking the first two would not be enough.
         d.aulLineSize[2] = 7;
         RECORD_VEXTAL_VIDEO_CALLBACK(kSdk2A, &d, nullptr, kSdk2A);
       }},
      {"negative line size",
       [&] {
         auto d = small.talvex();
         // recordCbU32 turns this into 0, which is below the 8 bytes needed.
         d.dwLineSize[1] = -8;
         RECORD_SDK3_VIDEO_CALLBACK(&gRecordSdk3, &d, nullptr);
       }},
      {"width beyond 32 bits signed",
       [&] {
         auto d = small.vextal();
         // Read as a signed 32-bit number this is -2147483632, which would slip under an upper
         // limit. The line size is given the same value so that it does not fail first.
         d.ulWidth = 0x80000010u;
         d.aulLineSize[0] = 0x80000010u;
         RECORD_VEXTAL_VIDEO_CALLBACK(kSdk2A, &d, nullptr, kSdk2A);
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    onDriverThread(c.deliver);
    for (const Pane &pane : {sdk2_, sdk3_}) {
      EXPECT_FALSE(pane->hasVideoData.load());
      EXPECT_FALSE(pane->hasStreamData.load());
      // The sizes are read under the pane's lock, whereas the two flags above are atomics and need
      // none.
      std::lock_guard<std::mutex> g(pane->lock);
      EXPECT_EQ(pane->picWith, 0);
      EXPECT_EQ(pane->picHeight, 0);
    }
  }
}

TEST_F(RecordCallbacks, AStampOfMinusTwoKeepsThePanesTimestamp) {
  SourcePicture src(16, 8);
  auto d = src.vextal();
  d.ullTimeStamp = 500;
  onDriverThread([&] { RECORD_VEXTAL_VIDEO_CALLBACK(kSdk2A, &d, nullptr, kSdk2A); });
  // All bits set but the lowest: -2 in 64-bit two's complement.
  d.ullTimeStamp = ~uint64_t{1};
  // Narrower than the first picture while the line size still fits, so a stored width of 14 proves
  // that the second picture was accepted and only its stamp was ignored.
  d.ulWidth = 14;  // the picture itself is stored
  onDriverThread([&] { RECORD_VEXTAL_VIDEO_CALLBACK(kSdk2A, &d, nullptr, kSdk2A); });
  EXPECT_EQ(sdk2_->timestamp.load(), 500u);
  std::lock_guard<std::mutex> g(sdk2_->lock);
  EXPECT_EQ(sdk2_->picWith, 14);
}

TEST_F(RecordCallbacks, ABusyPaneDropsThePictureWithoutWaiting) {
  SourcePicture src(16, 8);
  auto d = src.talvex();
  {
    // The lock is taken on the test's thread and the callback runs on another, since try_lock by
    // the thread that already owns a std::mutex is undefined. Were the callback to wait for it,
    // the join would never return.
    std::lock_guard<std::mutex> drawer(sdk3_->lock);
    // The drawer holds the pane: the driver thread returns all the same.
    onDriverThread([&] { RECORD_SDK3_VIDEO_CALLBACK(&gRecordSdk3, &d, nullptr); });
  }
  EXPECT_FALSE(sdk3_->hasVideoData.load());
  EXPECT_FALSE(sdk3_->hasStreamData.load());
  // The same record again, now with the pane free: it is stored, so the busy lock was the only
  // reason for the drop above.
  onDriverThread([&] { RECORD_SDK3_VIDEO_CALLBACK(&gRecordSdk3, &d, nullptr); });
  EXPECT_TRUE(holdsPicture(*sdk3_, 16, 8));
}

TEST_F(RecordCallbacks, AHardwarePictureIsHandedOverAndReachesThePlanes) {
  // The baseline for the leak check at the end, taken before the test creates a buffer of its own.
  const long before = VtPixelBufferLiveCount();
  {
    VtPixelBuffer *nv12 = nullptr;
    ASSERT_EQ(VtPixelBufferCreate(32, 16, kVtPixelFormat420f, nullptr, &nv12), kVtOk);
    VtPixelBufferLockBaseAddress(nv12, 0);
    // Whole rows are filled, including any padding the buffer adds past the 32 visible bytes: 16
    // luma rows here, 8 rows of interleaved chroma below.
    std::memset(VtPixelBufferGetBaseAddressOfPlane(nv12, 0), 70,
                VtPixelBufferGetBytesPerRowOfPlane(nv12, 0) * 16);
    std::memset(VtPixelBufferGetBaseAddressOfPlane(nv12, 1), 130,
                VtPixelBufferGetBytesPerRowOfPlane(nv12, 1) * 8);
    VtPixelBufferUnlockBaseAddress(nv12, 0);
    // The plane pointers stay null and the line sizes 0, so the picture can come only from the
    // pixel buffer and must not be judged by the plane checks.
    tagTALVEXPictureDataV30 d{};
    d.dwPicWidth = 32;
    d.dwPicHeight = 16;
    d.dwPicType = 2;
    d.lpPixelBuffer = nv12;
    d.tTimeStamp = 77;
    onDriverThread([&] { RECORD_VMS_VIDEO_CALLBACK(&gRecordVms, &d, nullptr); });
    EXPECT_EQ(vms_->dwDataType.load(), 2);
    // Until the drawing side converts it, the pane keeps a reference to the buffer; the planes are
    // read only after the conversion below.
    EXPECT_NE(vms_->pixelBufferRef.load(), nullptr);
    EXPECT_EQ(vms_->timestamp.load(), 77u);
    // The drawing side converts it into the planes and gives the token back.
    ASSERT_TRUE(ZQHardDecodeUtil::isCreateYUVDatewithRecordCell(vms_.get()));
    EXPECT_EQ(vms_->pucDataY()[0], 70);
    // U and V were filled with the same 130, so this shows that chroma arrived but not which half
    // went where.
    EXPECT_EQ(vms_->pucDataU()[0], 130);
    EXPECT_FALSE(vms_->hardLock.isLocked());
    // Gives up the test's own reference. The count can return to the baseline only if the pane's
    // reference was released as well.
    VtPixelBufferRelease(nv12);
  }
  EXPECT_EQ(VtPixelBufferLiveCount(), before);
}

TEST_F(RecordCallbacks, H265FramesMarkTheRecordedPaneOfTheirStream) {
  // Only panes in the recording set can receive the mark, so both are added before any framed data
  // is sent.
  engine().videoCellSet().zq_addObject(sdk3_);
  engine().videoCellSet().zq_addObject(vms_);
  tagTALVEXParseVideoData h264{}, h265{};
  h264.dwVideoFormat = 1;
  h265.dwVideoFormat = 2;
  onDriverThread([&] {
    RECORD_SDK3_PARSE_CALLBACK(&gRecordSdk3, &h264, nullptr);
    // The handle is the "SDK3" pane's but comes through the platform callback, so it is compared
    // with platform handles only and must mark neither pane.
    RECORD_VMS_PARSE_CALLBACK(&gRecordSdk3, &h265, nullptr);  // not the platform's handle
  });
  EXPECT_FALSE(sdk3_->channelInfo->isH265());
  EXPECT_FALSE(vms_->channelInfo->isH265());
  {
    auto l = engine().videoCellSet().lock();
    // With the set held by the test's thread, the driver's attempt to lock it fails and the
    // callback returns without a mark.
    std::lock_guard<std::mutex> busy(*l);
    onDriverThread([&] { RECORD_SDK3_PARSE_CALLBACK(&gRecordSdk3, &h265, nullptr); });
  }
  EXPECT_FALSE(sdk3_->channelInfo->isH265());  // the set was busy: skipped
  // The same unit sent once more does mark the pane, so a skipped mark is made up for by a later
  // frame of the stream.
  onDriverThread([&] {
    RECORD_SDK3_PARSE_CALLBACK(&gRecordSdk3, &h265, nullptr);
    RECORD_VMS_PARSE_CALLBACK(&gRecordVms, &h265, nullptr);
  });
  EXPECT_TRUE(sdk3_->channelInfo->isH265());
  EXPECT_TRUE(vms_->channelInfo->isH265());
}

TEST_F(RecordCallbacks, AudioIsPlayedForTheMatchingPanesOnly) {
  // In place before any sound is delivered, so that the player's writes are recorded here.
  RecordingPcmOutputScope output;
  std::vector<uint8_t> pcm(320, 7);
  tagVEXTALWaveData x{pcm.data(), 320, 4};
  tagTALVEXWaveData t{pcm.data(), 320, 0};
  engine().openAudio(sdk2_);
  engine().openAudio(sdk3_);
  onDriverThread([&] {
    RECORD_VEXTAL_AUDIO_CALLBACK(kSdk2A, &x, nullptr, kSdk2A);  // heard
    RECORD_VEXTAL_AUDIO_CALLBACK(kSdk2B, &x, nullptr, kSdk2B);  // sound off
    RECORD_SDK3_AUDIO_CALLBACK(&gRecordSdk3, &t, nullptr);      // heard
    RECORD_VMS_AUDIO_CALLBACK(&gRecordVms, &t, nullptr);        // sound off
    RECORD_SDK3_AUDIO_CALLBACK(&gRecordNobody, &t, nullptr);    // no pane
  });
  // Five units were delivered, but only the first and the third belong to panes whose sound is on,
  // which leaves two writes of 320 bytes.
  EXPECT_EQ(output.writeBytes(), (std::vector<size_t>{320, 320}));
  {
    auto l = engine().audioCellSet().lock();
    // While the set is held, even the pane whose sound is on loses its unit: the callback drops it
    // and does not queue it for later.
    std::lock_guard<std::mutex> busy(*l);
    onDriverThread([&] { RECORD_VEXTAL_AUDIO_CALLBACK(kSdk2A, &x, nullptr, kSdk2A); });
  }
  engine().stopAudio();
  onDriverThread([&] { RECORD_VEXTAL_AUDIO_CALLBACK(kSdk2A, &x, nullptr, kSdk2A); });
  // Still the two writes from before: neither the unit sent during the busy set nor the one after
  // stopAudio was played.
  EXPECT_EQ(output.writeBytes().size(), 2u);
}

// An output whose writes wait at a gate the test opens.
struct GatedPcm {
  // The mutex guards both flags, and the one condition variable serves both directions: `writing`
  // tells the test that the decoder has arrived, `open` lets the decoder go on.
  std::mutex m;
  std::condition_variable cv;
  bool writing = false, open = false;
};

// Stands in for the sound device and keeps the decoder thread inside `write` for as long as the
// test wants, which makes a normally brief overlap lasting and repeatable.
class GatedPcmOutput : public platform::audio::PcmOutput {
 public:
  explicit GatedPcmOutput(std::shared_ptr<GatedPcm> g) : g_(std::move(g)) {}
  // Stores the rate and reports success in one go; a rate of 0 fails and leaves the output closed,
  // matching isOpen.
  bool open(int rate, int) override { return (rate_ = rate) != 0; }
  bool isOpen() const override { return rate_ != 0; }
  int rate() const override { return rate_; }
  bool write(const int16_t *, size_t) override {
    std::unique_lock<std::mutex> l(g_->m);
    g_->writing = true;
    g_->cv.notify_all();
    // The wait releases the mutex, so the test can lock it to open the gate. Thanks to the
    // predicate, a gate opened beforehand lets the write through at once.
    g_->cv.wait(l, [this] { return g_->open; });
    return true;
  }
  size_t queuedBytes() const override { return 0; }
  void close() override { rate_ = 0; }

 private:
  std::shared_ptr<GatedPcm> g_;
  int rate_ = 0;
};

TEST_F(RecordCallbacks, SoundChangesDoNotWaitForThePcmPlayer) {
  // Shared ownership, because the factory and each output it makes keep the gate too and may
  // outlive this function's own reference.
  auto gate = std::make_shared<GatedPcm>();
  platform::audio::setPcmOutputFactory([gate] { return std::make_unique<GatedPcmOutput>(gate); });
  engine().openAudio(sdk2_);
  std::vector<uint8_t> pcm(320, 7);
  tagVEXTALWaveData x{pcm.data(), 320, 4};
  std::thread decoder([&] { RECORD_VEXTAL_AUDIO_CALLBACK(kSdk2A, &x, nullptr, kSdk2A); });
  {
    std::unique_lock<std::mutex> l(gate->m);
    // The screen thread may start only once the write is under way; otherwise stopAudio could run
    // first, the unit would find no pane and the overlap would not happen.
    gate->cv.wait(l, [&] { return gate->writing; });
  }
  // The decoder thread is inside the PCM player; the screens' changes go
  // through at once.
  bool changed = false;
  std::thread screen([&] {
    engine().stopAudio();
    engine().openAudio(sdk3_);
    // Reached only after both sound changes have returned. The gate's mutex is free although the
    // write is still blocked, because that write sleeps in the condition variable.
    std::lock_guard<std::mutex> l(gate->m);
    changed = true;
    gate->cv.notify_all();
  });
  {
    std::unique_lock<std::mutex> l(gate->m);
    // A generous guard: were the changes waiting for the player, the test
    // opens the gate anyway and fails instead of hanging.
    EXPECT_TRUE(gate->cv.wait_for(l, std::chrono::seconds(30), [&] { return changed; }));
    // The gate opens even if the expectation above failed. That one is an EXPECT and not an ASSERT
    // because an early return would destroy two joinable threads, which ends the process through
    // std::terminate.
    gate->open = true;
    gate->cv.notify_all();
  }
  decoder.join();
  screen.join();
  // The factory is process-wide, so it is reset here to keep later tests from getting a gated
  // output.
  platform::audio::setPcmOutputFactory(nullptr);
  // The pane switched on while the decoder was still blocked is in the set, so the change took
  // effect and did not merely return early.
  EXPECT_EQ(engine().audioCellSet().set().count(sdk3_), 1u);
}

}  // namespace
