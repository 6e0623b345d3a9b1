// The choice of how the video panes draw: the override, a platform without
// GL, a machine without a GPU device, and the renderer's name, read only
// when it decides.
#include "platform/ui/video_drawing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

// Each row fixes one step in the order of the rules: platform first, then override, then GPU
// device, then renderer name. The "gl" rows show both sides of it: "gl" beats a missing GPU device
// but loses to a platform that cannot paint GL.
TEST(PaneDrawingChoice, SoftwareRenderersAndOverridesDrawOnTheCpu) {
    struct Case {
        const char *override;
        bool glCanPaint;
        bool gpuDevice;
        const char *renderer;
        PaneDrawing want;
        // Whether the callback has to run. Reading the name costs a GL context, so a right answer
        // reached by a needless read fails as well.
        bool rendererRead;
    } cases[] = {
        {nullptr, true, true, "llvmpipe (LLVM 15.0.7, 256 bits)", PaneDrawing::Cpu, true},
        {nullptr, true, true, "softpipe", PaneDrawing::Cpu, true},
        {nullptr, true, true, "Software Rasterizer", PaneDrawing::Cpu, true},
        {nullptr, true, true, "Mesa DRI swrast", PaneDrawing::Cpu, true},
        {nullptr, true, true, "", PaneDrawing::Cpu, true},
        {nullptr, true, true, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", PaneDrawing::OpenGL,
         true},
        {nullptr, true, true, "NVIDIA GeForce GTX 1650/PCIe/SSE2", PaneDrawing::OpenGL, true},
        {"", true, true, "AMD Radeon RX 580 (radeonsi, polaris10)", PaneDrawing::OpenGL, true},
        {"auto", true, true, "llvmpipe", PaneDrawing::Cpu, true},
        {"gl", true, true, "llvmpipe", PaneDrawing::OpenGL, false},
        {"cpu", true, true, "NVIDIA GeForce GTX 1650", PaneDrawing::Cpu, false},
        {"gl", false, true, "NVIDIA GeForce GTX 1650", PaneDrawing::Cpu, false},
        {nullptr, false, true, "NVIDIA GeForce GTX 1650", PaneDrawing::Cpu, false},
        // No GPU device: no driver is asked, whatever it would say.
        {nullptr, true, false, "NVIDIA GeForce GTX 1650", PaneDrawing::Cpu, false},
        {"auto", true, false, "llvmpipe", PaneDrawing::Cpu, false},
        {"gl", true, false, "llvmpipe", PaneDrawing::OpenGL, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.override ? c.override : "(unset)") << " " << c.glCanPaint << " "
                     << c.gpuDevice << " " << c.renderer);
        // Set only inside the callback, so it tells a renderer that was never asked from one that
        // answered "".
        bool read = false;
        const PaneDrawing got = choosePaneDrawing(c.override, c.glCanPaint, c.gpuDevice, [&] {
            read = true;
            return std::string(c.renderer);
        });
        EXPECT_EQ(got, c.want);
        EXPECT_EQ(read, c.rendererRead);
    }
}

// Builds a small imitation of /dev for each case. Plain files will do in place of device nodes,
// because hasGpuDevice looks at names and never opens an entry.
TEST(PaneDrawingChoice, AGpuDeviceIsADrmNodeOrAnNvidiaOne) {
    struct Case {
        const char *name;
        // Paths below the root; one that ends in '/' becomes a folder, the others become one-byte
        // files.
        std::vector<std::string> files;
        bool gpu;
    } cases[] = {
        {"nothing", {}, false},
        {"an empty dri folder", {"dri/"}, false},
        {"a render node", {"dri/renderD128"}, true},
        {"a card", {"dri/card0"}, true},
        {"only dri's by-path links", {"dri/by-path/"}, false},
        {"an NVIDIA device", {"nvidia0"}, true},
        {"NVIDIA's control device alone", {"nvidiactl", "nvidia-modeset"}, false},
        {"other devices", {"null", "tty0", "fb0"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The process id keeps two test runs at the same time out of each other's folder.
        const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                           ("gpu_device_test_" + std::to_string(getpid()));
        // Clears what an aborted run may have left, since a stray card0 would turn a "no GPU" case
        // into a hit.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        for (const std::string &f : c.files) {
            if (f.back() == '/') {
                std::filesystem::create_directories(root / f);
            } else {
                // Makes dri for "dri/card0"; for "nvidia0" the parent is the root, which already
                // exists, so nothing happens.
                std::filesystem::create_directories((root / f).parent_path());
                // The temporary stream closes at the end of the statement, so the file is on disk
                // before the folder is searched.
                std::ofstream(root / f).put('\0');
            }
        }
        EXPECT_EQ(hasGpuDevice(root.string()), c.gpu);
        std::filesystem::remove_all(root);
    }
}

}  // namespace
}  // namespace platform::ui
