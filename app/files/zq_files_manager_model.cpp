#include "app/files/zq_files_manager_model.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "app/system/qmtk_file_util.h"

namespace fs = std::filesystem;

namespace {

bool filesModelTimeName(const std::string &stem) {
  // yyyy-MM-dd?HH-mm-ss-SSS
  static const char shape[] = "dddd-dd-dd?dd-dd-dd-ddd";
  if (stem.size() < sizeof(shape) - 1) return false;
  for (size_t i = 0; i + 1 < sizeof(shape); ++i) {
    const char c = stem[i];
    if (shape[i] == 'd' && (c < '0' || c > '9')) return false;
    if (shape[i] == '-' && c != '-') return false;
    if (shape[i] == '?' && c != '-' && c != ' ') return false;
  }
  return true;
}

std::string filesModelTimeOf(const fs::path &file) {
  std::string stem = file.stem().string();
  if (filesModelTimeName(stem)) {
    stem.resize(23);
    stem[10] = '-';
    return stem;
  }
  std::error_code error;
  const auto written = fs::last_write_time(file, error);
  if (error) return "0000-00-00-00-00-00-000";
  const auto system = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      written - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
  const std::time_t seconds = std::chrono::system_clock::to_time_t(system);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d-%H-%M-%S-000", &local);
  return text;
}

}  // namespace

std::vector<ZQFileDayGroup> ZQFilesManagerModel::fileListByDateOrderWithArray() const {
  const fs::path folder = fs::path(QMTKFileUtil::documentsPath()) / "Save";
  std::vector<ZQFileBean> files;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const std::string ext = it->path().extension().string();
    if (ext != ".jpg" && ext != ".mp4") continue;
    ZQFileBean file;
    file.path = it->path().string();
    file.isVideo = ext == ".mp4";
    file.timeText = filesModelTimeOf(it->path());
    if (file.isVideo) {
      std::string stem = it->path().stem().string();
      if (stem.size() > 5 && stem.compare(stem.size() - 5, 5, "_hnvr") == 0)
        stem.resize(stem.size() - 5);
      // An H.265 recording's thumbnail is taken from its first picture.
      const std::string caches = QMTKFileUtil::cachesPath();
      file.thumbPath = caches + "/ThumbH265/" + stem + ".jpg";
      if (!fs::exists(file.thumbPath, error)) file.thumbPath = caches + "/Thumb/" + stem + ".jpg";
    }
    files.push_back(std::move(file));
  }
  std::sort(files.begin(), files.end(), [](const ZQFileBean &a, const ZQFileBean &b) {
    return a.timeText != b.timeText ? a.timeText > b.timeText : a.path > b.path;
  });
  std::vector<ZQFileDayGroup> groups;
  for (auto &file : files) {
    const std::string day = file.timeText.substr(0, 10);
    if (groups.empty() || groups.back().day != day) groups.push_back({day, {}});
    groups.back().list.push_back(std::move(file));
  }
  return groups;
}

ZQFileBean ZQFilesManagerModel::newestFile() const {
  const auto groups = fileListByDateOrderWithArray();
  return groups.empty() ? ZQFileBean{} : groups.front().list.front();
}
