#pragma once
// Test helpers of the media tools: pictures made by ffmpeg, JPEG files read
// back by libjpeg, the distance of two planes, AAC frames of ADTS files, an
// H.264 test video written as the recorders write theirs, and the files the
// app saved.

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

#include "app/files/zq_mp4.h"
#include "app/system/qmtk_file_util.h"
#include "player/core/codec_test_support.h"

namespace media_test {

// One I420 frame of ffmpeg's test picture, tightly packed.
inline std::vector<uint8_t> testPicture(const codec_test::TempDir &dir, int w, int h) {
  const std::string path = dir.File("pic_" + std::to_string(w) + "x" + std::to_string(h) + ".yuv");
  if (!codec_test::Ffmpeg("-f lavfi -i testsrc2=size=" + std::to_string(w) + "x" +
                              std::to_string(h) + " -frames:v 1 -pix_fmt yuv420p -f rawvideo",
                          path))
    return {};
  return codec_test::ReadAll(path);
}

// `seconds` of ffmpeg's 320x240 test video as H.264 access units, 25 a
// second, a key frame each second and no B frames; empty when ffmpeg fails.
inline std::vector<std::vector<uint8_t>> testVideo(const codec_test::TempDir &dir, int seconds) {
  const std::string es = dir.File("video_" + std::to_string(seconds) + "s.h264");
  const std::string source = "testsrc=size=320x240:rate=25:duration=" + std::to_string(seconds);
  if (!codec_test::Ffmpeg(
          "-f lavfi -i " + source +
              " -c:v libx264 -g 25 -bf 0 -x264-params aud=1 -pix_fmt yuv420p -f h264",
          es))
    return {};
  return codec_test::SplitAccessUnits(codec_test::ReadAll(es), false);
}

// Units `from` to `to` (not included) of such a video into `mp4`, as the
// framed-unit step writes them: stamped on the 90 kHz clock.
inline void writeTestVideo(ZQMp4 &mp4, const std::vector<std::vector<uint8_t>> &video, size_t from,
                           size_t to) {
  for (size_t i = from; i < to; ++i) {
    ZQMp4DataModel unit;
    unit.modelType = 1;
    unit.dataBytes = video[i].data();
    unit.dataLength = static_cast<uint32_t>(video[i].size());
    unit.isKeyFrame = i % 25 == 0;
    unit.stampTime = static_cast<int64_t>(i) * 3600;
    mp4.writeMP4Data(unit);
  }
}

// PSNR in dB of `n` samples; 99 when equal.
inline double psnr(const uint8_t *a, const uint8_t *b, size_t n) {
  double se = 0;
  for (size_t i = 0; i < n; ++i) {
    const double d = static_cast<double>(a[i]) - b[i];
    se += d * d;
  }
  if (se == 0) return 99;
  return 10 * std::log10(255.0 * 255.0 * static_cast<double>(n) / se);
}

// A JPEG file decoded into I420 (chroma taken at even positions of the
// replicated, not interpolated, planes); empty when it does not decode.
// `jfif` holds the samples as the file has them, in the full range;
// `i420` the same taken back to the decoders' video range (luma 16..235,
// chroma 16..240), to set beside the picture a snapshot was written from.
struct Decoded {
  int width = 0, height = 0;
  std::vector<uint8_t> i420;
  std::vector<uint8_t> jfif;
};

struct DecodeError {
  jpeg_error_mgr base;
  jmp_buf back;
};

// The YCbCr rows of a JPEG file, three bytes a pixel; false when libjpeg
// refused it. Apart from decodeJpeg so that the long jump back from an
// error crosses no object of that function's and the file is closed once,
// by its opener.
inline bool readJpegRows(FILE *f, std::vector<uint8_t> *rows, size_t *width, size_t *height) {
  jpeg_decompress_struct cinfo;
  DecodeError err;
  cinfo.err = jpeg_std_error(&err.base);
  err.base.error_exit = [](j_common_ptr c) {
    std::longjmp(reinterpret_cast<DecodeError *>(c->err)->back, 1);
  };
  if (setjmp(err.back)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, f);
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_YCbCr;
  cinfo.do_fancy_upsampling = FALSE;
  jpeg_start_decompress(&cinfo);
  const size_t w = cinfo.output_width, h = cinfo.output_height;
  rows->resize(w * h * 3);
  while (cinfo.output_scanline < h) {
    JSAMPROW row = rows->data() + cinfo.output_scanline * w * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  *width = w;
  *height = h;
  return true;
}

inline Decoded decodeJpeg(const std::string &path) {
  Decoded out;
  FILE *f = std::fopen(path.c_str(), "rb");
  if (!f) return out;
  std::vector<uint8_t> rows;
  size_t w = 0, h = 0;
  const bool read = readJpegRows(f, &rows, &w, &h);
  std::fclose(f);
  if (!read) return Decoded{};
  out.width = static_cast<int>(w);
  out.height = static_cast<int>(h);
  out.i420.resize(w * h + 2 * (w / 2) * (h / 2));
  uint8_t *u = out.i420.data() + w * h, *v = u + (w / 2) * (h / 2);
  for (size_t y = 0; y < h; ++y)
    for (size_t x = 0; x < w; ++x) {
      const uint8_t *px = rows.data() + (y * w + x) * 3;
      out.i420[y * w + x] = px[0];
      if (y % 2 == 0 && x % 2 == 0 && y / 2 < h / 2 && x / 2 < w / 2) {
        u[(y / 2) * (w / 2) + x / 2] = px[1];
        v[(y / 2) * (w / 2) + x / 2] = px[2];
      }
    }
  out.jfif = out.i420;
  for (size_t i = 0; i < out.i420.size(); ++i) {
    const double full = out.jfif[i];
    out.i420[i] = static_cast<uint8_t>(
        std::lround(i < w * h ? 16 + full * 219 / 255 : 128 + (full - 128) * 224 / 255));
  }
  return out;
}

// Raw AAC frames of an ADTS stream (headers removed).
inline std::vector<std::vector<uint8_t>> adtsFrames(const std::vector<uint8_t> &d) {
  std::vector<std::vector<uint8_t>> out;
  size_t i = 0;
  while (i + 7 <= d.size() && d[i] == 0xFF && (d[i + 1] & 0xF0) == 0xF0) {
    const size_t len = ((d[i + 3] & 3u) << 11) | (d[i + 4] << 3) | (d[i + 5] >> 5);
    const size_t hdr = (d[i + 1] & 1) ? 7 : 9;
    if (len < hdr || i + len > d.size()) break;
    out.emplace_back(d.begin() + i + hdr, d.begin() + i + len);
    i += len;
  }
  return out;
}

// The folder the app saves its pictures and videos in.
inline std::string saveFolder() { return QMTKFileUtil::documentsPath() + "/Save"; }

// The paths of the saved files ending in `ext` (".jpg"), in name order;
// none while the folder is missing.
inline std::vector<std::string> savedFiles(const std::string &ext) {
  std::vector<std::string> out;
  std::error_code error;
  for (const auto &e : std::filesystem::directory_iterator(saveFolder(), error))
    if (e.path().extension() == ext) out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace media_test
