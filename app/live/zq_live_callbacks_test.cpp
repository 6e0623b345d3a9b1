// The live stream callbacks against a live model's panes built directly:
// which pane a unit reaches, what it writes there, sound, traffic, player
// messages and the "SDK2" recording units.
#include "app/live/zq_live_callbacks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "app/files/pcm_players_test_support.h"
#include "app/files/zq_media_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/live/zq_live_model.h"
#include "app/panes/zq_live_picture_test_support.h"
#include "app/system/zq_network_traffic_counter.h"
#include "platform/foundation/logger.h"
#include "player/core/codec_test_support.h"

extern "C" {
#include <libswscale/swscale.h>
}

namespace {

using live_picture_test::rowsEqual;
using live_picture_test::SourcePicture;
using zq_live::ZQLiveModel;
using Cell = ZQLiveModel::Cell;

// The database and settings the live model's favourites open live in a
// scratch home.
class LiveCallbacksHome : public ::testing::Environment {
 public:
  void SetUp() override {
    // A home already set by the caller is kept; only an unset one is pointed at the scratch
    // folder. setenv copies the path, so the temporary string may go.
    if (!std::getenv("APP_HOME")) setenv("APP_HOME", home_.path().c_str(), 1);
  }

 private:
  foundation_test::ScratchFolder home_;
};
// Registered while statics are initialised, before the tests run. GoogleTest owns the environment
// and deletes it, so the scratch folder object outlasts every test.
[[maybe_unused]] ::testing::Environment *const kLiveCallbacksHome =
    ::testing::AddGlobalTestEnvironment(new LiveCallbacksHome);

// Only the addresses of these two matter: they serve as distinct non-null stream handles, and
// their values are never read here.
int gTalvexA = 0, gTalvexB = 0;
void *const kHandleA = &gTalvexA;
void *const kHandleB = &gTalvexB;

// Gives each test its own storage, a four-pane model, an emptied traffic counter and a captured
// log. bind() puts a stream on a pane, the test calls a callback directly on its own thread, then
// reads the pane record.
class LiveCallbacks : public ::testing::Test {
 protected:
  void SetUp() override {
    // The storage goes in first, so that the model is reset and built while this test's settings
    // are in place.
    ZQPublicUtil::useStorage(&store_);
    ZQLiveModel::resetForTests();
    model_ = ZQLiveModel::initWithScreenModel(4);
    // The result is dropped: the call empties the counter, since some tests compare exact byte
    // totals.
    ZQNetworkTrafficCounter::take();
    // The sink captures this fixture, so TearDown has to remove it before the fixture dies. The
    // mutex is there because log lines may come from other threads.
    platform::Logger::setSink([this](platform::LogLevel, const std::string &line) {
      std::lock_guard<std::mutex> g(linesLock_);
      lines_.push_back(line);
    });
  }
  void TearDown() override {
    // The sink goes first because it points into this object. The storage is taken away last,
    // after the model that was built on it has been released.
    platform::Logger::setSink(nullptr);
    zq_live::setLiveRecordAudioInfoCallForTests(nullptr);
    model_.reset();
    ZQLiveModel::resetForTests();
    ZQPublicUtil::useStorage(nullptr);
  }

  // Pane `i` of `model` shows a channel playing on the given handles.
  static Cell bind(ZQLiveModel &model, size_t i, void *talvex, void *vms = nullptr,
                   int32_t sdk2 = -1, int32_t dvrType = 0) {
    // The pane object itself is reused, so what it holds (frame rate, picture size, planes,
    // writer) survives a second bind() on the same index. Only what lives in the channel starts
    // afresh.
    Cell cell = model.getLiveCellList().at(i);
    auto channel = std::make_shared<ZQChannelInfoBean>();
    channel->channelDetailInfo()->setDVRType(dvrType);
    auto preview = channel->previewInfoBean();
    // The three handles are separate keys: TalVEX looks at the first, the platform path at the
    // second, "SDK2" at the third, where -1 stands for no stream. Panes tested on the platform
    // handle also pass a dvrType of 2.
    preview->setStreamHandle1(talvex);
    preview->setStreamHandle2(vms);
    preview->setStreamHandle(sdk2);
    cell->channelInfo = channel;
    cell->cellStatus = 1;
    return cell;
  }
  Cell bind(size_t i, void *talvex, void *vms = nullptr, int32_t sdk2 = -1, int32_t dvr = 0) {
    return bind(*model_, i, talvex, vms, sdk2, dvr);
  }

