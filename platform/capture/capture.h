#pragma once
// The desktop's cameras: each one "sees" a picture file, so its preview is
// that picture and its stills are that file's JPEG data. Which cameras there
// are (back, front, both or none) comes from a folder - "back.jpg" and
// "front.jpg" (or .jpeg/.png) in it make those cameras - named by the setting
// "CameraPicturesFolder", else "<documents>/CameraPictures"; tests set the
// cameras directly. Qt-free.
//
// The shape is the phone's capture vocabulary: devices with a configuration
// lock (which a camera can be set to refuse) guarding their flash and white
// balance, device inputs, a session with inputs and a still image output,
// the output's video connection with its orientation, a preview layer, and
// stills taken off the main thread and answered on the main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/capture/still_picture.h"
#include "platform/foundation/task_queue.h"

namespace platform::capture {

enum class DevicePosition { Unspecified = 0, Back = 1, Front = 2 };
enum class FlashMode { Off = 0, On = 1, Auto = 2 };
enum class WhiteBalanceMode { Locked = 0, AutoWhiteBalance = 1, ContinuousAutoWhiteBalance = 2 };
// Capture orientations: 1 portrait, 2 upside down, 3 landscape right, 4 left.
enum class VideoOrientation {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeRight = 3,
    LandscapeLeft = 4
};

struct CameraSpec {
    DevicePosition position = DevicePosition::Back;
    std::string picturePath;  // what the camera sees
    std::vector<FlashMode> flashModes{FlashMode::Off, FlashMode::On, FlashMode::Auto};
    FlashMode flashMode = FlashMode::Off;
    bool refusesLock = false;
};

class CaptureDevice {
public:
    explicit CaptureDevice(CameraSpec spec);

    // The cameras in the platform's order (back first), read once from the
    // folder unless set; `useCameras` replaces them (an empty list: none).
    static std::vector<std::shared_ptr<CaptureDevice>> devices();
    static std::shared_ptr<CaptureDevice> defaultDevice();
    static void useCameras(const std::vector<CameraSpec> &specs);
    // The cameras of a folder as described above.
    static std::vector<CameraSpec> camerasInFolder(const std::string &folder);
    // Forgets the cameras, so that the next call reads the folder again.
    static void resetCameras();

    DevicePosition position() const { return spec_.position; }
    const std::string &picturePath() const { return spec_.picturePath; }

    // False, with a reason, when the camera refuses (another user holds it).
    bool lockForConfiguration(std::string *error = nullptr);
    void unlockForConfiguration();
    bool isLocked() const;
    // Tests and the folder's "refuse-lock" file make a camera refuse.
    void setRefusesLock(bool refuses);

    bool hasFlash() const { return !spec_.flashModes.empty(); }
    bool isFlashModeSupported(FlashMode mode) const;
    FlashMode flashMode() const;
    // Only while locked and for a supported mode; answers whether it took.
    bool setFlashMode(FlashMode mode);
    bool isWhiteBalanceModeSupported(WhiteBalanceMode mode) const;
    WhiteBalanceMode whiteBalanceMode() const;
    bool setWhiteBalanceMode(WhiteBalanceMode mode);

private:
    mutable std::mutex mutex_;
    CameraSpec spec_;
    bool locked_ = false;
    WhiteBalanceMode whiteBalance_ = WhiteBalanceMode::ContinuousAutoWhiteBalance;
};

class DeviceInput {
public:
    // None (with a reason) for a missing camera.
    static std::shared_ptr<DeviceInput> make(std::shared_ptr<CaptureDevice> device,
                                             std::string *error = nullptr);
    const std::shared_ptr<CaptureDevice> &device() const { return device_; }

private:
    explicit DeviceInput(std::shared_ptr<CaptureDevice> device) : device_(std::move(device)) {}
    std::shared_ptr<CaptureDevice> device_;
};

class CaptureSession;

// The still output's video connection, there while its session has an input.
struct CaptureConnection {
    VideoOrientation videoOrientation = VideoOrientation::Portrait;
};

class StillImageOutput {
public:
    // The JPEG data of a still, or nothing and an error.
    using Handler =
        std::function<void(std::optional<std::string> jpeg, std::optional<std::string> error)>;

