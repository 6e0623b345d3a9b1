#pragma once
// A pane's picture drawn on the CPU, where GL cannot paint (Qt's
// "offscreen" and "minimal" platforms): the same look as the GL renderer's
// flat model, a one-pixel black margin, the picture letterboxed inside it
// by zqPaneLetterbox with the bars in `barColour` (the pane's
// background), and the same digital zoom. A bowl picture is drawn
// flat: its circle stays round, the hemisphere needs GL.
//
// Only the pixels shown are converted, at paint time, from a copy of the
// last picture. Main thread only.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/live/screens/zq_yuv_flat_gl.h"
#include "app/live/zq_pane_letterbox.h"

class QPainter;

class ZQPaneCpuView : public QWidget {
 public:
  explicit ZQPaneCpuView(QWidget *parent = nullptr);

  // Keeps a copy of one I420 picture (the renderer's layout) and repaints.
  // False, nothing changed, for a size that is no picture or a buffer short
  // of it.
  bool display(const uint8_t *data, size_t size, int64_t width, int64_t height);
  void setSampleAspect(ZQSampleAspect sar);
  void setBarColour(QColor colour);
  // The renderer's flat zoom: factor, centre in texture units from the
  // picture's bottom-left.
  void scaleWithScaleRatio(float ratio, float x, float y);
  // Where the picture is drawn, in the view's points; the whole view
  // before the first picture.
  ZQPaneRect pictureRect() const;
  // What the view shows, at its size in device pixels.
  QImage picture();
  int videoW() const { return layout_.width; }
  int videoH() const { return layout_.height; }
  int displayCount() const { return displayCount_; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  void draw(QPainter &painter, qreal pixelRatio);
  // The shown part of the picture sampled to `size` device pixels.
  QImage sampled(QSize size) const;

  std::vector<uint8_t> frame_;
  ZQYuv420pLayout layout_;
  ZQSampleAspect sampleAspect_;
  ZQPaneZoomWindow zoom_;
  QColor barColour_ = Qt::black;
  int displayCount_ = 0;
};
