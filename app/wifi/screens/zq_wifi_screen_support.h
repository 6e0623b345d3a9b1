#pragma once
// What every Wi-Fi set-up screen shares on Qt: the metrics of the screen
// of the moment, the layouts' frames onto widgets, the pictures by name and
// the looks of the flow's buttons.

#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

#include "app/panes/zq_live_screen_layout.h"
#include "app/wifi/zq_wifi_add_dev_metrics.h"

class QPushButton;
class QWidget;

// The screen `widget` is on now: its window's size (the key window's while
// `widget` is null, the default window's when there is none), the display
// mode and whether the status bar lies in landscape.
ZQWiFiAddDevMetrics zqWiFiScreenMetrics(const QWidget *widget);

// How a frame becomes whole points: its edges rounded, so that neighbours
// still meet; or its origin and its size each rounded, as the LAN and
// finished pages have always placed their views.
enum class ZQWiFiRounding { Edges, OriginAndSize };
// A layout's frame as a widget rectangle.
QRect zqWiFiRect(const zq_live::ZQLiveRect &frame, ZQWiFiRounding rounding = ZQWiFiRounding::Edges);
// `view` (when there is one) moved and sized to `frame`.
void zqWiFiPlace(QWidget *view, const zq_live::ZQLiveRect &frame,
                 ZQWiFiRounding rounding = ZQWiFiRounding::Edges);

// The picture `name`: the theme's, else the bundle's, else the one compiled
// into the library (wifi_pictures.h), fitted into `size` points at
// `pixelRatio` (as it is for an empty `size`); else the stand-in drawn for that name (the step
// views', the older pages' and the configuration screen's own, one table);
// null for a name with neither.
QPixmap zqWiFiPicture(const QString &name, QSize size, double pixelRatio = 1);

// The theme colour the flow's titles and frames take (the palette's accent
// without a theme).
QString zqWiFiThemeColour();

// The flow's filled button: a white title on `colour` with corners of
// `radius`, the palette's disabled fill while disabled (its title kept white when
// `whiteWhenDisabled`).
void zqWiFiFilledButton(QPushButton *button, const QString &colour, int radius, int fontPixels,
                        bool whiteWhenDisabled = false);
// The filled button's colour becomes `colour`; the rest of its look stays.
void zqWiFiSetFilledColour(QPushButton *button, const QString &colour);
// The flow's outlined button: title and 2-point frame in the theme colour on
// `background`, round ends, the same when pressed.
void zqWiFiOutlinedButton(QPushButton *button, int fontPixels,
                          const QString &background = "transparent");

// The close cross of a page's own bar, 44 points square: the "✕" glyph of
// the LAN and finished pages, or the access point page's drawn cross.
enum class ZQWiFiCrossLook { Glyph, Drawn };
QPushButton *zqWiFiCloseCross(QWidget *bar, const char *objectName, ZQWiFiCrossLook look);
// The cross at the bottom right of `bar`, `rightInset` in from its edge.
void zqWiFiPlaceCloseCross(QPushButton *close, QWidget *bar, int rightInset);