  // Matches any part of any line since SetUp. Lines are not cleared between the cases of one test,
  // so each case needs a text of its own.
  bool logged(const std::string &text) {
    std::lock_guard<std::mutex> g(linesLock_);
    for (const auto &l : lines_)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

  // True once a callback has found the pane, even if the picture was then dropped; hasFrameData
  // and hasVideoData tell whether one was kept.
  static bool reached(const Cell &cell) { return cell->hasStreamData.load(); }

  // Must stay declared before store_, which is built from its defaults and, members being
  // destroyed in reverse order, goes before it.
  ScratchStorage scratch_;
  ZQAppStorage store_{*scratch_.defaults};
  std::shared_ptr<ZQLiveModel> model_;
  std::mutex linesLock_;
  std::vector<std::string> lines_;
};

TEST_F(LiveCallbacks, TalvexAndPlatformPicturesFillTheirPane) {
  SourcePicture src(64, 32);
  auto d = src.talvex();
  Cell sdk3 = bind(0, kHandleA);
  Cell vms = bind(1, nullptr, kHandleB, -1, 2);
  // A value other than 25, so that the 25 checked below can only come from the callback.
  vms->frameRate = 12;
  LIVE_TALVEX_VIDEO_CALLBACK(kHandleA, &d, nullptr);
  LIVE_VMS_VIDEO_CALLBACK(kHandleB, &d, nullptr);
  for (const Cell &cell : {sdk3, vms}) {
    EXPECT_TRUE(cell->hasStreamData.load());
    EXPECT_TRUE(cell->hasFrameData.load());
    EXPECT_TRUE(cell->hasVideoData.load());
    EXPECT_EQ(cell->picWith, 64);
    EXPECT_EQ(cell->picHeight, 32);
    // The lambda gives the byte at which row k starts in the pane's plane. Rows are packed there
    // whatever the source's line size: luma row 3 starts at 192, and chroma row 3, at half the
    // width, at 96.
    EXPECT_TRUE(rowsEqual(
        cell->pucDataY(), [](int64_t k) { return k * 64; }, 32, 64, 0, 0, 0));
    EXPECT_TRUE(rowsEqual(
        cell->pucDataV(), [](int64_t k) { return k * 32; }, 16, 32, 0, 0, 2));
  }
  EXPECT_EQ(sdk3->frameRate.load(), 25);
  EXPECT_EQ(vms->frameRate.load(), 25);  // the platform's pictures set it
  // A picture on the other path's handle reaches nobody.
  Cell idle = bind(2, kHandleB);
  LIVE_VMS_VIDEO_CALLBACK(kHandleA, &d, nullptr);
  EXPECT_FALSE(reached(idle));
}

// `src` scaled as a pane keeps it for a view that asked `width` x
// `height`, made here from its packed planes: the rows' padding is no part
// of the picture.
std::vector<uint8_t> packedScaled(const SourcePicture &src, int32_t width, int32_t height) {
  // Halving without rounding up means an even width and height are expected. For 64 x 32 the
  // planes take 2048, 512 and 512 bytes.
  const int64_t w = src.width, h = src.height;
  std::vector<uint8_t> y(static_cast<size_t>(w * h)), u(static_cast<size_t>(w / 2 * (h / 2))),
      v(u.size());
  for (int64_t r = 0; r < h; ++r) std::copy_n(src.y.begin() + r * src.lineY, w, y.begin() + r * w);
  for (int64_t r = 0; r < h / 2; ++r) {
    std::copy_n(src.u.begin() + r * src.lineUV, w / 2, u.begin() + r * (w / 2));
    std::copy_n(src.v.begin() + r * src.lineUV, w / 2, v.begin() + r * (w / 2));
  }
  // The test compares the result byte for byte with the pane's, so the pixel formats and the
  // bilinear filter have to agree with what the pane uses.
  SwsContext *scaler =
      sws_getContext(static_cast<int>(w), static_cast<int>(h), AV_PIX_FMT_YUV420P, width, height,
                     AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
  const int stride = ZQPaneScaledPicture::stride(width);
  const size_t luma = static_cast<size_t>(stride) * ZQPaneScaledPicture::rows(height);
  // The buffer starts zeroed and is compared whole, so bytes that lie outside the scaled picture
  // count in the comparison too.
  std::vector<uint8_t> out(ZQPaneScaledPicture::bytesFor(width, height), 0);
  const uint8_t *in[3] = {y.data(), u.data(), v.data()};
  const int inStrides[3] = {static_cast<int>(w), static_cast<int>(w / 2), static_cast<int>(w / 2)};
  // One buffer holds Y, then U, then V. A chroma row is half the stride and there are half as many
  // rows, hence luma / 4 bytes for each chroma plane.
  uint8_t *planes[3] = {out.data(), out.data() + luma, out.data() + luma + luma / 4};
  const int strides[3] = {stride, stride / 2, stride / 2};
  sws_scale(scaler, in, inStrides, 0, static_cast<int>(h), planes, strides);
  sws_freeContext(scaler);
  return out;
}

// A pane whose CPU view asked for its pictures at the size it draws them
// keeps them only so, scaled straight from the decoder's planes; not when
// nothing is asked, nor a picture a thumbnail wants (it reads the planes).
TEST_F(LiveCallbacks, APaneWhoseViewAskedKeepsItsPicturesOnlyScaledUnlessAThumbnailWantsThem) {
  SourcePicture src(64, 32);
  auto d = src.talvex();
  const std::vector<uint8_t> want = packedScaled(src, 40, 20);
  struct Case {
    const char *what;
    int32_t askedW, askedH;
    bool thumbnail, scaled;
  } cases[] = {
      {"asked", 40, 20, false, true},
      {"nothing asked", 0, 0, false, false},
      {"a thumbnail due", 40, 20, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Cell cell = bind(0, kHandleA);
    // Marks the luma plane with a known byte. If the first byte is still 0x11 after the callback,
    // the picture did not go into the planes.
    std::memset(cell->pucDataY(), 0x11, 64 * 32);
    cell->pictureChanged();
    // Has to follow bind(), which gives the pane a new channel with its own thumbnail flag.
    cell->channelInfo->setIsStartCameraThumCaping(c.thumbnail);
    {
      // The scaled size is asked under the pane's lock, and the inner scope ends before the
      // callback. A callback that finds the lock held drops its picture, and the checks below
      // would fail.
      std::lock_guard<std::mutex> view(cell->lock);
      cell->askScaledSize(c.askedW, c.askedH);
    }
    LIVE_TALVEX_VIDEO_CALLBACK(kHandleA, &d, nullptr);
    EXPECT_TRUE(cell->hasVideoData.load());
    // The recorded size stays the decoder's 64 x 32, even when only the 40 x 20 version is kept.
    EXPECT_EQ(cell->picWith, 64);
    EXPECT_EQ(cell->picHeight, 32);
    EXPECT_EQ(cell->planesHoldPicture(), !c.scaled);
    if (c.scaled) {
      EXPECT_TRUE(cell->scaledPicture().fresh);
      EXPECT_EQ(cell->scaledPicture().bytes, want);
      EXPECT_EQ(cell->pucDataY()[0], 0x11);  // the planes keep the older picture
    } else {
      EXPECT_TRUE(rowsEqual(
          cell->pucDataY(), [](int64_t k) { return k * 64; }, 32, 64, 0, 0, 0));
    }
    // The thumbnail was taken.
    EXPECT_FALSE(cell->channelInfo->isStartCameraThumCaping());
  }
  // A thumbnail come due once the picture was kept only scaled is not made
  // of the older planes: the next picture comes whole and makes it.
  Cell cell = bind(0, kHandleA);
  {
    std::lock_guard<std::mutex> view(cell->lock);
    cell->askScaledSize(40, 20);
  }
  LIVE_TALVEX_VIDEO_CALLBACK(kHandleA, &d, nullptr);
  ASSERT_FALSE(cell->planesHoldPicture());
  cell->channelInfo->setIsStartCameraThumCaping(true);
  // Called directly, with no new picture. The planes do not hold the current one, so the request
  // has to stay pending rather than be used up on an old image.
  ZQLiveModel::cameraThumPictureDataWithLiveCell(*cell);
  EXPECT_TRUE(cell->channelInfo->isStartCameraThumCaping());
  // The size asked for still stands, but the pending thumbnail makes this picture go into the
  // planes; the thumbnail is then made and its flag cleared.
  LIVE_TALVEX_VIDEO_CALLBACK(kHandleA, &d, nullptr);
  EXPECT_TRUE(cell->planesHoldPicture());
  EXPECT_FALSE(cell->channelInfo->isStartCameraThumCaping());
}

// The range and matrix the decoder read go with the picture to its pane;
// the next picture's replace them.
TEST_F(LiveCallbacks, APaneTakesEachPicturesColourAsTheDecoderReadIt) {
  SourcePicture src(64, 32);
  auto d = src.talvex();
  Cell cell = bind(0, kHandleA);
  d.byColorRange = 2;
  d.byColorSpace = 1;
  LIVE_TALVEX_VIDEO_CALLBACK(kHandleA, &d, nullptr);
  EXPECT_EQ(cell->picColor,
            (platform::YuvColor{platform::YuvRange::Full, platform::YuvMatrix::Bt709}));
  // These values must give the default colour. A pane that kept the earlier full range and BT.709
  // would fail the comparison.
  d.byColorRange = 0;
  d.byColorSpace = 2;
  LIVE_TALVEX_VIDEO_CALLBACK(kHandleA, &d, nullptr);
  EXPECT_EQ(cell->picColor, platform::YuvColor{});
}

TEST_F(LiveCallbacks, PicturesOfNoPaneOfThePageChangeNothing) {
  // The model from SetUp shows four panes at once, so it is replaced by one with a single pane per
  // page. The cell added next then falls on page two.
  ZQLiveModel::resetForTests();
  model_ = ZQLiveModel::initWithScreenModel(1);
  model_->liveCellListArray().addObject(std::make_shared<ZQLiveCellBean>());  // a second page
  Cell first = bind(0, kHandleA, nullptr, 7);
  Cell second = bind(1, kHandleB, nullptr, 8);
  SourcePicture src(16, 8);
  auto d = src.talvex();
  auto x = src.vextal();
  // These are the second pane's own handles, so only its being off the current page can keep the
  // pictures away.
  LIVE_TALVEX_VIDEO_CALLBACK(kHandleB, &d, nullptr);
  LIVE_VEXTAL_VIDEO_CALLBACK(8, &x, nullptr, 0);
  EXPECT_FALSE(reached(second));
  EXPECT_EQ(second->picWith, 0);
  // After the page turn the first page's stream reaches no pane.
  ASSERT_TRUE(model_->selectLiveCellWithIndex(1));
  LIVE_TALVEX_VIDEO_CALLBACK(kHandleA, &d, nullptr);
  LIVE_VEXTAL_VIDEO_CALLBACK(7, &x, nullptr, 0);
  EXPECT_FALSE(reached(first));
  LIVE_TALVEX_VIDEO_CALLBACK(kHandleB, &d, nullptr);
  EXPECT_TRUE(reached(second));
}

TEST_F(LiveCallbacks, ABusyPaneDropsThePictureButHasStreamData) {
  SourcePicture src(16, 8);
  auto d = src.talvex();
  auto x = src.vextal();
  Cell sdk3 = bind(0, kHandleA);
  Cell sdk2 = bind(1, nullptr, nullptr, 5);
  {
    // This same thread holds both locks while it calls the callbacks, so one that waited for the
    // lock would never return.
    std::lock_guard<std::mutex> drawer(sdk3->lock);
    std::lock_guard<std::mutex> drawer2(sdk2->lock);
    LIVE_TALVEX_VIDEO_CALLBACK(kHandleA, &d, nullptr);
    LIVE_VEXTAL_VIDEO_CALLBACK(5, &x, nullptr, 0);
  }
  for (const Cell &cell : {sdk3, sdk2}) {
    // The two outcomes are separate: the stream is noted without the lock, while the size and the
    // frame flags stay untouched because the copy was skipped.
    EXPECT_TRUE(reached(cell));
    EXPECT_FALSE(cell->hasFrameData.load());
    EXPECT_FALSE(cell->hasVideoData.load());
    EXPECT_EQ(cell->picWith, 0);
  }
}

TEST_F(LiveCallbacks, TheSelectedPaneIsIgnoredWhileItsStreamIsReplaced) {
  SourcePicture src(16, 8);
  auto d = src.talvex();
  Cell cell = bind(0, kHandleA);
  ASSERT_TRUE(model_->selectLiveCellWithIndex(0));
  // The pane is both selected and marked as changing its stream. Clearing the mark alone lets the
  // same handle through again, so the binding was never the obstacle.
  cell->isAutoChangeStream = true;
  LIVE_TALVEX_VIDEO_CALLBACK(kHandleA, &d, nullptr);
  EXPECT_FALSE(reached(cell));
  cell->isAutoChangeStream = false;
  LIVE_TALVEX_VIDEO_CALLBACK(kHandleA, &d, nullptr);
  EXPECT_TRUE(reached(cell));
}

TEST_F(LiveCallbacks, ARemotePreviewTakesTalvexAndSdk2PicturesFromTheLiveModel) {
  SourcePicture src(16, 8);
  auto d = src.talvex();
  auto x = src.vextal();
  auto preview = ZQLiveModel::sharedInstance();
  // Both models get a pane with the same handles, so the handle cannot decide between them; only
  // isRemoteSetting can.
  Cell live = bind(0, kHandleA, nullptr, 3);
  Cell shown = bind(*preview, 0, kHandleA, nullptr, 3);
  store_.isRemoteSetting = true;
  LIVE_TALVEX_VIDEO_CALLBACK(kHandleA, &d, nullptr);
  EXPECT_TRUE(reached(shown));
  EXPECT_FALSE(reached(live));
  // Cleared by hand because the TalVEX picture left it set, and the "SDK2" picture could otherwise
  // not be seen to arrive.
  shown->hasStreamData = false;
  LIVE_VEXTAL_VIDEO_CALLBACK(3, &x, nullptr, 0);
  EXPECT_TRUE(reached(shown));
  EXPECT_FALSE(reached(live));
  store_.isRemoteSetting = false;
  LIVE_TALVEX_VIDEO_CALLBACK(kHandleA, &d, nullptr);
  EXPECT_TRUE(reached(live));
}

// An odd width: chroma rows of two bytes, packed, so the renderer (rows of
// width / 2) reads no sheared colours.
TEST_F(LiveCallbacks, Sdk2PicturesOfOddWidthKeepTheChromaRowsPacked) {
  SourcePicture src(5, 6);
  auto x = src.vextal();
  Cell cell = bind(0, nullptr, nullptr, 9);
  // Preset to a non-zero value, so that the zero checked below has to be written by the callback.
  cell->dwDataType = 2;
  LIVE_VEXTAL_VIDEO_CALLBACK(9, &x, nullptr, 0);
  EXPECT_TRUE(reached(cell));
  EXPECT_EQ(cell->dwDataType.load(), 0);
  EXPECT_EQ(cell->picWith, 5);
  EXPECT_TRUE(rowsEqual(
      cell->pucDataY(), [](int64_t k) { return k * 5; }, 6, 5, 0, 0, 0));
  // Starts of the three chroma rows at 5 / 2 = 2 bytes each. Rounding the width up to 3 would put
  // them at 0, 3 and 6 and the comparison would fail.
  const int64_t at[] = {0, 2, 4};
  EXPECT_TRUE(rowsEqual(
      cell->pucDataU(), [&](int64_t k) { return at[k]; }, 3, 2, 0, 0, 1));
  EXPECT_TRUE(rowsEqual(
      cell->pucDataV(), [&](int64_t k) { return at[k]; }, 3, 2, 0, 0, 2));
}

TEST_F(LiveCallbacks, PicturesThatDoNotFitThePlanesAreDropped) {
  SourcePicture src(64, 32);
  Cell sdk3 = bind(0, kHandleA);
  Cell sdk2 = bind(1, nullptr, nullptr, 4);
  // Each case breaks one rule. The product 65536 x 65536 is 2^32, which wraps to 0 in 32 bits and
  // would slip past a size check done in that width. The last two give rows one byte short: 63 for
  // a width of 64, and 31 for a chroma width of 32.
  struct Case {
    const char *name;
    int64_t width, height, lineY, lineUV;
  } cases[] = {
      {"zero height", 64, 0, 88, 56},
      {"larger than the planes", 4097, 3072, 4097, 2049},
      {"2^32 samples", 65536, 65536, 65536, 32768},
      {"Y rows shorter than the width", 64, 32, 63, 56},
      {"chroma rows shorter than half", 64, 32, 88, 31},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Both records are made anew for each case, so only the overridden size and line fields
    // differ. The buffers behind them still hold 64 x 32, so the check has to come before any
    // copy.
    auto d = src.talvex();
    d.dwPicWidth = static_cast<int32_t>(c.width);
    d.dwPicHeight = static_cast<int32_t>(c.height);
    d.dwLineSize[0] = static_cast<int32_t>(c.lineY);
    d.dwLineSize[1] = d.dwLineSize[2] = static_cast<int32_t>(c.lineUV);
    auto x = src.vextal();
    x.ulWidth = static_cast<uint32_t>(c.width);
    x.ulHeight = static_cast<uint32_t>(c.height);
    x.aulLineSize[0] = static_cast<uint32_t>(c.lineY);
    x.aulLineSize[1] = x.aulLineSize[2] = static_cast<uint32_t>(c.lineUV);
    LIVE_TALVEX_VIDEO_CALLBACK(kHandleA, &d, nullptr);
    LIVE_VEXTAL_VIDEO_CALLBACK(4, &x, nullptr, 0);
    for (const Cell &cell : {sdk3, sdk2}) {
      EXPECT_FALSE(cell->hasFrameData.load());
      EXPECT_EQ(cell->picWith, 0);
      EXPECT_EQ(cell->picHeight, 0);
    }
  }
}

TEST_F(LiveCallbacks, PlayerMessages) {
  // scrambling is set on the channel beforehand, and the fields after it are the state expected
  // once the message is handled. A null line means that no log text is checked. Code 2287 appears
  // twice: with scrambling the error code stays 0 and the stop finds no channel; without it the
  // code is stored and the stop succeeds.
  struct Case {
    int32_t code, scrambling;
    bool fishEye, notFishEye;
    int32_t lastErrorCode;
    const char *line;
  } cases[] = {
      {2285, 0, true, false, 0, nullptr},
      {2286, 0, false, true, 0, nullptr},
      {2287, 1, false, false, 0, "[Live]doStopLiveWithCell error:not found channel"},
      {2287, 0, false, false, 2287, "[Live]doStopLiveWithCell ok |channelInfo:"},
      {2290, 0, false, false, 0, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.code);
    Cell cell = bind(2, nullptr, nullptr, 11);
    // Keeps the channel alive and at hand, so the checks read the object the message was about
    // even if handling it changes the pane's channelInfo.
    auto channel = cell->channelInfo;
    // Set beforehand so that the expected false proves that the message cleared it.
    if (c.code == 2286) channel->setIsSupportFishEye(true);
    channel->previewInfoBean()->setIsSupportScrambling(c.scrambling);
    VEXTAL_PLAYER_RUN_INFO_S info{};
    info.lMsgCode = c.code;
    VEXTAL_PLAYER_RUN_MSG_CALLBACK(11, &info, nullptr);
    EXPECT_EQ(channel->isSupportFishEye(), c.fishEye);
    EXPECT_EQ(channel->isNotFishEyeStream(), c.notFishEye);
    EXPECT_EQ(channel->previewInfoBean()->lastErrorCode(), c.lastErrorCode);
    if (c.line) {
      EXPECT_TRUE(logged(c.line));
    }
  }
  // No pane is bound to handle 12, so the message must end in a logged error and change no
  // channel.
  VEXTAL_PLAYER_RUN_INFO_S info{};
  info.lMsgCode = 2285;
  VEXTAL_PLAYER_RUN_MSG_CALLBACK(12, &info, nullptr);
  EXPECT_TRUE(logged("<SDK2> [Live]updateFishEyeInfo error:not found channel:4"));
}

// Every audio block is traffic; only the sound pane's own stream is heard.
TEST_F(LiveCallbacks, AudioOfTheSoundPaneIsPlayedAndAllAudioIsCounted) {
  RecordingPcmOutputScope output;
  Cell sound = bind(0, kHandleA, nullptr, 21);
  Cell vmsSound = bind(1, nullptr, kHandleB, -1, 2);
  bind(2, kHandleB, nullptr, 22);
  std::vector<uint8_t> pcm(320, 7);
  tagTALVEXWaveData t{pcm.data(), 320, 0};
  tagVEXTALWaveData x{pcm.data(), 320, 0};
  // Counts writes to the recorded output, one for each audio block that is played.
  auto plays = [&] { return output.writeBytes().size(); };

  model_->setSoundCellBean(sound);
  sound->isPlayAudio = true;
  // The pane is the sound pane and is marked as playing, but the model's isStartAudio is still
  // off. Both flags are needed before anything is heard.
  LIVE_TALVEX_AUDIO_CALLBACK(kHandleA, &t, nullptr);  // sound not started
  EXPECT_EQ(plays(), 0u);
  model_->isStartAudio = true;
  // kHandleB is on pane 1 as a platform handle and on pane 2 as a TalVEX one; neither is the sound
  // pane yet, so the block is only counted.
  LIVE_TALVEX_AUDIO_CALLBACK(kHandleB, &t, nullptr);  // another pane's audio
  LIVE_VEXTAL_AUDIO_CALLBACK(22, &x, nullptr, 0);
  EXPECT_EQ(plays(), 0u);
  LIVE_TALVEX_AUDIO_CALLBACK(kHandleA, &t, nullptr);
  EXPECT_EQ(plays(), 1u);
  LIVE_VEXTAL_AUDIO_CALLBACK(21, &x, nullptr, 0);
  EXPECT_EQ(plays(), 2u);
  // A platform channel's sound comes on its platform handle.
  model_->setSoundCellBean(vmsSound);
  vmsSound->isPlayAudio = true;
  // The handle that stayed silent above is heard now, because the sound pane carries it as its
  // platform handle.
  LIVE_TALVEX_AUDIO_CALLBACK(kHandleB, &t, nullptr);
  EXPECT_EQ(plays(), 3u);
  // Six blocks were delivered and three played, yet all six count: 6 x 320 = 1920 bytes.
  EXPECT_EQ(ZQNetworkTrafficCounter::take(), 6 * 320);
}

TEST_F(LiveCallbacks, RawDataIsCountedAsTraffic) {
  uint8_t block[188] = {};
  LIVE_TALVEX_DATA_CALLBACK(kHandleA, block, 188, 0, nullptr);
  LIVE_TALVEX_DATA_CALLBACK(kHandleA, block, -5, 0, nullptr);
  LIVE_VEXTAL_DATA_CALLBACK(3, block, 1400, 3, 0, nullptr);
  // 188 + 1400 = 1588. The negative length adds nothing; taking it as it is would give 1583.
  EXPECT_EQ(ZQNetworkTrafficCounter::take(), 1588);
}

TEST_F(LiveCallbacks, TalvexFramedStreamMarksH265AndThePlatformsFrameRate) {
  Cell sdk3 = bind(0, kHandleA);
  Cell vms = bind(1, nullptr, kHandleB, -1, 2);
  // Differs from 25, so the check below shows that the framed stream set the rate.
  vms->frameRate = 9;
  tagTALVEXParseVideoData h264{};
  h264.dwVideoFormat = 1;
  tagTALVEXParseVideoData h265{};
  h265.dwVideoFormat = 2;
  // The H.264 units go first, while the channels' H.265 marks are still unset; the marks are then
  // set by the second pair.
  LIVE_TALVEX_PARSE_CALLBACK(kHandleA, &h264, nullptr);
  LIVE_TALVEX_PARSE_CALLBACK(kHandleB, &h264, nullptr);
  EXPECT_FALSE(sdk3->channelInfo->isH265());
  EXPECT_FALSE(vms->channelInfo->isH265());
  EXPECT_EQ(vms->frameRate.load(), 25);
  LIVE_TALVEX_PARSE_CALLBACK(kHandleA, &h265, nullptr);
  LIVE_TALVEX_PARSE_CALLBACK(kHandleB, &h265, nullptr);
  EXPECT_TRUE(sdk3->channelInfo->isH265());
  EXPECT_TRUE(vms->channelInfo->isH265());
}

struct RecordAudioAnswer {
  int result = 1;
  uint32_t kind = 2, rate = 16000;
};
// Kept at file level because the test hook is a plain function pointer, which cannot carry
// captured state.
RecordAudioAnswer gRecordAudio;
// Fills in both values whatever the result, so a callback that looked at them instead of the
// return value would record in the failing case as well.
int scriptedRecordAudioInfo(int32_t, uint32_t *kind, uint32_t *rate) {
  *kind = gRecordAudio.kind;
  *rate = gRecordAudio.rate;
  return gRecordAudio.result;
}

// The "SDK2" framed units of a recording pane go to its MP4 writer, each
// with the stream's audio parameters; without them nothing is written.
TEST_F(LiveCallbacks, Sdk2RecordingUnitsNeedTheStreamsAudioParameters) {
  codec_test::TempDir dir;
  const std::string es = dir.File("v.h264"), aacPath = dir.File("a.aac");
  ASSERT_TRUE(
      codec_test::Ffmpeg("-f lavfi -i testsrc=size=320x240:rate=25:duration=2 -c:v "
                         "libx264 -g 25 -bf 0 -x264-params aud=1 -pix_fmt yuv420p -f h264",
                         es));
  ASSERT_TRUE(codec_test::Ffmpeg(
      "-f lavfi -i sine=frequency=440:sample_rate=16000:duration=2 -ac 1 -c:a aac -f adts",
      aacPath));
  const auto aus = codec_test::SplitAccessUnits(codec_test::ReadAll(es), false);
  const auto aac = media_test::adtsFrames(codec_test::ReadAll(aacPath));
  // Two seconds at 25 frames a second give 50 access units. An AAC frame of 1024 samples lasts 64
  // ms at 16 kHz, so about 31 are expected.
  ASSERT_EQ(aus.size(), 50u);
  ASSERT_GT(aac.size(), 20u);
  zq_live::setLiveRecordAudioInfoCallForTests(&scriptedRecordAudioInfo);

  for (const int result : {0, 1}) {
    SCOPED_TRACE(result);
    gRecordAudio.result = result;
    Cell cell = bind(0, nullptr, nullptr, 31);
    const std::string path = dir.File("rec" + std::to_string(result) + ".mp4");
    // The file is opened before isRecording is set, so the callbacks never see a recording pane
    // whose writer is not open.
    ASSERT_TRUE(cell->mp4Util->openMP4File(path, 320, 240, 25));
    cell->isRecording = true;
    // Gets the same video units as the recording pane, so its writer staying empty shows that
    // isRecording decides.
    Cell other = bind(1, nullptr, nullptr, 32);  // not recording
    size_t ai = 0;
    for (size_t i = 0; i < aus.size(); ++i) {
      VexTalFramedVideo v{};
      v.pucData = aus[i].data();
      v.ulLen = static_cast<uint32_t>(aus[i].size());
      // Every 25th unit is marked 0, in step with the encoder's -g 25, so units 0 and 25 start a
      // group.
      v.ulFrameType = i % 25 == 0 ? 0 : 1;
      // The "SDK2" numbering differs from TalVEX's: here 2 is H.264 and 4 is H.265, whereas in the
      // TalVEX record 2 is H.265.
      v.ulFormat = 2;
      // Video time runs in 90 kHz ticks, 3600 for each 40 ms frame, while audio below steps in
      // milliseconds. Both start at one second: 90000 ticks and 1000 ms.
      v.ullTimeStamp = 90000 + i * 3600;
      v.ulFrameRate = 25;
      LIVE_VEXTAL_PARSE_VIDEO_CALLBACK(31, &v, nullptr, 0);
      LIVE_VEXTAL_PARSE_VIDEO_CALLBACK(32, &v, nullptr, 0);
      // Sends each audio frame once the video has reached its start. Frame 1 starts at 64 ms, so
      // it waits for i = 1, where the limit is 80 ms; frame 2, at 128 ms, goes out at i = 3.
      for (; ai < aac.size() && ai * 1024 * 1000 / 16000 < (i + 1) * 40; ++ai) {
        VexTalFramedAudio a{};
        a.pucData = aac[ai].data();
        a.ulLen = static_cast<uint32_t>(aac[ai].size());
        a.ullTimeStamp = 1000 + ai * 64;
        LIVE_VEXTAL_PARSE_AUDIO_CALLBACK(31, &a, nullptr, 0);
      }
    }
    // Checked for both results: the frame rate is taken from the unit even when the missing audio
    // parameters keep it out of the file.
    EXPECT_EQ(cell->frameRate.load(), 25);
    EXPECT_FALSE(cell->channelInfo->isH265());
    EXPECT_FALSE(other->mp4Util->hasWriteVideoData());
    EXPECT_EQ(cell->mp4Util->hasWriteVideoData(), result == 1);
    // Recording is switched off before the writer is closed, the reverse of the opening order. The
    // file is probed only after closing, since an MP4 is complete only then.
    cell->isRecording = false;
    cell->mp4Util->closeMP4File();
    if (result == 0) continue;
    std::istringstream streams(codec_test::Run(
        "ffprobe -v error -show_entries stream=codec_type,codec_name,sample_rate -of csv=p=0 '" +
        path + "'"));
    std::vector<std::string> lines;
    for (std::string l; std::getline(streams, l);)
      if (!l.empty()) lines.push_back(l);
    EXPECT_EQ(lines, (std::vector<std::string>{"h264,video", "aac,audio,16000"}));
  }
  // An H.265 stream marks its channel.
  Cell cell = bind(0, nullptr, nullptr, 33);
  // Carries no data and the pane is not recording; the format and frame rate are still taken from
  // the record. The 30 differs from the 25 left on this pane by the loop.
  VexTalFramedVideo v{};
  v.ulFormat = 4;
  v.ulFrameRate = 30;
  LIVE_VEXTAL_PARSE_VIDEO_CALLBACK(33, &v, nullptr, 0);
  EXPECT_TRUE(cell->channelInfo->isH265());
  EXPECT_EQ(cell->frameRate.load(), 30);
}

}  // namespace
