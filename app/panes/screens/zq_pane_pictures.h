#pragma once
// Pictures put into pane records the way the stream callbacks leave them
// (three planes under the record's lock), for the pane view's screenshots
// and tests.
#include <QProcess>
#include <QString>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "app/panes/screens/zq_yuv_flat_gl.h"
#include "app/panes/screens/zq_yuv_test_pictures.h"
#include "app/panes/zq_live_cell_bean.h"

namespace zq_pane_pictures {

// `frames` frames of ffmpeg's moving test pattern, one after the other;
// colour bars where ffmpeg is missing.
inline std::vector<std::vector<uint8_t>> testPattern(int width, int height, int frames) {
  const ZQYuv420pLayout l = ZQYuv420pLayout::of(width, height);
  std::vector<std::vector<uint8_t>> out;
  QProcess ffmpeg;
  ffmpeg.start("ffmpeg", {"-loglevel", "error", "-f", "lavfi", "-i",
                          QString("testsrc2=s=%1x%2:r=5").arg(width).arg(height), "-frames:v",
                          QString::number(frames), "-pix_fmt", "yuv420p", "-f", "rawvideo", "-"});
  if (ffmpeg.waitForFinished(20000) && ffmpeg.exitCode() == 0) {
    const QByteArray bytes = ffmpeg.readAllStandardOutput();
    for (int i = 0; i < frames && (i + 1) * l.frameSize <= bytes.size(); ++i)
      out.emplace_back(bytes.begin() + i * l.frameSize, bytes.begin() + (i + 1) * l.frameSize);
  }
  while (static_cast<int>(out.size()) < frames) out.push_back(zq_yuv_pictures::bars(width, height));
  return out;
}

// The picture into the record's planes, as a decoded picture lands there.
inline void fill(ZQPanePicture &cell, const std::vector<uint8_t> &picture, int width, int height) {
  const ZQYuv420pLayout l = ZQYuv420pLayout::of(width, height);
  std::lock_guard<std::mutex> lock(cell.lock);
  std::memcpy(cell.pucDataY(), picture.data(), l.uOffset);
  std::memcpy(cell.pucDataU(), picture.data() + l.uOffset, l.vOffset - l.uOffset);
  std::memcpy(cell.pucDataV(), picture.data() + l.vOffset, l.frameSize - l.vOffset);
  cell.picWith = width;
  cell.picHeight = height;
  cell.pictureChanged();
  cell.hasFrameData = true;
}

}  // namespace zq_pane_pictures
