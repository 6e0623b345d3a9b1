/*
 * Tests the code reader, the folder camera and the brightness formula, with the zbarimg program as
 * a second reader to compare against. The suite's set-up has a Python script draw pictures into a
 * temporary directory and loads the script's table of expected texts, and the picture tests share
 * both until the tear-down removes them. Some tests make subfolders in that directory; the folder
 * camera takes regular files only, so these do not turn up among its frames. The last three tests
 * draw no pictures and run without that set-up.
 */
#include "platform/qrscan/qr_scanner.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "testsupport/peer_process.h"

namespace fs = std::filesystem;
using namespace platform::qrscan;

namespace {

// One row of fixtures.tsv. The text holds raw bytes, which may include line feeds or not be UTF-8.
// The placements "corner" and "pair" are the ones the tests treat apart.
struct Fixture {
    std::string name, symbology, placement, text;
};

// Two digits make one byte, so "410a" gives "A" and a line feed; an odd last digit is dropped. Hex
// keeps such bytes from breaking the table's lines and tabs.
std::string fromHex(const std::string &hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// zbar's reading of bytes that are not UTF-8: ISO 8859-1.
std::string latin1ToUtf8(const std::string &bytes) {
    std::string out;
    // Unsigned, so that bytes from 0x80 up do not compare as negative. 0xE9 becomes 0xC3 0xA9: the
    // top two bits go into the first byte, the low six into the second.
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back(static_cast<char>(0xc0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        }
    }
    return out;
}

// The names are those of the table's symbology column, so a decoded symbology can be compared with
// it directly.
std::string symbologyName(Symbology s) {
    switch (s) {
        case Symbology::QR: return "qr";
        case Symbology::EAN13: return "ean13";
        case Symbology::EAN8: return "ean8";
        case Symbology::Code128: return "code128";
    }
    return "?";
}

// The pictures tools/qr_fixtures.py draws, once per test process.
class QrScanPictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A writable array, because mkdtemp puts the final name in place of the X's.
        char pattern[] = "/tmp/qrscan_test_XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        // Set before the script runs, so the tear-down knows what to remove even if a later step
        // here fails.
        dir_ = pattern;
        ASSERT_EQ(testsupport::runToEnd(
                      {"/usr/bin/python3", TALVEX_SOURCE_DIR "/tools/qr_fixtures.py", dir_}),
                  0);
        std::ifstream in(dir_ + "/fixtures.tsv");
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            Fixture f;
            std::string hex;
            std::getline(fields, f.name, '\t');
            std::getline(fields, f.symbology, '\t');
            std::getline(fields, f.placement, '\t');
            std::getline(fields, hex, '\t');
            f.text = fromHex(hex);
            fixtures_.push_back(f);
        }
        // An empty or short table would let the loops over the fixtures pass with little or
        // nothing checked.
        ASSERT_GE(fixtures_.size(), 15u);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        // An empty name means no directory was made. The error code keeps a failed removal from
        // throwing.
        if (!dir_.empty()) fs::remove_all(dir_, ec);
        fixtures_.clear();
    }

    static std::string path(const std::string &name) { return dir_ + "/" + name; }
    // The reference points into fixtures_ and holds until the tear-down. An unknown name marks the
    // test failed but lets it go on with an empty fixture, static so that the reference stays
    // valid.
    static const Fixture &fixture(const std::string &name) {
        for (const auto &f : fixtures_)
            if (f.name == name) return f;
        ADD_FAILURE() << "no fixture " << name;
        static Fixture none;
        return none;
    }
    // What `zbarimg --raw` prints for the picture: one text a line.
    static std::vector<std::string> zbarimg(const std::string &name) {
        std::string out;
        int status = testsupport::runToEnd({"/usr/bin/zbarimg", "--raw", "-q", path(name)},
                                           std::chrono::seconds(60), &out);
        // Other non-zero statuses are let through; a picture without output then gives an empty
        // list, for the caller to judge.
        EXPECT_NE(status, -1) << name;
        std::vector<std::string> texts;
        // Texts may hold line feeds themselves: only the pair has two codes,
        // and its texts have none.
        if (fixture(name).placement == "pair") {
            std::istringstream lines(out);
            for (std::string line; std::getline(lines, line);) texts.push_back(line);
        } else if (!out.empty()) {
            EXPECT_EQ(out.back(), '\n');
            // Only the line feed zbarimg adds is cut: "a\nb\n" gives "a\nb".
            texts.push_back(out.substr(0, out.size() - 1));
        }
        return texts;
    }
    // A picture that cannot be read gives an empty image, in which no code is found. The failure
    // noted here keeps a test that expects no codes from passing for that reason.
    static GreyImage grey(const std::string &name) {
        auto bitmap = readPictureFile(path(name));
        EXPECT_TRUE(bitmap) << name;
        return bitmap ? GreyImage::fromBitmap(*bitmap) : GreyImage{};
    }
    static bool isRead(const Fixture &f) {
        return f.symbology == "qr" || f.symbology == "ean13" || f.symbology == "ean8" ||
               f.symbology == "code128";
    }
    // A folder of its own holding the named pictures (copies) and files.
    static std::string folderWith(const std::string &sub, const std::vector<std::string> &names,
                                  const std::map<std::string, std::string> &files = {}) {
        std::string folder = dir_ + "/" + sub;
        fs::create_directories(folder);
        // The index in front makes name order follow the list and lets one picture appear twice.
        // This holds for up to ten names, since "10_" sorts before "2_".
        for (size_t i = 0; i < names.size(); ++i)
            fs::copy_file(path(names[i]), folder + "/" + std::to_string(i) + "_" + names[i],
                          fs::copy_options::overwrite_existing);
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // source reads it.
        for (const auto &[name, text] : files) std::ofstream(folder + "/" + name) << text;
        return folder;
    }

    // Static, since gtest makes a new fixture object for each test.
    static inline std::string dir_;
    static inline std::vector<Fixture> fixtures_;
};

