#pragma once
// The theme values the base screens read, until the theme manager is joined
// in: the colours of a small built-in table by key, theme images by file
// name from the resource folder, and a local reading of hex colour texts.
// Tests and screenshots may set a colour.

#include <QColor>
#include <QPixmap>
#include <string>

class ZQBaseThemeLookup {
 public:
  // The colour of the key; the clear colour for an unknown key.
  static QColor themeColorWithName(const std::string &key);
  static void setThemeColor(const std::string &key, const std::string &hex);
  // The image file of that name in the resource folder. The navigation
  // background, when no file is there, is a plain image of the main theme
  // colour, so that a bar never draws see-through.
  static QPixmap themeImageWithName(const std::string &name);
  // "#RRGGBB", "RRGGBB", "0XRRGGBB" (trimmed, any case), or eight digits with
  // the alpha first; anything else is the clear colour.
  static QColor colorWithHexString(const std::string &hex);
};
