// The audio import's file conversions: PCM to G.711 A-law and back, and
// 16000 Hz PCM to 8000 Hz. Files are streamed through fixed buffers, so a
// clip of any size costs the same memory, and a result is written to a work
// file that is renamed over the target only when it is complete.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/files/zq_audio_unit_manager.h"
#include "player/core/codec_adapters.h"

namespace {

constexpr size_t kConversionBlock = 160;
// Bytes read at a time: a whole number of coder blocks.
constexpr size_t kConversionPiece = kConversionBlock * 512;

class ConversionFd {
 public:
  explicit ConversionFd(int fd) : fd_(fd) {}
  ~ConversionFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  ConversionFd(const ConversionFd &) = delete;
  ConversionFd &operator=(const ConversionFd &) = delete;
  int get() const { return fd_; }
  // Closes now; false when the kernel reports a failed write-back.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool conversionPathExists(const std::string &path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// Reads up to `size` bytes, retrying short reads; -1 on an error.
ssize_t conversionReadFull(int fd, uint8_t *data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

bool conversionWriteAll(int fd, const uint8_t *data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// One block of input to its output bytes; the coder's answer.
using BlockCoder = int (*)(const uint8_t *in, uint8_t *out, int32_t *outLen);

int encodeAlawBlock(const uint8_t *in, uint8_t *out, int32_t *outLen) {
  return G711_Encode(in, kConversionBlock, out, outLen, 0);
}

int decodeAlawBlock(const uint8_t *in, uint8_t *out, int32_t *outLen) {
  return G711_Decode(in, kConversionBlock, out, outLen, 0);
}

// Codes every whole block of `from` into `to` through the work file
// "<to>.work". False, with neither `to` nor the work file left, when `from`
// holds no whole block or a read, the coder or a write fails.
bool convertBlocks(const std::string &from, const std::string &to, BlockCoder coder,
                   size_t outPerBlock, const char *errorFormat) {
  ::unlink(to.c_str());
  ConversionFd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) return false;
  const std::string work = to + ".work";
  ConversionFd out(::open(work.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (out.get() < 0) return false;
  std::vector<uint8_t> piece(kConversionPiece);
  std::vector<uint8_t> coded(kConversionPiece / kConversionBlock * outPerBlock);
  size_t blocks = 0;
  bool ok = true;
  while (ok) {
    const ssize_t n = conversionReadFull(in.get(), piece.data(), piece.size());
    if (n < 0) {
      ok = false;
      break;
    }
    const size_t whole = static_cast<size_t>(n) / kConversionBlock;
    size_t codedBytes = 0;
    for (size_t b = 0; b < whole; ++b) {
      int32_t len = 0;
      const int rc = coder(piece.data() + b * kConversionBlock, coded.data() + codedBytes, &len);
      if (rc != 0 || len != static_cast<int32_t>(outPerBlock)) {
        std::printf(errorFormat, rc);
        std::printf("\n");
        ok = false;
        break;
      }
      codedBytes += outPerBlock;
    }
    if (ok && !conversionWriteAll(out.get(), coded.data(), codedBytes)) ok = false;
    blocks += whole;
    // A short read is the end of the file (its tail is left out).
    if (static_cast<size_t>(n) < piece.size()) break;
  }
  ok = ok && blocks > 0 && out.close() && ::rename(work.c_str(), to.c_str()) == 0;
  if (!ok) ::unlink(work.c_str());
  return ok;
}

// Halves the s16 mono file `from` (16000 Hz) into `to` (8000 Hz), which
// must not exist yet: each pair of samples gives the floor of half its sum,
// the averaging decimation ffmpeg's older resampler makes for exactly one
// half; a trailing single sample or byte is dropped. False on any failure,
// an empty input or output included; `to` may then be left for the caller
// to remove.
bool resample16kTo8k(const std::string &from, const std::string &to) {
  ConversionFd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) return false;
  ConversionFd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (out.get() < 0) return false;
  // Whole pairs of samples per read: nothing is carried between reads.
  constexpr size_t kPairs = 8192;
  std::vector<uint8_t> inBuf(kPairs * 4);
  std::vector<uint8_t> outBuf(kPairs * 2);
  size_t totalIn = 0, totalOut = 0;
  for (;;) {
    const ssize_t n = conversionReadFull(in.get(), inBuf.data(), inBuf.size());
    if (n < 0) return false;
    totalIn += static_cast<size_t>(n);
    const size_t pairs = static_cast<size_t>(n) / 4;
    for (size_t k = 0; k < pairs; ++k) {
      const uint8_t *p = &inBuf[k * 4];
      const int32_t a = static_cast<int16_t>(p[0] | (p[1] << 8));
      const int32_t b = static_cast<int16_t>(p[2] | (p[3] << 8));
      const int32_t v = static_cast<int32_t>((static_cast<int64_t>(a + b) * 32768) >> 16);
      outBuf[k * 2] = static_cast<uint8_t>(v & 0xFF);
      outBuf[k * 2 + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
    }
    if (pairs && !conversionWriteAll(out.get(), outBuf.data(), pairs * 2)) return false;
    totalOut += pairs;
    if (static_cast<size_t>(n) < inBuf.size()) break;
  }
  if (totalIn == 0) {
    std::printf("overreadFile  fail\n");
    return false;
  }
  return totalOut > 0 && out.close();
}

}  // namespace

bool ZQAudioUnitManager::PcmAudioToG711AudioWithPath(const std::string &folder,
                                                     const std::string &pcmFileName,
                                                     const std::string &G711FileName) {
  return convertBlocks(folder + "/" + pcmFileName + ".pcm", folder + "/" + G711FileName + ".G711",
                       encodeAlawBlock, kConversionBlock / 2, "cTTS error：G711result = %d");
}

bool ZQAudioUnitManager::G711AudioToPcmAudioWithPath(const std::string &folder,
                                                     const std::string &pcmFileName,
                                                     const std::string &G711FileName) {
  return convertBlocks(folder + "/" + G711FileName + ".G711", folder + "/" + pcmFileName + ".pcm",
                       decodeAlawBlock, kConversionBlock * 2, "TTS error：G711result = %d");
}

bool ZQAudioUnitManager::changeSmaplingRate16Kto8KWithPath(const std::string &folder,
                                                           const std::string &fileName) {
  const std::string file = folder + "/" + fileName + ".pcm";
  const std::string work = folder + "/" + fileName + "copy.pcm";
  // A work copy left by an earlier failure blocks the file until removed.
  if (conversionPathExists(work) || !conversionPathExists(file)) return false;
  if (!resample16kTo8k(file, work)) {
    ::unlink(work.c_str());
    return false;
  }
  if (::rename(work.c_str(), file.c_str()) != 0) {
    ::unlink(work.c_str());
    return false;
  }
  return true;
}
