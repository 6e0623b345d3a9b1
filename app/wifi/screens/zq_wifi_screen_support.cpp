#include "app/wifi/screens/zq_wifi_screen_support.h"

#include <QPushButton>
#include <QWidget>
#include <cmath>
#include <functional>
#include <vector>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/wifi/screens/wifi_pictures.h"
#include "app/wifi/screens/zq_wifi_configuration_pictures.h"
#include "app/wifi/screens/zq_wifi_older_flow_page.h"
#include "app/wifi/screens/zq_wifi_step_support.h"
#include "platform/ui/screen_metrics.h"

ZQWiFiAddDevMetrics zqWiFiScreenMetrics(const QWidget *widget) {
  using platform::ui::ScreenMetrics;
  const QWidget *window = widget ? widget->window() : zqkit::keyWindow();
  // A window that has not been laid out may have an empty size; the default size keeps the layouts
  // from working with zero.
  const QSize size =
      window && !window->size().isEmpty() ? window->size() : platform::ui::kDefaultWindowSize;
  ZQWiFiAddDevMetrics m;
  m.screen.width = size.width();
  m.screen.height = size.height();
  // Without a known display mode the two mode fields keep the defaults of the struct.
  if (const auto mode = ScreenMetrics::modePixelSize()) {
    m.screen.modeWidth = mode->width();
    m.screen.modeHeight = mode->height();
  }
  // Orientation comes from the status bar and not from comparing width with height, so the two can
  // differ while a turn is under way.
  m.isLand = ScreenMetrics::isLandscape(ScreenMetrics::statusBarOrientation(window));
  return m;
}

QRect zqWiFiRect(const zq_live::ZQLiveRect &frame, ZQWiFiRounding rounding) {
  if (rounding == ZQWiFiRounding::OriginAndSize)
    return QRect(qRound(frame.x), qRound(frame.y), qRound(frame.width), qRound(frame.height));
  // A frame from 10.4 to 30.8 becomes 10 to 31, and a neighbour starting at 30.8 also starts at
  // 31. Rounding origin and size apart would give 10 plus 20, which ends at 30 and leaves a gap of
  // one point.
  const int left = static_cast<int>(std::lround(frame.x));
  const int top = static_cast<int>(std::lround(frame.y));
  const int right = static_cast<int>(std::lround(frame.right()));
  const int bottom = static_cast<int>(std::lround(frame.bottom()));
  return QRect(left, top, right - left, bottom - top);
}

void zqWiFiPlace(QWidget *view, const zq_live::ZQLiveRect &frame, ZQWiFiRounding rounding) {
  if (view) view->setGeometry(zqWiFiRect(frame, rounding));
}

namespace {

struct ZQWiFiStandIn {
  QString name;
  std::function<QPixmap(QSize size, double pixelRatio)> draw;
};

// Every stand-in under its picture's name. The step views' are drawn at the
// pixel ratio asked for; the older pages' at one; the configuration
// screen's always at two.
const std::vector<ZQWiFiStandIn> &zqWiFiStandIns() {
  // Built at the first call and then shared. The lambdas keep plain pointers to the names, which
  // is sound because string literals live as long as the program.
  static const std::vector<ZQWiFiStandIn> table = [] {
    std::vector<ZQWiFiStandIn> t;
    for (const char *name : {"return", "close", "playback_calendar_right", "dark_text", "open_eye",
                             "scan", "wifi_recover_base", "wifi_prepare_base", "wifiSignal",
                             "checkBtn_normal", "checkBtn_selected", "actCode_example"})
      t.push_back({name, [name](QSize size, double ratio) {
                     // A size of 24 by 24 at ratio 2 asks for 48 by 48 pixels, and the ratio set
                     // below makes that 24 points again. An empty size asks for 72 pixels whatever
                     // the ratio.
                     QPixmap pm = zq_wifi_steps::stepStandIn(
                         name, size.isEmpty() ? QSize(72, 72) : size * ratio);
                     pm.setDevicePixelRatio(ratio);
                     return pm;
                   }});
    for (const char *name :
         {"addTypeImg", "wifi_help", "marquee_Select", "checked_selected", "wifi_security_hide",
          "wifi_security_show", "devScanAddModeImg", "apHotspotAddModeImg"})
      t.push_back({name, [name](QSize size, double) { return zqWiFiPagesStandIn(name, size); }});
    for (int i = 1; i <= 25; ++i)
      t.push_back({QString("wifi_open%1.png").arg(i),
                   [i](QSize size, double) { return zqWiFiOpenFrameStandIn(i, size); }});
    t.push_back({"eye_open", [](QSize size, double) { return zqWiFiRevealStandIn(true, size); }});
    t.push_back({"eye_close", [](QSize size, double) { return zqWiFiRevealStandIn(false, size); }});
    t.push_back({"箭头右", [](QSize size, double) { return zqWiFiChevronStandIn(size); }});
    return t;
  }();
  return table;
}

}  // namespace

