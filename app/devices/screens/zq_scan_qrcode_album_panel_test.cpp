// Picking a picture for the scanner against a host of its own: the
// picker opens over the host's widget with the scan line stopped, a
// picture's code goes to the host and the line moves again; a cancelled
// pick puts the scanning frame back, and a file the reader cannot read
// gets the reader's toast and hands nothing on.
#include "app/devices/screens/zq_scan_qrcode_album_panel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "app/kit/screens/zq_base_screens_test_support.h"

namespace zq_scan_qrcode_album_panel_test {

namespace qrscan = platform::qrscan;

struct FakeHost : ZQScanQRCodeAlbumPanel::Host {
  QWidget parent;
  std::vector<std::string> calls;
  QWidget *panelParent() override { return &parent; }
  void pauseScanLine() override { calls.push_back("pause"); }
  void resumeScanLine() override { calls.push_back("resume"); }
  void scanningBack() override { calls.push_back("back"); }
  void pictureRead(const std::string &text) override { calls.push_back("read " + text); }
};

class ScanAlbumPanel : public BaseScreensTest {
 protected:
  void make(ZQScanQRCodeAlbumPanel::PictureDecoder decoder) {
    auto host = std::make_unique<FakeHost>();
    host_ = host.get();
    panel_ = std::make_unique<ZQScanQRCodeAlbumPanel>(
        std::move(host),
        [this](QWidget *over) {
          overs_.push_back(over);
          return picked_;
        },
        std::move(decoder));
  }
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto &c : presenter->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }

  std::string picked_;
  std::vector<QWidget *> overs_;
  FakeHost *host_ = nullptr;
  std::unique_ptr<ZQScanQRCodeAlbumPanel> panel_;
};

TEST_F(ScanAlbumPanel, APicturesCodeGoesToTheHostAndACancelPutsTheFrameBack) {
  std::vector<std::string> decoded;
  make([&](const std::string &path, std::string *) -> std::optional<qrscan::ScannedCode> {
    decoded.push_back(path);
    return qrscan::ScannedCode{qrscan::Symbology::QR, "http://x/?SN-ALBUM"};
  });
  panel_->onEnterAlbumClick();
  EXPECT_EQ(host_->calls, (std::vector<std::string>{"pause", "back"}));
  EXPECT_TRUE(decoded.empty());
  host_->calls.clear();
  picked_ = "/pictures/sticker.png";
  panel_->onEnterAlbumClick();
  EXPECT_EQ(host_->calls, (std::vector<std::string>{"pause", "resume", "read http://x/?SN-ALBUM"}));
  EXPECT_EQ(decoded, std::vector<std::string>{"/pictures/sticker.png"});
  EXPECT_EQ(overs_, (std::vector<QWidget *>{&host_->parent, &host_->parent}));
  EXPECT_TRUE(toasts().empty());
  // A reader that found nothing hands nothing on.
  host_->calls.clear();
  panel_->albumDecoded(std::nullopt);
  EXPECT_TRUE(host_->calls.empty());
}

TEST_F(ScanAlbumPanel, AFileThePlatformReaderCannotReadGetsTheToastAndNothingElse) {
  const std::string path = testing::TempDir() + "/scan_album_panel_not_a_picture.png";
  std::ofstream(path, std::ios::binary) << "\x89PNG\r\n\x1a\n but no picture after it";
  picked_ = path;
  make(nullptr);
  panel_->onEnterAlbumClick();
  EXPECT_EQ(host_->calls, (std::vector<std::string>{"pause", "resume"}));
  EXPECT_EQ(toasts(), std::vector<std::string>{"二维码格式不正确"});
  std::remove(path.c_str());
}

}  // namespace zq_scan_qrcode_album_panel_test
