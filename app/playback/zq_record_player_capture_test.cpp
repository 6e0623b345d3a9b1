// The playback engine's capture side: segment pictures taken from decoded
// pictures (read back as JPEG with libjpeg and `identify`), snapshots, the
// snapshot of a segment with its notice or toast, and local recordings on
// the three paths, the "SDK2" file made from real H.264 and H.265 units and
// checked with ffprobe.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/files/zq_media_test_support.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/live/zq_live_model_test_support.h"
#include "app/playback/zq_record_player.h"
#include "app/playback/zq_record_player_capture.h"
#include "app/system/qmtk_file_util.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/paths.h"
#include "platform/videotoolbox/video_toolbox.h"
#include "sdk/records/talvex_media_records.h"
#include "vextal/base/vextal_sdk_api.h"

namespace {

namespace fs = std::filesystem;
using zq_playback::ZQRecordPlayer;
using Pane = ZQRecordPlayer::Pane;
using Channel = ZQRecordingViewDataBean::Channel;
using Device = ZQRecordingViewDataBean::Device;

// A decoded picture as a decoder hands it over: each plane in rows longer
// than the picture (odd lengths), so the copies must honour the line sizes.
struct PaddedPicture {
  // A 320 x 240 picture gets luma rows of 333 bytes and chroma rows of 167. A copy that took the
  // width for the line size would slip 13 bytes further off with each luma row.
  static constexpr uint32_t kPadY = 13, kPadC = 7;
  std::vector<uint8_t> y, u, v;
  tagVEXTALPictureData record{};

