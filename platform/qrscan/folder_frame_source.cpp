// The picture-file camera: a folder's pictures played as frames, in name
// order and round again, with scripted or measured brightness.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/qrscan/qr_scanner.h"

namespace platform::qrscan {

namespace {

bool isPictureName(const std::filesystem::path &path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

// Line k of "brightness.txt" for picture k; a missing or non-numeric line
// leaves that picture to its mean luma.
std::vector<std::optional<double>> readBrightnessScript(const std::filesystem::path &file) {
    std::vector<std::optional<double>> values;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        double v = 0;
        std::string rest;
        if (fields >> v && !(fields >> rest) && std::isfinite(v))
            values.emplace_back(v);
        else
            values.emplace_back(std::nullopt);
    }
    return values;
}

class FolderFrameSource final : public FrameSource {
public:
    FolderFrameSource(std::vector<std::string> files, std::vector<std::optional<double>> script)
        : files_(std::move(files)), script_(std::move(script)) {}

    std::optional<Frame> nextFrame() override {
        // A picture that no longer decodes is passed over; one round of
        // nothing but such pictures gives no frame.
        for (size_t tried = 0; tried < files_.size(); ++tried) {
            size_t index = next_;
            next_ = (next_ + 1) % files_.size();
            auto bitmap = readPictureFile(files_[index]);
            if (!bitmap) continue;
            Frame frame;
            frame.image = GreyImage::fromBitmap(*bitmap);
            if (index < script_.size() && script_[index])
                frame.brightness = *script_[index];
            else
                frame.brightness = brightnessFromMeanLuma(frame.image.meanLuma());
            return frame;
        }
        return std::nullopt;
    }

private:
    std::vector<std::string> files_;
    std::vector<std::optional<double>> script_;
    size_t next_ = 0;
};

}  // namespace

std::unique_ptr<FrameSource> makeFolderFrameSource(const std::string &folder, std::string *error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        if (error) *error = "cannot read the frame folder " + folder + ": " + ec.message();
        return nullptr;
    }
    std::vector<std::string> files;
    for (const auto &entry : it) {
        std::error_code typeError;
        if (entry.is_regular_file(typeError) && isPictureName(entry.path()))
            files.push_back(entry.path().string());
    }
    if (files.empty()) {
        if (error) *error = "no PNG or JPEG pictures in the frame folder " + folder;
        return nullptr;
    }
    std::sort(files.begin(), files.end());
    return std::make_unique<FolderFrameSource>(
        std::move(files), readBrightnessScript(fs::path(folder) / "brightness.txt"));
}

}  // namespace platform::qrscan
