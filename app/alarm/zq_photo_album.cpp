/*
 * Saves one picture per call: the name is checked, the folder made, a free file name searched for,
 * and the bytes written atomically with access for the owner only. Each failure gives an empty
 * path.
 */
#include "app/alarm/zq_photo_album.h"

#include <sys/stat.h>

#include "platform/foundation/atomic_file.h"
#include "platform/foundation/paths.h"

namespace {

// A name that stays in the album folder: no separators, NUL or leading dot.
bool albumPlainName(const std::string &name) {
  // The explicit length 3 keeps the NUL in the set; without it the text would end before it.
  return !name.empty() && name[0] != '.' &&
         name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool albumFileExists(const std::string &path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

std::string ZQPhotoAlbum::folder() { return platform::Paths::documentsPath() + "/Album"; }

std::string ZQPhotoAlbum::writeImage(const std::vector<uint8_t> &data, const std::string &name) {
  if (data.empty() || !albumPlainName(name)) return "";
  const std::string &plain = name;
  const std::string dir = folder();
  if (!platform::makeFolders(dir, 0700)) return "";
  // Splits at the last dot, so "a.b.jpg" is retried as "a.b-1.jpg".
  const size_t dot = plain.rfind('.');
  const std::string stem = dot == std::string::npos ? plain : plain.substr(0, dot);
  const std::string ext = dot == std::string::npos ? "" : plain.substr(dot);
  std::string path = dir + "/" + plain;
  for (int n = 1; albumFileExists(path) && n < 10000; ++n)
    path = dir + "/" + stem + "-" + std::to_string(n) + ext;
  // Still taken after number 9999: give up rather than overwrite a picture.
  if (albumFileExists(path)) return "";
  const std::string_view bytes(reinterpret_cast<const char *>(data.data()), data.size());
  return platform::writeFileAtomically(path, bytes, 0600) ? path : "";
}