  // `record` borrows the three vectors of this object, so the object must outlive the call that
  // reads the record. Moving or copying the struct is not provided for: a copy's record would
  // still point at the first object's planes.
  PaddedPicture(const std::vector<uint8_t> &i420, uint32_t w, uint32_t h, uint64_t stamp) {
    const uint32_t cw = w / 2, ch = h / 2, ly = w + kPadY, lc = cw + kPadC;
    // The filler stands in the padding at the end of each row. If a copy takes padding along as
    // picture, the comparison with the source picture drops.
    y.assign(static_cast<size_t>(ly) * h, 0xEE);
    u.assign(static_cast<size_t>(lc) * ch, 0xEE);
    v.assign(static_cast<size_t>(lc) * ch, 0xEE);
    for (uint32_t r = 0; r < h; ++r) std::copy_n(&i420[r * w], w, &y[r * ly]);
    for (uint32_t r = 0; r < ch; ++r) {
      // The source is packed I420, so U starts at w * h and V a quarter of the luma size later:
      // for 320 x 240 at 76800 and 96000.
      std::copy_n(&i420[w * h + r * cw], cw, &u[r * lc]);
      std::copy_n(&i420[w * h + cw * ch + r * cw], cw, &v[r * lc]);
    }
    record.apucPlane[0] = y.data();
    record.apucPlane[1] = u.data();
    record.apucPlane[2] = v.data();
    record.aulLineSize[0] = ly;
    record.aulLineSize[1] = lc;
    record.aulLineSize[2] = lc;
    record.ulWidth = w;
    record.ulHeight = h;
    record.ullTimeStamp = stamp;
  }
};

// The same picture as the hardware decoder gives it: a bi-planar buffer.
VtPixelBuffer *nv12Of(const std::vector<uint8_t> &i420, size_t w, size_t h) {
  // Null when the buffer cannot be made; otherwise the caller owns the result and gives it back
  // with `VtPixelBufferRelease`.
  VtPixelBuffer *pb = nullptr;
  if (VtPixelBufferCreate(w, h, kVtPixelFormat420f, nullptr, &pb) != kVtOk) return nullptr;
  VtPixelBufferLockBaseAddress(pb, 0);
  uint8_t *luma = VtPixelBufferGetBaseAddressOfPlane(pb, 0);
  uint8_t *chroma = VtPixelBufferGetBaseAddressOfPlane(pb, 1);
  // The buffer chooses its own row lengths, which may be longer than the picture, so both copies
  // step by these and not by w.
  const size_t s0 = VtPixelBufferGetBytesPerRowOfPlane(pb, 0);
  const size_t s1 = VtPixelBufferGetBytesPerRowOfPlane(pb, 1);
  const size_t cw = w / 2, ch = h / 2;
  for (size_t r = 0; r < h; ++r) std::copy_n(&i420[r * w], w, luma + r * s0);
  for (size_t r = 0; r < ch; ++r)
    for (size_t k = 0; k < cw; ++k) {
      // Chroma is one plane of pairs: byte 2k of a row is U and byte 2k + 1 is V, so a row of cw
      // pairs is as long as a luma row.
      chroma[r * s1 + 2 * k] = i420[w * h + r * cw + k];
      chroma[r * s1 + 2 * k + 1] = i420[w * h + cw * ch + r * cw + k];
    }
  VtPixelBufferUnlockBaseAddress(pb, 0);
  return pb;
}

// Empty lines are left out, so the line break that ends a tool's output does not add to the count.
std::vector<std::string> captureTestLines(const std::string &text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(line);
  return out;
}

// Holds a lock on another thread for its lifetime: a try on the test's
// thread finds it busy.
class BusyElsewhere {
 public:
  // The constructor returns once the other thread has the mutex, so a try made right after it is
  // sure to fail. The wait has to be on another thread because trying a `std::mutex` the same
  // thread already holds is undefined.
  explicit BusyElsewhere(std::mutex &m)
      : thread_([this, &m] {
          std::lock_guard<std::mutex> hold(m);
          held_ = true;
          while (!release_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }) {
    while (!held_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~BusyElsewhere() {
    // The flag must be set before the join, or the thread would loop for ever. After the join the
    // mutex is free again, so code following the scope can take it.
    release_ = true;
    thread_.join();
  }

 private:
  // Both flags are declared before `thread_` because members are initialised in this order and the
  // thread uses them as soon as it starts.
  std::atomic<bool> held_{false}, release_{false};
  std::thread thread_;
};

// Waits (not a timing check) for work handed to another queue.
template <class Done>
bool eventually(Done done) {
  // Gives up after 10000 sleeps of a millisecond, so at least ten seconds; the condition is then
  // asked once more and that answer counts.
  for (int i = 0; i < 10000 && !done(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return done();
}

class RecordCapture : public live_model_test::LiveModelTest {
 protected:
  void SetUp() override {
    live_model_test::LiveModelTest::SetUp();
    // The time stands still until a test advances it, so a test can ask `getCurrentTime()` itself
    // and get the same file name the player built.
    clock_ = std::make_shared<platform::ManualClock>(1.7e9);
    platform::Clock::install(clock_);
    presenter_ = std::make_shared<QMTKRecordingPresenter>();
    setQMTKPresenter(presenter_);
    // Marks the devices whose firmware carries it as H-NVRs.
    store_.writeSDK3AccessFlag("HNVR");
    zq_playback::ZQRecordCaptureCalls fake;
    // The fakes hold a pointer to this fixture and return what `note` returns, so `refuse_` turns
    // each of them into a failing SDK call while the call is still recorded.
    fake.writeMp4VMS = [this](void *h, const Channel &, const std::string &t) {
      return note("writeV " + handleText(h) + " " + t);
    };
    fake.closeMp4VMS = [this](void *h) { return note("closeV " + handleText(h)); };
    fake.forceIFrameSDK3 = [this](const Channel &, const Device &) { return note("key3"); };
    fake.writeMp4SDK3 = [this](void *h, const Channel &, const std::string &t, bool hnvr) {
      return note("write3 " + handleText(h) + " " + t + (hnvr ? " hnvr" : ""));
    };
    fake.closeMp4SDK3 = [this](void *h) { return note("close3 " + handleText(h)); };
    fake.forceIFrameSDK2 = [this](const Channel &, const Device &) { return note("key2"); };
    zq_playback::setRecordCaptureCallsForTests(fake);
    // The hook is a plain function pointer and cannot capture the fixture. That is why `audioInfo`
    // and the flag it reads are static, and why the flag is set again here for each test.
    zq_playback::setRecordCaptureAudioInfoCallForTests(&audioInfo);
    audioAnswers_ = true;
  }
  void TearDown() override {
    // The real calls go back into the tables first, since the fakes refer to this fixture. The
    // main queue is drained while this test's presenter and clock are still installed, so queued
    // toasts do not carry over into another test.
    zq_playback::setRecordCaptureAudioInfoCallForTests(nullptr);
    zq_playback::setRecordCaptureCallsForTests(std::nullopt);
    platform::mainQueue()->drain();
    setQMTKPresenter(nullptr);
    platform::Clock::install(nullptr);
    live_model_test::LiveModelTest::TearDown();
  }

  static std::string save() { return QMTKFileUtil::documentsPath() + "/Save"; }
  static std::vector<std::string> saved(const std::string &ext) {
    std::vector<std::string> out;
    // A test may have replaced the folder with a file, and iterating over that would throw; the
    // answer is then an empty list.
    if (!fs::is_directory(save())) return out;
    for (const auto &e : fs::directory_iterator(save()))
      if (e.path().extension() == ext) out.push_back(e.path().string());
    return out;
  }
  // Handles are written in decimal: the 0x22 and 0x33 that `paneOf` sets appear as 34 and 51 in
  // the expected calls.
  static std::string handleText(void *h) { return std::to_string(reinterpret_cast<uintptr_t>(h)); }
  // "Save" as a file: nothing can be written in it.
  static void blockSaveFolder() {
    // Whatever was saved before goes too. With a plain file of this name in place, opening a path
    // below it fails, which makes writers fail without any change of permissions.
    fs::remove_all(save());
    std::ofstream(save()) << "x";
  }
  bool note(const std::string &call) {
    // Key-frame requests arrive from a background thread while the test's own thread records the
    // write calls, so the list needs the lock.
    std::lock_guard<std::mutex> hold(callsLock_);
    calls_.push_back(call);
    return !refuse_;
  }
  std::vector<std::string> calls() {
    std::lock_guard<std::mutex> hold(callsLock_);
    return calls_;
  }
  static int audioInfo(int32_t handle, uint32_t *kind, uint32_t *rate) {
    // Anything but 1 makes the player skip the framed unit, so this decides whether units reach
    // the MP4 file at all.
    if (!audioAnswers_ || handle != kStream) return 0;
    *kind = 2;  // AAC
    *rate = 22050;
    return 1;
  }

  Device addDevice(const std::string &id, int32_t dvrType, const std::string &sdk, bool hnvr) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    d->setCloudDeviceInfo(std::make_shared<ZQCloudDeviceInfoBean>());
    d->cloudDeviceInfo()->serialNumber = id;
    d->cloudDeviceInfo()->firmwareVersion = hnvr ? "V5-HNVR" : "V5";
    d->setDVRType(dvrType);
    d->setSdkType(sdk);
    // The player finds a channel's device by looking its id up in this shared list, so each device
    // in a test needs an id of its own. The DVR type is looked at first: type 2 takes the VMS path
    // whatever the SDK type says.
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(d);
    return d;
  }
  // A pane playing channel 1 of a new device of this kind, its handles on
  // every path set.
  Pane paneOf(const std::string &id, int32_t dvrType = 0, const std::string &sdk = "SDK2",
              bool hnvr = false) {
    addDevice(id, dvrType, sdk, hnvr);
    auto pane = std::make_shared<ZQRecordingViewDataBean>();
    auto c = std::make_shared<ZQChannelInfoBean>();
    c->setDeviceId(id);
    c->channelDetailInfo()->setChannelIndex(1);
    auto preview = c->previewInfoBean();
    // Video units are matched by the record handle and audio units by the stream handle, and the
    // audio query uses the stream handle for both. Giving the two one value lets a single number
    // address the pane on each route.
    preview->setRecordStreamHandleSDK2(kStream);
    preview->setStreamHandle(kStream);
    // These are not real objects. They work because the fakes turn the pointers into text and do
    // not follow them.
    preview->setRecordStreamHandleSDK3(reinterpret_cast<void *>(0x33));
    preview->setRecordStreamHandleVMS(reinterpret_cast<void *>(0x22));
    pane->channelInfo = c;
    return pane;
  }

  static constexpr int32_t kStream = 77;
  static inline std::atomic<bool> audioAnswers_{true};
  std::shared_ptr<platform::ManualClock> clock_;
  std::shared_ptr<QMTKRecordingPresenter> presenter_;
  codec_test::TempDir dir_;
  std::mutex callsLock_;
  std::vector<std::string> calls_;
  std::atomic<bool> refuse_{false};
  std::shared_ptr<ZQRecordPlayer> player_ = std::make_shared<ZQRecordPlayer>();
};

// ---- segment pictures

class RecordCaptureSegment : public RecordCapture {
 protected:
  static constexpr uint32_t kW = 320, kH = 240;
  static constexpr uint64_t kShown = 5'000'000;  // the pane's last shown picture

  void SetUp() override {
    RecordCapture::SetUp();
    picture_ = media_test::testPicture(dir_, kW, kH);
    freshSegment();
  }
  // A pane waiting for the picture of its third segment.
  void freshSegment() {
    // Each case of a loop uses the same segment time and so the same file name; a picture left
    // from the case before would be mistaken for a new one.
    fs::remove(segmentFile());
    pane_ = std::make_shared<ZQRecordingViewDataBean>();
    pane_->setSectionRecordFrameImageListModel(4);
    // The step looks at the one record this index names, and only while the pane's flag is set and
    // the record is marked as reached but not yet copied. All of these must be set up for a
    // picture to count.
    pane_->sectionCopyIndex = 2;
    pane_->hasSectionCopyYUV = true;
    pane_->timestamp = kShown;
    segment_ = pane_->sectionRecordFrameImageList.objectAtIndex(2);
    segment_->hasGetProgressSuccess = true;
    segment_->sectionStartTime = {2024, 3, 5, 6, 7, 8};
  }
  // Month and day stand without a leading zero while the time has two digits each. The space in
  // the name is why the path is quoted in the shell command.
  std::string segmentFile() const { return save() + "/2024-3-5 06:07:08.png"; }
  // `n` pictures, each `step` past the shown one.
  void feed(int n, uint64_t step, const tagTALVEXPictureDataV30 *hard = nullptr) {
    for (int i = 0; i < n; ++i) {
      // All n pictures carry the same timestamp, so the distance from the shown picture stays
      // fixed and what changes from call to call is the record's frame count.
      PaddedPicture p(picture_, kW, kH, kShown + step);
      player_->sectionPictureStep(pane_, p.record, hard);
    }
  }
  void expectWaiting(int counted) {
    EXPECT_TRUE(pane_->hasSectionCopyYUV.load());
    EXPECT_FALSE(segment_->hasCopyYUV);
    // The count also includes pictures that were turned away for their size or for a busy lock,
    // because the step adds one before it tries either.
    EXPECT_EQ(segment_->sectionFrameCount, counted);
    EXPECT_EQ(pane_->timestamp.load(), kShown);
    EXPECT_FALSE(fs::exists(segmentFile()));
  }
  void expectDone(uint64_t stamp) {
    // The pane's flag is down as well as the record's, so further pictures return before they are
    // counted and the count stays 0.
    EXPECT_FALSE(pane_->hasSectionCopyYUV.load());
    EXPECT_TRUE(segment_->hasCopyYUV);
    EXPECT_EQ(segment_->sectionFrameCount, 0);
    EXPECT_EQ(pane_->timestamp.load(), stamp);
  }
  // The file is JPEG data under its ".png" name, and shows the picture.
  void expectSegmentPicture() {
    ASSERT_EQ(segment_->sectionPictureFile, segmentFile());
    const auto bytes = codec_test::ReadAll(segmentFile());
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    EXPECT_EQ(codec_test::Run("identify -format %m '" + segmentFile() + "' 2>&1"), "JPEG");
    const auto decoded = media_test::decodeJpeg(segmentFile());
    ASSERT_EQ(decoded.width, static_cast<int>(kW));
    ASSERT_EQ(decoded.height, static_cast<int>(kH));
    // JPEG loses detail, so the file is held to a looser limit than the planes kept in the record,
    // which are compared at 45 further down.
    EXPECT_GT(media_test::psnr(decoded.i420.data(), picture_.data(), picture_.size()), 35.0);
    // The record's own planes hold the picture too, packed.
    std::lock_guard<std::mutex> hold(segment_->lock);
    EXPECT_EQ(segment_->picWith, static_cast<int32_t>(kW));
    EXPECT_EQ(segment_->picHeight, static_cast<int32_t>(kH));
    EXPECT_TRUE(segment_->hasVideoData.load());
    EXPECT_GT(media_test::psnr(segment_->pucDataY(), picture_.data(), kW * kH), 45.0);
  }

  std::vector<uint8_t> picture_;
  Pane pane_;
  std::shared_ptr<ZQPlayDataBean> segment_;
};

TEST_F(RecordCaptureSegment, TakenAtTheTenthPictureAfterMoreThanTheStep) {
  ASSERT_EQ(picture_.size(), kW * kH * 3 / 2);
  struct Case {
    // The distance must be greater than 900000, not equal to it: 5900001 - 5000000 = 900001
    // passes, while exactly 900000 is refused however many pictures come. Nine pictures are one
    // short of the ten needed.
    uint64_t step;
    int pictures;
    bool taken;
  } cases[] = {{900001, 9, false}, {900001, 10, true}, {900000, 20, false}, {900001, 25, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.step) + " x" + std::to_string(c.pictures));
    freshSegment();
    feed(c.pictures, c.step);
    if (!c.taken) {
      expectWaiting(c.pictures);
      continue;
    }
    // Taken at the tenth; the pictures after it find the segment done.
    expectDone(kShown + c.step);
    expectSegmentPicture();
  }
}

// A replay server's RTP clock, which the timestamps follow, may run on
// through a seek or start again; the play time the stream gives with each
// picture says where it stands.
TEST_F(RecordCaptureSegment, APlayTimeGivenWithThePicturesTellsTheMove) {
  struct Case {
    // The pane stands at 1000 s. 1011 is 11 s ahead and passes the limit of 10, 1010 does not, and
    // 999 lies behind, which counts as a move at once. With 0 the timestamps decide, and 900001 is
    // enough. Steps of 3600 show that a play time overrules a timestamp that hardly moved.
    uint32_t playTime;  // 0: the stream gives none
    uint64_t step;
    bool taken;
  } cases[] = {{1011, 3600, true},
               {1010, 900001, false},
               {999, 3600, true},
               {1000, 900001, false},
               {0, 900001, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.playTime) + " +" + std::to_string(c.step));
    freshSegment();
    pane_->playTime = 1000;
    // The picture type stays 0, so the step reads the play time from this record but takes the
    // pixels from the software picture.
    tagTALVEXPictureDataV30 software{};
    software.dwPlayTime = c.playTime;
    feed(10, c.step, &software);
    if (!c.taken) {
      expectWaiting(10);
      continue;
    }
    expectDone(kShown + c.step);
    EXPECT_EQ(pane_->playTime.load(), c.playTime);
    expectSegmentPicture();
  }
}

TEST_F(RecordCaptureSegment, NothingCountsBeforeTheStreamReachedTheSegment) {
  segment_->hasGetProgressSuccess = false;
  feed(12, 900001);
  expectWaiting(0);
  // Nor once the segment has its picture.
  segment_->hasGetProgressSuccess = true;
  // The pane's flag is still up here, so it is the record's own flag that turns the pictures away
  // before they are counted.
  segment_->hasCopyYUV = true;
  feed(12, 900001);
  EXPECT_EQ(segment_->sectionFrameCount, 0);
  EXPECT_FALSE(fs::exists(segmentFile()));
}

TEST_F(RecordCaptureSegment, MisfitsAndABusyRecordWaitForALaterPicture) {
  struct Case {
    const char *name;
    uint32_t width, height;
    bool shortLine;
  } cases[] = {{"past the planes", 4100, 3100, false},
               {"line shorter than the width", kW, kH, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    freshSegment();
    PaddedPicture p(picture_, kW, kH, kShown + 900001);
    // The sizes must be refused before a byte is copied, since the planes behind them are far
    // smaller than 4100 x 3100 claims.
    p.record.ulWidth = c.width;  // the buffers stay those of 320 x 240
    p.record.ulHeight = c.height;
    // 159 bytes for a chroma row of 160: the last sample of each row would come from the next one.
    if (c.shortLine) p.record.aulLineSize[1] = kW / 2 - 1;
    for (int i = 0; i < 12; ++i) player_->sectionPictureStep(pane_, p.record, nullptr);
    expectWaiting(12);
    // Still 0 because the check comes before the record's size is set. The twelve refused pictures
    // have used up the wait for ten, so the single good one below is taken at once.
    EXPECT_EQ(segment_->picWith, 0);
    // A picture that fits ends the wait.
    feed(1, 900001);
    expectDone(kShown + 900001);
    expectSegmentPicture();
  }
  freshSegment();
  {
    BusyElsewhere busy(segment_->lock);
    // From the tenth picture on the step tries the record's lock and gives up at once when it is
    // held, so the eleven pictures only raise the count and the twelfth, with the lock free, is
    // taken.
    feed(11, 900001);
  }
  expectWaiting(11);
  feed(1, 900001);
  expectSegmentPicture();
}

TEST_F(RecordCaptureSegment, ARecordWithoutBuffersEndsWithoutAPicture) {
  segment_->freeYUVBuff();
  feed(10, 900001);
  // With no buffers to fill, waiting longer would not help, so the segment is closed and the
  // pane's timestamp moves on as if a picture had been taken.
  expectDone(kShown + 900001);
  EXPECT_TRUE(segment_->sectionPictureFile.empty());
  EXPECT_FALSE(fs::exists(segmentFile()));
  // Asking for a freed plane allocates it anew. The step asks for the joined buffer first and
  // stops there, so the freed record stays freed.
  EXPECT_EQ(segment_->pucPictureData(), nullptr);
}

TEST_F(RecordCaptureSegment, AFailedWriteLeavesNoFileName) {
  blockSaveFolder();
  // The name is cleared before the write is tried, so an old one does not survive a failure. The
  // segment still ends: a failed write is not tried again with the next picture.
  segment_->sectionPictureFile = "old";
  feed(10, 900001);
  expectDone(kShown + 900001);
  EXPECT_TRUE(segment_->sectionPictureFile.empty());
}

TEST_F(RecordCaptureSegment, AHardwarePictureGoesThroughTheSnapshotBuffer) {
  VtPixelBuffer *pb = nv12Of(picture_, kW, kH);
  ASSERT_NE(pb, nullptr);
  tagTALVEXPictureDataV30 hard{};
  hard.dwPicType = 2;
  hard.lpPixelBuffer = pb;
  hard.dwPicWidth = kW;
  hard.dwPicHeight = kH;
  // Differs from the software picture's stamp on purpose: the pane must end at 7000000, the
  // hardware record's time, and not at 5900001, although the latter is what decided that the
  // stream had moved far enough.
  hard.tTimeStamp = static_cast<int64_t>(kShown + 2'000'000);
  // No snapshot buffer yet: the picture waits for one.
  store_._snapPlayData.release();
  // The tenth picture gets as far as the shared buffer, finds it too small and returns without
  // ending the segment, so one more picture is enough once the buffer exists.
  feed(10, 900001, &hard);
  expectWaiting(10);
  store_.allocateSnapBuffers();
  feed(1, 900001, &hard);
  expectDone(kShown + 2'000'000);
  // The record must not keep the decoder's buffer after the step; the test still owns it and
  // releases it below.
  EXPECT_EQ(segment_->pixelBufferRef.load(), nullptr);
  expectSegmentPicture();
  VtPixelBufferRelease(pb);
}

TEST_F(RecordCapture, ASegmentFileNeedsAPictureThatFits) {
  const auto picture = media_test::testPicture(dir_, 64, 48);
  ZQPlayDataBean data;
  data.sectionStartTime = {2023, 12, 31, 23, 59, 9};
  PaddedPicture p(picture, 64, 48, 1);
  player_->capturePictureData1ForSection(p.record, data);
  EXPECT_EQ(data.sectionPictureFile, save() + "/2023-12-31 23:59:09.png");
  // A picture lacking a plane does not fit. The second call clears the name set by the first one
  // before it checks, so the record does not go on naming a file for a picture it did not get.
  p.record.apucPlane[2] = nullptr;
  player_->capturePictureData1ForSection(p.record, data);
  EXPECT_TRUE(data.sectionPictureFile.empty());
}

// ---- snapshots

TEST_F(RecordCapture, SnapshotsCarryTheHnvrMark) {
  const int w = 160, h = 120;
  const auto picture = media_test::testPicture(dir_, w, h);
  ASSERT_FALSE(picture.empty());
  // The bowl view's picture arrives encoded; it is written as it is.
  const std::vector<uint8_t> bowl = {0xFF, 0xD8, 1, 2, 3, 0xFF, 0xD9};
  struct Case {
    bool hnvr, withBowl;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.hnvr) + std::to_string(c.withBowl));
    clock_->advance(0.001);  // a new name
    const std::string path =
        save() + "/" + ZQPublicUtil::getCurrentTime() + (c.hnvr ? "_hnvr" : "") + ".jpg";
    EXPECT_EQ(
        player_->snapPictureWithWidth(w, h, picture.data(), c.hnvr, c.withBowl ? &bowl : nullptr),
        1);
    if (c.withBowl) {
      EXPECT_EQ(codec_test::ReadAll(path), bowl);
      continue;
    }
    const auto decoded = media_test::decodeJpeg(path);
    ASSERT_EQ(decoded.width, w);
    EXPECT_GT(media_test::psnr(decoded.i420.data(), picture.data(), picture.size()), 35.0);
  }
  // The manual clock was advanced before each case, so the four names differ and no snapshot
  // replaced another.
  EXPECT_EQ(saved(".jpg").size(), 4u);
  blockSaveFolder();
  // The two ways fail with different values: the JPEG writer's own -1 is passed on, while the
  // plain write of encoded bytes gives 0. Success is 1 for both. With a bowl image the picture
  // pointer is not read, so null is fine there.
  EXPECT_EQ(player_->snapPictureWithWidth(w, h, picture.data(), false, nullptr), -1);
  EXPECT_EQ(player_->snapPictureWithWidth(w, h, nullptr, false, &bowl), 0);
}

TEST_F(RecordCapture, ASegmentsSnapshotIsNoticedOrToasted) {
  const int w = 96, h = 64;
  const auto picture = media_test::testPicture(dir_, w, h);
  ZQPlayDataBean data;
  {
    std::lock_guard<std::mutex> hold(data.lock);
    std::copy_n(picture.data(), w * h, data.pucDataY());
    std::copy_n(picture.data() + w * h, w * h / 4, data.pucDataU());
    // For 96 x 64 the luma takes 6144 bytes and U 1536, so V starts at 7680, which is 6144 * 5 /
    // 4.
    std::copy_n(picture.data() + w * h * 5 / 4, w * h / 4, data.pucDataV());
    data.picWith = w;
    data.picHeight = h;
  }
  int noticed = 0;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      zqnotice::kCapturePictureSuccess, [&](const platform::Notification &) { ++noticed; });
  auto toasts = [&] {
    std::vector<std::string> out;
    for (const auto &call : presenter_->calls())
      if (call.what == "toast") out.push_back(call.text);
    return out;
  };