// Every readable picture gives the same text through the camera frames (the
// folder's pictures in name order, read in the middle crop), the album and
// zbarimg; QR texts come back as given, bytes that are not UTF-8 as their
// ISO 8859-1 reading.
TEST_F(QrScanPictures, EachCodeReadsAlikeInFramesAlbumAndZbarimg) {
    std::string error;
    auto source = makeFolderFrameSource(dir_, &error);
    ASSERT_TRUE(source) << error;
    std::vector<std::string> names;
    for (const auto &f : fixtures_) names.push_back(f.name);
    std::sort(names.begin(), names.end());

    int checked = 0;
    for (const std::string &name : names) {
        // Frames carry no name and are matched by position, so one is taken before any skip below.
        // A picture without a table row, or one that does not decode, would shift all that follow.
        auto frame = source->nextFrame();
        ASSERT_TRUE(frame) << name;
        const Fixture &f = fixture(name);
        if (!isRead(f) || f.placement == "corner") continue;
        SCOPED_TRACE(name);
        auto zbar = zbarimg(name);
        if (f.placement == "pair") continue;  // its own test
        ASSERT_EQ(zbar.size(), 1u);
        std::string want = f.name == "qr_binary.png" ? latin1ToUtf8(f.text) : f.text;
        EXPECT_EQ(zbar[0], want);

        // The default crop, from a quarter to three quarters of each side.
        auto codes = decodeCodes(frame->image);
        ASSERT_EQ(codes.size(), 1u);
        EXPECT_EQ(codes[0].text, zbar[0]);
        EXPECT_EQ(symbologyName(codes[0].symbology), f.symbology);

        auto album = decodePictureFile(path(name), &error);
        ASSERT_TRUE(album) << error;
        EXPECT_EQ(album->text, zbar[0]);
        EXPECT_EQ(symbologyName(album->symbology), f.symbology);
        ++checked;
    }
    // Keeps the skips above from quietly emptying the test.
    EXPECT_GE(checked, 11);
    EXPECT_GT(fixture("qr_long.png").text.size(), 1000u);
}

TEST_F(QrScanPictures, CropLeavesOutACodeOutsideTheFrame) {
    const Fixture &f = fixture("qr_corner.png");
    // zbarimg finds the code in the whole picture, so the empty result below is due to the crop
    // alone.
    ASSERT_EQ(zbarimg(f.name), std::vector<std::string>{f.text});
    GreyImage image = grey(f.name);
    EXPECT_TRUE(decodeCodes(image).empty());
    auto topLeft = decodeCodes(image, CropRect{0, 0, 0.5, 0.5});
    ASSERT_EQ(topLeft.size(), 1u);
    EXPECT_EQ(topLeft[0].text, f.text);
    EXPECT_EQ(decodePictureFile(path(f.name))->text, f.text);

    // A centred code cut by the crop is not read; crops off the picture
    // read nothing.
    GreyImage centred = grey("qr_device.png");
    // In turn: a span inside the code; a start past the right edge, where both ends clamp to the
    // width; no width; NaN, which puts both ends at 0; and a negative width, counted as 0.
    for (CropRect crop :
         {CropRect{0.45, 0.45, 0.1, 0.1}, CropRect{1.2, 0, 0.5, 0.5}, CropRect{0, 0, 0, 1},
          CropRect{NAN, 0.25, 0.5, 0.5}, CropRect{0.25, 0.25, -1, 0.5}})
        EXPECT_TRUE(decodeCodes(centred, crop).empty()) << crop.x << "," << crop.width;
    // From -1 to 4 clamps to the whole picture.
    EXPECT_EQ(decodeCodes(centred, CropRect{-1, -1, 5, 5}).size(), 1u);
}

