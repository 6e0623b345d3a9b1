// The live model's capture side: snapshots and thumbnails read back with
// libjpeg against ffmpeg's test picture, local recording on the three paths
// (the "SDK2" file checked with ffprobe), sound and carrying talk over.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/files/zq_hard_decode_util.h"
#include "app/files/zq_media_test_support.h"
#include "app/live/zq_live_model_capture.h"
#include "app/live/zq_live_model_test_support.h"
#include "app/system/qmtk_file_util.h"

namespace live_model_test {

namespace fs = std::filesystem;

// Drives snapshots, thumbnails, recording, sound and alarm outputs of the live model without a
// real device. SetUp swaps the device-SDK table for fakes that each append a word to `calls_` and
// answer true, so a test can compare the order of SDK calls with a literal list. The picture files
// and the pane writer's MP4 files are really written, then read back from disk. Tests get a model
// from makeModel or paneOf and set pane and channel flags by hand where a screen or a decoder
// would. The fakes hold a pointer to the fixture, so TearDown must take them out again.
class LiveCapture : public LiveModelTest {
 protected:
  void SetUp() override {
    LiveModelTest::SetUp();
    zq_live::ZQLiveCaptureCalls fake;
    fake.forceIFrameSDK3 = [this](const Channel &, const Device &) { return note("key3"); };
    // The flag is logged as a suffix, so an expected plain "write3" also proves that the model
    // passed false.
    fake.writeMp4SDK3 = [this](void *, const Channel &, const std::string &, bool hnvr) {
      return note(hnvr ? "write3 hnvr" : "write3");
    };
    fake.closeMp4SDK3 = [this](void *) { return note("close3"); };
    fake.writeMp4VMS = [this](void *, const Channel &, const std::string &) {
      return note("writeV");
    };
    fake.closeMp4VMS = [this](void *) { return note("closeV"); };
    fake.forceIFrameSDK2 = [this](const Channel &, const Device &) { return note("key2"); };
    // The channel number goes into the log because this path addresses the output by channel; the
    // "SDK2" call below has no such argument.
    fake.setAlarmOutSDK3 = [this](const Device &, int32_t channel, const ZQAlarmOutBean &) {
      return note("alarm3 " + std::to_string(channel));
    };
    fake.setAlarmOutSDK2 = [this](const Device &, const ZQAlarmOutBean &) {
      return note("alarm2");
    };
    zq_live::setLiveCaptureCallsForTests(fake);
  }
  void TearDown() override {
    // The fakes captured `this`; left in the table they would call into a destroyed fixture from
    // the next test that touches it.
    zq_live::setLiveCaptureCallsForTests(std::nullopt);
    LiveModelTest::TearDown();
  }
  // Answering true makes each faked SDK call look successful to the model. A test that needs a
  // refusal replaces that one entry of the table.
  bool note(const std::string &call) {
    calls_.push_back(call);
    return true;
  }
  static std::string save() { return QMTKFileUtil::documentsPath() + "/Save"; }
  // A missing folder counts as no files, where directory_iterator would throw. The order of the
  // entries is unspecified, so callers may not assume which snapshot comes first.
  static std::vector<std::string> saved(const std::string &ext) {
    std::vector<std::string> out;
    if (!fs::is_directory(save())) return out;
    for (const auto &e : fs::directory_iterator(save()))
      if (e.path().extension() == ext) out.push_back(e.path().string());
    return out;
  }
  // Empty or differently sized buffers give 0, which fails the 35 dB checks instead of reading
  // past the shorter buffer.
  static double planesPsnr(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b) {
    if (a.size() != b.size() || a.empty()) return 0;
    return media_test::psnr(a.data(), b.data(), a.size());
  }
  // A model of one pane that shows channel 1 of a device of this path.
  Cell paneOf(const std::string &id, int32_t dvrType, const std::string &sdk) {
    // The DVR type and the SDK name together choose the recording path: type 2 goes to the
    // platform calls, type 0 to those of the named SDK. The new model also becomes `model_`, which
    // the recording tests use afterwards.
    addDevice(id, dvrType, sdk);
    auto &m = makeModel(1);
    m.bindLiveCellWithChannelInfo(channel(id, 1), 0);
    return m.getSelectLiveCell();
  }

