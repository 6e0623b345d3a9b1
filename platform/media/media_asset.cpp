/*
 * Opens a local file just far enough to learn its duration, probing the streams only if the header
 * gives none.
 */
#include "platform/media/media_asset.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace platform::media {

double mediaFileDuration(const std::string &pathOrUrl) {
    std::string path = pathOrUrl;
    if (path.rfind("file://", 0) == 0) path = path.substr(7);
    AVFormatContext *format = nullptr;
    // Only a local file is read, whatever the name looks like.
    AVDictionary *options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const int opened = avformat_open_input(&format, path.c_str(), nullptr, &options);
    // The dictionary is ours to free whether or not the open succeeded.
    av_dict_free(&options);
    if (opened < 0) return 0;
    double seconds = 0;
    if (format->duration <= 0) avformat_find_stream_info(format, nullptr);
    // The container counts in AV_TIME_BASE units, a million to the second: 12500000 becomes 12.5.
    if (format->duration > 0) seconds = static_cast<double>(format->duration) / AV_TIME_BASE;
    avformat_close_input(&format);
    return seconds;
}

}  // namespace platform::media
