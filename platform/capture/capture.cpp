/*
 * Keeps a process-wide list of cameras backed by picture files, and carries their pictures to a
 * preview or to a still handler. A session holds at most one input, whose device supplies the
 * picture path for both. Session and output point at each other without owning, and each clears
 * the other's pointer when destroyed. A still crosses threads: path and running state are taken on
 * the calling thread, the file is read on the work queue, and the handler runs on the main queue.
 */
#include "platform/capture/capture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/foundation/defaults.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/paths.h"

namespace platform::capture {

namespace {

std::mutex g_camerasMutex;
// Without a value the folder has not been read yet; an empty list means that there are no cameras,
// and is not looked up again.
std::optional<std::vector<std::shared_ptr<CaptureDevice>>> g_cameras;

std::optional<std::string> readWholeFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    // Only the input stream is checked: an empty file sets the fail bit on `out` and still returns
    // an empty string, not nullopt.
    if (in.bad()) return std::nullopt;
    return out.str();
}

std::string camerasFolder() {
    if (auto folder = Defaults::standard().stringFor("CameraPicturesFolder"))
        if (!folder->empty()) return *folder;
    return (std::filesystem::path(Paths::documentsPath()) / "CameraPictures").string();
}

}  // namespace

// ---- devices

CaptureDevice::CaptureDevice(CameraSpec spec) : spec_(std::move(spec)) {
    // A start mode that the camera lacks becomes its first supported one, or Off when it has no
    // flash.
    if (!isFlashModeSupported(spec_.flashMode))
        spec_.flashMode = spec_.flashModes.empty() ? FlashMode::Off : spec_.flashModes.front();
}

std::vector<CameraSpec> CaptureDevice::camerasInFolder(const std::string &folder) {
    namespace fs = std::filesystem;
    std::vector<CameraSpec> specs;
    const bool refuse = fs::exists(fs::path(folder) / "refuse-lock");
    // Back comes before front, and defaultDevice() relies on this by taking the first entry.
    for (auto [name, position] :
         {std::pair{"back", DevicePosition::Back}, std::pair{"front", DevicePosition::Front}}) {
        // The first extension found wins: with both back.jpg and back.png there is one back
        // camera, showing the .jpg.
        for (const char *ext : {".jpg", ".jpeg", ".png"}) {
            const fs::path path = fs::path(folder) / (std::string(name) + ext);
            std::error_code ec;
            if (!fs::is_regular_file(path, ec)) continue;
            CameraSpec spec;
            spec.position = position;
            spec.picturePath = path.string();
            // A front camera has no flash, as on most phones.
            if (position == DevicePosition::Front) spec.flashModes.clear();
            spec.refusesLock = refuse;
            specs.push_back(std::move(spec));
            break;
        }
    }
    return specs;
}

std::vector<std::shared_ptr<CaptureDevice>> CaptureDevice::devices() {
    // Held while the folder is read, so that two first callers cannot both build the list and end
    // up with different device objects.
    std::lock_guard<std::mutex> lock(g_camerasMutex);
    if (!g_cameras) {
        g_cameras.emplace();
        for (auto &spec : camerasInFolder(camerasFolder()))
            g_cameras->push_back(std::make_shared<CaptureDevice>(std::move(spec)));
    }
    // Returns a copy of the list, so callers keep their devices alive after useCameras() or
    // resetCameras() drops them.
    return *g_cameras;
}

std::shared_ptr<CaptureDevice> CaptureDevice::defaultDevice() {
    auto all = devices();
    return all.empty() ? nullptr : all.front();
}

void CaptureDevice::useCameras(const std::vector<CameraSpec> &specs) {
    std::lock_guard<std::mutex> lock(g_camerasMutex);
    g_cameras.emplace();
    for (const auto &spec : specs) g_cameras->push_back(std::make_shared<CaptureDevice>(spec));
}

void CaptureDevice::resetCameras() {
    std::lock_guard<std::mutex> lock(g_camerasMutex);
    g_cameras.reset();
}

bool CaptureDevice::lockForConfiguration(std::string *error) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (spec_.refusesLock) {
        if (error) *error = "the camera is in use by another client";
        return false;
    }
    // A flag, not a count: locking twice succeeds, and one unlock ends both. A refusal leaves the
    // flag as it was.
    locked_ = true;
    return true;
}

void CaptureDevice::unlockForConfiguration() {
    std::lock_guard<std::mutex> lock(mutex_);
    locked_ = false;
}

bool CaptureDevice::isLocked() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return locked_;
}

void CaptureDevice::setRefusesLock(bool refuses) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Affects later lock calls only; a lock already held stays.
    spec_.refusesLock = refuses;
}

bool CaptureDevice::isFlashModeSupported(FlashMode mode) const {
    // Takes no lock because setFlashMode() calls it with the mutex held, and that mutex is not
    // recursive. The list of modes does not change after construction.
    return std::find(spec_.flashModes.begin(), spec_.flashModes.end(), mode) !=
           spec_.flashModes.end();
}

FlashMode CaptureDevice::flashMode() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return spec_.flashMode;
}

bool CaptureDevice::setFlashMode(FlashMode mode) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!locked_ || !isFlashModeSupported(mode)) return false;
    spec_.flashMode = mode;
    return true;
}

