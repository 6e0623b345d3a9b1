#pragma once
// The newer flow's standard buttons and labels without widgets: fonts, text
// colours, borders and corner radii at the screen of the moment, and the
// text measures the step layouts use (a callback measures the text in the
// font; the screens give Qt's font metrics, the tests a fixed rule).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/wifi/zq_wifi_add_dev_metrics.h"

struct ZQWiFiFont {
  double size = 14;
  bool bold = false;
  std::string family;  // empty: the system font
};

struct ZQWiFiTextSize {
  double width = 0, height = 0;
};

// The bounding box of `text` in `font`, wrapped inside `maxWidth`, the
// lines' origins counted (as the phone's line-fragment-origin option).
using ZQWiFiTextMeasure = std::function<ZQWiFiTextSize(
    const std::string &text, const ZQWiFiFont &font, double maxWidth, double maxHeight)>;

// The largest float: the unbounded side of a measuring box.
constexpr double kZQWiFiUnbounded = 3.4028234663852886e38;

// The measured height at `width`, plus 1.
double zqWiFiLabelHeight(const ZQWiFiTextMeasure &measure, const std::string &text,
                         const ZQWiFiFont &font, double width);
// The measured width at `height`, plus 1.
double zqWiFiLabelWidth(const ZQWiFiTextMeasure &measure, const std::string &text,
                        const ZQWiFiFont &font, double height);

enum class ZQWiFiButtonKind { FullColor, LineBorder, Notice };
enum class ZQWiFiLabelKind { Bold, Normal, LightNormal, Gray };

struct ZQWiFiButtonStyle {
  ZQWiFiFont font;
  // Palette colours.
  std::optional<std::uint32_t> titleColor;          // normal state; none for Notice: the theme's
  std::optional<std::uint32_t> disabledTitleColor;  // none when the state keeps the normal one
  // The filled button's one-colour pictures, made at pictureWidth x
  // pictureHeight and stretched.
  std::optional<std::uint32_t> fillColor, disabledFillColor;
  double pictureWidth = 0, pictureHeight = 0;
  std::optional<std::uint32_t> borderColor;
  double borderWidth = 0;
  double cornerRadius = 0;
};

struct ZQWiFiLabelStyle {
  ZQWiFiFont font;
  std::uint32_t textColor = 0;  // a palette colour
  bool centred = false;         // else natural alignment
};

// The theme key of the notice button's title and of links.
constexpr const char *kZQWiFiThemeColorKey = "navigation.backgroundcolor.portrait";

ZQWiFiButtonStyle zqWiFiButtonStyle(ZQWiFiButtonKind kind, const ZQWiFiAddDevMetrics &m);
ZQWiFiLabelStyle zqWiFiLabelStyle(ZQWiFiLabelKind kind, const ZQWiFiAddDevMetrics &m);
