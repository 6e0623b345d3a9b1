#pragma once
// Picking a picture file instead of the QR scanner's camera: the picker
// (by default Qt's file dialog in the user's pictures folder) opens over
// the screen with the scan line stopped, the code read in the picked file
// goes to the screen, a file without one gets the reader's own toast, and
// a cancelled pick puts the scanning frame back. Main thread only.

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/qrscan/qr_scanner.h"

class ZQScanQRCodeAlbumPanel {
 public:
  // A picture file picked over the screen; "" when cancelled.
  using PicturePicker = std::function<std::string(QWidget *over)>;
  using PictureDecoder = std::function<std::optional<platform::qrscan::ScannedCode>(
      const std::string &path, std::string *error)>;

  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // What the picker opens over.
    virtual QWidget *panelParent() = 0;
    // The scan line stops while the picker is open and moves again after.
    virtual void pauseScanLine() = 0;
    virtual void resumeScanLine() = 0;
    // The pick was cancelled: the scanning frame over the picture again.
    virtual void scanningBack() = 0;
    virtual void pictureRead(const std::string &text) = 0;
  };

  // A null `picker` is the file dialog, a null `decoder` platform/qrscan's
  // picture reader.
  ZQScanQRCodeAlbumPanel(std::unique_ptr<Host> host, PicturePicker picker, PictureDecoder decoder);

  // The album button.
  void onEnterAlbumClick();
  // What the reader found; nothing is ignored.
  void albumDecoded(const std::optional<std::string> &text);
  void albumCancelled();

 private:
  std::unique_ptr<Host> host_;
  PicturePicker picker_;
  PictureDecoder decoder_;
};
