#pragma once
// A pane's picture drawn on the CPU, where the panes do not draw with GL
// (Qt's "offscreen" and "minimal" platforms, a software GL driver:
// platform/ui/video_drawing.h): the same look as the GL renderer's flat
// model, a one-pixel black margin, the picture letterboxed inside it by
// zqPaneLetterbox with the bars in `barColour` (the pane's background),
// and the same digital zoom. A bowl picture is drawn flat: its circle
// stays round, the hemisphere needs GL.
//
// A new picture is kept as it came and converted to RGB by libswscale at
// the size it is drawn, once: scaled bilinearly in YUV, then converted
// unscaled (a picture drawn at its own size skips the scaling), into
// buffers made once for the size; the paints that follow until the next
// picture, the zoom or a new size only copy that image; a picture drawn
// where the last one was repaints only that rectangle, not the margin, the
// bars or what lies over them. A pane's planes that the view scales are
// not kept as they came: they are scaled as they are handed over, under
// the pane's lock the caller holds, and the scaled picture is all the view
// keeps (the pane's next picture overwrites the planes). A pane that kept
// its picture already scaled to the size the view asked for
// (ZQPanePicture::storeScaled) hands that over whole: the view trades its
// scaled picture's buffer for it and converts it. The view takes
// only what its caller hands it, so what the caller keeps from a pane
// (a covered one, a restarted stream) stays out. Where the window's paint goes straight into
// a plain raster image at whole pixels (the backing store of Qt's raster
// windows), a new picture's first paint converts into that image itself
// rather than into the view's own and then copying it there; the columns
// past the last whole run of 16 go through a narrow buffer, since the
// conversion writes whole runs and the pixels right of the picture are
// not the view's. Its range and matrix are the picture's
// (platform/foundation/yuv_color.h, what its stream left unsaid resolved
// by its height), as the renderer's shader takes them. Main thread only.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/files/zq_pane_picture.h"
#include "app/panes/screens/zq_yuv_flat_gl.h"
#include "app/panes/zq_pane_letterbox.h"
#include "platform/foundation/yuv_color.h"

class QPainter;
class ZQPaneDirectDraw;
struct SwsContext;

// The bytes each plane's buffer holds from the plane's first byte (a
// pane's planes: ZQPanePicture::kPlaneYBytes, kPlaneUVBytes); 0: only
// the picture's own.
struct ZQPanePlaneRoom {
  size_t y = 0, u = 0, v = 0;
};

// libswscale's YUV 4:2:0 to BGRA at one size, in `color`'s range and
// matrix, as a pane drawn on the CPU converts its picture; null where
// libswscale cannot make it.
SwsContext *zqPaneCpuConverter(int width, int height, platform::YuvColor color);

class ZQPaneCpuView : public QWidget {
 public:
  explicit ZQPaneCpuView(QWidget *parent = nullptr);
  ~ZQPaneCpuView() override;

  // Keeps a copy of one I420 picture (the renderer's layout) and repaints.
  // False, nothing changed, for a size that is no picture or a buffer short
  // of it.
  bool display(const uint8_t *data, size_t size, int64_t width, int64_t height);
  // The same from planes held apart (a pane's, read under its lock). A
  // picture the view draws scaled, of even sides, on a view that shows,
  // with `room` for the scaler's reads past each plane's end, is scaled
  // straight from the planes into the view's scaled picture: the planes
  // are not copied at all, and what the view keeps of the picture is that
  // scaled picture alone. Any other is copied once into the view's frame.
  // False for a null plane or a size that is no picture.
  bool display(const platform::ui::YuvPlanes &planes, ZQPanePlaneRoom room = {});
  // The size the view would take a `width` x `height` picture at already
  // scaled (display of a ZQPaneScaledPicture): what it draws it at, where
  // it shows, is not zoomed, draws the picture scaled and its sides are
  // even; else empty (the picture itself is wanted).
  QSize scaledSizeFor(int64_t width, int64_t height) const;
  // A pane's picture kept scaled: taken where it is of the size the view
  // asks for it now (scaledSizeFor), its buffer traded for the view's own
  // scaled picture's (none copied), `fresh` then false; false, nothing
  // changed, otherwise.
  bool display(ZQPaneScaledPicture &picture);
  void setSampleAspect(ZQSampleAspect sar);
  // The range and matrix of the pictures that follow.
  void setPictureColor(platform::YuvColor color);
  platform::YuvColor pictureColor() const { return color_; }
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
  // How many times a picture was converted to RGB (tests: once a picture,
  // however often it is painted).
  int conversions() const { return conversions_; }
  // Whether the last picture was kept only as scaled (tests): a size or a
  // zoom changed before the next picture draws it stretched from that.
  bool keptScaledOnly() const { return !frameHeld_ && layout_.valid(); }
  // How many of those went straight into the window's image (tests).
  int straightConversions() const { return straightConversions_; }
  // Paints of the view (benches: the pictures it composed).
  int paints() const { return paints_; }
  // The pane picture shown (its serial), so that the same picture handed
  // over again can be left out; 0 before the first.
  uint64_t shownPicture() const { return shownPicture_; }
  void setShownPicture(uint64_t serial) { shownPicture_ = serial; }