TEST_F(QrScanPictures, OtherSymbologiesAreOff) {
    int off = 0;
    for (const auto &f : fixtures_) {
        if (isRead(f)) continue;
        SCOPED_TRACE(f.name);
        // zbarimg reads these codes, and the whole picture is scanned below, so finding nothing
        // shows that the symbology is off.
        EXPECT_EQ(zbarimg(f.name), std::vector<std::string>{f.text});
        EXPECT_TRUE(decodeCodes(grey(f.name), kWholePicture).empty());
        std::string error;
        EXPECT_FALSE(decodePictureFile(path(f.name), &error));
        EXPECT_EQ(error, "no QR code or bar code found in " + path(f.name));
        ++off;
    }
    // An exact count: a further fixture of another symbology has to change it.
    EXPECT_EQ(off, 4);
}

TEST_F(QrScanPictures, AlbumLastCodeWins) {
    const Fixture &f = fixture("qr_pair.png");
    auto zbar = zbarimg(f.name);
    ASSERT_EQ(zbar.size(), 2u);
    auto codes = decodeCodes(grey(f.name), kWholePicture);
    ASSERT_EQ(codes.size(), 2u);
    // Compared as sets, since the order in which zbar reports the two codes is not laid down; the
    // fixture joins their texts with a line feed. Only the last one matters to the album.
    std::set<std::string> texts{codes[0].text, codes[1].text};
    std::set<std::string> given{f.text.substr(0, f.text.find('\n')),
                                f.text.substr(f.text.find('\n') + 1)};
    EXPECT_EQ(texts, given);
    EXPECT_EQ(std::set<std::string>(zbar.begin(), zbar.end()), given);
    auto album = decodePictureFile(path(f.name));
    ASSERT_TRUE(album);
    EXPECT_EQ(album->text, codes.back().text);
    EXPECT_EQ(album->text, zbar.back());
}

