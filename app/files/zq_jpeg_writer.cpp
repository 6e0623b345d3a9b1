#include "app/files/zq_jpeg_writer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <jpeglib.h>
}

namespace {

// libjpeg's standard error manager ends the process on a fatal error; this
// one jumps back to the encoder's frame instead.
struct JpegWriterError {
  jpeg_error_mgr base;
  jmp_buf back;
};

void jpegWriterFatal(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegWriterError *>(cinfo->err)->back, 1);
}
void jpegWriterQuiet(j_common_ptr) {}

// Everything the encoder touches, kept off the frame that jumps, so that a
// jump back leaves nothing indeterminate or undestroyed.
struct JpegWriterJob {
  jpeg_compress_struct cinfo;
  JpegWriterError err;
  const uint8_t *planes[3];
  size_t strides[3];  // bytes per row of each plane
  size_t rows[3];     // rows of each plane
  // Rows as libjpeg reads them: each component's width rounded up to whole
  // blocks (the last sample repeated), so a width that is no multiple of 16
  // is never read past its end, and each sample taken from the decoder's
  // video range to the full range a JFIF file is read in.
  size_t paddedWidth[3];
  uint8_t *scratch[3];  // 16 or 8 padded rows per plane
  unsigned char *out;
  unsigned long outSize;
};

// The decoded pictures are in the video range of BT.601 (luma 16..235,
// chroma 16..240 about 128); a JFIF reader takes 0..255 for both, so
// written as they stand black comes out grey and colours faded. The tables
// stretch each plane to the full range, clamping what lies outside.
struct JpegRangeTables {
  uint8_t luma[256], chroma[256];
  JpegRangeTables() {
    for (int v = 0; v < 256; ++v) {
      const long y = std::lround((v - 16) * 255.0 / 219.0);
      const long c = std::lround((v - 128) * 255.0 / 224.0) + 128;
      luma[v] = static_cast<uint8_t>(std::clamp(y, 0L, 255L));
      chroma[v] = static_cast<uint8_t>(std::clamp(c, 0L, 255L));
    }
  }
};

JSAMPROW jpegWriterRow(JpegWriterJob &job, int plane, size_t row, size_t slot) {
  static const JpegRangeTables tables;
  if (row >= job.rows[plane]) row = job.rows[plane] - 1;  // rows below the picture
  const uint8_t *src = job.planes[plane] + row * job.strides[plane];
  const uint8_t *map = plane == 0 ? tables.luma : tables.chroma;
  uint8_t *dst = job.scratch[plane] + slot * job.paddedWidth[plane];
  const size_t w = job.strides[plane];
  for (size_t x = 0; x < w; ++x) dst[x] = map[src[x]];
  std::memset(dst + w, dst[w - 1], job.paddedWidth[plane] - w);
  return dst;
}

// 0 when the stream is in job.out, -2 when libjpeg gave up.
int jpegWriterEncode(JpegWriterJob &job, int32_t quality, int32_t width, int32_t height) {
  jpeg_compress_struct &cinfo = job.cinfo;
  cinfo.err = jpeg_std_error(&job.err.base);
  job.err.base.error_exit = jpegWriterFatal;
  job.err.base.output_message = jpegWriterQuiet;
  if (setjmp(job.err.back)) {
    jpeg_destroy_compress(&cinfo);
    return -2;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &job.out, &job.outSize);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_YCbCr;
  jpeg_set_defaults(&cinfo);
  jpeg_set_colorspace(&cinfo, JCS_YCbCr);
  cinfo.raw_data_in = TRUE;
#if JPEG_LIB_VERSION >= 70
  cinfo.do_fancy_downsampling = FALSE;
#endif
  cinfo.comp_info[0].h_samp_factor = 2;
  cinfo.comp_info[0].v_samp_factor = 2;
  cinfo.comp_info[1].h_samp_factor = 1;
  cinfo.comp_info[1].v_samp_factor = 1;
  cinfo.comp_info[2].h_samp_factor = 1;
  cinfo.comp_info[2].v_samp_factor = 1;
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.dct_method = JDCT_IFAST;
  jpeg_start_compress(&cinfo, TRUE);

  JSAMPROW y[16], u[8], v[8];
  JSAMPARRAY bands[3] = {y, u, v};
  for (size_t b = 0; b < static_cast<size_t>(height); b += 16) {
    for (size_t r = 0; r < 16; ++r) y[r] = jpegWriterRow(job, 0, b + r, r);
    for (size_t r = 0; r < 8; ++r) {
      u[r] = jpegWriterRow(job, 1, b / 2 + r, r);
      v[r] = jpegWriterRow(job, 2, b / 2 + r, r);
    }
    jpeg_write_raw_data(&cinfo, bands, 16);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return 0;
}

// Writes all of `data` and closes; false on any short write or failed close.
bool jpegWriterSave(FILE *file, const unsigned char *data, size_t size) {
  bool ok = std::fwrite(data, 1, size, file) == size;
  ok = std::fflush(file) == 0 && ok;
  return std::fclose(file) == 0 && ok;
}

void jpegWriterRemovePartial(const char *path) {
  struct stat st {};
  // Only a file this call made or replaced; never a device such as /dev/full.
  if (stat(path, &st) == 0 && S_ISREG(st.st_mode)) std::remove(path);
}

}  // namespace

int32_t mrtv_write_JPEG_file(const char *path, const uint8_t *yuv420, int32_t quality,
                             int32_t width, int32_t height) {
  if (!yuv420 || width < 2 || height < 2 || width > JPEG_MAX_DIMENSION ||
      height > JPEG_MAX_DIMENSION)
    return -2;
  const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
  JpegWriterJob *job = static_cast<JpegWriterJob *>(std::calloc(1, sizeof(JpegWriterJob)));
  if (!job) return -2;
  job->planes[0] = yuv420;
  job->planes[1] = yuv420 + w * h;
  job->planes[2] = job->planes[1] + (w / 2) * (h / 2);
  job->strides[0] = w;
  job->strides[1] = job->strides[2] = w / 2;
  job->rows[0] = h;
  job->rows[1] = job->rows[2] = h / 2;
  bool scratchOk = true;
  job->paddedWidth[0] = (w + 15) / 16 * 16;
  job->paddedWidth[1] = job->paddedWidth[2] = job->paddedWidth[0] / 2;
  for (int p = 0; p < 3; ++p) {
    job->scratch[p] = static_cast<uint8_t *>(std::malloc(job->paddedWidth[p] * (p ? 8 : 16)));
    scratchOk = scratchOk && job->scratch[p];
  }
  int32_t result = scratchOk ? jpegWriterEncode(*job, quality, width, height) : -2;
  for (uint8_t *s : job->scratch) std::free(s);
  if (result == 0) {
    FILE *file = path ? std::fopen(path, "wb") : nullptr;
    if (!file) {
      std::printf("mrtv_write_JPEG_file:----ERROR--------NULL\n");
      result = -1;
    } else {
      std::printf("mrtv_write_JPEG_file:--------lSize=%ld\n", static_cast<long>(job->outSize));
      if (jpegWriterSave(file, job->out, job->outSize)) {
        std::printf("mrtv_write_JPEG_file-------end\n");
        result = 1;
      } else {
        jpegWriterRemovePartial(path);
        result = -1;
      }
    }
  }
  std::free(job->out);
  std::free(job);
  return result;
}
