#include "app/foundation/qr_code_generator.h"

#include <gtest/gtest.h>

#include "platform/qrscan/qr_scanner.h"
#include "testsupport/peer_process.h"

#include <qrencode.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using platform::Rgba;

namespace {

constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kBlack{0, 0, 0, 255};

TEST(QRCodeGenerator, EmptyTextGivesNoImage) {
  EXPECT_FALSE(QRCodeGenerator::qrImageForString("", 270));
  EXPECT_FALSE(QRCodeGenerator::qrImageForString(std::string(8000, 'x'), 270));
}

TEST(QRCodeGenerator, VersionOneAt270PointsHasTenPointModules) {
  EXPECT_EQ(QRCodeGenerator::qrImageForString("hello", 270.9)->width(), 270);
  auto image = QRCodeGenerator::qrImageForString("hello", 270);
  ASSERT_TRUE(image);
  QRcode *code =
      QRcode_encodeData(5, reinterpret_cast<const unsigned char *>("hello"), 0, QR_ECLEVEL_L);
  ASSERT_TRUE(code);
  ASSERT_EQ(code->width, 21);
  // Every module's cell, read at its corners and centre, matches the symbol.
  for (int y = 0; y < 21; ++y) {
    for (int x = 0; x < 21; ++x) {
      const Rgba want = (code->data[y * 21 + x] & 1) ? kBlack : kClear;
      const int left = 30 + 10 * x, top = 30 + 10 * y;
      EXPECT_EQ(image->pixel(left, top), want) << x << "," << y;
      EXPECT_EQ(image->pixel(left + 5, top + 5), want);
      EXPECT_EQ(image->pixel(left + 9, top + 9), want);
    }
  }
  QRcode_free(code);
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(image->pixel(i, i), kClear);
    EXPECT_EQ(image->pixel(269 - i, 269 - i), kClear);
  }
}

TEST(QRCodeGenerator, ShapesAndColours) {
  const std::string text = "hello";
  QRcode *code =
      QRcode_encodeData(5, reinterpret_cast<const unsigned char *>("hello"), 0, QR_ECLEVEL_L);
  ASSERT_TRUE(code);
  // A dark module outside the finder patterns.
  int mx = -1, my = -1;
  for (int y = 9; y < 21 && mx < 0; ++y)
    for (int x = 9; x < 21 && mx < 0; ++x)
      if (code->data[y * 21 + x] & 1) mx = x, my = y;
  QRcode_free(code);
  ASSERT_GE(mx, 0);
  const Rgba red{255, 0, 0, 255};
  struct Case {
    int point, position;
    Rgba finderCorner, moduleCorner, moduleCentre;
  };
  const Case cases[] = {
      {1, 1, red, kClear, red}, {0, 1, red, red, red},          {1, 0, kClear, kClear, red},
      {0, 0, red, red, red},    {1, 2, kClear, kClear, kClear}, {2, 0, kClear, kClear, kClear},
  };
  for (const Case &c : cases) {
    auto image =
        QRCodeGenerator::qrImageForString(text, 270, c.point, c.position, Rgba{255, 0, 0, 10});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixel(30, 30), c.finderCorner) << c.point << c.position;
    EXPECT_EQ(image->pixel(30 + 10 * mx, 30 + 10 * my), c.moduleCorner) << c.point << c.position;
    EXPECT_EQ(image->pixel(35 + 10 * mx, 35 + 10 * my), c.moduleCentre) << c.point << c.position;
  }
  auto fully = QRCodeGenerator::qrImageForString(text, 270, 1, 2, std::nullopt);
  ASSERT_TRUE(fully);
  for (std::size_t i = 3; i < fully->pixels().size(); i += 4) ASSERT_EQ(fully->pixels()[i], 0);
  auto black = QRCodeGenerator::qrImageForString(text, 270, 0, 0, std::nullopt);
  EXPECT_EQ(black->pixel(30, 30), kBlack);
}

