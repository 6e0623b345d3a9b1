#pragma once
// The app's own Chinese string table: the texts behind the keys that name a
// text rather than spell it ("WiFi添加问题诊断提示语1" is a hint's name, not
// its words). It is in place before any screen asks for a text, under every
// language (a language's own table still wins), so a user never reads a
// key's name. Keys that are their own Chinese text need no entry.

#include <string>

#include "platform/foundation/localizer.h"

class ZQAppStringTable {
 public:
  static const platform::Localizer::Table &chinese();
  // The English of some of those names, for the pages an English desktop
  // reads in English (the daylight-saving page); it makes English no
  // language in use, so every other screen stays as it was.
  static const platform::Localizer::Table &english();
  // Hands the table to the localised-string lookup; answers true. The
  // screens' text lookup (app/kit/screens/zq_kit_text.cpp) runs it at start-up.
  static bool install();
  // Whether `key` reads as a name rather than as a text: a constant-style
  // name ("ENABLE-DISABLE-NOTIFICATIONS", "Guide") or a Chinese name ending in
  // a hint's, a field's or a (numbered) hint's mark ("…提示语1", "…字段",
  // "…统计提示", "…提示信息"). Such a key must have an entry.
  static bool looksLikeAName(const std::string &key);
};
