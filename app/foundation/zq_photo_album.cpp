#include "app/foundation/zq_photo_album.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

extern "C" {
#include <libavformat/avformat.h>
}

#include "platform/foundation/atomic_file.h"
#include "platform/foundation/paths.h"

namespace {

// A name that stays in the album folder: no separators, NUL or leading dot.
bool albumPlainName(const std::string &name) {
  return !name.empty() && name[0] != '.' &&
         name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool albumFileExists(const std::string &path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

std::string ZQPhotoAlbum::folder() { return platform::Paths::documentsPath() + "/Album"; }

// A free path in the album for `name`, "" when there is none.
static std::string albumFreePath(const std::string &name) {
  if (!albumPlainName(name)) return "";
  const std::string dir = ZQPhotoAlbum::folder();
  if (!platform::makeFolders(dir, 0700)) return "";
  const size_t dot = name.rfind('.');
  const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
  const std::string ext = dot == std::string::npos ? "" : name.substr(dot);
  std::string path = dir + "/" + name;
  for (int n = 1; albumFileExists(path) && n < 10000; ++n)
    path = dir + "/" + stem + "-" + std::to_string(n) + ext;
  return albumFileExists(path) ? "" : path;
}

std::string ZQPhotoAlbum::writeImage(const std::vector<uint8_t> &data, const std::string &name) {
  if (data.empty()) return "";
  const std::string path = albumFreePath(name);
  if (path.empty()) return "";
  const std::string_view bytes(reinterpret_cast<const char *>(data.data()), data.size());
  return platform::writeFileAtomically(path, bytes, 0600) ? path : "";
}

std::string ZQPhotoAlbum::writeVideo(const std::string &source) {
  const size_t slash = source.rfind('/');
  const std::string path =
      albumFreePath(slash == std::string::npos ? source : source.substr(slash + 1));
  if (path.empty()) return "";
  std::ifstream in(source, std::ios::binary);
  if (!in) return "";
  // Copied through a temporary name so that a failed copy leaves nothing.
  const std::string part = path + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    if (!out.flush() || in.bad()) {
      ::remove(part.c_str());
      return "";
    }
  }
  if (::rename(part.c_str(), path.c_str()) != 0) {
    ::remove(part.c_str());
    return "";
  }
  return path;
}

bool ZQPhotoAlbum::isVideoCompatible(const std::string &path) {
  AVFormatContext *format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) != 0) return false;
  bool compatible = false;
  if (avformat_find_stream_info(format, nullptr) >= 0) {
    const int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video >= 0) {
      const AVCodecID codec = format->streams[video]->codecpar->codec_id;
      compatible = codec == AV_CODEC_ID_H264 || codec == AV_CODEC_ID_HEVC;
    }
  }
  avformat_close_input(&format);
  return compatible;
}
