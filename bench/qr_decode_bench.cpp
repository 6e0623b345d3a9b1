// The picture scanner's decode of one camera frame against zbarimg on the
// same file.
//
//   qr_decode_bench FILE ROUNDS
//
// Ours, each timed ROUNDS times and given as the median in ms:
//   frame  decodeCodes on the grey frame, in the scanning frame's crop (what
//          every camera frame costs),
//   whole  decodeCodes on the whole grey frame,
//   album  decodePictureFile (reading and decoding the file, then whole).
// zbarimg's per-file cost, without its process start: one run over the file
// ROUNDS + 1 times less one run over it once, divided by ROUNDS, taken in
// three interleaved rounds (median). Both sides must read the same text; a
// side reading nothing, or a different text, fails the bench (exit 1). The
// last line holds the ratios zbarimg per file / ours.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_round_times.h"
#include "platform/qrscan/qr_scanner.h"

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace qrscan = platform::qrscan;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

template <typename F>
double medianMs(int rounds, F &&run) {
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    auto start = Clock::now();
    run();
    times.push_back(msSince(start));
  }
  return benchMedian(times);
}

// zbarimg --raw -q over `copies` copies of the file; its first line of output
// in `text`, the wall time in ms, or -1 when it failed.
double timeZbarimg(const std::string &file, int copies, std::string *text) {
  int out[2];
  if (pipe(out) != 0) return -1;
  std::vector<std::string> args{"zbarimg", "--raw", "-q"};
  for (int i = 0; i < copies; ++i) args.push_back(file);
  std::vector<char *> argv;
  for (auto &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  auto start = Clock::now();
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, "zbarimg", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string output;
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) output.append(buf, n);
  close(out[0]);
  int status = 0;
  if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  double ms = msSince(start);
  if (text) *text = output.substr(0, output.find('\n'));
  return ms;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FILE ROUNDS\n", argv[0]);
    return 2;
  }
  const std::string file = argv[1];
  const int rounds = std::max(1, std::atoi(argv[2]));

  std::string error;
  auto bitmap = qrscan::readPictureFile(file, &error);
  if (!bitmap) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const qrscan::GreyImage grey = qrscan::GreyImage::fromBitmap(*bitmap);
  auto codes = qrscan::decodeCodes(grey);
  std::string zbarText;
  if (codes.empty() || timeZbarimg(file, 1, &zbarText) < 0 || zbarText != codes.back().text) {
    std::fprintf(stderr, "the two sides do not read the same code (ours \"%s\", zbarimg \"%s\")\n",
                 codes.empty() ? "" : codes.back().text.c_str(), zbarText.c_str());
    return 1;
  }
  std::printf("file %s %dx%d, code \"%s\"\n", file.c_str(), grey.width, grey.height,
              zbarText.c_str());

  double frame = medianMs(rounds, [&] {
    if (qrscan::decodeCodes(grey).empty()) std::exit(1);
  });
  double whole = medianMs(rounds, [&] {
    if (qrscan::decodeCodes(grey, qrscan::kWholePicture).empty()) std::exit(1);
  });
  double album = medianMs(rounds, [&] {
    if (!qrscan::decodePictureFile(file)) std::exit(1);
  });

  std::vector<double> perFile, perProcess;
  for (int r = 0; r < 3; ++r) {
    double once = timeZbarimg(file, 1, nullptr);
    double many = timeZbarimg(file, rounds + 1, nullptr);
    if (once < 0 || many < 0) {
      std::fprintf(stderr, "zbarimg failed\n");
      return 1;
    }
    perProcess.push_back(once);
    perFile.push_back((many - once) / rounds);
  }
  const double zbar = benchMedian(perFile);
  std::printf("ours   frame (crop) %.2f ms, whole frame %.2f ms, album (file) %.2f ms\n", frame,
              whole, album);
  std::printf("zbarimg per file %.2f ms (one run with its start %.2f ms)\n", zbar,
              benchMedian(perProcess));
  std::printf("ratio zbarimg/ours frame=%.2f whole=%.2f album=%.2f\n", zbar / frame, zbar / whole,
              zbar / album);
  return 0;
}
