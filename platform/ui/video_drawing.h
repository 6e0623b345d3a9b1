#pragma once
// How the app's video panes draw, chosen once per process: with OpenGL
// widgets where the GL driver is a real GPU's, else on the CPU into plain
// widgets. Mesa's software rasterisers (llvmpipe, softpipe, swrast) paint
// GL slower than the CPU path converts the same pictures, and a single
// QOpenGLWidget makes Qt compose the whole window through GL on every
// frame; so on them no GL widget is made at all and the window keeps Qt's
// plain backing store.
//
// A machine with no GPU device at all (no DRM node, no NVIDIA device: a
// virtual X server, a container) can only have a software rasteriser, and
// draws on the CPU without asking the driver: making a GL context to read
// its name would load Mesa's rasteriser and LLVM (some 56 MiB) for nothing.
// What needs GL itself (the fisheye bowl) still makes its context when
// shown.
//
// TALVEX_VIDEO_DRAWING=gl or =cpu overrides the choice (a machine whose
// driver misleads, the GL tests).

#include <functional>
#include <string>

namespace platform::ui {

enum class PaneDrawing { OpenGL, Cpu };

// Whether a GL_RENDERER text names a software rasteriser.
bool isSoftwareGlRenderer(const std::string &renderer);

// The choice itself: `override` is the variable's value (null when unset;
// "gl" and "cpu" decide, any other value leaves it to the driver),
// `glCanPaint` whether the platform paints GL widgets at all, `gpuDevice`
// whether the machine has a GPU device (hasGpuDevice), `renderer` reads
// GL_RENDERER ("" when no context could be made) and is called only when
// the answer depends on it.
PaneDrawing choosePaneDrawing(const char *override, bool glCanPaint, bool gpuDevice,
                              const std::function<std::string()> &renderer);

// Whether `devRoot` (normally "/dev") holds a device a GPU driver draws
// through: a DRM node (dri/card*, dri/renderD*) or an NVIDIA one (nvidia0...).
bool hasGpuDevice(const std::string &devRoot = "/dev");

// GL_RENDERER of a context made for the purpose on an offscreen surface;
// "" when none can be made. Main thread, with a QGuiApplication.
std::string probeGlRenderer();

// The process's choice, made at the first call (main thread, with a
// QGuiApplication) and kept.
PaneDrawing paneDrawing();
// Forgets it: the next call chooses again (tests).
void resetPaneDrawing();

}  // namespace platform::ui
