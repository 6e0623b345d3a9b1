/*
 * Draws I420 pictures in a widget in one of two ways: GlSurface keeps the bytes and lets a shader
 * convert them in a child GL widget, while CpuSurface converts to a QImage on arrival and paints
 * that. VideoSurface::create picks between them. Both check a picture against I420Layout before
 * they replace the last one, and both place it with pictureRect, so they agree on what is refused
 * and where it lands. display() only stores and schedules; the drawing follows in the paint event
 * or when picture() asks for it.
 */
#include "platform/ui/video_surface.h"

#include <QGuiApplication>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/ui/video_drawing.h"
#include "platform/ui/yuv_gl_program.h"

namespace platform::ui {

namespace {

std::atomic<int> gGlPaints{0};

// Desktop GL refuses the precision statement that GL ES needs, so it is
// only given where the compiler defines GL_ES.
const char kVertexShader[] =
    "attribute vec4 position;attribute vec2 TexCoordIn;varying vec2 TexCoordOut;"
    "void main(void){gl_Position = position;TexCoordOut = TexCoordIn;}";
// The three planes share one set of texture coordinates from 0 to 1, so the half-size chroma
// textures stretch over the picture without extra arithmetic. The offset has to come off before
// the matrix is applied.
const char kFragmentShader[] =
    "#ifdef GL_ES\n"
    "precision mediump float;\n"
    "#endif\n"
    "varying vec2 TexCoordOut;\n"
    "uniform sampler2D SamplerY;\n"
    "uniform sampler2D SamplerU;\n"
    "uniform sampler2D SamplerV;\n"
    "uniform mat3 yuvMatrix;\n"
    "uniform vec3 yuvOffset;\n"
    "void main(void) {\n"
    "  vec3 yuv;\n"
    "  yuv.x = texture2D(SamplerY, TexCoordOut).r;\n"
    "  yuv.y = texture2D(SamplerU, TexCoordOut).r;\n"
    "  yuv.z = texture2D(SamplerV, TexCoordOut).r;\n"
    "  vec3 rgb = yuvMatrix * (yuv - yuvOffset);\n"
    "  gl_FragColor = vec4(rgb, 1.0);\n"
    "}\n";

// The quad's corners as a triangle strip, and the texture coordinates that
// put the picture's first row at the top.
const GLfloat kPositions[] = {-1.0f, 1.0f, 1.0f, 1.0f, -1.0f, -1.0f, 1.0f, -1.0f};
const GLfloat kTexCoords[] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};

bool platformCanPaintGl() {
    const QString name = QGuiApplication::platformName();
    return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

// The picture a surface keeps until it draws it (the caller's buffer lives
// only for the call).
struct Picture {
    // Holds exactly layout.frameSize bytes, or none when there is no picture; take() and clear()
    // change the two together.
    std::vector<uint8_t> bytes;
    I420Layout layout;

    // All checks come before the first write, so a refused picture leaves the last one whole. A
    // buffer longer than the frame is accepted and its tail ignored: 4 x 2 needs 12 bytes, and of
    // 20 given the first 12 are kept.
    bool take(const uint8_t *data, size_t size, int width, int height) {
        const I420Layout l = I420Layout::of(width, height);
        if (!l.valid() || data == nullptr || size < static_cast<uint64_t>(l.frameSize))
            return false;
        bytes.assign(data, data + l.frameSize);
        layout = l;
        return true;
    }
    bool empty() const { return bytes.empty(); }
    void clear() {
        bytes.clear();
        layout = I420Layout();
    }
};

// The GL widget inside a GlSurface. The surface writes the public fields and calls update();
// paintGL reads them later, when Qt has made the context current.
class GlPane : public QOpenGLWidget, protected QOpenGLFunctions {
public:
    explicit GlPane(QWidget *parent) : QOpenGLWidget(parent) {}
    ~GlPane() override {
        // A pane that was never shown may have no context to make current, and has built nothing
        // to release. Otherwise the context must be current while the GL objects are freed.
        if (!initialised_) return;
        makeCurrent();
        program_.release();
        doneCurrent();
    }

    Picture picture;
    // False while the textures lag behind `picture`. A repaint for a resize or an aspect change
    // finds it true and draws from the textures already there.
    bool uploaded = false;
    bool keepsAspect = false;
    YuvColor color;
    QColor fill = Qt::black;

protected:
    void initializeGL() override {
        initializeOpenGLFunctions();
        YuvGlProgram::Sources sources;
        sources.vertex = kVertexShader;
        sources.fragment = kFragmentShader;
        sources.attributes[0] = "position";
        sources.attributes[1] = "TexCoordIn";
        if (!program_.build(this, sources))
            qWarning("<<<<Shader connection failed %s>>>", program_.error().c_str());
        // Set even when the build failed, so the destructor still releases whatever was created.
        initialised_ = true;
    }

    void paintGL() override {
        ++gGlPaints;
        // GL viewports count device pixels while width() is logical: 100 wide at a ratio of 1.5
        // gives 150.
        const qreal ratio = devicePixelRatioF();
        const QRect whole(0, 0, static_cast<int>(width() * ratio),
                          static_cast<int>(height() * ratio));
        glViewport(0, 0, whole.width(), whole.height());
        if (picture.empty()) {
            glClearColor(fill.redF(), fill.greenF(), fill.blueF(), 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            return;
        }
        // glClear ignores the viewport, so this blackens the bars beside a fitted picture too; the
        // viewport is narrowed only afterwards.
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // Centred, so the flip of GL's y axis does not move it.
        const QRect r = VideoSurface::pictureRect(whole, picture.layout.width,
                                                  picture.layout.height, keepsAspect);
        glViewport(r.x(), r.y(), r.width(), r.height());
        // Done here and not in display(), because texture calls need the context that Qt makes
        // current for paintGL.
        if (!uploaded) upload();
        program_.bind();
        program_.drawQuad(kPositions, kTexCoords);
    }

private:
    void upload() {
        const I420Layout &l = picture.layout;
        const uint8_t *base = picture.bytes.data();
        program_.upload({base, base + l.uOffset, base + l.vOffset, l.width, l.height, l.chromaWidth,
                         l.chromaHeight});
        // Goes up together with the planes, so a new colour takes effect with the next displayed
        // picture and not on a mere repaint.
        program_.setColor(color);
        uploaded = true;
    }

    bool initialised_ = false;
    YuvGlProgram program_;
};

class GlSurface : public VideoSurface {
public:
    // The pane is a child of this widget, so Qt deletes it with the surface.
    explicit GlSurface(QWidget *parent) : VideoSurface(parent), pane_(new GlPane(this)) {
        pane_->resize(size());
    }

    bool usesOpenGL() const override { return true; }
    bool display(const uint8_t *data, size_t size, int width, int height) override {
        if (!pane_->picture.take(data, size, width, height)) return false;
        pane_->color = color_;
        pane_->uploaded = false;
        pane_->update();
        return true;
    }
    void clearFrame(QColor fill) override {
        pane_->picture.clear();
        pane_->fill = fill;
        pane_->update();
    }
    QImage picture() override {
        // grabFramebuffer renders first, so a picture displayed a moment ago is included even if
        // its update is still pending.
        return pane_->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    }
    void setKeepsAspectRatio(bool keeps) override {
        // The flag is held twice: the base class answers keepsAspectRatio() from its own, and
        // paintGL reads the pane's.
        VideoSurface::setKeepsAspectRatio(keeps);
        pane_->keepsAspect = keeps;
        pane_->update();
    }

protected:
    void resizeEvent(QResizeEvent *event) override {
        // No layout manages the pane, so it has to be resized by hand to go on covering the
        // surface.
        pane_->resize(event->size());
        VideoSurface::resizeEvent(event);
    }

private:
    GlPane *pane_;
};

class CpuSurface : public VideoSurface {
public:
    explicit CpuSurface(QWidget *parent) : VideoSurface(parent) {
        // Tells Qt not to erase the background before painting, which obliges draw() to cover
        // every pixel.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    bool usesOpenGL() const override { return false; }
    bool display(const uint8_t *data, size_t size, int width, int height) override {
        // Converted once, here, so repaints only scale. The result goes into a local first, so a
        // refused picture leaves image_ as it was.
        QImage image = i420ToImage(data, size, width, height, color_);
        if (image.isNull()) return false;
        image_ = std::move(image);
        update();
        return true;
    }
    void clearFrame(QColor fill) override {
        image_ = QImage();
        fill_ = fill;
        update();
    }
    QImage picture() override {
        const qreal ratio = devicePixelRatioF();
        QImage out(size() * ratio, QImage::Format_RGB32);
        // With the ratio set, draw() can use the same logical coordinates as on screen. It goes
        // back to 1 at the end, so the caller sees a plain image measured in device pixels.
        out.setDevicePixelRatio(ratio);
        QPainter painter(&out);
        draw(painter);
        painter.end();
        out.setDevicePixelRatio(1.0);
        return out;
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        draw(painter);
    }

private:
    void draw(QPainter &painter) {
        if (image_.isNull()) {
            painter.fillRect(rect(), fill_);
            return;
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRect r = pictureRect(rect(), image_.width(), image_.height(), keepsAspect_);
        // Needed only when the picture leaves bars; one that fills the widget covers every pixel
        // itself.
        if (r != rect()) painter.fillRect(rect(), Qt::black);
        painter.drawImage(r, image_);
    }

    QImage image_;
    QColor fill_ = Qt::black;
};

}  // namespace

QRect VideoSurface::pictureRect(QRect area, int width, int height, bool keepsAspect) {
    // A missing size or an empty area has no shape to keep, so the area comes back unchanged.
    // Otherwise a 64 x 36 picture in 90 x 160 scales to 90 x 50 and sits at y = (160 - 50) / 2 =
    // 55.
    if (!keepsAspect || width <= 0 || height <= 0 || area.isEmpty()) return area;
    QSize fitted(width, height);
    fitted.scale(area.size(), Qt::KeepAspectRatio);
    return QRect(area.x() + (area.width() - fitted.width()) / 2,
                 area.y() + (area.height() - fitted.height()) / 2, fitted.width(), fitted.height());
}

// For 3 x 3 the chroma planes are 2 x 2, so U starts at 9, V at 13 and the frame is 17 bytes. The
// 64-bit parameters let a huge side be refused instead of being cut to a plausible int.
I420Layout I420Layout::of(int64_t width, int64_t height) {
    I420Layout l;
    // Larger than any picture a device sends, and small enough that no sum
    // below overflows.
    constexpr int64_t kMaxSide = 1 << 15;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return l;
    l.width = static_cast<int>(width);
    l.height = static_cast<int>(height);
    l.chromaWidth = static_cast<int>((width + 1) / 2);
    l.chromaHeight = static_cast<int>((height + 1) / 2);
    const int64_t chroma = int64_t{l.chromaWidth} * l.chromaHeight;
    l.uOffset = width * height;
    l.vOffset = l.uOffset + chroma;
    l.frameSize = l.vOffset + chroma;
    return l;
}

QRgb i420PixelToRgb(uint8_t y, uint8_t u, uint8_t v, const YuvToRgb &conversion) {
    uint8_t rgb[3];
    yuvPixelToRgb(conversion, y, u, v, rgb);
    return qRgb(rgb[0], rgb[1], rgb[2]);
}

QRgb i420PixelToRgb(uint8_t y, uint8_t u, uint8_t v) {
    // The height serves only to resolve unspecified parts of the colour; both are given here, so 0
    // has no effect.
    return i420PixelToRgb(y, u, v, yuvToRgb({YuvRange::Limited, YuvMatrix::Bt601}, 0));
}

QImage i420ToImage(const uint8_t *data, size_t size, int width, int height, YuvColor color) {
    const I420Layout l = I420Layout::of(width, height);
    if (!l.valid() || data == nullptr || size < static_cast<uint64_t>(l.frameSize)) return {};
    const YuvToRgb conversion = yuvToRgb(color, l.height);
    QImage image(l.width, l.height, QImage::Format_RGB32);
    const uint8_t *uPlane = data + l.uOffset;
    const uint8_t *vPlane = data + l.vOffset;
    for (int row = 0; row < l.height; ++row) {
        const uint8_t *y = data + int64_t{row} * l.width;
        // Two picture rows share a chroma row: rows 0 and 1 read row 0. In a picture of three rows
        // the last reads chroma row 1, which exists because the layout rounds up.
        const uint8_t *u = uPlane + int64_t{row / 2} * l.chromaWidth;
        const uint8_t *v = vPlane + int64_t{row / 2} * l.chromaWidth;
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(row));
        for (int col = 0; col < l.width; ++col)
            out[col] = i420PixelToRgb(y[col], u[col / 2], v[col / 2], conversion);
    }
    return image;
}

bool VideoSurface::openGLAvailable() { return platformCanPaintGl(); }

int VideoSurface::glPaintCount() { return gGlPaints; }

VideoSurface *VideoSurface::create(QWidget *parent, Drawing drawing) {
    // Asking for OpenGL skips paneDrawing() and with it the environment override. Asking for Cpu
    // stops at the first comparison, so it never sets off the GL probe.
    const bool gl = drawing == Drawing::OpenGL
                        ? openGLAvailable()
                        : drawing == Drawing::Auto && paneDrawing() == PaneDrawing::OpenGL;
    if (gl) return new GlSurface(parent);
    return new CpuSurface(parent);
}

}  // namespace platform::ui
