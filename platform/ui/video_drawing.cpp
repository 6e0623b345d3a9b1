#include "platform/ui/video_drawing.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QString>
#include <QtGlobal>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/ui/video_surface.h"

namespace platform::ui {

namespace {

std::optional<PaneDrawing> gChosen;

}  // namespace

bool isSoftwareGlRenderer(const std::string &renderer) {
    const QString name = QString::fromStdString(renderer).toLower();
    for (const char *soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (name.contains(QLatin1String(soft))) return true;
    return false;
}

PaneDrawing choosePaneDrawing(const char *override, bool glCanPaint,
                              const std::function<std::string()> &renderer) {
    if (!glCanPaint) return PaneDrawing::Cpu;
    if (override && std::strcmp(override, "cpu") == 0) return PaneDrawing::Cpu;
    if (override && std::strcmp(override, "gl") == 0) return PaneDrawing::OpenGL;
    const std::string name = renderer ? renderer() : std::string();
    // No context now means none for a widget later either.
    if (name.empty() || isSoftwareGlRenderer(name)) return PaneDrawing::Cpu;
    return PaneDrawing::OpenGL;
}

std::string probeGlRenderer() {
    QOpenGLContext context;
    if (!context.create()) return {};
    QOffscreenSurface surface(nullptr);
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface)) return {};
    const auto *text =
        reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
    std::string name = text ? text : "";
    context.doneCurrent();
    return name;
}

PaneDrawing paneDrawing() {
    if (gChosen) return *gChosen;
    std::string renderer;
    gChosen = choosePaneDrawing(std::getenv("TALVEX_VIDEO_DRAWING"),
                                VideoSurface::openGLAvailable(), [&renderer] {
                                    renderer = probeGlRenderer();
                                    return renderer;
                                });
    qInfo("Video panes draw %s (GL renderer \"%s\")",
          *gChosen == PaneDrawing::OpenGL ? "with OpenGL" : "on the CPU", renderer.c_str());
    return *gChosen;
}

void resetPaneDrawing() { gChosen.reset(); }

}  // namespace platform::ui