TEST(QRCodeGenerator, ZbarimgReadsThePngBack) {
  if (std::system("command -v zbarimg >/dev/null 2>&1") != 0) GTEST_SKIP() << "zbarimg missing";
  const auto dir =
      std::filesystem::temp_directory_path() / ("qr_zbar_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string texts[] = {"hello", "https://example.test/share?id=AB12&k=9",
                               "设备分享 SN-000123"};
  int i = 0;
  for (const std::string &text : texts) {
    auto image = QRCodeGenerator::qrImageForString(text, 300);
    ASSERT_TRUE(image);
    // zbarimg wants a light background: paint the transparent quiet zone white.
    for (int y = 0; y < image->height(); ++y)
      for (int x = 0; x < image->width(); ++x)
        if (image->pixel(x, y).a == 0) image->setPixel(x, y, {255, 255, 255, 255});
    const auto path = dir / ("qr" + std::to_string(i++) + ".png");
    std::ofstream(path, std::ios::binary) << *image->encodePNG();
    const std::string command = "zbarimg --raw -q " + path.string();
    FILE *pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, pipe)) out += buf;
    pclose(pipe);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    EXPECT_EQ(out, text);
  }
  std::filesystem::remove_all(dir);
}

// The scanner reads what the app draws: straight from the transparent
// bitmap, from a camera frame with the code in its scanning square, and
// from the picture file, as zbarimg does.
TEST(QrScanGenerator, ScannerReadsTheGeneratorsImages) {
  namespace qrscan = platform::qrscan;
  const auto dir =
      std::filesystem::temp_directory_path() / ("qrscan_gen_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct RemoveAtEnd {
    std::filesystem::path dir;
    ~RemoveAtEnd() {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    }
  } removeAtEnd{dir};
  const std::string texts[] = {"TALVEX-DEV;SN=8A3F0C21B7D4;TYPE=1", "设备分享 SN-000123：客厅",
                               std::string(600, 'Q') + "-long"};
  // Squares, squares, circles inside square finder patterns. Circles for the
  // finder patterns too (point 1, position 0) are left out: zbar finds no
  // finder pattern in them, zbarimg no more than the scanner.
  struct Shape {
    int point, position;
  } shapes[] = {{0, 0}, {0, 1}, {1, 1}};
  int n = 0;
  for (const std::string &text : texts) {
    for (const Shape &shape : shapes) {
      SCOPED_TRACE(text.substr(0, 20) + " " + std::to_string(shape.point) +
                   std::to_string(shape.position));
      auto image =
          QRCodeGenerator::qrImageForString(text, 400, shape.point, shape.position, std::nullopt);
      ASSERT_TRUE(image);
      auto codes =
          qrscan::decodeCodes(qrscan::GreyImage::fromBitmap(*image), qrscan::kWholePicture);
      ASSERT_EQ(codes.size(), 1u);
      EXPECT_EQ(codes[0].text, text);
      EXPECT_EQ(codes[0].symbology, qrscan::Symbology::QR);

      auto frame = platform::Bitmap::make(image->width() * 2, image->height() * 2);
      frame->fill({255, 255, 255, 255});
      for (int y = 0; y < image->height(); ++y)
        for (int x = 0; x < image->width(); ++x)
          if (image->pixel(x, y).a)
            frame->setPixel(x + image->width() / 2, y + image->height() / 2, image->pixel(x, y));
      codes = qrscan::decodeCodes(qrscan::GreyImage::fromBitmap(*frame));
      ASSERT_EQ(codes.size(), 1u);
      EXPECT_EQ(codes[0].text, text);

      const auto path = (dir / ("gen" + std::to_string(n++) + ".png")).string();
      std::ofstream(path, std::ios::binary) << *frame->encodePNG();
      std::string out;
      ASSERT_EQ(testsupport::runToEnd({"/usr/bin/zbarimg", "--raw", "-q", path},
                                      std::chrono::seconds(60), &out),
                0);
      EXPECT_EQ(out, text + "\n");
      auto album = qrscan::decodePictureFile(path);
      ASSERT_TRUE(album);
      EXPECT_EQ(album->text, text);
    }
  }
}

}  // namespace
