/*
 * Supplies pictures by name and cuts thumbnails to their cells. A lookup asks the theme first and
 * falls back to an icon drawn in the kit's colours, so callers need not know which of the two they
 * got.
 */
#include "app/file_cells/screens/zq_files_pictures.h"

#include <map>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"

// ------------------------------------------------------------ thumbnails

QPixmap zqAspectFill(const QPixmap &picture, QSize size) {
  // A null picture or an empty size comes back unchanged, so no scaling is tried before the first
  // layout.
  if (picture.isNull() || size.isEmpty()) return picture;
  // Expands until both sides cover the target, then cuts the middle: 400x200 into 100x100 scales
  // to 200x100 and drops 50 pixels at the left and right.
  const QPixmap scaled =
      picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  return scaled.copy((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2,
                     size.width(), size.height());
}

// ------------------------------------------------------------ pictures

namespace {

QPixmap galleryDrawnPicture(const QString &name, QSize size) {
  // An empty size would leave nothing to draw, so 24 by 24 stands in.
  if (!size.isValid() || size.isEmpty()) size = QSize(24, 24);
  const QColor blue = ZQKitStyle::colour(ZQKitPalette::kBrightBlue);
  const QColor grey = ZQKitStyle::colour(ZQKitPalette::kBarButtonOff);
  if (name == "warning_notice_bitmap.png" || name == "placeholder")
    return ZQKitPictures::icon(ZQKitIcon::kPicturePlaceholder, size, Qt::white);
  if (name == "no_file")
    return ZQKitPictures::icon(ZQKitIcon::kNoFile, size,
                               ZQKitStyle::colour(ZQKitPalette::kNoFileGrey));
  if (name == "selected_file_2") return ZQKitPictures::icon(ZQKitIcon::kFileSelected, size, blue);
  if (name == "unselected_file")
    return ZQKitPictures::icon(ZQKitIcon::kFileUnselected, size,
                               ZQKitStyle::colour(ZQKitPalette::kBlack, 60));
  if (name == "play_mark") return ZQKitPictures::icon(ZQKitIcon::kPlayMark, size, Qt::white);
  if (name.endsWith("_selected") || name.endsWith("_normal")) {
    // The edit bar's marks: blue when enabled, grey otherwise; a name the
    // bar does not know shows the bin.
    static const std::map<QString, ZQKitIcon> marks = {
        {"selectall", ZQKitIcon::kFileSelectAll},
        {"share", ZQKitIcon::kFileShare},
        {"export", ZQKitIcon::kFileExport},
        {"delete", ZQKitIcon::kFileDelete},
        {"time_alarm", ZQKitIcon::kFileTimeAlarm},
        {"picture_alarm", ZQKitIcon::kFilePictureAlarm},
        {"video_alarm", ZQKitIcon::kFileVideoAlarm},
    };
    // Cuts at the last underscore because the keys may hold one themselves: "time_alarm_selected"
    // gives "time_alarm", where the first underscore would give "time".
    const auto mark = marks.find(name.left(name.lastIndexOf('_')));
    return ZQKitPictures::icon(mark != marks.end() ? mark->second : ZQKitIcon::kFileDelete, size,
                               name.endsWith("_selected") ? blue : grey);
  }
  // An unknown name without a known ending yields a null pixmap, which shows as no picture.
  return QPixmap();
}

}  // namespace

QPixmap zqGalleryPicture(const QString &name, QSize size) {
  QPixmap theme = themeImageWithName(name);
  // A theme picture is stretched to exactly the asked size without keeping its proportions: 48x24
  // asked for at 24x24 comes out squeezed. An empty size returns it at its own size.
  if (!theme.isNull()) return size.isEmpty() ? theme : theme.scaled(size);
  return galleryDrawnPicture(name, size);
}
