/*
 * Resolves theme colours from a built-in, changeable table and theme images from the resource
 * folder. One mutex guards the table's reads and writes. Hex texts are parsed only when a colour
 * is read, so a bad text is accepted when set and shows up later as the clear colour.
 */
#include "app/kit/ui/zq_base_theme_lookup.h"

#include <QFile>
#include <QPainter>
#include <map>
#include <mutex>

#include "platform/foundation/paths.h"

namespace {

std::mutex gMutex;

std::map<std::string, std::string> &colours() {
  static std::map<std::string, std::string> table = {
      {"navigation.backgroundcolor.portrait", "#4d97e4"},
      {"navigation.backgroundcolor.landscape", "#000000"},
      {"navigation.button.highlighted.color", "#3a7fc8"},
  };
  return table;
}

}  // namespace

QColor ZQBaseThemeLookup::themeColorWithName(const std::string &key) {
  // The text is copied out under the lock and parsed after its release; an unknown key leaves it
  // empty, which parses to clear.
  std::string hex;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    auto it = colours().find(key);
    if (it != colours().end()) hex = it->second;
  }
  return colorWithHexString(hex);
}

void ZQBaseThemeLookup::setThemeColor(const std::string &key, const std::string &hex) {
  std::lock_guard<std::mutex> lock(gMutex);
  colours()[key] = hex;
}

QPixmap ZQBaseThemeLookup::themeImageWithName(const std::string &name) {
  const QString path = QString::fromStdString(platform::Paths::resourcePath() + "/" + name);
  QPixmap image;
  if (QFile::exists(path)) image.load(path);
  if (image.isNull() && name == "navigation_background.png") {
    image = QPixmap(8, 8);
    // Goes through the table, so a colour set by setThemeColor shows here too.
    image.fill(themeColorWithName("navigation.backgroundcolor.portrait"));
  }
  return image;
}

QColor ZQBaseThemeLookup::colorWithHexString(const std::string &hex) {
  QString text = QString::fromStdString(hex).trimmed().toUpper();
  if (text.startsWith("0X")) {
    text = text.mid(2);
  } else if (text.startsWith('#')) {
    text = text.mid(1);
  }
  bool ok = false;
  const uint value = text.toUInt(&ok, 16);
  if (!ok) return QColor(Qt::transparent);
  // Six digits carry no alpha, so full opacity is added: 4D97E4 becomes FF4D97E4. Eight digits
  // such as 804D97E4 keep their leading 80 as alpha.
  if (text.size() == 6) return QColor::fromRgb(value | 0xff000000u);
  if (text.size() == 8) return QColor::fromRgba(value);
  return QColor(Qt::transparent);
}