TEST_F(QrScanPictures, UnreadableFilesGiveAnError) {
    std::string png;
    {
        std::ifstream in(path("qr_device.png"), std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The names pass the folder's filter, but the first bytes decide: the cut files keep their
    // signature and fail in the decoder, while the other two are refused before it.
    std::string folder = folderWith("bad", {},
                                    {{"empty.png", ""},
                                     {"text.jpg", "not a picture at all"},
                                     {"cut.png", png.substr(0, 200)},
                                     {"cut.jpg", "\xff\xd8\xff\xe0 and no more"}});
    struct Case {
        std::string file, error;
    } cases[] = {
        {"missing.png",
         "cannot open the picture file " + folder + "/missing.png: No such file or directory"},
        {"empty.png", folder + "/empty.png is not a PNG or JPEG picture"},
        {"text.jpg", folder + "/text.jpg is not a PNG or JPEG picture"},
        {"cut.png", "the picture " + folder + "/cut.png is damaged or too large to decode"},
        {"cut.jpg", "the picture " + folder + "/cut.jpg is damaged or too large to decode"},
    };
    for (const Case &c : cases) {
        std::string error;
        EXPECT_FALSE(decodePictureFile(folder + "/" + c.file, &error));
        EXPECT_EQ(error, c.error);
    }
    // The frame folder passes over pictures that do not decode.
    auto source = makeFolderFrameSource(folder);
    ASSERT_TRUE(source);
    // One full round of four failures ends the call instead of looping for ever.
    EXPECT_FALSE(source->nextFrame());
    std::ofstream(folder + "/z.png", std::ios::binary) << png;
    auto frame = source->nextFrame();
    EXPECT_FALSE(frame);  // the list was taken when the source was made
    source = makeFolderFrameSource(folder);
    // z.png sorts last, so this single call passes over the four bad files first.
    frame = source->nextFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(decodeCodes(frame->image).at(0).text, fixture("qr_device.png").text);
}

TEST_F(QrScanPictures, DarkPictureNeedsTheTorch) {
    auto source = makeFolderFrameSource(folderWith("light", {"qr_dark.png", "qr_device.png"}));
    ASSERT_TRUE(source);
    auto dark = source->nextFrame();
    ASSERT_TRUE(dark);
    // No script lies in this folder, so the brightness is measured: log2(59 / 118) is -1, which
    // makes this check and the next the same limit.
    EXPECT_LT(dark->brightness, -1.0);
    EXPECT_LT(dark->image.meanLuma(), 59.0);
    auto normal = source->nextFrame();
    ASSERT_TRUE(normal);
    EXPECT_GT(normal->brightness, -0.5);
    // An all-white frame gives about 1.11.
    EXPECT_LT(normal->brightness, 1.2);
    EXPECT_FALSE(source->torch());
    source->setTorch(true);
    EXPECT_TRUE(source->torch());
    source->setTorch(false);
    EXPECT_FALSE(source->torch());
}

TEST_F(QrScanPictures, BrightnessScriptedPerFile) {
    // Line k for the k-th picture in name order; a line that is not one
    // number, and files past the script's end, fall back to the mean luma.
    auto source = makeFolderFrameSource(
        folderWith("script", {"qr_device.png", "qr_dark.png", "qr_share.png", "qr_dark.png"},
                   {{"brightness.txt", "2.5\n-1.5\n0.3 extra\n"}}));
    ASSERT_TRUE(source);
    std::vector<double> got;
    std::vector<double> luma;
    // Five frames from four pictures, so the last is the first picture again.
    for (int i = 0; i < 5; ++i) {
        auto frame = source->nextFrame();
        ASSERT_TRUE(frame);
        got.push_back(frame->brightness);
        luma.push_back(brightnessFromMeanLuma(frame->image.meanLuma()));
    }
    EXPECT_EQ(got[0], 2.5);
    EXPECT_EQ(got[1], -1.5);
    EXPECT_EQ(got[2], luma[2]);
    EXPECT_EQ(got[3], luma[3]);
    // The same dark picture got the scripted -1.5 as the second file; here, past the script's end,
    // it is measured.
    EXPECT_LT(got[3], -1.0);
    EXPECT_EQ(got[4], 2.5);  // round again
}

TEST(QrScanFrames, FolderErrors) {
    std::string error;
    EXPECT_FALSE(makeFolderFrameSource("/nonexistent/qrscan", &error));
    // Only the start is compared, as the rest is the system's own message.
    EXPECT_EQ(error.rfind("cannot read the frame folder /nonexistent/qrscan: ", 0), 0u) << error;
    char pattern[] = "/tmp/qrscan_empty_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    std::ofstream(std::string(pattern) + "/brightness.txt") << "1\n";
    // A directory with a picture's name must not count as a picture.
    fs::create_directory(std::string(pattern) + "/sub.png");
    EXPECT_FALSE(makeFolderFrameSource(pattern, &error));
    EXPECT_EQ(error, "no PNG or JPEG pictures in the frame folder " + std::string(pattern));
    fs::remove_all(pattern);
}

TEST(QrScanFrames, BrightnessFromMeanLuma) {
    EXPECT_DOUBLE_EQ(brightnessFromMeanLuma(kMidGreyLuma), 0.0);
    EXPECT_DOUBLE_EQ(brightnessFromMeanLuma(kMidGreyLuma / 2), -1.0);
    // 58 and 60 lie either side of 59, giving about -1.02 and -0.98.
    EXPECT_LT(brightnessFromMeanLuma(58.0), -1.0);
    EXPECT_GT(brightnessFromMeanLuma(60.0), -1.0);
    // Luma is clamped to 1..255 first, so black gives about -6.9 and not minus infinity.
    EXPECT_DOUBLE_EQ(brightnessFromMeanLuma(0.0), std::log2(1.0 / kMidGreyLuma));
    EXPECT_DOUBLE_EQ(brightnessFromMeanLuma(1000.0), std::log2(255.0 / kMidGreyLuma));
}

TEST(QrScanGrey, TransparentIsWhiteAndBadImagesReadNothing) {
    auto bitmap = platform::Bitmap::make(3, 1);
    ASSERT_TRUE(bitmap);
    bitmap->setPixel(1, 0, {0, 0, 0, 255});
    // Half-transparent white over white: (255 * 128 + 255 * 127 + 127) / 255 rounds down to 255.
    bitmap->setPixel(2, 0, {255, 255, 255, 128});
    GreyImage image = GreyImage::fromBitmap(*bitmap);
    EXPECT_EQ(image.luma, (std::vector<std::uint8_t>{255, 0, 255}));
    EXPECT_TRUE(decodeCodes(GreyImage{}).empty());
    // 9,900 bytes for a picture of 10,000 pixels: refused by the size check before any row is
    // copied.
    GreyImage short_{100, 100, std::vector<std::uint8_t>(99 * 100, 255)};
    EXPECT_TRUE(decodeCodes(short_, kWholePicture).empty());
}

}  // namespace
