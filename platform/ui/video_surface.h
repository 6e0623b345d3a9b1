#pragma once
// The surface a video pane draws its pictures on: one tightly packed I420
// picture at a time (the Y plane, then U, then V, rows packed), scaled into
// the widget. Where the windowing system gives OpenGL the planes go up as
// three luminance textures and a fragment shader converts them; on Qt's
// "offscreen" and "minimal" platforms a QOpenGLWidget gets no context (Qt
// crashes at its first paint), so the same conversion runs on the CPU.
// VideoSurface::create picks.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <cstddef>
#include <cstdint>

#include "platform/foundation/yuv_color.h"

namespace platform::ui {

// Where the planes of a width x height I420 picture lie in its buffer. The
// chroma planes are half the picture each way, rounded up, as decoders and
// ffmpeg lay out odd sizes; for even sizes that is width/2 x height/2 and
// a frame of width x height x 3 / 2 bytes.
struct I420Layout {
    int width = 0;
    int height = 0;
    int chromaWidth = 0;
    int chromaHeight = 0;
    int64_t uOffset = 0;
    int64_t vOffset = 0;
    int64_t frameSize = 0;  // 0: no picture of that size (not positive)

    static I420Layout of(int64_t width, int64_t height);
    bool valid() const { return frameSize > 0; }
};

// One pixel as the shader converts it (yuv_color.h), rounded to 8 bits; the
// three-byte form for a limited-range BT.601 picture, what a standard
// definition stream that says nothing else is.
QRgb i420PixelToRgb(uint8_t y, uint8_t u, uint8_t v, const YuvToRgb &conversion);
QRgb i420PixelToRgb(uint8_t y, uint8_t u, uint8_t v);
// The whole picture at its own size (RGB32); a null image when `size` is
// short of the layout's frame.
QImage i420ToImage(const uint8_t *data, size_t size, int width, int height, YuvColor color = {});

class VideoSurface : public QWidget {
public:
    enum class Drawing { Auto, OpenGL, Cpu };

    // The surface the process draws its video panes with (Auto:
    // paneDrawing(), video_drawing.h), or the one asked for. Asking for
    // OpenGL on "offscreen" or "minimal" still gives the CPU surface.
    static VideoSurface *create(QWidget *parent = nullptr, Drawing drawing = Drawing::Auto);
    // False on the platforms where a QOpenGLWidget cannot paint.
    static bool openGLAvailable();
    // How many times a GL surface has drawn, in this process (tests check
    // that nothing drew with GL where it cannot).
    static int glPaintCount();

    virtual bool usesOpenGL() const = 0;
    // Takes a copy of one picture and schedules drawing it. False (and
    // nothing changes) when the size is not positive or `size` is short of
    // the frame.
    virtual bool display(const uint8_t *data, size_t size, int width, int height) = 0;
    // The colour of the pictures displayed from now on (unspecified parts
    // resolved by each picture's height).
    void setColor(YuvColor color) { color_ = color; }
    YuvColor color() const { return color_; }
    // Drops the picture and fills the surface with `fill`.
    virtual void clearFrame(QColor fill = QColor(170, 170, 170)) = 0;
    // What the surface shows, at its size in device pixels (for a GL surface
    // its frame buffer).
    virtual QImage picture() = 0;
    // On: the picture keeps its shape, centred on black, instead of filling
    // the surface.
    virtual void setKeepsAspectRatio(bool keeps) {
        keepsAspect_ = keeps;
        update();
    }
    bool keepsAspectRatio() const { return keepsAspect_; }
    // Where a `width` x `height` picture is drawn in `area`.
    static QRect pictureRect(QRect area, int width, int height, bool keepsAspect);

protected:
    using QWidget::QWidget;
    bool keepsAspect_ = false;
    YuvColor color_;
};

}  // namespace platform::ui