  // The planes are joined in the record's own picture buffer and written from there, which is why
  // that buffer is compared with the source below.
  player_->captureSectionPictureData(data, true);
  EXPECT_EQ(noticed, 0);  // on the main queue, later
  ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return noticed == 1; }, 30));
  const std::string path = save() + "/" + ZQPublicUtil::getCurrentTime() + "_hnvr.jpg";
  const auto decoded = media_test::decodeJpeg(path);
  ASSERT_EQ(decoded.width, w);
  EXPECT_GT(media_test::psnr(decoded.i420.data(), picture.data(), picture.size()), 35.0);
  EXPECT_GT(media_test::psnr(data.pucPictureData(), picture.data(), picture.size()), 45.0);

  // A busy record, or one without buffers: nothing at all.
  {
    BusyElsewhere busy(data.lock);
    player_->captureSectionPictureData(data, false);
  }
  ZQPlayDataBean freed;
  // A freed record returns before any result is formed, so neither the notice nor the toast is
  // sent.
  freed.freeYUVBuff();
  player_->captureSectionPictureData(freed, false);
  platform::mainQueue()->drain();
  EXPECT_EQ(noticed, 1);
  EXPECT_TRUE(toasts().empty());

  // A failed write and a record without a picture are told.
  ZQPlayDataBean empty;
  // Its buffers are there but its width and height are still 0, so it counts as a failed snapshot
  // and is told by a toast, unlike the freed record above.
  player_->captureSectionPictureData(empty, false);
  blockSaveFolder();
  player_->captureSectionPictureData(data, false);
  ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return toasts().size() == 2; }, 30));
  EXPECT_EQ(toasts(),
            std::vector<std::string>(2, platform::Localizer::localizedString("截屏失败")));
  EXPECT_EQ(noticed, 1);
}

