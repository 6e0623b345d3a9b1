#include "app/foundation/zq_recording_content.h"

#include <memory>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

// A file is read this far at most: a broken one must not keep the scan busy,
// and a file whose first packets are all sound is not judged (it stays a
// recording as far as the scan knows).
constexpr int kRecordingContentMaxPackets = 4096;

struct RecordingContentFormatClose {
  void operator()(AVFormatContext *c) const { avformat_close_input(&c); }
};
struct RecordingContentPacketFree {
  void operator()(AVPacket *p) const { av_packet_free(&p); }
};

}  // namespace

ZQRecordingContent zqRecordingContent(const std::string &path) {
  AVFormatContext *opened = nullptr;
  if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) != 0)
    return ZQRecordingContent::kUnread;
  const std::unique_ptr<AVFormatContext, RecordingContentFormatClose> format(opened);
  // A video track whose index names samples is a recording even when they
  // cannot be read (a file cut short): damaged, not empty.
  for (unsigned i = 0; i < format->nb_streams; ++i)
    if (format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
        format->streams[i]->nb_frames > 0)
      return ZQRecordingContent::kPictures;
  const std::unique_ptr<AVPacket, RecordingContentPacketFree> packet(av_packet_alloc());
  if (!packet) return ZQRecordingContent::kUnread;
  for (int i = 0; i < kRecordingContentMaxPackets; ++i) {
    const int read = av_read_frame(format.get(), packet.get());
    if (read == AVERROR_EOF) return ZQRecordingContent::kNoPicture;
    if (read < 0) return ZQRecordingContent::kUnread;
    const unsigned index = static_cast<unsigned>(packet->stream_index);
    const bool video = index < format->nb_streams &&
                       format->streams[index]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
                       packet->size > 0;
    av_packet_unref(packet.get());
    if (video) return ZQRecordingContent::kPictures;
  }
  return ZQRecordingContent::kUnread;
}
