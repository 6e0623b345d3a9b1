/*
 * Converts the kit's colours to QColor and loads pictures from the resource folder or the current
 * theme. A picture whose path comes back empty gives a null pixmap, without trying to load
 * anything.
 */
#include "app/kit/screens/zq_kit_colors.h"

#include "app/kit/zq_color.h"
#include "app/kit/zq_theme_manager.h"
#include "platform/foundation/paths.h"

QColor toQColor(platform::Rgba c) { return QColor(c.r, c.g, c.b, c.a); }

QColor colorWithHexString(const std::string &text) {
  return toQColor(ZQColor::colorWithHexString(text));
}

QColor themeColorWithName(const std::string &key) {
  return toQColor(ZQThemeManager::sharedInstance().themeColorWithName(key));
}

QPixmap imageNamed(const QString &name) {
  if (name.isEmpty()) return {};
  std::string file = name.toStdString();
  // A name holding a dot anywhere is used as it stands: "bell" becomes "bell.png", while
  // "bell.jpg" stays.
  if (file.find('.') == std::string::npos) file += ".png";
  const std::string path = platform::Paths::resource(file);
  return path.empty() ? QPixmap() : QPixmap(QString::fromStdString(path));
}

QPixmap themeImageWithName(const QString &name) {
  const std::string path = ZQThemeManager::sharedInstance().themeImageWithName(name.toStdString());
  return path.empty() ? QPixmap() : QPixmap(QString::fromStdString(path));
}
