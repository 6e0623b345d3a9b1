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

namespace platform::ui {

namespace {

std::atomic<int> gGlPaints{0};

// Desktop GL refuses the precision statement that GL ES needs, so it is
// only given where the compiler defines GL_ES.
const char kVertexShader[] =
    "attribute vec4 position;attribute vec2 TexCoordIn;varying vec2 TexCoordOut;"
    "void main(void){gl_Position = position;TexCoordOut = TexCoordIn;}";
const char kFragmentShader[] =
    "#ifdef GL_ES\n"
    "precision mediump float;\n"
    "#endif\n"
    "varying vec2 TexCoordOut;\n"
    "uniform sampler2D SamplerY;\n"
    "uniform sampler2D SamplerU;\n"
    "uniform sampler2D SamplerV;\n"
    "void main(void) {\n"
    "  vec3 yuv;\n"
    "  yuv.x = texture2D(SamplerY, TexCoordOut).r;\n"
    "  yuv.y = texture2D(SamplerU, TexCoordOut).r - 0.5;\n"
    "  yuv.z = texture2D(SamplerV, TexCoordOut).r - 0.5;\n"
    "  vec3 rgb = mat3(1.0, 1.0, 1.0, 0.0, -0.39465, 2.03211, 1.13983, -0.58060, 0.0) * "
    "yuv;\n"
    "  gl_FragColor = vec4(rgb, 1.0);\n"
    "}\n";

// The quad's corners as a triangle strip, and the texture coordinates that
// put the picture's first row at the top.
const GLfloat kPositions[] = {-1.0f, 1.0f, 1.0f, 1.0f, -1.0f, -1.0f, 1.0f, -1.0f};
const GLfloat kTexCoords[] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};

uint8_t toByte(float value) {
    if (value <= 0.0f) return 0;
    if (value >= 1.0f) return 255;
    return static_cast<uint8_t>(std::lround(value * 255.0f));
}

bool platformCanPaintGl() {
    const QString name = QGuiApplication::platformName();
    return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

// The picture a surface keeps until it draws it (the caller's buffer lives
// only for the call).
struct Picture {
    std::vector<uint8_t> bytes;
    I420Layout layout;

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

class GlPane : public QOpenGLWidget, protected QOpenGLFunctions {
public:
    explicit GlPane(QWidget *parent) : QOpenGLWidget(parent) {}
    ~GlPane() override {
        if (!initialised_) return;
        makeCurrent();
        glDeleteTextures(3, textures_);
        glDeleteProgram(program_);
        doneCurrent();
    }

    Picture picture;
    bool uploaded = false;
    QColor fill = Qt::black;

protected:
    void initializeGL() override {
        initializeOpenGLFunctions();
        glGenTextures(3, textures_);
        for (GLuint texture : textures_) {
            glBindTexture(GL_TEXTURE_2D, texture);
            setSampling();
        }
        program_ = glCreateProgram();
        GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
        GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
        glAttachShader(program_, vertex);
        glAttachShader(program_, fragment);
        glBindAttribLocation(program_, 0, "position");
        glBindAttribLocation(program_, 1, "TexCoordIn");
        glLinkProgram(program_);
        GLint linked = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &linked);
        if (!linked) {
            char log[256] = {};
            glGetProgramInfoLog(program_, sizeof log, nullptr, log);
            qWarning("<<<<Shader connection failed %s>>>", log);
        }
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        glUseProgram(program_);
        glUniform1i(glGetUniformLocation(program_, "SamplerY"), 0);
        glUniform1i(glGetUniformLocation(program_, "SamplerU"), 1);
        glUniform1i(glGetUniformLocation(program_, "SamplerV"), 2);
        initialised_ = true;
    }

    void paintGL() override {
        ++gGlPaints;
        const qreal ratio = devicePixelRatioF();
        glViewport(0, 0, static_cast<GLsizei>(width() * ratio),
                   static_cast<GLsizei>(height() * ratio));
        if (picture.empty()) {
            glClearColor(fill.redF(), fill.greenF(), fill.blueF(), 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            return;
        }
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (!uploaded) upload();
        glUseProgram(program_);
        for (int unit = 0; unit < 3; ++unit) {
            glActiveTexture(GL_TEXTURE0 + unit);
            glBindTexture(GL_TEXTURE_2D, textures_[unit]);
        }
        glActiveTexture(GL_TEXTURE0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kPositions);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, kTexCoords);
        glEnableVertexAttribArray(1);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableVertexAttribArray(0);
        glDisableVertexAttribArray(1);
    }

private:
    void setSampling() {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    // A new size re-specifies the planes; the same size only replaces
    // their texels, which spares the driver a new allocation a picture.
    // Rows are packed: an odd width has rows of any length, which the
    // default 4-byte unpack alignment would read skewed.
    void upload() {
        const I420Layout &l = picture.layout;
        const uint8_t *base = picture.bytes.data();
        const struct {
            const uint8_t *data;
            int width, height;
        } planes[3] = {{base, l.width, l.height},
                       {base + l.uOffset, l.chromaWidth, l.chromaHeight},
                       {base + l.vOffset, l.chromaWidth, l.chromaHeight}};
        const bool sameSize = l.width == textureWidth_ && l.height == textureHeight_;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (int i = 0; i < 3; ++i) {
            glActiveTexture(GL_TEXTURE0 + i);
            glBindTexture(GL_TEXTURE_2D, textures_[i]);
            if (sameSize) {
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, planes[i].width, planes[i].height,
                                GL_LUMINANCE, GL_UNSIGNED_BYTE, planes[i].data);
            } else {
                glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, planes[i].width, planes[i].height, 0,
                             GL_LUMINANCE, GL_UNSIGNED_BYTE, planes[i].data);
                setSampling();
            }
        }
        glActiveTexture(GL_TEXTURE0);
        textureWidth_ = l.width;
        textureHeight_ = l.height;
        uploaded = true;
    }

    GLuint compile(GLenum type, const char *source) {
        GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        GLint compiled = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (!compiled) {
            char log[256] = {};
            glGetShaderInfoLog(shader, sizeof log, nullptr, log);
            qWarning("%s", log);
        }
        return shader;
    }

    bool initialised_ = false;
    GLuint textures_[3] = {0, 0, 0};
    GLuint program_ = 0;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
};

class GlSurface : public VideoSurface {
public:
    explicit GlSurface(QWidget *parent) : VideoSurface(parent), pane_(new GlPane(this)) {
        pane_->resize(size());
    }

