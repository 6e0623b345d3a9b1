// Thumbnails of saved recordings: the thumbnail loader making one for each
// MP4 of a folder (first frame decoded, about 50 KiB of JPEG written on its
// queue), against `ffmpeg -frames:v 1` writing the first frame of the same
// files as JPEG, one process per file as a shell loop would. Both sides
// start from an empty thumbnail folder; rounds alternate.
//
//   thumbnail_bench FOLDER ROUNDS
//
// Prints each side's time per round, then "ratio ffmpeg/loader X" (above 1:
// the loader is faster).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/files/zq_thumbnail_loader.h"
#include "platform/foundation/main_queue.h"

namespace fs = std::filesystem;

namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The loader's side: every file through loadThumb, until the last written
// thumbnail has been shown.
double loaderRound(const std::vector<fs::path> &files, const fs::path &thumbs, size_t &made) {
  fs::remove_all(thumbs);
  fs::create_directories(thumbs);
  size_t shown = 0;
  const auto start = std::chrono::steady_clock::now();
  for (const fs::path &f : files) {
    const std::string thumb = (thumbs / (f.stem().string() + ".jpg")).string();
    ZQThumbnailLoader::loadThumb(
        thumb, f.string(), true, [&shown](const std::string &) { ++shown; }, nullptr);
  }
  ZQThumbnailLoader::writeThumbQueue()->waitUntilEmpty();
  platform::mainQueue()->drain();
  const double t = secondsSince(start);
  made = shown;
  return t;
}

double ffmpegRound(const std::vector<fs::path> &files, const fs::path &out, size_t &made) {
  fs::remove_all(out);
  fs::create_directories(out);
  made = 0;
  const auto start = std::chrono::steady_clock::now();
  for (const fs::path &f : files) {
    const std::string target = (out / (f.stem().string() + ".jpg")).string();
    const std::string command = "ffmpeg -nostdin -loglevel error -y -i '" + f.string() +
                                "' -frames:v 1 -q:v 2 '" + target + "'";
    if (std::system(command.c_str()) == 0 && fs::exists(target)) ++made;
  }
  return secondsSince(start);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FOLDER ROUNDS\n", argv[0]);
    return 2;
  }
  const fs::path folder = argv[1];
  const int rounds = std::max(1, std::atoi(argv[2]));
  std::vector<fs::path> files;
  for (const auto &e : fs::directory_iterator(folder))
    if (e.path().extension() == ".mp4") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    std::fprintf(stderr, "no .mp4 in %s\n", folder.c_str());
    return 1;
  }
  const fs::path work = folder / "out";
  double loaderBest = 1e30, ffmpegBest = 1e30;
  for (int r = 0; r < rounds; ++r) {
    size_t ours = 0, theirs = 0;
    const double a = loaderRound(files, work / "Thumb", ours);
    const double b = ffmpegRound(files, work / "ffmpeg", theirs);
    if (ours != files.size() || theirs != files.size()) {
      std::fprintf(stderr, "round %d: loader made %zu, ffmpeg %zu of %zu\n", r + 1, ours, theirs,
                   files.size());
      return 1;
    }
    std::uintmax_t bytes = 0;
    for (const auto &e : fs::directory_iterator(work / "Thumb")) bytes += e.file_size();
    std::printf("round %d: loader %.3f s (%.1f KiB a thumbnail), ffmpeg %.3f s, %zu files\n", r + 1,
                a, bytes / 1024.0 / files.size(), b, files.size());
    loaderBest = std::min(loaderBest, a);
    ffmpegBest = std::min(ffmpegBest, b);
  }
  std::printf("ratio ffmpeg/loader %.2f (best of %d: loader %.3f s, ffmpeg %.3f s)\n",
              ffmpegBest / loaderBest, rounds, loaderBest, ffmpegBest);
  return 0;
}