bool CaptureDevice::isWhiteBalanceModeSupported(WhiteBalanceMode mode) const {
    return mode != WhiteBalanceMode::Locked;
}

WhiteBalanceMode CaptureDevice::whiteBalanceMode() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return whiteBalance_;
}

bool CaptureDevice::setWhiteBalanceMode(WhiteBalanceMode mode) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!locked_ || !isWhiteBalanceModeSupported(mode)) return false;
    whiteBalance_ = mode;
    return true;
}

// ---- inputs and session

std::shared_ptr<DeviceInput> DeviceInput::make(std::shared_ptr<CaptureDevice> device,
                                               std::string *error) {
    if (!device) {
        if (error) *error = "no camera";
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<DeviceInput>(new DeviceInput(std::move(device)));
}

CaptureSession::~CaptureSession() {
    if (output_) output_->session_ = nullptr;
}

bool CaptureSession::canAddInput(const std::shared_ptr<DeviceInput> &input) const {
    return input && inputs_.empty();
}

void CaptureSession::addInput(const std::shared_ptr<DeviceInput> &input) {
    // A refused input is dropped silently; callers that need to know ask canAddInput() first.
    if (canAddInput(input)) inputs_.push_back(input);
}

void CaptureSession::removeInput(const std::shared_ptr<DeviceInput> &input) {
    inputs_.erase(std::remove(inputs_.begin(), inputs_.end(), input), inputs_.end());
}

bool CaptureSession::canAddOutput(const StillImageOutput *output) const {
    // An output already in a session is refused, so its back pointer is never redirected while
    // that session still points at it.
    return output && !output_ && !output->session_;
}

void CaptureSession::addOutput(StillImageOutput *output) {
    if (!canAddOutput(output)) return;
    output_ = output;
    output->session_ = this;
}

void CaptureSession::commitConfiguration() {
    // Configurations nest: two begins need two commits. A commit without a begin is ignored,
    // keeping the count from going negative.
    if (configuring_ > 0) --configuring_;
}

std::shared_ptr<CaptureDevice> CaptureSession::currentDevice() const {
    return inputs_.empty() ? nullptr : inputs_.front()->device();
}

const std::optional<Bitmap> &CaptureSession::previewPicture() {
    auto device = currentDevice();
    // previewRead_ stays true even when reading fails, so a missing or broken picture is not tried
    // again on each call, only when the device changes.
    if (!previewRead_ || device != previewDevice_) {
        previewRead_ = true;
        previewDevice_ = device;
        preview_.reset();
        if (device)
            if (auto data = readWholeFile(device->picturePath()))
                if (auto still = decodeStillPicture(*data)) preview_ = still->upright();
    }
    return preview_;
}

// ---- stills

StillImageOutput::~StillImageOutput() {
    if (session_) session_->output_ = nullptr;
}

CaptureConnection *StillImageOutput::connectionWithMediaTypeVideo() {
    if (!session_ || session_->inputs().empty()) return nullptr;
    return &connection_;
}

int StillImageOutput::pendingCaptures() const { return *pending_; }

void StillImageOutput::captureStillImageAsynchronously(CaptureConnection *connection,
                                                       Handler handler,
                                                       std::shared_ptr<TaskQueue> work) {
    std::string path;
    bool running = false;
    // A connection that is not this output's own leaves the path empty, which is answered below as
    // having no camera.
    if (connection == &connection_ && session_) {
        if (auto device = session_->currentDevice()) path = device->picturePath();
        running = session_->isRunning();
    }
    if (!work) work = DispatchQueue::global();
    ++*pending_;
    // The task shares the counter and copies the path, and captures no `this`, so the output may
    // be destroyed before the answer arrives.
    auto pending = pending_;
    work->async([path, running, pending, handler = std::move(handler)]() mutable {
        std::optional<std::string> jpeg, error;
        if (path.empty()) {
            error = "the output has no camera";
        } else if (!running) {
            error = "the session is not running";
        } else if (auto data = readWholeFile(path); !data) {
            // Data not starting with FF D8, the JPEG start marker, is tried as PNG; a file with
            // the marker is passed on byte for byte without being decoded.
            error = "cannot read the camera's picture " + path;
        } else if (data->size() < 2 || static_cast<unsigned char>((*data)[0]) != 0xFF ||
                   static_cast<unsigned char>((*data)[1]) != 0xD8) {
            // A PNG camera still goes out as JPEG, as the output promises.
            auto png = Bitmap::decodePNG(*data);
            if (png) jpeg = png->encodeJPEG(0.92);
            if (!jpeg) error = "the camera's picture is no picture: " + path;
        } else {
            jpeg = std::move(*data);
        }
        mainQueue()->async([pending, handler = std::move(handler), jpeg = std::move(jpeg),
                            error = std::move(error)]() mutable {
            // Counted down before the handler runs, so a handler asking pendingCaptures() no
            // longer sees its own still. This happens for errors and for an empty handler too.
            --*pending;
            if (handler) handler(std::move(jpeg), std::move(error));
        });
    });
}

// ---- preview

void PreviewLayer::addAnimation(PreviewTransition transition) {
    animations_.push_back(std::move(transition));
}

}  // namespace platform::capture