    StillImageOutput() = default;
    StillImageOutput(const StillImageOutput &) = delete;
    StillImageOutput &operator=(const StillImageOutput &) = delete;
    ~StillImageOutput();

    // The codec of the output settings: only "jpeg" is made.
    void setOutputCodec(std::string codec) { codec_ = std::move(codec); }
    const std::string &outputCodec() const { return codec_; }
    // Null while the output is in no session or its session has no input.
    CaptureConnection *connectionWithMediaTypeVideo();
    // Reads what the connection's camera sees on `work` (a global queue when
    // null) and answers on the main queue. A camera whose picture cannot be
    // read answers an error; a session not running gives no data.
    void captureStillImageAsynchronously(CaptureConnection *connection, Handler handler,
                                         std::shared_ptr<TaskQueue> work = nullptr);
    // Stills asked for and not yet answered.
    int pendingCaptures() const;

private:
    friend class CaptureSession;
    std::string codec_ = "jpeg";
    CaptureSession *session_ = nullptr;
    CaptureConnection connection_;
    std::shared_ptr<int> pending_ = std::make_shared<int>(0);
};

class CaptureSession {
public:
    CaptureSession() = default;
    CaptureSession(const CaptureSession &) = delete;
    CaptureSession &operator=(const CaptureSession &) = delete;
    ~CaptureSession();
    void setSessionPreset(std::string preset) { preset_ = std::move(preset); }
    const std::string &sessionPreset() const { return preset_; }
    // One camera input at a time; the same input twice is refused.
    bool canAddInput(const std::shared_ptr<DeviceInput> &input) const;
    void addInput(const std::shared_ptr<DeviceInput> &input);
    void removeInput(const std::shared_ptr<DeviceInput> &input);
    const std::vector<std::shared_ptr<DeviceInput>> &inputs() const { return inputs_; }
    bool canAddOutput(const StillImageOutput *output) const;
    void addOutput(StillImageOutput *output);
    void beginConfiguration() { ++configuring_; }
    void commitConfiguration();
    bool isConfiguring() const { return configuring_ > 0; }
    void startRunning() { running_ = true; }
    void stopRunning() { running_ = false; }
    bool isRunning() const { return running_; }
    // The camera being shown, or null.
    std::shared_ptr<CaptureDevice> currentDevice() const;
    // What the preview shows: the current camera's picture turned upright,
    // read again after each change of camera; none without a readable one.
    const std::optional<Bitmap> &previewPicture();

private:
    friend class StillImageOutput;
    std::string preset_;
    std::vector<std::shared_ptr<DeviceInput>> inputs_;
    StillImageOutput *output_ = nullptr;
    int configuring_ = 0;
    bool running_ = false;
    std::shared_ptr<CaptureDevice> previewDevice_;
    std::optional<Bitmap> preview_;
    bool previewRead_ = false;
};

// The layer that shows a session: gravity, frame, its connection's
// orientation, and the transitions added to it (the screen plays them).
struct PreviewTransition {
    std::string type;     // e.g. "oglFlip"
    std::string subtype;  // "fromLeft", "fromRight"
    double duration = 0;
    std::string timing;  // "easeInEaseOut"
};

class PreviewLayer {
public:
    explicit PreviewLayer(CaptureSession *session) : session_(session) {}
    CaptureSession *session() const { return session_; }
    std::string videoGravity = "resizeAspectFill";
    double x = 0, y = 0, width = 0, height = 0;
    VideoOrientation videoOrientation = VideoOrientation::Portrait;
    void addAnimation(PreviewTransition transition);
    const std::vector<PreviewTransition> &animations() const { return animations_; }
    // The screen calls this once it has played them.
    void removeAllAnimations() { animations_.clear(); }

private:
    CaptureSession *session_;
    std::vector<PreviewTransition> animations_;
};

}  // namespace platform::capture
