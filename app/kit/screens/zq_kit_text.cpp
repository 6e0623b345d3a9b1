#include "app/kit/screens/zq_kit_text.h"

#include "app/text/zq_app_string_table.h"
#include "platform/foundation/localizer.h"

namespace {

// In place before the first screen asks for a text: every program with
// screens has it, whether or not a language's table is loaded.
[[maybe_unused]] const bool kKitAppStringTable = ZQAppStringTable::install();

}  // namespace

QString localizedText(const char *key) {
  return QString::fromStdString(platform::Localizer::localizedString(key));
}

QFont systemFontOfSize(int pixels, bool bold) {
  QFont font;
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}
