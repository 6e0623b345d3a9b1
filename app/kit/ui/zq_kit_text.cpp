/*
 * Small text helpers for widgets: localised strings as QString, and the default font at a pixel
 * size.
 */
#include "app/kit/ui/zq_kit_text.h"

#include "platform/foundation/localizer.h"

QString localizedText(const char *key) {
  return QString::fromStdString(platform::Localizer::localizedString(key));
}

QFont systemFontOfSize(int pixels, bool bold) {
  QFont font;
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}