// ---- local recording

TEST_F(RecordCapture, RecordingsByPathAndTheHnvrMark) {
  struct Case {
    const char *id;
    int32_t dvrType;
    const char *sdk;
    bool hnvr;
    std::vector<std::string> start;  // "%t": the start time
    std::vector<std::string> stop;
    std::string file;  // the app's own file, "" when an SDK writes it
  } cases[] = {
      {"vms", 2, "VMSSDK", true, {"writeV 34 %t"}, {"closeV 34"}, ""},
      {"sdk3", 1, "SDK3", false, {"write3 51 %t", "key3"}, {"close3 51"}, ""},
      {"sdk3h", 1, "SDK3", true, {"write3 51 %t hnvr", "key3"}, {"close3 51"}, ""},
      {"sdk2", 0, "SDK2", false, {"key2"}, {}, "%t.mp4"},
      {"sdk2h", 1, "SDK2", true, {"key2"}, {}, "%t_hnvr.mp4"},
  };
  auto filled = [](std::string text, const std::string &time) {
    // Puts the start time in place of the mark; a text without one, such as the key-frame call,
    // comes back unchanged.
    const auto at = text.find("%t");
    return at == std::string::npos ? text : text.replace(at, 2, time);
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.id);
    clock_->advance(0.001);
    const Pane pane = paneOf(c.id, c.dvrType, c.sdk, c.hnvr);
    const Channel channel = pane->channelInfo;
    pane->picWith = 320;
    pane->picHeight = 240;
    {
      std::lock_guard<std::mutex> hold(callsLock_);
      calls_.clear();
    }
    ASSERT_TRUE(player_->startRecordVideo(pane));
    const std::string time = player_->recordStartTime;
    EXPECT_EQ(time, ZQPublicUtil::getCurrentTime());
    EXPECT_EQ(channel->H265ThumbStartTime(), time);
    EXPECT_TRUE(channel->isNeedCapPicture());
    EXPECT_EQ(player_->videoCellSet().set().count(pane), 1u);
    // The key-frame request runs on a global queue.
    std::vector<std::string> start;
    for (const auto &s : c.start) start.push_back(filled(s, time));
    // Besides the comparison, this wait keeps a late key-frame request from landing in the list
    // after it is cleared for the stop calls.
    ASSERT_TRUE(eventually([&] { return calls().size() == start.size(); }));
    std::vector<std::string> made = calls();
    // The request and the write call run on different threads and may be noted in either order, so
    // both lists are sorted before they are compared.
    std::sort(made.begin(), made.end());
    std::sort(start.begin(), start.end());
    EXPECT_EQ(made, start);
    if (!c.file.empty()) {
      EXPECT_EQ(channel->mp4FileName(), save() + "/" + filled(c.file, time));
      EXPECT_TRUE(pane->mp4Util->isOpen());
    }
    {
      std::lock_guard<std::mutex> hold(callsLock_);
      calls_.clear();
    }
    player_->stopRecordVideo(pane);
    EXPECT_EQ(calls(), c.stop);
    EXPECT_FALSE(pane->mp4Util->isOpen());
    EXPECT_EQ(player_->videoCellSet().set().count(pane), 0u);
  }
}

