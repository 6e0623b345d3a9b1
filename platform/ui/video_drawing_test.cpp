// The choice of how the video panes draw: the override, a platform without
// GL, and the renderer's name, read only when it decides.
#include "platform/ui/video_drawing.h"

#include <gtest/gtest.h>

namespace platform::ui {
namespace {

TEST(PaneDrawingChoice, SoftwareRenderersAndOverridesDrawOnTheCpu) {
    struct Case {
        const char *override;
        bool glCanPaint;
        const char *renderer;
        PaneDrawing want;
        bool rendererRead;
    } cases[] = {
        {nullptr, true, "llvmpipe (LLVM 15.0.7, 256 bits)", PaneDrawing::Cpu, true},
        {nullptr, true, "softpipe", PaneDrawing::Cpu, true},
        {nullptr, true, "Software Rasterizer", PaneDrawing::Cpu, true},
        {nullptr, true, "Mesa DRI swrast", PaneDrawing::Cpu, true},
        {nullptr, true, "", PaneDrawing::Cpu, true},
        {nullptr, true, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", PaneDrawing::OpenGL, true},
        {nullptr, true, "NVIDIA GeForce GTX 1650/PCIe/SSE2", PaneDrawing::OpenGL, true},
        {"", true, "AMD Radeon RX 580 (radeonsi, polaris10)", PaneDrawing::OpenGL, true},
        {"auto", true, "llvmpipe", PaneDrawing::Cpu, true},
        {"gl", true, "llvmpipe", PaneDrawing::OpenGL, false},
        {"cpu", true, "NVIDIA GeForce GTX 1650", PaneDrawing::Cpu, false},
        {"gl", false, "NVIDIA GeForce GTX 1650", PaneDrawing::Cpu, false},
        {nullptr, false, "NVIDIA GeForce GTX 1650", PaneDrawing::Cpu, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.override ? c.override : "(unset)") << " "
                                          << c.glCanPaint << " " << c.renderer);
        bool read = false;
        const PaneDrawing got = choosePaneDrawing(c.override, c.glCanPaint, [&] {
            read = true;
            return std::string(c.renderer);
        });
        EXPECT_EQ(got, c.want);
        EXPECT_EQ(read, c.rendererRead);
    }
}

}  // namespace
}  // namespace platform::ui
