/*
 * Measures labels and builds the styles of the standard buttons and labels. Sizes are taken from
 * the metrics passed in and nothing is kept between calls, so a style has to be asked for again
 * when the metrics change.
 */
#include "app/wifi/zq_wifi_add_dev_styles.h"

#include "app/kit/zq_kit_palette.h"

double zqWiFiLabelHeight(const ZQWiFiTextMeasure &measure, const std::string &text,
                         const ZQWiFiFont &font, double width) {
  // Without a measure the height counts as 0 and the result is 1; a measured 14.4 gives 15.4.
  return (measure ? measure(text, font, width, kZQWiFiUnbounded).height : 0) + 1;
}

double zqWiFiLabelWidth(const ZQWiFiTextMeasure &measure, const std::string &text,
                        const ZQWiFiFont &font, double height) {
  return (measure ? measure(text, font, kZQWiFiUnbounded, height).width : 0) + 1;
}

ZQWiFiButtonStyle zqWiFiButtonStyle(ZQWiFiButtonKind kind, const ZQWiFiAddDevMetrics &m) {
  // A kind sets only what it needs; a colour left unset stays an empty optional, which means none
  // and not black.
  ZQWiFiButtonStyle s;
  switch (kind) {
    case ZQWiFiButtonKind::FullColor:
      s.font.size = m.h(15);
      s.titleColor = ZQKitPalette::kWhite;
      s.fillColor = ZQKitPalette::kAccent;
      s.disabledFillColor = ZQKitPalette::kFaint;
      s.pictureWidth = m.h(230);
      s.pictureHeight = m.h(40);
      s.cornerRadius = m.h(20);
      break;
    case ZQWiFiButtonKind::LineBorder:
      s.font.size = m.h(15);
      s.titleColor = ZQKitPalette::kAccent;
      s.disabledTitleColor = ZQKitPalette::kFaint;
      s.borderColor = ZQKitPalette::kAccent;
      s.borderWidth = m.h(2);
      s.cornerRadius = m.h(20);
      break;
    case ZQWiFiButtonKind::Notice: s.font.size = m.h(14); break;
  }
  return s;
}

ZQWiFiLabelStyle zqWiFiLabelStyle(ZQWiFiLabelKind kind, const ZQWiFiAddDevMetrics &m) {
  ZQWiFiLabelStyle s;
  s.textColor = ZQKitPalette::kListText;
  switch (kind) {
    case ZQWiFiLabelKind::Bold:
      // Replaces the whole font, while the other kinds change only the size and so keep the system
      // font.
      s.font = {m.h(15), true, "Helvetica-Bold"};
      s.centred = true;
      break;
    case ZQWiFiLabelKind::Normal: s.font.size = m.h(14); break;
    case ZQWiFiLabelKind::LightNormal: s.font.size = m.h(13); break;
    case ZQWiFiLabelKind::Gray:
      s.font.size = m.h(14);
      s.textColor = ZQKitPalette::kHint;
      break;
  }
  return s;
}
