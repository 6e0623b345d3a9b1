/*
 * Settles once per process whether the video panes draw with OpenGL or on the CPU, and keeps the
 * answer in gChosen. paneDrawing() gathers the facts and passes them to choosePaneDrawing(), which
 * holds the order of the rules. The GL probe is handed over as a callback, so a context is made
 * only when the cheaper checks leave the question open. gChosen has no lock, so these calls belong
 * on one thread.
 */
#include "platform/ui/video_drawing.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QString>
#include <QtGlobal>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <optional>

#include "platform/ui/video_surface.h"

namespace platform::ui {

namespace {

std::optional<PaneDrawing> gChosen;

}  // namespace

bool isSoftwareGlRenderer(const std::string &renderer) {
    // Lower-casing lets "Software Rasterizer" match, and a substring test finds "llvmpipe (LLVM
    // 15.0.7, 256 bits)" whatever version follows.
    const QString name = QString::fromStdString(renderer).toLower();
    for (const char *soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (name.contains(QLatin1String(soft))) return true;
    return false;
}

PaneDrawing choosePaneDrawing(const char *override, bool glCanPaint, bool gpuDevice,
                              const std::function<std::string()> &renderer) {
    // Tested before the override, so "gl" cannot force a GL widget onto a platform that cannot
    // paint one.
    if (!glCanPaint) return PaneDrawing::Cpu;
    if (override && std::strcmp(override, "cpu") == 0) return PaneDrawing::Cpu;
    if (override && std::strcmp(override, "gl") == 0) return PaneDrawing::OpenGL;
    if (!gpuDevice) return PaneDrawing::Cpu;
    const std::string name = renderer ? renderer() : std::string();
    // No context now means none for a widget later either.
    if (name.empty() || isSoftwareGlRenderer(name)) return PaneDrawing::Cpu;
    return PaneDrawing::OpenGL;
}

bool hasGpuDevice(const std::string &devRoot) {
    std::error_code error;
    // With an error_code, a folder that cannot be opened gives the end iterator, so a missing dri
    // just skips the loop.
    for (const auto &entry : std::filesystem::directory_iterator(devRoot + "/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    for (const auto &entry : std::filesystem::directory_iterator(devRoot, error)) {
        const std::string name = entry.path().filename().string();
        // "nvidia0" has seven characters, so name[6] is its digit; "nvidiactl" has a 'c' there and
        // does not count.
        if (name.size() > 6 && name.rfind("nvidia", 0) == 0 &&
            std::isdigit(static_cast<unsigned char>(name[6])))
            return true;
    }
    return false;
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
    // Copied while the context is still current, because the driver owns the text.
    std::string name = text ? text : "";
    context.doneCurrent();
    return name;
}

PaneDrawing paneDrawing() {
    if (gChosen) return *gChosen;
    // Stays empty when the choice is made without the probe, and the log line then shows "".
    std::string renderer;
    const bool gpu = hasGpuDevice();
    gChosen = choosePaneDrawing(std::getenv("TALVEX_VIDEO_DRAWING"),
                                VideoSurface::openGLAvailable(), gpu, [&renderer] {
                                    renderer = probeGlRenderer();
                                    return renderer;
                                });
    qInfo("Video panes draw %s (GL renderer \"%s\"%s)",
          *gChosen == PaneDrawing::OpenGL ? "with OpenGL" : "on the CPU", renderer.c_str(),
          gpu ? "" : ", no GPU device");
    return *gChosen;
}

void resetPaneDrawing() { gChosen.reset(); }

}  // namespace platform::ui
