// The first frame of a video file as a bitmap, over libavformat, libavcodec
// and libswscale.

#include <cmath>
#include <memory>

#include "app/foundation/zq_image_util.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libswscale/swscale.h>
}

using platform::Bitmap;

namespace {

// A broken file must not keep the reader busy for ever: this many packets
// without a picture and the file counts as having none.
constexpr int kMaxPackets = 4096;

// Closing takes the address of a pointer in order to null it; here that is the deleter's own copy,
// which is enough as the owner is going away. The codec, frame and packet deleters work likewise.
struct FormatClose {
  void operator()(AVFormatContext *c) const { avformat_close_input(&c); }
};
struct CodecFree {
  void operator()(AVCodecContext *c) const { avcodec_free_context(&c); }
};
struct FrameFree {
  void operator()(AVFrame *f) const { av_frame_free(&f); }
};
struct PacketFree {
  void operator()(AVPacket *p) const { av_packet_free(&p); }
};
struct ScaleFree {
  void operator()(SwsContext *s) const { sws_freeContext(s); }
};

// The clockwise turn (0, 90, 180 or 270) that shows the stream upright.
int clockwiseTurn(const AVStream *stream) {
  const int32_t *matrix = nullptr;
#if LIBAVFORMAT_VERSION_MAJOR >= 61
  // From this major version the matrix is looked up in the codec parameters, before it on the
  // stream itself.
  const AVPacketSideData *side =
      av_packet_side_data_get(stream->codecpar->coded_side_data,
                              stream->codecpar->nb_coded_side_data, AV_PKT_DATA_DISPLAYMATRIX);
  // The matrix is nine 32-bit numbers, 36 bytes; shorter side data is ignored rather than read
  // past its end.
  if (side && side->size >= 9 * sizeof(int32_t))
    matrix = reinterpret_cast<const int32_t *>(side->data);
#else
  size_t size = 0;
  const uint8_t *data = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
  if (data && size >= 9 * sizeof(int32_t)) matrix = reinterpret_cast<const int32_t *>(data);
#endif
  if (!matrix) return 0;
  const double angle = -av_display_rotation_get(matrix);  // counter-clockwise in the matrix
  // A matrix that cannot be inverted gives no angle; the picture is then left as it is.
  if (std::isnan(angle)) return 0;
  const long quarter = std::lround(angle / 90.0);
  // `%` keeps the sign in C++, so 4 is added before the second one: a clockwise angle of -90 gives
  // quarter -1, then 3, then 270.
  return static_cast<int>(((quarter % 4) + 4) % 4) * 90;
}

// Copies pixel by pixel into a new bitmap, whose sides are swapped for a quarter turn. With a 3 by
// 2 image, the top left pixel (0, 0) goes to (1, 0) at 90, the top right corner of a 2 by 3
// result, and to (0, 2) at 270, the bottom left one.
std::optional<Bitmap> turned(const Bitmap &image, int turn) {
  if (turn == 0) return image;
  const int w = image.width(), h = image.height();
  auto out = turn == 180 ? Bitmap::make(w, h, image.scale()) : Bitmap::make(h, w, image.scale());
  if (!out) return std::nullopt;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const platform::Rgba p = image.pixel(x, y);
      if (turn == 90)
        out->setPixel(h - 1 - y, x, p);
      else if (turn == 180)
        out->setPixel(w - 1 - x, h - 1 - y, p);
      else
        out->setPixel(y, w - 1 - x, p);
    }
  return out;
}

std::optional<Bitmap> toBitmap(const AVFrame &frame) {
  // Checked before anything is allocated, since the size comes from the file.
  if (frame.width < 1 || frame.height < 1 || frame.width > Bitmap::kMaxSide ||
      frame.height > Bitmap::kMaxSide)
    return std::nullopt;
  // Both sizes are the same, so this changes the pixel format to RGBA and does not resize.
  std::unique_ptr<SwsContext, ScaleFree> scale(sws_getContext(
      frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), frame.width,
      frame.height, AV_PIX_FMT_RGBA, SWS_BICUBIC, nullptr, nullptr, nullptr));
  if (!scale) return std::nullopt;
  auto image = Bitmap::make(frame.width, frame.height);
  if (!image) return std::nullopt;
  uint8_t *planes[4] = {image->row(0), nullptr, nullptr, nullptr};
  // Four bytes a pixel and no padding between rows: 1920 pixels make 7680 bytes.
  const int strides[4] = {frame.width * 4, 0, 0, 0};
  // The return value is the number of rows written; fewer than the height means an incomplete
  // picture.
  if (sws_scale(scale.get(), frame.data, frame.linesize, 0, frame.height, planes, strides) !=
      frame.height)
    return std::nullopt;
  return image;
}

}  // namespace

std::optional<Bitmap> ZQImageUtil::getVideoImage(const std::string &path) {
  if (path.empty()) return std::nullopt;
  // Local files only: the "file:" prefix keeps a name with a colon from
  // naming another protocol, and the list refuses any the file refers to.
  AVDictionary *options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  AVFormatContext *opened = nullptr;
  const std::string url = "file:" + path;
  const int rc = avformat_open_input(&opened, url.c_str(), nullptr, &options);
  // Opening leaves the options it did not use in the dictionary, so it is freed on success and
  // failure alike.
  av_dict_free(&options);
  if (rc < 0) return std::nullopt;
  // Owned only from here, because a failed open has already freed its context. Declared before the
  // decoder, it also outlives it.
  std::unique_ptr<AVFormatContext, FormatClose> format(opened);
  if (avformat_find_stream_info(format.get(), nullptr) < 0) return std::nullopt;

  const AVCodec *codec = nullptr;
  const int index = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (index < 0 || !codec) return std::nullopt;
  const AVStream *stream = format->streams[index];
  std::unique_ptr<AVCodecContext, CodecFree> decoder(avcodec_alloc_context3(codec));
  if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0)
    return std::nullopt;
  // Frame threading would delay the first picture, the only one wanted.
  decoder->thread_count = 1;
  if (avcodec_open2(decoder.get(), codec, nullptr) < 0) return std::nullopt;

  std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
  std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
  if (!frame || !packet) return std::nullopt;
  bool flushed = false;
  // Packets of other streams count towards the limit too.
  for (int packets = 0; packets < kMaxPackets; ++packets) {
    if (!flushed) {
      const int read = av_read_frame(format.get(), packet.get());
      if (read < 0) {
        avcodec_send_packet(decoder.get(), nullptr);  // hand over what the decoder holds
        flushed = true;
      } else {
        // Read before the packet is released, which resets its stream index.
        const bool ours = packet->stream_index == index;
        // A damaged packet is skipped; a later one may still decode.
        if (ours) avcodec_send_packet(decoder.get(), packet.get());
        av_packet_unref(packet.get());
        if (!ours) continue;
      }
    }
    const int got = avcodec_receive_frame(decoder.get(), frame.get());
    if (got == 0) {
      auto image = toBitmap(*frame);
      if (!image) return std::nullopt;
      return turned(*image, clockwiseTurn(stream));
    }
    // EAGAIN means the decoder needs another packet. Once flushed no more will come, so that ends
    // the search as well.
    if (got != AVERROR(EAGAIN) || flushed) return std::nullopt;
  }
  return std::nullopt;
}