TEST_F(RecordCapture, ARecordingThatCannotStartSaysSo) {
  // An SDK that refuses to write.
  refuse_ = true;
  using Kind = std::tuple<const char *, int32_t, const char *>;
  for (const auto &[id, dvrType, sdk] : {Kind{"vmsx", 2, "VMSSDK"}, Kind{"sdk3x", 0, "SDK3"}}) {
    SCOPED_TRACE(id);
    const Pane pane = paneOf(id, dvrType, sdk);
    // The pane joins the set before the SDK is asked, so a refusal has to take it out again;
    // otherwise framed units would still find it.
    EXPECT_FALSE(player_->startRecordVideo(pane));
    EXPECT_FALSE(pane->channelInfo->isNeedCapPicture());
    EXPECT_EQ(player_->videoCellSet().set().count(pane), 0u);
  }
  refuse_ = false;
  // A file that cannot be opened.
  blockSaveFolder();
  const Pane pane = paneOf("sdk2x");
  // The key-frame request is sent before the file is opened, so this failed start adds a call as
  // well. With the VMS write and the SDK3 write and request from above, that makes the four waited
  // for at the end.
  EXPECT_FALSE(player_->startRecordVideo(pane));
  EXPECT_FALSE(pane->channelInfo->isNeedCapPicture());
  EXPECT_EQ(player_->videoCellSet().set().count(pane), 0u);
  // A pane without a channel records nothing.
  EXPECT_FALSE(player_->startRecordVideo(std::make_shared<ZQRecordingViewDataBean>()));
  EXPECT_TRUE(player_->videoCellSet().set().empty());
  // The key-frame requests of the two that reached a path.
  EXPECT_TRUE(eventually([&] { return calls().size() == 4; }));
}