QPixmap zqWiFiPicture(const QString &name, QSize size, double pixelRatio) {
  // The order is the precedence: a theme can replace a bundled picture, and a bundled one the
  // compiled one.
  QPixmap pm = themeImageWithName(name);
  if (pm.isNull()) pm = imageNamed(name);
  if (pm.isNull()) pm = wifiPicture(name);
  if (!pm.isNull()) {
    // Scaling works in pixels and keeps the proportions: a 100 by 50 picture for 24 by 24 points
    // at ratio 2 becomes 48 by 24 pixels, shown as 24 by 12 points. With an empty size the pixels
    // stay, but the ratio still applies.
    if (!size.isEmpty())
      pm = pm.scaled(size * pixelRatio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    pm.setDevicePixelRatio(pixelRatio);
    return pm;
  }
  // Names must match exactly, including the ".png" that the numbered frames carry.
  for (const ZQWiFiStandIn &s : zqWiFiStandIns())
    if (s.name == name) return s.draw(size, pixelRatio);
  return {};
}

QString zqWiFiThemeColour() {
  const QColor theme = themeColorWithName("navigation.backgroundcolor.portrait");
  // QColor::name() gives #rrggbb, so any transparency in the theme colour is dropped.
  return theme.isValid() ? theme.name() : ZQKitStyle::hex(ZQKitPalette::kAccent);
}

void zqWiFiFilledButton(QPushButton *button, const QString &colour, int radius, int fontPixels,
                        bool whiteWhenDisabled) {
  // Kept as dynamic properties because a style sheet can only be replaced as a whole; a later
  // change of colour needs these three to rebuild it.
  button->setProperty("cornerRadius", radius);
  button->setProperty("fontPixels", fontPixels);
  button->setProperty("whiteWhenDisabled", whiteWhenDisabled);
  zqWiFiSetFilledColour(button, colour);
}

// Meant for a button that already carries the properties of zqWiFiFilledButton. On one without
// them the reads give 0 and false, so the sheet would have a radius and a font size of 0.
void zqWiFiSetFilledColour(QPushButton *button, const QString &colour) {
  const bool white = button->property("whiteWhenDisabled").toBool();
  button->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { background: %1; color: $white; border: none;"
                        " border-radius: %2px; font-size: %3px; }"
                        " QPushButton:disabled { background: $disabledFill;%4 }")
          .arg(colour)
          .arg(button->property("cornerRadius").toInt())
          .arg(button->property("fontPixels").toInt())
          .arg(white ? " color: " + ZQKitStyle::hex(ZQKitPalette::kWhite) + ";" : QString()));
}

void zqWiFiOutlinedButton(QPushButton *button, int fontPixels, const QString &background) {
  // The pressed state is named beside the normal one so that pressing does not change the look.
  // The two-string arg fills %1 and %2 in one go, and %1 stands for both title and frame.
  button->setStyleSheet(
      ZQKitStyle::sheet("QPushButton, QPushButton:pressed { color: %1; background: %2;"
                        " border: 2px solid %1; border-radius: $roundButtonRadius; font-size: %3px;"
                        " padding: 0 12px; }")
          .arg(zqWiFiThemeColour(), background)
          .arg(fontPixels));
}

namespace {

QIcon zqWiFiDrawnCross() {
  return ZQKitPictures::qicon(ZQKitIcon::kCrossSmall, QSize(22, 22), Qt::white, 2.0);
}

}  // namespace

// The cross belongs to `bar`. The caller still has to connect its click and to place it.
QPushButton *zqWiFiCloseCross(QWidget *bar, const char *objectName, ZQWiFiCrossLook look) {
  const bool glyph = look == ZQWiFiCrossLook::Glyph;
  auto *close = new QPushButton(glyph ? QString::fromUtf8("✕") : QString(), bar);
  close->setObjectName(objectName);
  close->setFlat(true);
  if (glyph) {
    close->setStyleSheet(
        ZQKitStyle::sheet("QPushButton { background: transparent; color: $white; border: none; "
                          "font-size: $displaySize; }"));
  } else {
    close->setIcon(zqWiFiDrawnCross());
    close->setIconSize(QSize(22, 22));
    zqSetRole(close, "plainButton");
  }
  // Sized here because zqWiFiPlaceCloseCross works from the button's own width and height.
  close->resize(44, 44);
  return close;
}

void zqWiFiPlaceCloseCross(QPushButton *close, QWidget *bar, int rightInset) {
  // Uses the bar's size of the moment, so it has to be called again after the bar is resized. In a
  // bar of 375 by 64 with no inset the 44-point cross lands at 331, 20.
  close->move(bar->width() - rightInset - close->width(), bar->height() - close->height());
  close->raise();
}
