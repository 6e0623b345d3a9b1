#pragma once
// Small class operations on texts that the whole app shares: emptiness and
// flag tests, the input patterns (ICU syntax, matched against the whole
// text), base names, binary and percent-hex texts, digests as lower-case hex,
// substring tests that can ignore case, accents and blanks, trailing trims and
// the scale suffix of image names. Lengths are UTF-16 units unless bytes are
// named; all texts are UTF-8.

#include <cstdint>
#include <string>

#include "platform/foundation/value.h"

class ZQStringExt {
 public:
  // Absent, the null object, or a text empty after trimming blanks and tabs
  // at both ends (a line break is not trimmed).
  static bool isEmpty(const platform::Value &value);
  static bool isEmpty(const std::string &text);
  static bool isTrue(const platform::Value &value);
  static bool isFalse(const platform::Value &value);

  static bool isMobileNumber(const std::string &text);
  static bool isEmail(const std::string &text);
  static bool isForeignPhone(const std::string &text);
  static bool isPassword(const std::string &text);
  static bool isQuickAddPassword(const std::string &text);
  static bool isWifiPassword(const std::string &text);
  static bool isSerialNumber(const std::string &text);
  static bool onlyContainsNumber(const std::string &text);
  static bool onlyContainsCharacter(const std::string &text);
  // YES when the name holds a character a PTZ preset name may not carry.
  static bool isContrainPTZName(const std::string &text);

  // Whole-text match of an ICU pattern; NO for a pattern ICU refuses.
  static bool matchesPattern(const std::string &text, const std::string &pattern);
  // UTF-16 units of a UTF-8 text.
  static int64_t utf16Length(const std::string &text);

  static std::string fileNamePieceWithFileName(const std::string &path);
  static std::string binaryStringWithInt(int32_t number);
  static std::string hexStringFromString(const std::string &text);
  static std::string md5String32(const std::string &text);
  static std::string md5String16(const std::string &text);
  static std::string sha1String(const std::string &text);
  static std::string getSha256String(const std::string &text);
  static std::string getSha384String(const std::string &text);
  static std::string getSha512String(const std::string &text);

  // The instance operations, with the receiver first.
  static std::string md5(const std::string &self) { return md5String32(self); }
  static bool containsString(const std::string &self, const std::string &needle,
                             bool caseSensitive);
  static bool containsString(const std::string &self, const std::string &needle, bool caseSensitive,
                             bool ignoreSpacing);
  // `set` lists the characters (UTF-8) that are trimmed from the end.
  static std::string stringByTrimmingTrailingCharactersInSet(const std::string &self,
                                                             const std::string &set);
  static std::string stringByAppendingNameScale(const std::string &self, double scale);
};
