#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <cstdio>
#include <string>
#include <vector>

#include "app/kit/shots/kit_shots.h"
#include "app/kit/screens/ui_yuv_view.h"
#include "platform/ui/registry.h"
#include "platform/ui/video_surface.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

// Two frames of ffmpeg's test pattern, or colour bars of our own where
// ffmpeg is missing.
bool writeTestPicture(const std::string &path) {
  const QString size = QString("%1x%2").arg(kWidth).arg(kHeight);
  const int rc = QProcess::execute(
      "ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=s=" + size + ":r=1:d=2",
                 "-pix_fmt", "yuv420p", "-f", "rawvideo", QString::fromStdString(path)});
  if (rc == 0) return true;
  const platform::ui::I420Layout l = platform::ui::I420Layout::of(kWidth, kHeight);
  const uint8_t bars[][3] = {{235, 128, 128}, {210, 16, 146}, {170, 166, 16}, {145, 54, 34},
                             {106, 202, 222}, {81, 90, 240},  {41, 240, 110}};
  std::vector<uint8_t> frame(l.frameSize);
  for (int row = 0; row < kHeight; ++row)
    for (int col = 0; col < kWidth; ++col) frame[row * kWidth + col] = bars[col * 7 / kWidth][0];
  for (int row = 0; row < l.chromaHeight; ++row)
    for (int col = 0; col < l.chromaWidth; ++col) {
      const uint8_t *bar = bars[col * 2 * 7 / kWidth];
      frame[l.uOffset + row * l.chromaWidth + col] = bar[1];
      frame[l.vOffset + row * l.chromaWidth + col] = bar[2];
    }
  FILE *out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  for (int i = 0; i < 2; ++i) std::fwrite(frame.data(), 1, frame.size(), out);
  return std::fclose(out) == 0;
}

}  // namespace

void registerVideoShots() {
  // The raw YUV file view playing its first frame (through GL under X, on
  // the CPU offscreen), one frame a second so that the shot holds it.
  platform::ui::ShotRegistry::add(
      {"kit.raw-yuv-view",
       [] {
         const std::string path =
             QDir::temp()
                 .filePath(
                     QString("kit-raw-yuv-view-%1.yuv").arg(QCoreApplication::applicationPid()))
                 .toStdString();
         auto *view = new UIYUVView;
         view->resize(kWidth, kHeight);
         if (writeTestPicture(path)) {
           view->initWithFile(path, 1, kWidth, kHeight);
           view->play();
           view->drawNextFrame();
         }
         // The view keeps the file open from its first frame on.
         std::remove(path.c_str());
         return view;
       },
       QSize(kWidth, kHeight)});
}
