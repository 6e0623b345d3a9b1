/*
 * Saves pictures and recordings either into the private album folder or into the user's XDG
 * pictures and videos folders. Each save first asks albumFreePathIn for an unused path, which also
 * creates the folder, and then writes the bytes or copies the source there. An empty string is the
 * failure value all along the chain, so a refused name travels through the copy step and comes
 * back as "". No state is held between calls: the environment, user-dirs.dirs and the folders on
 * disk are read afresh.
 */
#include "app/foundation/zq_photo_album.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

extern "C" {
#include <libavformat/avformat.h>
}

#include "platform/foundation/atomic_file.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/paths.h"

namespace {

// A name that stays in the album folder: no separators, NUL or leading dot.
bool albumPlainName(const std::string &name) {
  // The length 3 is needed because the literal holds a NUL; without it the set would end after the
  // backslash. The leading dot test also refuses "..".
  return !name.empty() && name[0] != '.' &&
         name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// A folder counts as existing too, so the search for a free name passes over it.
bool albumFileExists(const std::string &path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

std::string albumEnv(const char *name) {
  const char *v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string albumUserHome() {
  const std::string home = albumEnv("HOME");
  return home.empty() ? "/tmp" : home;
}

// One XDG user directory: `key` ("XDG_PICTURES_DIR") from the environment,
// else from user-dirs.dirs, whose values are "$HOME/..." or absolute paths;
// else `fallback` under the home.
std::string albumUserDir(const char *key, const char *fallback) {
  const std::string home = albumUserHome();
  const std::string set = albumEnv(key);
  // A relative value is ignored and the lookup goes on to the config file.
  if (!set.empty() && set[0] == '/') return set;
  std::string config = albumEnv("XDG_CONFIG_HOME");
  if (config.empty() || config[0] != '/') config = home + "/.config";
  std::ifstream dirs(config + "/user-dirs.dirs");
  const std::string prefix = std::string(key) + "=";
  // If the file can't be opened, the first read fails and the fallback below applies.
  for (std::string line; std::getline(dirs, line);) {
    if (line.compare(0, prefix.size(), prefix) != 0) continue;
    std::string value = line.substr(prefix.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    if (value == "$HOME") return home;
    // Dropping five characters keeps the slash: "$HOME/Pics" under the home "/h" becomes
    // "/h/Pics".
    if (value.compare(0, 6, "$HOME/") == 0) return home + value.substr(5);
    // A value that is neither form does not end the search; a later line with the same key can
    // still match.
    if (!value.empty() && value[0] == '/') return value;
  }
  return home + "/" + fallback;
}

}  // namespace

std::string ZQPhotoAlbum::folder() { return platform::Paths::documentsPath() + "/Album"; }

std::string ZQPhotoAlbum::picturesFolder() { return albumUserDir("XDG_PICTURES_DIR", "Pictures"); }

std::string ZQPhotoAlbum::videosFolder() { return albumUserDir("XDG_VIDEOS_DIR", "Videos"); }

// With neither flag set the answer is the pictures folder.
static std::string albumExportFolders(bool pictures, bool videos) {
  if (pictures && videos)
    return ZQPhotoAlbum::picturesFolder() + "、" + ZQPhotoAlbum::videosFolder();
  return videos ? ZQPhotoAlbum::videosFolder() : ZQPhotoAlbum::picturesFolder();
}

std::string ZQPhotoAlbum::exportQuestion(bool pictures, bool videos) {
  return platform::stringWithFormat(platform::Localizer::localizedString("确认导出到%@？"),
                                    albumExportFolders(pictures, videos));
}

std::string ZQPhotoAlbum::exportedMessage(bool pictures, bool videos) {
  return platform::stringWithFormat(
      platform::Localizer::localizedString("导出文件成功，已保存到%@"),
      albumExportFolders(pictures, videos));
}

// A free path in `dir` for `name`, "" when there is none.
static std::string albumFreePathIn(const std::string &dir, const std::string &name,
                                   unsigned folderMode) {
  // The name is checked before the folder is made, so a refused name leaves no new folder behind.
  if (!albumPlainName(name)) return "";
  if (!platform::makeFolders(dir, folderMode)) return "";
  // Only the last dot splits the name: "a.tar.gz" is followed by "a.tar-1.gz". The stem can't be
  // empty, as a leading dot was refused above.
  const size_t dot = name.rfind('.');
  const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
  const std::string ext = dot == std::string::npos ? "" : name.substr(dot);
  std::string path = dir + "/" + name;
  // Tries the plain name, then "-1" up to "-9999".
  for (int n = 1; albumFileExists(path) && n < 10000; ++n)
    path = dir + "/" + stem + "-" + std::to_string(n) + ext;
  // The loop ends on a free name or on the last number, and this second look tells the two apart.
  return albumFileExists(path) ? "" : path;
}

// A free path in the album for `name`, "" when there is none.
static std::string albumFreePath(const std::string &name) {
  // The album is created for its owner alone, while the export folders use 0755.
  return albumFreePathIn(ZQPhotoAlbum::folder(), name, 0700);
}

std::string ZQPhotoAlbum::writeImage(const std::vector<uint8_t> &data, const std::string &name) {
  if (data.empty()) return "";
  const std::string path = albumFreePath(name);
  if (path.empty()) return "";
  // A view of the caller's bytes, not a copy; `data` outlives the write.
  const std::string_view bytes(reinterpret_cast<const char *>(data.data()), data.size());
  return platform::writeFileAtomically(path, bytes, 0600) ? path : "";
}

static std::string albumCopyInto(const std::string &source, const std::string &path);

// The part after the last slash becomes the new name. A source ending in a slash gives an empty
// name, which is refused.
std::string ZQPhotoAlbum::writeVideo(const std::string &source) {
  const size_t slash = source.rfind('/');
  return albumCopyInto(
      source, albumFreePath(slash == std::string::npos ? source : source.substr(slash + 1)));
}

std::string ZQPhotoAlbum::exportImage(const std::vector<uint8_t> &data, const std::string &name) {
  if (data.empty()) return "";
  const std::string path = albumFreePathIn(picturesFolder(), name, 0755);
  if (path.empty()) return "";
  const std::string_view bytes(reinterpret_cast<const char *>(data.data()), data.size());
  return platform::writeFileAtomically(path, bytes, 0644) ? path : "";
}

std::string ZQPhotoAlbum::exportVideo(const std::string &source) {
  const size_t slash = source.rfind('/');
  return albumCopyInto(
      source,
      albumFreePathIn(videosFolder(),
                      slash == std::string::npos ? source : source.substr(slash + 1), 0755));
}

// Copies `source` to `path` (a free name); `path`, or "" on failure.
static std::string albumCopyInto(const std::string &source, const std::string &path) {
  if (path.empty()) return "";
  std::ifstream in(source, std::ios::binary);
  if (!in) return "";
  // Copied through a temporary name so that a failed copy leaves nothing.
  const std::string part = path + ".part";
  {
    // The inner block closes the stream before the rename below.
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    // Inserting no characters sets the stream's fail bit, so an empty source also ends as a
    // failure.
    out << in.rdbuf();
    if (!out.flush() || in.bad()) {
      ::remove(part.c_str());
      return "";
    }
  }
  // Both names lie in one folder, so the finished file appears under its final name in one step.
  if (::rename(part.c_str(), path.c_str()) != 0) {
    ::remove(part.c_str());
    return "";
  }
  return path;
}

bool ZQPhotoAlbum::isVideoCompatible(const std::string &path) {
  AVFormatContext *format = nullptr;
  // A failed open leaves no context behind, so this return needs no close.
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) != 0) return false;
  bool compatible = false;
  if (avformat_find_stream_info(format, nullptr) >= 0) {
    // With several video streams, FFmpeg's own ranking picks the one that is judged.
    const int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video >= 0) {
      const AVCodecID codec = format->streams[video]->codecpar->codec_id;
      compatible = codec == AV_CODEC_ID_H264 || codec == AV_CODEC_ID_HEVC;
    }
  }
  // Reached on each path after a successful open, also when no stream was found.
  avformat_close_input(&format);
  return compatible;
}
