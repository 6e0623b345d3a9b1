#pragma once
// The GL half every YUV surface shares: a program that converts three
// single-channel textures (Y, U, V on texture units 0, 1 and 2) to RGB, the
// three textures and their upload, and the drawing of one quad. Callers
// bring their own shader sources, geometry and locking; the context must be
// current for every call but the accessors.
//
// Shaders go through QOpenGLShader, which on desktop GL defines away the
// precision words ("lowp", "mediump") that GL ES sources carry, so one text
// serves both.

#include <QOpenGLFunctions>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/yuv_color.h"

class QOpenGLShaderProgram;

namespace platform::ui {

// One picture's three planes, rows packed (stride = width).
struct YuvPlanes {
    const uint8_t *y = nullptr;
    const uint8_t *u = nullptr;
    const uint8_t *v = nullptr;
    int width = 0;
    int height = 0;
    int chromaWidth = 0;
    int chromaHeight = 0;
};

class YuvGlProgram {
public:
    struct Sources {
        const char *vertex = nullptr;
        const char *fragment = nullptr;
        const char *samplers[3] = {"SamplerY", "SamplerU", "SamplerV"};
        // Bound to locations 0 and 1 before linking when given.
        const char *attributes[2] = {nullptr, nullptr};
    };

    YuvGlProgram();
    ~YuvGlProgram();
    YuvGlProgram(const YuvGlProgram &) = delete;
    YuvGlProgram &operator=(const YuvGlProgram &) = delete;

    // Compiles and links, makes the program current and points the samplers
    // at units 0..2; makes the three textures (linear, clamp to edge). A
    // shader that does not compile or a program that does not link leaves
    // nothing built and answers false, the compiler's words in error().
    bool build(QOpenGLFunctions *gl, const Sources &sources);
    // Drops program and textures (context current).
    void release();
    bool ready() const { return program_ != nullptr; }
    const std::string &error() const { return error_; }
    QOpenGLShaderProgram *program() const { return program_.get(); }
    // GL_MAX_TEXTURE_SIZE of the context, read by build().
    int maxTextureSize() const { return maxTextureSize_; }

    // Loads the planes into the textures: a new size defines them anew,
    // the same size replaces their texels. Rows are read byte-aligned, so
    // odd widths are not skewed.
    void upload(const YuvPlanes &planes);
    // Specifies zero-filled textures for a picture of that size.
    void defineEmpty(int width, int height, int chromaWidth, int chromaHeight);
    bool hasPicture() const { return textureWidth_ > 0; }
    int textureWidth() const { return textureWidth_; }
    int textureHeight() const { return textureHeight_; }

    // The colour of the pictures uploaded: bind() gives the shader its
    // yuvMatrix and yuvOffset for it (where the shader has them), what is
    // unspecified resolved for the textures' height.
    void setColor(YuvColor color) { color_ = color; }
    YuvColor color() const { return color_; }

    // Uses the program with the textures on their units.
    void bind();
    // A four-vertex triangle strip: attribute 0 the positions, attribute 1
    // the texture coordinates (two floats a vertex each).
    void drawQuad(const GLfloat positions[8], const GLfloat texCoords[8]);

private:
    void setSampling();

    QOpenGLFunctions *gl_ = nullptr;
    std::unique_ptr<QOpenGLShaderProgram> program_;
    GLuint textures_[3] = {0, 0, 0};
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    int maxTextureSize_ = 0;
    YuvColor color_;
    int matrixUniform_ = -1;
    int offsetUniform_ = -1;
    std::string error_;
};

}  // namespace platform::ui