  codec_test::TempDir dir_;
  std::vector<std::string> calls_;
};

TEST_F(LiveCapture, SnapshotsAreJpegFilesOfThePicture) {
  const int w = 320, h = 240;
  const auto picture = media_test::testPicture(dir_, w, h);
  // One full-size Y plane and two quarter-size colour planes: 320 * 240 * 3 / 2 = 115200 bytes.
  ASSERT_EQ(picture.size(), static_cast<size_t>(w * h * 3 / 2));
  auto &m = makeModel(1);
  ASSERT_EQ(m.snapPictureWithWidth(w, h, picture.data(), false, nullptr), 1);
  // Without the pause both snapshots could fall into the same millisecond and get the same time in
  // their names.
  std::this_thread::sleep_for(std::chrono::milliseconds(2));  // a new name
  ASSERT_EQ(m.snapPictureWithWidth(w, h, picture.data(), true, nullptr), 1);
  const auto files = saved(".jpg");
  ASSERT_EQ(files.size(), 2u);
  int hnvr = 0;
  for (const auto &file : files) {
    SCOPED_TRACE(file);
    if (file.find("_hnvr.jpg") != std::string::npos) ++hnvr;
    const auto bytes = codec_test::ReadAll(file);
    // Stops here on a tiny file, since the checks below index from the end of the buffer.
    ASSERT_GT(bytes.size(), 4u);
    // A JPEG starts with FF D8 and ends with FF D9, so the last pair shows that the file was
    // written to its end.
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    EXPECT_EQ(bytes[bytes.size() - 2], 0xFF);
    EXPECT_EQ(bytes[bytes.size() - 1], 0xD9);
    const auto decoded = media_test::decodeJpeg(file);
    ASSERT_EQ(decoded.width, w);
    ASSERT_EQ(decoded.height, h);
    // JPEG is lossy, so the planes are compared by signal-to-noise ratio and not byte by byte.
    EXPECT_GT(planesPsnr(decoded.i420, picture), 35.0);
  }
  // The two files come in no fixed order, so the suffix is counted: just the call with the flag
  // set may produce it.
  EXPECT_EQ(hnvr, 1);
}

TEST_F(LiveCapture, ABowlImageIsWrittenAsGiven) {
  auto &m = makeModel(1);
  // Only the markers are real here; the middle bytes are no picture. Equality below therefore
  // shows that the bytes are neither decoded nor encoded again.
  const std::vector<uint8_t> bowl = {0xFF, 0xD8, 1, 2, 3, 0xFF, 0xD9};
  EXPECT_EQ(m.snapPictureWithWidth(640, 480, nullptr, false, &bowl), 1);
  const auto files = saved(".jpg");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(codec_test::ReadAll(files[0]), bowl);
}

TEST_F(LiveCapture, AnUnwritableFolderGivesAFailureAndNoFile) {
  const auto picture = media_test::testPicture(dir_, 64, 48);
  ASSERT_FALSE(picture.empty());
  auto &m = makeModel(1);
  // "Save" is a file: nothing can be made in it.
  fs::remove_all(save());
  // The temporary stream closes at the end of this statement, so the byte is on disk before the
  // first snapshot is tried.
  std::ofstream(save()) << "x";
  const std::vector<uint8_t> bowl = {0xFF, 0xD8, 0xFF, 0xD9};
  // The two kinds of failure answer differently: -1 when planes were to be encoded, 0 when
  // finished bytes were to be written.
  EXPECT_EQ(m.snapPictureWithWidth(64, 48, picture.data(), false, nullptr), -1);
  EXPECT_EQ(m.snapPictureWithWidth(64, 48, nullptr, false, &bowl), 0);
  EXPECT_TRUE(fs::is_regular_file(save()));
  // Still one byte long: neither attempt overwrote or extended the file that stands in the
  // folder's place.
  EXPECT_EQ(fs::file_size(save()), 1u);
}

TEST_F(LiveCapture, ThumbnailsOfAPane) {
  const int w = 160, h = 120;
  const auto picture = media_test::testPicture(dir_, w, h);
  ASSERT_FALSE(picture.empty());
  ZQLiveCellBean pane;
  auto c = channel("thumbdev", 3);
  pane.channelInfo = c;
  {
    // The braces end this lock before the call below takes it again; std::mutex cannot be locked
    // twice by one thread.
    std::lock_guard<std::mutex> hold(pane.lock);
    std::copy_n(picture.data(), w * h, pane.pucDataY());
    // The planes lie one after the other: Y takes 160 * 120 = 19200 bytes, U the 4800 from offset
    // 19200, V the 4800 from offset 24000, which is w * h * 5 / 4.
    std::copy_n(picture.data() + w * h, w * h / 4, pane.pucDataU());
    std::copy_n(picture.data() + w * h * 5 / 4, w * h / 4, pane.pucDataV());
    pane.picWith = w;
    pane.picHeight = h;
  }
  // Both wishes are set at once, so a single picture has to serve the camera thumbnail and the
  // thumbnail of an H.265 recording.
  c->setIsStartCameraThumCaping(true);
  c->setIsNeedCapPicture(true);
  c->setIsH265(true);
  c->setH265ThumbStartTime("2026-12-28 10-00-00-000");
  {
    std::lock_guard<std::mutex> hold(pane.lock);  // as the picture callbacks call it
    zq_live::ZQLiveModel::cameraThumPictureDataWithLiveCell(pane);
  }
  // The camera thumbnail is filed by device id and channel index, the recording's one by its start
  // time.
  const std::string thumb = QMTKFileUtil::documentsPath() + "/CameraThumb/thumbdev/3.jpg";
  const std::string h265 = QMTKFileUtil::cachesPath() + "/ThumbH265/2026-12-28 10-00-00-000.jpg";
  for (const auto &file : {thumb, h265}) {
    SCOPED_TRACE(file);
    const auto decoded = media_test::decodeJpeg(file);
    ASSERT_EQ(decoded.width, w);
    EXPECT_GT(planesPsnr(decoded.i420, picture), 35.0);
  }
  EXPECT_EQ(c->channelDetailInfo()->cameraThumFile(), thumb);
  // A taken picture uses up both wishes; otherwise each further picture would be written again.
  EXPECT_FALSE(c->isStartCameraThumCaping());
  EXPECT_FALSE(c->isNeedCapPicture());

  // A size the planes cannot hold writes nothing.
  fs::remove(thumb);
  c->setIsStartCameraThumCaping(true);
  pane.picWith = 8192;
  pane.picHeight = 4096;
  zq_live::ZQLiveModel::cameraThumPictureDataWithLiveCell(pane);
  EXPECT_FALSE(fs::exists(thumb));
  // Nothing was taken, so the wish stays for a later picture that fits.
  EXPECT_TRUE(c->isStartCameraThumCaping());
}

TEST_F(LiveCapture, OnlyAPictureAThumbnailWantsIsTaken) {
  const int w = 64, h = 48;
  ZQLiveCellBean pane;
  auto c = channel("thumbdev", 4);
  pane.channelInfo = c;
  std::fill_n(pane.pucDataY(), w * h, uint8_t{90});
  std::fill_n(pane.pucDataU(), w * h / 4, uint8_t{128});
  std::fill_n(pane.pucDataV(), w * h / 4, uint8_t{128});
  pane.picWith = w;
  pane.picHeight = h;
  // The rows amount to: capturing, or needed and H.265 together. `needed` alone is not enough, as
  // {false, true, false, false} shows, and neither is H.265 alone.
  struct Case {
    bool capturing, needed, h265, wanted;
  };
  // An H.265 stream wants a picture only for its recording's thumbnail.
  for (const Case k : {Case{false, false, false, false}, Case{true, false, false, true},
                       Case{false, true, false, false}, Case{false, false, true, false},
                       Case{false, true, true, true}, Case{true, false, true, true}}) {
    SCOPED_TRACE(testing::Message() << k.capturing << k.needed << k.h265);
    c->setIsStartCameraThumCaping(k.capturing);
    c->setIsNeedCapPicture(k.needed);
    c->setIsH265(k.h265);
    EXPECT_EQ(ZQHardDecodeUtil::cameraThumPictureWanted(c), k.wanted);
  }
  EXPECT_FALSE(ZQHardDecodeUtil::cameraThumPictureWanted(nullptr));

  // Pictures that no thumbnail wants leave everything as it was.
  c->setIsStartCameraThumCaping(false);
  c->setIsNeedCapPicture(false);
  c->setIsH265(false);
  // A marker value: it would be replaced by the thumbnail's path if one of the unwanted pictures
  // were taken.
  c->channelDetailInfo()->setCameraThumFile("kept.jpg");
  const std::string thumb = QMTKFileUtil::documentsPath() + "/CameraThumb/thumbdev/4.jpg";
  for (int i = 0; i < 3; ++i) zq_live::ZQLiveModel::cameraThumPictureDataWithLiveCell(pane);
  EXPECT_FALSE(fs::exists(thumb));
  EXPECT_EQ(c->channelDetailInfo()->cameraThumFile(), "kept.jpg");
  // The next one wanted is taken.
  c->setIsStartCameraThumCaping(true);
  zq_live::ZQLiveModel::cameraThumPictureDataWithLiveCell(pane);
  EXPECT_TRUE(fs::exists(thumb));
  EXPECT_EQ(c->channelDetailInfo()->cameraThumFile(), thumb);
  EXPECT_FALSE(c->isStartCameraThumCaping());
}

TEST_F(LiveCapture, SnapshotTimeText) {
  // regex_match needs the whole text to fit, as in 2026-12-28-10-00-00-000; the last three digits
  // are milliseconds.
  EXPECT_TRUE(std::regex_match(zq_live::ZQLiveModel::timeLocal(),
                               std::regex(R"(\d{4}-\d{2}-\d{2}-\d{2}-\d{2}-\d{2}-\d{3})")));
}

TEST_F(LiveCapture, RecordingOnTheSdk2PathUsesThePanesWriter) {
  const auto video = media_test::testVideo(dir_, 2);
  // Two seconds give 50 frames, so each of the two recordings below gets 25.
  ASSERT_EQ(video.size(), 50u);
  const Cell pane = paneOf("rec2", 0, "SDK2");
  const Channel c = pane->channelInfo;
  // No stream feeds this pane, so its picture size is set by hand before recording starts.
  pane->picWith = 320;
  pane->picHeight = 240;
  auto feed = [&](size_t from, size_t to) {
    media_test::writeTestVideo(*pane->mp4Util, video, from, to);
  };
  model_->startRecording();
  const std::string first = c->mp4FileName();
  EXPECT_EQ(first, save() + "/" + model_->recordStartTime + ".mp4");
  // The recording and its thumbnail share one time text, which lets the two files be matched by
  // name.
  EXPECT_EQ(c->H265ThumbStartTime(), model_->recordStartTime);
  EXPECT_TRUE(c->isNeedCapPicture());
  EXPECT_TRUE(pane->isRecording.load());
  EXPECT_TRUE(pane->mp4Util->isOpen());
  feed(0, 25);
  std::this_thread::sleep_for(std::chrono::milliseconds(2));  // a new name
  model_->startRecording();
  const std::string second = c->mp4FileName();
  // With an equal name the second recording would replace the first file, and the probes below
  // would read the wrong one.
  ASSERT_NE(second, first);
  // The first file was finished before the second was opened.
  EXPECT_EQ(codec_test::Probe(first, "codec_name"), "h264");
  // Players find the frames of an MP4 through an index that is normally written at closing, so a
  // full count shows a finished file.
  EXPECT_EQ(codec_test::Probe(first, "nb_frames"), "25");
  feed(25, 50);
  model_->stopRecording();
  EXPECT_FALSE(pane->isRecording.load());
  EXPECT_FALSE(pane->mp4Util->isOpen());
  EXPECT_EQ(codec_test::Probe(second, "nb_frames"), "25");
  // One key frame request for each start, and no write or close call: on this path the pane's
  // writer makes the file.
  EXPECT_EQ(calls_, (std::vector<std::string>{"key2", "key2"}));
}

TEST_F(LiveCapture, RecordingThroughTheDeviceSdks) {
  struct Case {
    const char *id;
    int32_t dvrType;
    const char *sdk;
    // A restart is the stop's calls followed by the start's: "close3", then "key3", "write3". The
    // platform path asks for no key frame.
    std::vector<std::string> start, restart, stop;
  } cases[] = {
      {"rec3", 0, "SDK3", {"key3", "write3"}, {"close3", "key3", "write3"}, {"close3"}},
      {"recv", 2, "VMSSDK", {"writeV"}, {"closeV", "writeV"}, {"closeV"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.id);
    const Cell pane = paneOf(c.id, c.dvrType, c.sdk);
    // Not recording: stopping does not reach the SDK.
    calls_.clear();
    model_->stopRecording();
    EXPECT_TRUE(calls_.empty());
    EXPECT_TRUE(model_->startRecording());
    EXPECT_EQ(calls_, c.start);
    // The SDK writes the file on these paths, so the pane's own writer must stay closed.
    EXPECT_FALSE(pane->mp4Util->isOpen());
    pane->isRecording = true;  // the screen marks it
    calls_.clear();
    model_->startRecording();  // the running recording stops first
    EXPECT_EQ(calls_, c.restart);
    pane->isRecording = true;
    calls_.clear();
    model_->stopRecording();
    EXPECT_EQ(calls_, c.stop);
    EXPECT_FALSE(pane->isRecording.load());
    // Page turns stop only the panes' own writers.
    pane->isRecording = true;
    pane->isPlayAudio = true;
    calls_.clear();
    model_->stopSoundAndRecordWithArray({pane});
    EXPECT_TRUE(calls_.empty());
    EXPECT_FALSE(pane->isRecording.load());
    EXPECT_FALSE(pane->isPlayAudio.load());
  }
  // A device SDK that could not open the file: no recording started.
  const zq_live::ZQLiveCaptureCalls fake = zq_live::liveCaptureCalls();
  // A copy with one entry replaced; the others still write to `calls_`.
  zq_live::ZQLiveCaptureCalls refusing = fake;
  refusing.writeMp4SDK3 = [](void *, const Channel &, const std::string &, bool) { return false; };
  zq_live::setLiveCaptureCallsForTests(refusing);
  paneOf("rec3x", 0, "SDK3");
  EXPECT_FALSE(model_->startRecording());
  // The refused start must not leave a thumbnail wish behind for a recording that does not exist.
  EXPECT_FALSE(model_->getSelectLiveCell()->channelInfo->isNeedCapPicture());
  zq_live::setLiveCaptureCallsForTests(fake);
  // The demo device from a content network records like "SDK3".
  addLanDevice(78, true, true);
  auto &m = makeModel(1);
  // The text id "78" is how the channel refers to the device added above under the number 78.
  m.bindLiveCellWithChannelInfo(channel("78", 1), 0);
  calls_.clear();
  m.startRecording();
  EXPECT_EQ(calls_, (std::vector<std::string>{"key3", "write3"}));
}

TEST_F(LiveCapture, WhosePaneIsHeard) {
  addDevice("snd");
  auto &m = makeModel(4);
  // Three of the four panes get a channel; the one at index 3 stays empty for the check after the
  // call.
  for (int32_t i = 0; i < 3; ++i) m.bindLiveCellWithChannelInfo(channel("snd", i), i);
  const Cells cells = m.getLiveCellList();
  m.selectLiveCellWithIndex(1);
  m.startAudio();
  EXPECT_TRUE(m.isStartAudio.load());
  EXPECT_EQ(m.soundCellBean(), cells[1]);
  m.stopAudio();
  EXPECT_FALSE(m.isStartAudio.load());
  EXPECT_EQ(m.soundCellBean(), nullptr);
  // After a call: the first channel pane whose sound is on; none: no change.
  m.startAudioCallPhone();
  EXPECT_FALSE(m.isStartAudio.load());
  cells[3]->isPlayAudio = true;  // empty pane
  cells[2]->isPlayAudio = true;
  m.startAudioCallPhone();
  EXPECT_TRUE(m.isStartAudio.load());
  EXPECT_EQ(m.soundCellBean(), cells[2]);
}

TEST_F(LiveCapture, CarryingTalkOrSoundOver) {
  // These panes belong to no model. Status 1 marks them as showing a channel.
  auto paneWith = [](const std::string &id, int32_t index, bool micro, bool sound) {
    auto cell = std::make_shared<ZQLiveCellBean>();
    cell->channelInfo = channel(id, index);
    cell->cellStatus = 1;
    cell->isMicro = micro;
    cell->isPlayAudio = sound;
    return cell;
  };
  struct Case {
    const char *name;
    Cells panes;
    std::vector<std::pair<std::string, int32_t>> next;
    // Sound type 1 carries talk over, 2 carries sound, and 0 means that the channel was left
    // untouched.
    int answer;  // index into next, -1 none
    int32_t soundType;
  } cases[] = {
      {"talk", {paneWith("a", 1, true, false)}, {{"b", 1}, {"a", 1}}, 1, 1},
      {"sound", {paneWith("a", 2, false, true)}, {{"a", 2}}, 0, 2},
      {"talk wins over sound on one pane", {paneWith("a", 1, true, true)}, {{"a", 1}}, 0, 1},
      {"other device, same index", {paneWith("a", 1, true, false)}, {{"b", 1}}, -1, 0},
      {"first pane in order decides",
       {paneWith("a", 5, false, false), paneWith("a", 1, false, true),
        paneWith("a", 2, true, false)},
       {{"a", 2}, {"a", 1}, {"a", 5}},
       1,
       2},
      {"a pane whose channel left gives way",
       {paneWith("a", 9, true, false), paneWith("a", 2, false, true)},
       {{"a", 2}},
       0,
       2},
  };
  auto &m = makeModel(1);
  // In "first pane in order decides", pane a/5 has neither talk nor sound, so a/1 with its sound
  // is next: answer 1, type 2, although a/2 is talking. In the last row a/9 talks but is not in
  // `next`, so a/2 is used.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Channels next;
    for (const auto &[id, index] : c.next) next.push_back(channel(id, index));
    const Channel got = m.stopOrNoVoiceIntercomWithArray(c.panes, next);
    if (c.answer < 0) {
      EXPECT_EQ(got, nullptr);
      for (const auto &n : next) EXPECT_EQ(n->soundType(), 0);
    } else {
      EXPECT_EQ(got, next[static_cast<size_t>(c.answer)]);
      EXPECT_EQ(got->soundType(), c.soundType);
    }
  }
}

TEST_F(LiveCapture, AlarmOutputByPath) {
  // Both devices have DVR type 1, so the SDK name alone separates the two paths.
  addDevice("al3", 1, "SDK3");
  addDevice("al2", 1, "SDK2");
  auto &m = makeModel(4);
  m.bindLiveCellWithChannelInfo(channel("al3", 6), 0);
  m.bindLiveCellWithChannelInfo(channel("al2", 6), 1);
  ZQAlarmOutBean alarm;
  m.selectLiveCellWithIndex(0);
  m.setAlarmOutWithAlarmBean(alarm);
  m.selectLiveCellWithIndex(1);
  m.setAlarmOutWithAlarmBean(alarm);
  m.selectLiveCellWithIndex(2);  // empty pane: nothing
  m.setAlarmOutWithAlarmBean(alarm);
  // The 6 is the channel's index, not its pane, which is 0. Two entries for three requests show
  // that the empty pane made no call.
  EXPECT_EQ(calls_, (std::vector<std::string>{"alarm3 6", "alarm2"}));
}

}  // namespace live_model_test
