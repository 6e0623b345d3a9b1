#pragma once
// Pictures the camera tests point their cameras at, drawn with ImageMagick's
// `convert`, tagged with `exiftool` and taken from ffmpeg's test source:
// a face as a phone's sensor stores it (4032 x 3024, EXIF orientation 6,
// upright 3024 x 4032 with the face inside kFaceBox) and a picture with no
// face. Test-only; each answers the file's path, or "" when a tool failed.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace platform::capture::fixtures {

// The face's box in the upright picture: x, y, width, height.
struct Box {
    int x, y, w, h;
};
inline constexpr Box kFaceBox{912, 1100, 1200, 1600};
inline constexpr int kFaceUprightWidth = 3024, kFaceUprightHeight = 4032;

inline std::string makeRotatedFacePicture(const std::filesystem::path &dir,
                                          const std::string &name = "face.jpg") {
    std::filesystem::create_directories(dir);
    const std::string out = (dir / name).string();
    // Drawn upright, then stored turned a quarter to the left: a viewer turns
    // it back a quarter to the right, as EXIF orientation 6 says.
    const std::string draw =
        "convert -size 3024x4032 xc:'#3060A0' -fill '#E0B090' "
        "-draw 'ellipse 1512,1900 600,800 0,360' -fill '#202020' "
        "-draw 'circle 1250,1700 1330,1700' -draw 'circle 1774,1700 1854,1700' "
        "-draw 'rectangle 1300,2350 1724,2420' -rotate 270 -quality 90 '" +
        out + "' && exiftool -q -overwrite_original -n -Orientation=6 '" + out + "'";
    return std::system(draw.c_str()) == 0 ? out : "";
}

inline std::string makeFaceFreePicture(const std::filesystem::path &dir,
                                       const std::string &name = "testsrc.jpg") {
    std::filesystem::create_directories(dir);
    const std::string out = (dir / name).string();
    const std::string cmd =
        "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=1280x720:rate=1 "
        "-frames:v 1 '" +
        out + "'";
    return std::system(cmd.c_str()) == 0 ? out : "";
}

}  // namespace platform::capture::fixtures