    bool usesOpenGL() const override { return true; }
    bool display(const uint8_t *data, size_t size, int width, int height) override {
        if (!pane_->picture.take(data, size, width, height)) return false;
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
        return pane_->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    }

protected:
    void resizeEvent(QResizeEvent *event) override {
        pane_->resize(event->size());
        VideoSurface::resizeEvent(event);
    }

private:
    GlPane *pane_;
};

class CpuSurface : public VideoSurface {
public:
    explicit CpuSurface(QWidget *parent) : VideoSurface(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    bool usesOpenGL() const override { return false; }
    bool display(const uint8_t *data, size_t size, int width, int height) override {
        QImage image = i420ToImage(data, size, width, height);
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
        painter.drawImage(rect(), image_);
    }

    QImage image_;
    QColor fill_ = Qt::black;
};

}  // namespace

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

QRgb i420PixelToRgb(uint8_t y, uint8_t u, uint8_t v) {
    const float fy = y / 255.0f;
    const float fu = u / 255.0f - 0.5f;
    const float fv = v / 255.0f - 0.5f;
    return qRgb(toByte(fy + 1.13983f * fv), toByte(fy - 0.39465f * fu - 0.58060f * fv),
                toByte(fy + 2.03211f * fu));
}

QImage i420ToImage(const uint8_t *data, size_t size, int width, int height) {
    const I420Layout l = I420Layout::of(width, height);
    if (!l.valid() || data == nullptr || size < static_cast<uint64_t>(l.frameSize)) return {};
    QImage image(l.width, l.height, QImage::Format_RGB32);
    const uint8_t *uPlane = data + l.uOffset;
    const uint8_t *vPlane = data + l.vOffset;
    for (int row = 0; row < l.height; ++row) {
        const uint8_t *y = data + int64_t{row} * l.width;
        const uint8_t *u = uPlane + int64_t{row / 2} * l.chromaWidth;
        const uint8_t *v = vPlane + int64_t{row / 2} * l.chromaWidth;
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(row));
        for (int col = 0; col < l.width; ++col)
            out[col] = i420PixelToRgb(y[col], u[col / 2], v[col / 2]);
    }
    return image;
}

bool VideoSurface::openGLAvailable() { return platformCanPaintGl(); }

int VideoSurface::glPaintCount() { return gGlPaints; }

VideoSurface *VideoSurface::create(QWidget *parent, Drawing drawing) {
    if (drawing != Drawing::Cpu && openGLAvailable()) return new GlSurface(parent);
    return new CpuSurface(parent);
}

}  // namespace platform::ui
