/*
 * Converts planar YUV pictures to RGB on the GPU, with one shader program and three single-channel
 * textures. build() has to succeed first, since upload(), defineEmpty(), bind() and drawQuad()
 * return without drawing or loading while ready() is false. After that a picture goes in through
 * upload(), bind() sets the colour uniforms and texture units, and drawQuad() draws with whatever
 * program is then current. The texture size recorded by upload() decides whether storage is reused
 * and which height the colour matrix is worked out for.
 */
#include "platform/ui/yuv_gl_program.h"

#include <QGenericMatrix>
#include <QOpenGLShaderProgram>
#include <QVector3D>
#include <vector>

namespace platform::ui {

YuvGlProgram::YuvGlProgram() = default;

// Defined here, where QOpenGLShaderProgram is a complete type, as unique_ptr needs that to delete
// it. The textures are deleted by release(), not here.
YuvGlProgram::~YuvGlProgram() = default;

bool YuvGlProgram::build(QOpenGLFunctions *gl, const Sources &sources) {
    // Runs before gl_ is replaced, so old textures are deleted through the functions they were
    // made with.
    release();
    gl_ = gl;
    error_.clear();
    // Kept local until the link succeeds, so each early return leaves program_ null and ready()
    // false.
    auto program = std::make_unique<QOpenGLShaderProgram>();
    if (!program->addShaderFromSourceCode(QOpenGLShader::Vertex, sources.vertex)) {
        error_ = program->log().left(256).toStdString();
        return false;
    }
    if (!program->addShaderFromSourceCode(QOpenGLShader::Fragment, sources.fragment)) {
        error_ = program->log().left(256).toStdString();
        return false;
    }
    for (int i = 0; i < 2; ++i)
        if (sources.attributes[i]) program->bindAttributeLocation(sources.attributes[i], i);
    if (!program->link()) {
        error_ = program->log().left(256).toStdString();
        return false;
    }
    // The shader objects are not needed once linked.
    program->removeAllShaders();
    program->bind();
    for (int i = 0; i < 3; ++i) program->setUniformValue(sources.samplers[i], i);
    matrixUniform_ = program->uniformLocation(kYuvMatrixUniform);
    offsetUniform_ = program->uniformLocation(kYuvOffsetUniform);
    program_ = std::move(program);

    gl_->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    gl_->glGenTextures(3, textures_);
    for (int i = 0; i < 3; ++i) {
        gl_->glActiveTexture(GL_TEXTURE0 + i);
        gl_->glBindTexture(GL_TEXTURE_2D, textures_[i]);
        setSampling();
    }
    gl_->glActiveTexture(GL_TEXTURE0);
    // No texture has storage yet; a size of zero makes the first upload() take the glTexImage2D
    // branch.
    textureWidth_ = textureHeight_ = 0;
    return true;
}

void YuvGlProgram::release() {
    if (gl_ && textures_[0] != 0) gl_->glDeleteTextures(3, textures_);
    textures_[0] = textures_[1] = textures_[2] = 0;
    program_.reset();
    textureWidth_ = textureHeight_ = 0;
}

void YuvGlProgram::setSampling() {
    // Without a non-mipmap minifying filter a texture that has only level 0 counts as incomplete
    // and does not sample.
    gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void YuvGlProgram::upload(const YuvPlanes &p) {
    if (!ready()) return;
    const struct {
        const uint8_t *data;
        int width, height;
    } planes[3] = {{p.y, p.width, p.height},
                   {p.u, p.chromaWidth, p.chromaHeight},
                   {p.v, p.chromaWidth, p.chromaHeight}};
    // Only the luma size is compared, so pictures of equal luma size must have equal chroma sizes
    // too.
    const bool sameSize = p.width == textureWidth_ && p.height == textureHeight_;
    // GL's default alignment is 4: a chroma row of 683 bytes would be read as 684, shifting each
    // following row by one more byte.
    gl_->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; i < 3; ++i) {
        gl_->glActiveTexture(GL_TEXTURE0 + i);
        gl_->glBindTexture(GL_TEXTURE_2D, textures_[i]);
        if (sameSize) {
            gl_->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, planes[i].width, planes[i].height,
                                 GL_LUMINANCE, GL_UNSIGNED_BYTE, planes[i].data);
        } else {
            gl_->glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, planes[i].width, planes[i].height, 0,
                              GL_LUMINANCE, GL_UNSIGNED_BYTE, planes[i].data);
            setSampling();
        }
    }
    gl_->glActiveTexture(GL_TEXTURE0);
    textureWidth_ = p.width;
    textureHeight_ = p.height;
}

void YuvGlProgram::defineEmpty(int width, int height, int chromaWidth, int chromaHeight) {
    if (!ready() || width <= 0 || height <= 0) return;
    const std::vector<uint8_t> zeros(static_cast<size_t>(width) * height, 0);
    // One luma-sized buffer stands for all three planes, so the chroma plane must not be larger
    // than width * height.
    YuvPlanes planes{zeros.data(), zeros.data(), zeros.data(), width,
                     height,       chromaWidth,  chromaHeight};
    textureWidth_ = textureHeight_ = 0;  // define anew
    upload(planes);
}

void YuvGlProgram::bind() {
    if (!ready()) return;
    program_->bind();
    const YuvToRgb m = yuvToRgb(color_, textureHeight_);
    // The array holds the matrix column by column while QMatrix3x3 reads it row by row, hence the
    // transpose. A location of -1 means the shader has no such uniform.
    if (matrixUniform_ >= 0)
        program_->setUniformValue(matrixUniform_, QMatrix3x3(m.matrix).transposed());
    if (offsetUniform_ >= 0)
        program_->setUniformValue(offsetUniform_, QVector3D(m.offset[0], m.offset[1], m.offset[2]));
    for (int i = 0; i < 3; ++i) {
        gl_->glActiveTexture(GL_TEXTURE0 + i);
        gl_->glBindTexture(GL_TEXTURE_2D, textures_[i]);
    }
    gl_->glActiveTexture(GL_TEXTURE0);
}

void YuvGlProgram::drawQuad(const GLfloat positions[8], const GLfloat texCoords[8]) {
    if (!ready()) return;
    // Client memory is read at glDrawArrays, so no buffer may be bound to GL_ARRAY_BUFFER, and
    // both arrays must live until then.
    gl_->glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, positions);
    gl_->glEnableVertexAttribArray(0);
    gl_->glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
    gl_->glEnableVertexAttribArray(1);
    gl_->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl_->glDisableVertexAttribArray(0);
    gl_->glDisableVertexAttribArray(1);
}

}  // namespace platform::ui