  // The sink that puts `pane`'s new pictures into the window straight
  // (zq_pane_direct_draw.h), on the xcb platform; none elsewhere. The view
  // plans where they go once it has painted one itself.
  std::shared_ptr<ZQPaneDirectSink> directSinkFor(const ZQPanePicture *pane);
  // Whether a plan is in force: the pane's pictures go to the window
  // without the view.
  bool presentsDirectly() const;

 protected:
  void paintEvent(QPaintEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  // `dirty`, when not null, is what the paint covers: inside the picture
  // only the picture is drawn.
  void draw(QPainter &painter, qreal pixelRatio, QRect dirty = {});
  // A new picture taken, drawn where it was (`before`): repaints what it
  // covers; true.
  bool pictureTaken(QRect before);
  // Where the picture is drawn, in the view's pixels; empty before the
  // first picture.
  QRect target() const { return targetOf(layout_); }
  QRect targetOf(const ZQYuv420pLayout &layout) const;
  // The shown part of the picture at `size` device pixels, converted again
  // only when the picture, the zoom or the size changed.
  QImage &converted(QSize size);
  // The new picture converted straight into the image the painter paints
  // on, where that is a plain raster image at whole pixels whose paint
  // covers all of `picture` (the view's pixels); false, nothing drawn,
  // elsewhere.
  bool drawStraight(QPainter &painter, qreal pixelRatio, QRect picture);
  // The planes the conversion reads: the scaled picture (scaled once a
  // picture) or, drawn at its own size, the picture itself.
  struct Yuv {
    const uint8_t *planes[3] = {};
    int strides[3] = {};
  };
  // The scaler, the converters and the buffers for `size`, made again
  // only when the size, the zoom's size or the colour changed; false
  // where libswscale cannot make them. Without `sourceAtHand` (the picture
  // kept only as scaled) the scaling cannot be made again: false when the
  // size or the zoom's size changed, and a new colour remakes only the
  // converters.
  bool prepare(QSize size, bool sourceAtHand);
  Yuv scaledPicture();
  // The planes of the view's scaled picture at `size`.
  ZQPaneScaledPicture::Planes scaledPlanes(QSize size);
  // The zoom's window of a picture whose planes lie as in `layout_`.
  Yuv sourceOf(const uint8_t *y, const uint8_t *u, const uint8_t *v) const;
  // The device pixels the picture is drawn at in the view as it stands;
  // empty where it is not drawn.
  QSize drawnSize() const;
  // The picture kept only as scaled, drawn stretched over `picture` (a
  // size or a zoom changed since; the next picture is scaled anew).
  void drawKept(QPainter &painter, QRect picture);
  // `image_` over `pixels_` at `size`.
  void imageOverPixels(QSize size);
  void freeScalers();
  // The plan made after a paint (the main loop's next turn), and dropped.
  void armDirect();
  void dropDirect();

  std::vector<uint8_t> frame_;
  // Whether `frame_` holds the picture; when not, `scaled_` alone does.
  bool frameHeld_ = true;
  ZQYuv420pLayout layout_;
  ZQSampleAspect sampleAspect_;
  platform::YuvColor color_;
  ZQPaneZoomWindow zoom_;
  QColor barColour_ = Qt::black;
  QImage image_;
  bool stale_ = true;
  // What the scaler and the converter were made for: the source and the
  // drawn size, whether it scales, the colour.
  struct ScalerKey {
    QSize source, target;
    bool scales = false;
    platform::YuvColor color;
    bool operator==(const ScalerKey &) const = default;
  };
  // YUV at the source size to YUV at the drawn size (none when they are
  // the same), then YUV to RGB at that size padded: the width to a
  // multiple of 16, the height to even.
  SwsContext *scaler_ = nullptr;
  SwsContext *converter_ = nullptr;
  // The straight conversion's: the width's whole runs of 16, and one run
  // of 16 for the columns past them.
  SwsContext *body_ = nullptr;
  SwsContext *edge_ = nullptr;
  bool scaledStale_ = true;
  ScalerKey scalerKey_;
  // The scaled YUV planes and the RGB pixels `image_` is over.
  std::vector<uint8_t> scaled_;
  std::vector<uint32_t> pixels_;
  std::vector<uint32_t> edgePixels_;
  int displayCount_ = 0;
  int conversions_ = 0;
  int straightConversions_ = 0;
  int paints_ = 0;
  uint64_t shownPicture_ = 0;
  std::shared_ptr<ZQPaneDirectDraw> direct_;
  bool directTried_ = false;
  bool directArming_ = false;
  const ZQPanePicture *directPane_ = nullptr;
  // The direct pictures put when the view last took one itself: a later
  // one is what its paint shows.
  uint64_t directTaken_ = 0;
  // Where the plan puts the picture, in window pixels.
  QRect directAt_;
};
