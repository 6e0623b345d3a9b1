// The search panels' pictures: the theme's or the bundle's, else drawn on
// the size asked for.
#include "app/playback/widgets/zq_record_calendar_pictures.h"

#include <QGuiApplication>
#include <algorithm>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/playback/widgets/zq_record_bar_pictures.h"

namespace {

// Draws the panels' own pictures. The caller has already replaced an empty size, and a name not
// listed here gives a null pixmap.
QPixmap calendarPicsDrawn(const std::string &name, QSize size) {
  const auto icon = [size](ZQKitIcon glyph, const QColor &ink) {
    const qreal ratio = std::max<qreal>(1.0, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
    return ZQKitPictures::icon(glyph, size, ink, ratio);
  };
  const QColor hint = ZQKitStyle::colour(ZQKitPalette::kHint);
  if (name == "playback_calendar_left") return icon(ZQKitIcon::kCalendarLeft, hint);
  if (name == "playback_calendar_right") return icon(ZQKitIcon::kCalendarRight, hint);
  if (name == "close_calendar") return icon(ZQKitIcon::kCalendarClose, hint);
  if (name == "checked_normal")
    return icon(ZQKitIcon::kCalendarBox, ZQKitStyle::colour(ZQKitPalette::kFaint));
  if (name == "checked_selected")
    return icon(ZQKitIcon::kCalendarBoxTicked, zqRecordCalendarThemeColour());
  return {};
}

}  // namespace

QColor zqRecordCalendarThemeColour() {
  const QColor theme = themeColorWithName("navigation.backgroundcolor.portrait");
  // Both checks are needed: an invalid QColor still reports full alpha, and a valid one can be
  // fully transparent.
  return theme.isValid() && theme.alpha() > 0 ? theme
                                              : ZQKitStyle::colour(ZQKitPalette::kThemeBlue);
}

QPixmap zqRecordCalendarPicture(const std::string &name, QSize size) {
  // This runs before the search button's names are passed on, so they default to 30 by 30 here and
  // not to the tool bar's 44.
  if (size.isEmpty()) size = QSize(30, 30);
  // These four names are looked up in the theme, the others in the bundle.
  const bool themed = name == "time_select_selected" || name == "checked_selected" ||
                      name == "playback_calendar_left" || name == "playback_calendar_right";
  QPixmap picture = themed ? themeImageWithName(QString::fromStdString(name))
                           : imageNamed(QString::fromStdString(name));
  // A supplied picture is returned at its own size; `size` applies only to the drawn ones.
  if (!picture.isNull()) return picture;
  // The search button's pictures are the tool bar's: one drawing a name.
  if (name.rfind("time_select", 0) == 0) return zqRecordBarPicture(name, size);
  return calendarPicsDrawn(name, size);
}
