/*
 * Runs the PCM to A-law, A-law to PCM and 16000 to 8000 Hz conversions on real files and judges
 * them by the return value and by what is left on disk. The tests share one manager but each works
 * in its own TempDir, so no files pass between them. Expected data comes from ffmpeg, from a
 * formula or from hand-worked samples. The spoken clip also needs espeak-ng, and the last test
 * writes a 200 MiB file.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/files/zq_audio_unit_manager.h"
#include "player/core/codec_test_support.h"

namespace {

using codec_test::ReadAll;
using codec_test::TempDir;

void writeBytes(const std::string &path, const std::vector<uint8_t> &bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Low byte first whatever the host's byte order, as s16le needs: -3 is 0xFFFD and becomes FD FF.
std::vector<uint8_t> samplesAsBytes(const std::vector<int16_t> &s) {
  std::vector<uint8_t> b(s.size() * 2);
  for (size_t i = 0; i < s.size(); ++i) {
    b[2 * i] = static_cast<uint8_t>(s[i] & 0xFF);
    b[2 * i + 1] = static_cast<uint8_t>((static_cast<uint16_t>(s[i]) >> 8) & 0xFF);
  }
  return b;
}

// The halved size rounds down, so an odd last byte is ignored.
std::vector<int16_t> bytesAsSamples(const std::vector<uint8_t> &b) {
  std::vector<int16_t> s(b.size() / 2);
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(b[2 * i] | (b[2 * i + 1] << 8));
  return s;
}

// A sweep across the whole sample range, so every A-law segment is met.
std::vector<int16_t> sweep(size_t n) {
  std::vector<int16_t> s(n);
  // The factor (i % 97) / 96 climbs from 0 to 1 and starts over, which mixes near-silent and loud
  // samples. The product never exceeds 32767, so the cast cannot overflow.
  for (size_t i = 0; i < n; ++i)
    s[i] = static_cast<int16_t>(std::lround(32767.0 * std::sin(i * 0.013) * (i % 97) / 96.0));
  return s;
}

// A missing file counts as 0 bytes, the same as an empty one; tests that must tell them apart also
// check exists().
size_t fileSize(const std::string &path) {
  std::error_code ec;
  const auto n = std::filesystem::file_size(path, ec);
  return ec ? 0 : static_cast<size_t>(n);
}

// A high-water mark for the whole process, in KiB on Linux. It never falls, so a difference of two
// calls shows only growth past the earlier peak.
long peakKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// Built directly rather than through sharedInstance(). The constructor starts no unit thread, and
// the file conversions use none of the manager's state, so sharing it between tests is harmless.
ZQAudioUnitManager &conversions() {
  static ZQAudioUnitManager unit;
  return unit;
}

}  // namespace

TEST(AudioFileConversion, OnlyWholeBlocksAreEncoded) {
  // 1000 bytes hold 6 whole blocks of 160, each coded to 80 bytes: 480, with 40 bytes left out.
  // 159 bytes hold no block, so the call fails.
  struct Case {
    size_t pcmBytes;
    bool ok;
    size_t g711Bytes;
  } cases[] = {{1000, true, 480}, {160, true, 80}, {159, false, 0}, {0, false, 0}};
  TempDir dir;
  for (const auto &c : cases) {
    writeBytes(dir.File("a.pcm"), std::vector<uint8_t>(c.pcmBytes, 7));
    writeBytes(dir.File("a.G711"), {1, 2, 3});  // an older file goes first
    EXPECT_EQ(conversions().PcmAudioToG711AudioWithPath(dir.File(""), "a", "a"), c.ok)
        << c.pcmBytes;
    EXPECT_EQ(std::filesystem::exists(dir.File("a.G711")), c.ok) << c.pcmBytes;
    EXPECT_EQ(fileSize(dir.File("a.G711")), c.g711Bytes) << c.pcmBytes;
    EXPECT_FALSE(std::filesystem::exists(dir.File("a.G711.work")));
  }
  // No PCM file at all, or one that cannot be read: no file either.
  EXPECT_FALSE(conversions().PcmAudioToG711AudioWithPath(dir.File(""), "missing", "a"));
  // On Linux a directory opens read-only but read() fails on it, so this reaches the read-error
  // path after the work file has been made.
  std::filesystem::create_directory(dir.File("dir.pcm"));
  EXPECT_FALSE(conversions().PcmAudioToG711AudioWithPath(dir.File(""), "dir", "a"));
  EXPECT_FALSE(std::filesystem::exists(dir.File("a.G711")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("a.G711.work")));
}

TEST(AudioFileConversion, AlawMatchesFfmpegBothWays) {
  TempDir dir;
  // 24050 samples are 48100 bytes: 300 whole blocks and the tail, giving 24000 bytes of A-law.
  const auto pcm = samplesAsBytes(sweep(8000 * 3 + 50));  // a tail of 100 bytes
  writeBytes(dir.File("s.pcm"), pcm);
  ASSERT_TRUE(conversions().PcmAudioToG711AudioWithPath(dir.File(""), "s", "s"));
  // ffmpeg's A-law of the same PCM cut to whole 160-byte blocks.
  auto whole = pcm;
  whole.resize(pcm.size() / 160 * 160);
  writeBytes(dir.File("whole.pcm"), whole);
  ASSERT_TRUE(codec_test::Ffmpeg(
      "-f s16le -ar 8000 -ac 1 -i '" + dir.File("whole.pcm") + "' -c:a pcm_alaw -f alaw",
      dir.File("ref.alaw")));
  const auto ours = ReadAll(dir.File("s.G711"));
  const auto theirs = ReadAll(dir.File("ref.alaw"));
  ASSERT_EQ(ours.size(), whole.size() / 2);
  ASSERT_EQ(theirs.size(), ours.size());
  EXPECT_EQ(ours, theirs);

  // Back: ffmpeg's decoding of our A-law.
  ASSERT_TRUE(conversions().G711AudioToPcmAudioWithPath(dir.File(""), "back", "s"));
  ASSERT_TRUE(codec_test::Ffmpeg("-f alaw -ar 8000 -ac 1 -i '" + dir.File("s.G711") + "' -f s16le",
                                 dir.File("ref.pcm")));
  const auto back = ReadAll(dir.File("back.pcm"));
  EXPECT_EQ(back.size(), ours.size() / 160 * 320);
  auto ref = ReadAll(dir.File("ref.pcm"));
  // ffmpeg decodes every byte, the conversion only whole 160-byte blocks. Here 24000 bytes make
  // exactly 150 blocks, or 48000 bytes of PCM.
  ref.resize(back.size());
  EXPECT_TRUE(back == ref);
}

TEST(AudioFileConversion, ResamplingHalvesTheFileInPlace) {
  TempDir dir;
  // One second at 16000 Hz of a 440 Hz tone.
  std::vector<int16_t> tone(16000);
  for (size_t i = 0; i < tone.size(); ++i)
    tone[i] = static_cast<int16_t>(std::lround(12000 * std::sin(2 * M_PI * 440 * i / 16000.0)));
  writeBytes(dir.File("t.pcm"), samplesAsBytes(tone));
  ASSERT_TRUE(conversions().changeSmaplingRate16Kto8KWithPath(dir.File(""), "t"));
  EXPECT_FALSE(std::filesystem::exists(dir.File("tcopy.pcm")));
  const auto out = bytesAsSamples(ReadAll(dir.File("t.pcm")));
  EXPECT_EQ(out.size(), 8000u);
  // Each output sample is the pair's mean: the tone at the pair's middle.
  double se = 0, sig = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    // The mean of two sines is the sine at their midpoint times the cosine of half their phase
    // distance, here about 0.996.
    const double ideal =
        12000 * std::cos(M_PI * 440 / 16000.0) * std::sin(2 * M_PI * 440 * (2 * i + 0.5) / 16000.0);
    se += (out[i] - ideal) * (out[i] - ideal);
    sig += ideal * ideal;
  }
  // 30 dB allows an error power of a thousandth of the signal's, ample for the rounding to whole
  // samples.
  EXPECT_GT(10 * std::log10(sig / se), 30.0);

  // The floor of half of each pair's sum; a trailing sample and byte go.
  writeBytes(dir.File("p.pcm"), samplesAsBytes({100, 101, -3, -4, 7}));
  // Eleven bytes make two pairs: 201 / 2 gives 100, and -7 / 2 gives -4, where rounding toward
  // zero would give -3. The sample 7 and the extra byte fill no pair.
  auto odd = ReadAll(dir.File("p.pcm"));
  odd.push_back(1);
  writeBytes(dir.File("p.pcm"), odd);
  ASSERT_TRUE(conversions().changeSmaplingRate16Kto8KWithPath(dir.File(""), "p"));
  EXPECT_EQ(bytesAsSamples(ReadAll(dir.File("p.pcm"))), (std::vector<int16_t>{100, -4}));
}

TEST(AudioFileConversion, ResamplingRefusesAndKeepsTheFile) {
  TempDir dir;
  const auto pcm = samplesAsBytes(sweep(1000));
  writeBytes(dir.File("k.pcm"), pcm);
  writeBytes(dir.File("kcopy.pcm"), {9});  // a work copy left behind
  EXPECT_FALSE(conversions().changeSmaplingRate16Kto8KWithPath(dir.File(""), "k"));
  EXPECT_TRUE(ReadAll(dir.File("k.pcm")) == pcm);
  EXPECT_TRUE(ReadAll(dir.File("kcopy.pcm")) == std::vector<uint8_t>{9});
  EXPECT_FALSE(conversions().changeSmaplingRate16Kto8KWithPath(dir.File(""), "none"));
  // An empty file passes the existence checks, so the work copy is created before the resampler
  // fails; the caller must then remove it.
  writeBytes(dir.File("e.pcm"), {});
  EXPECT_FALSE(conversions().changeSmaplingRate16Kto8KWithPath(dir.File(""), "e"));
  EXPECT_TRUE(std::filesystem::exists(dir.File("e.pcm")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("ecopy.pcm")));
}

TEST(AudioFileConversion, SpokenClipMatchesFfmpegsResampling) {
  TempDir dir;
  codec_test::Run("espeak-ng -w '" + dir.File("say.wav") + "' 'audio import test clip' 2>&1");
  ASSERT_TRUE(codec_test::Ffmpeg("-i '" + dir.File("say.wav") + "' -ar 16000 -ac 1 -f s16le",
                                 dir.File("say.pcm")));
  // The reference and the size below must be taken before the conversion, which replaces say.pcm.
  ASSERT_TRUE(codec_test::Ffmpeg(
      "-f s16le -ar 16000 -ac 1 -i '" + dir.File("say.pcm") + "' -ar 8000 -f s16le",
      dir.File("ref8k.pcm")));
  const size_t before = fileSize(dir.File("say.pcm"));
  ASSERT_TRUE(conversions().changeSmaplingRate16Kto8KWithPath(dir.File(""), "say"));
  const auto ours = bytesAsSamples(ReadAll(dir.File("say.pcm")));
  const auto ref = bytesAsSamples(ReadAll(dir.File("ref8k.pcm")));
  EXPECT_NEAR(static_cast<double>(ours.size() * 2), before / 2.0, 64);
  const size_t n = std::min(ours.size(), ref.size());
  // At least half a second at 8000 Hz, so a nearly empty clip cannot pass.
  ASSERT_GT(n, 4000u);
  // Normalised correlation: 1 means the same waveform shape, whatever the difference in level.
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < n; ++i) {
    ab += double(ours[i]) * ref[i];
    aa += double(ours[i]) * ours[i];
    bb += double(ref[i]) * ref[i];
  }
  // A pair's mean stands half a 16 kHz sample after ffmpeg's output sample
  // and keeps some of what lies above 4 kHz, which ffmpeg's filter takes out.
  EXPECT_GE(ab / std::sqrt(aa * bb), 0.98);
}

TEST(AudioFileConversion, LargeFilesStreamInBoundedMemory) {
  TempDir dir;
  // 209715200 bytes are exactly 1310720 blocks of 160, so no tail is lost and the A-law size is
  // exactly half.
  constexpr size_t kBytes = size_t{200} << 20;
  {
    const auto piece = samplesAsBytes(sweep(1 << 19));  // 1 MiB
    // The stream must close at the end of this scope, so that its buffered bytes are in the file
    // before the conversion reads it.
    std::ofstream f(dir.File("big.pcm"), std::ios::binary);
    for (size_t done = 0; done < kBytes; done += piece.size())
      f.write(reinterpret_cast<const char *>(piece.data()),
              static_cast<std::streamsize>(piece.size()));
  }
  // Taken after the input is written, so the 1 MiB piece is already part of the baseline.
  const long start = peakKiB();
  ASSERT_TRUE(conversions().PcmAudioToG711AudioWithPath(dir.File(""), "big", "big"));
  EXPECT_EQ(fileSize(dir.File("big.G711")), kBytes / 2);
  ASSERT_TRUE(conversions().changeSmaplingRate16Kto8KWithPath(dir.File(""), "big"));
  EXPECT_NEAR(static_cast<double>(fileSize(dir.File("big.pcm"))), kBytes / 2.0, 64);
  // Far below the file's size: the work buffers are small and fixed.
  EXPECT_LT(peakKiB() - start, 32 * 1024);
}
