#include "app/devices/screens/zq_scan_qrcode_album_panel.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

#include "app/devices/zq_scan_qrcode_dispatch.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/foundation/application.h"
#include "platform/ui/file_dialog_words.h"

namespace zq_scan_qrcode_album_panel {

// The desktop's album: the user's pictures folder (XDG), else the home;
// never the folder the program happened to start in.
QString albumFolder() {
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (!pictures.isEmpty() && QDir(pictures).exists()) return pictures;
  return QDir::homePath();
}

// A picture file of the album, asked in Qt's own dialog in the app's words
// and titled with the app's name as its other dialogs are; "" when cancelled.
std::string askAlbumPicture(QWidget *over) {
  const platform::ui::FileDialogWords words;
  const QString pictures = localizedText("图片") + QStringLiteral(" (*.png *.jpg *.jpeg)");
  const QString title = QString::fromStdString(platform::Application::displayName());
  return QFileDialog::getOpenFileName(over, title, albumFolder(), pictures).toStdString();
}

}  // namespace zq_scan_qrcode_album_panel

ZQScanQRCodeAlbumPanel::ZQScanQRCodeAlbumPanel(std::unique_ptr<Host> host, PicturePicker picker,
                                               PictureDecoder decoder)
    : host_(std::move(host)), picker_(std::move(picker)), decoder_(std::move(decoder)) {}

void ZQScanQRCodeAlbumPanel::onEnterAlbumClick() {
  host_->pauseScanLine();
  QWidget *over = host_->panelParent();
  const std::string path =
      picker_ ? picker_(over) : zq_scan_qrcode_album_panel::askAlbumPicture(over);
  if (path.empty()) {
    albumCancelled();
    return;
  }
  std::string error;
  const auto code =
      decoder_ ? decoder_(path, &error) : platform::qrscan::decodePictureFile(path, &error);
  host_->resumeScanLine();
  if (!code) {
    // The album reader's own answer to a picture without a code.
    QMTKToast::showWithText(localizedText(zqdevices::kZQBadQRCode).toStdString());
    return;
  }
  albumDecoded(code->text);
}

void ZQScanQRCodeAlbumPanel::albumDecoded(const std::optional<std::string> &text) {
  if (text) host_->pictureRead(*text);
}

void ZQScanQRCodeAlbumPanel::albumCancelled() { host_->scanningBack(); }
