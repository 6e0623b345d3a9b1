// The live screen's drawn pictures on one sheet, each on a tile of the kind
// of bar it sits on with its name under it, so that they can be looked over.
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <algorithm>

#include "app/live/shots/live_shots.h"
#include "app/panes/screens/zq_live_view_pictures.h"
#include "platform/ui/registry.h"

namespace {

// Paints every picture that zqLiveViewPictureNames() lists into one pixmap, ten to a row, and
// shows it in a label. A picture's place follows from its index in that list, and the list's
// length sets the sheet's height. Within a cell, the tile starts 4 down and is 56 high, and the
// name gets 46 below it, which just fits the cell height of 112; changing one of these means
// checking the others.
constexpr int kPicSheetColumns = 10;
constexpr int kPicSheetCell = 100;
constexpr int kPicSheetCellHeight = 112;
constexpr int kPicSheetTile = 56;
constexpr int kPicSheetMargin = 10;

QSize picSheetSize() {
  const int count = static_cast<int>(zqLiveViewPictureNames().size());
  // Rounds up so that a part-filled last row gets its full height: 23 names give (23 + 9) / 10 = 3
  // rows and 20 give 2. Three rows make a sheet of 1020 x 356.
  const int rows = (count + kPicSheetColumns - 1) / kPicSheetColumns;
  return {2 * kPicSheetMargin + kPicSheetColumns * kPicSheetCell,
          2 * kPicSheetMargin + rows * kPicSheetCellHeight};
}

// A white picture is drawn for a dark bar: its tile is dark.
bool picSheetIsLight(const QPixmap &picture) {
  const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
  // Lightness is averaged with alpha as the weight, so clear pixels around an icon do not count
  // and soft edges count in part. A fully clear picture has weight 0, which skips the division and
  // gives a white tile.
  double weight = 0, light = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      weight += c.alphaF();
      light += c.alphaF() * c.lightnessF();
    }
  return weight > 0 && light / weight > 0.8;
}

QWidget *picSheet() {
  const QSize size = picSheetSize();
  const qreal ratio = std::max<qreal>(1.0, qGuiApp->devicePixelRatio());
  // The pixmap is made in device pixels and then given the ratio, so all drawing below stays in
  // logical units. At ratio 2, 1020 x 356 becomes 2040 x 712 pixels.
  QPixmap sheet(size * ratio);
  sheet.setDevicePixelRatio(ratio);
  sheet.fill(QColor(0xf2, 0xf3, 0xf7));
  QPainter p(&sheet);
  p.setRenderHint(QPainter::Antialiasing);
  QFont font;
  font.setPixelSize(10);
  p.setFont(font);
  const std::vector<std::string> &names = zqLiveViewPictureNames();
  for (size_t i = 0; i < names.size(); ++i) {
    const QRect cell(kPicSheetMargin + static_cast<int>(i % kPicSheetColumns) * kPicSheetCell,
                     kPicSheetMargin + static_cast<int>(i / kPicSheetColumns) * kPicSheetCellHeight,
                     kPicSheetCell, kPicSheetCellHeight);
    const QPixmap picture = zqLiveViewPicture(names[i]);
    const QRect tile(cell.center().x() - kPicSheetTile / 2, cell.top() + 4, kPicSheetTile,
                     kPicSheetTile);
    p.setPen(QColor(0xd0, 0xd0, 0xd0));
    p.setBrush(picSheetIsLight(picture) ? QColor(0x35, 0x35, 0x35) : QColor(Qt::white));
    p.drawRoundedRect(tile, 6, 6);
    // The logical size keeps a high-resolution picture at its intended size on the tile, and does
    // not enlarge it by its pixel ratio.
    const QSize shown = picture.deviceIndependentSize().toSize();
    p.drawPixmap(QRect(tile.center() - QPoint(shown.width() / 2, shown.height() / 2), shown),
                 picture);
    p.setPen(QColor(0x33, 0x33, 0x33));
    p.drawText(QRect(cell.left() + 2, tile.bottom() + 4, cell.width() - 4, 46),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere,
               QString::fromStdString(names[i]));
  }
  p.end();
  auto *label = new QLabel;
  label->resize(size);
  label->setPixmap(sheet);
  return label;
}

}  // namespace

void registerLivePicturesShots() {
  // picSheetSize() runs here at registration and again inside picSheet(); both read the same name
  // list, so the registered size matches the sheet.
  platform::ui::ShotRegistry::add({"live.pictures", picSheet, picSheetSize()});
}