// Four seconds of 320x240 at 25 fps, a key frame each second.
std::vector<std::vector<uint8_t>> captureAccessUnits(const codec_test::TempDir &dir, bool h265) {
  const std::string es = dir.File(h265 ? "v.hevc" : "v.h264");
  // Four seconds at 25 pictures give 100 units. Without B-frames the units come in display order,
  // so a test can stamp them by their index. An ffmpeg that fails gives an empty list, which the
  // caller's size check catches.
  if (!codec_test::Ffmpeg(
          "-f lavfi -i testsrc2=size=320x240:rate=25:duration=4 -c:v " +
              std::string(h265
                              ? "libx265 -x265-params log-level=error:aud=1:keyint=25:min-keyint=25"
                              : "libx264 -x264-params aud=1") +
              " -g 25 -bf 0 -pix_fmt yuv420p -f " + (h265 ? "hevc" : "h264"),
          es))
    return {};
  return codec_test::SplitAccessUnits(codec_test::ReadAll(es), h265);
}

TEST_F(RecordCapture, Sdk2RecordingFromTheFramedUnits) {
  const std::string aacPath = dir_.File("a.aac");
  ASSERT_TRUE(codec_test::Ffmpeg(
      "-f lavfi -i sine=frequency=440:sample_rate=22050:duration=4 -ac 1 -c:a aac -f adts",
      aacPath));
  const auto aac = media_test::adtsFrames(codec_test::ReadAll(aacPath));
  ASSERT_GT(aac.size(), 80u);
  for (const bool h265 : {false, true}) {
    SCOPED_TRACE(h265 ? "H.265" : "H.264");
    const auto units = captureAccessUnits(dir_, h265);
    ASSERT_EQ(units.size(), 100u);
    clock_->advance(0.001);
    const Pane pane = paneOf(h265 ? "rec265" : "rec264");
    const Channel channel = pane->channelInfo;
    pane->picWith = 320;
    pane->picHeight = 240;
    ASSERT_TRUE(player_->startRecordVideo(pane));
    const std::string path = channel->mp4FileName();
    // Larger than 32 bits can hold, so the stamps have to stay 64 bits wide all the way to the
    // writer.
    const uint64_t base = 7'200'000'000;
    auto video = [&](size_t i) {
      VexTalFramedVideo v{};
      v.pucData = units[i].data();
      v.ulLen = static_cast<uint32_t>(units[i].size());
      // Type 0 marks a key frame, here units 0, 25, 50 and 75, in step with the encoder's
      // interval.
      v.ulFrameType = i % 25 == 0 ? 0 : 1;
      v.ulFormat = h265 ? 4 : 2;
      // 3600 ticks of a 90 kHz clock are 40 ms, one picture at 25 per second.
      v.ullTimeStamp = base + i * 3600;
      player_->framedVideoSDK2(kStream, v);
    };
    size_t sent = 0;
    auto audioUpTo = [&](size_t frame) {  // the AAC frames that begin before the frame ends
      // An AAC frame of 1024 samples at 22050 Hz lasts about 46 ms, a picture 40 ms. The first
      // call, for picture 41, sends all frames that begin before 1680 ms, so 0 to 36; later calls
      // add one or none.
      for (; sent < aac.size() && sent * 1024 * 1000 / 22050 < frame * 40 + 40; ++sent) {
        VexTalFramedAudio a{};
        a.pucData = aac[sent].data();
        a.ulLen = static_cast<uint32_t>(aac[sent].size());
        // Audio stamps are in milliseconds and start at 1000, while the video's count 90 kHz ticks
        // from another base: the two do not share a clock.
        a.ullTimeStamp = 1000 + sent * 1024 * 1000 / 22050;
        player_->framedAudioSDK2(kStream, a);
      }
    };
    // Not yet marked as recording by the screen: only the H.265 marker.
    video(0);
    EXPECT_EQ(channel->isH265(), h265);
    EXPECT_FALSE(pane->mp4Util->hasWriteVideoData());
    pane->isRecording = true;
    // Units whose stream cannot tell its audio are not written: the file
    // starts at the third key frame, not the first.
    audioAnswers_ = false;
    // Includes the key frames 0 and 25, so a unit let through by mistake would start the file and
    // show in the check below.
    for (size_t i = 0; i < 40; ++i) video(i);
    EXPECT_FALSE(pane->mp4Util->hasWriteVideoData());
    audioAnswers_ = true;
    // Units of another stream, or met with the set busy, go nowhere.
    {
      // The zeroed frame type reads as a key frame, so if the handle were not compared, this unit
      // could open the recording.
      VexTalFramedVideo other{};
      other.pucData = units[40].data();
      other.ulLen = static_cast<uint32_t>(units[40].size());
      player_->framedVideoSDK2(kStream + 1, other);
      BusyElsewhere busy(*player_->videoCellSet().lock());
      video(40);
    }
    EXPECT_FALSE(pane->mp4Util->hasWriteVideoData());
    // Units 41 to 49 depend on a key frame that was not written, so the file begins at 50 and
    // holds units 50 to 99.
    for (size_t i = 41; i < units.size(); ++i) {
      video(i);
      audioUpTo(i);
    }
    // The pane leaves the set before its file is closed, so later units no longer find it. The
    // file has to be closed before ffprobe can read it.
    player_->stopRecordVideo(pane);
    // 50 frames from the key frame at 50: two seconds of stamps.
    const auto flags = captureTestLines(codec_test::Run(
        "ffprobe -v error -select_streams v:0 -show_entries packet=flags -of csv=p=0 '" + path +
        "'"));
    ASSERT_EQ(flags.size(), 50u);
    EXPECT_EQ(flags.front().front(), 'K');
    EXPECT_EQ(captureTestLines(codec_test::Run(
                  "ffprobe -v error -show_entries stream=codec_type,codec_name -of csv=p=0 '" +
                  path + "'")),
              (std::vector<std::string>{h265 ? "hevc,video" : "h264,video", "aac,audio"}));
    const std::string duration = codec_test::Run(
        "ffprobe -v error -select_streams v:0 -show_entries stream=duration -of csv=p=0 '" + path +
        "'");
    ASSERT_FALSE(duration.empty());
    // 50 pictures of 3600 ticks at 90000 per second are 2.0 s; half a second either way is
    // allowed.
    EXPECT_NEAR(std::stod(duration), 50 * 3600 / 90000.0, 0.5);
    // Decodes the whole file and throws the pictures away. With errors joined to the output, an
    // empty text means ffmpeg found nothing to complain about.
    EXPECT_EQ(codec_test::Run("ffmpeg -nostdin -v error -i '" + path + "' -f null - 2>&1"), "");
  }
}

}  // namespace
