/*
 * Tests and converts UTF-8 texts with static functions that keep no state between calls. The
 * format checks refuse a blank text first, then hand a pattern to matchesPattern, which compiles
 * it with ICU anew on each call, or count UTF-16 units. The digests all go through one mbedtls
 * routine that yields lower-case hex, empty on failure. Substring tests either compare bytes or
 * fold both sides, so that neither case nor accents count.
 */
#include "app/text/zq_string_ext.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include <mbedtls/md.h>
#include <unicode/normalizer2.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace {

std::string trimBlanksAndTabs(const std::string &text) {
  size_t begin = text.find_first_not_of(" \t");
  // Nothing but blanks and tabs; past this point find_last_not_of is sure to find a character.
  if (begin == std::string::npos) return {};
  size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

std::string hexDigest(mbedtls_md_type_t type, const std::string &text) {
  const mbedtls_md_info_t *info = mbedtls_md_info_from_type(type);
  // A digest that mbedtls was built without has no info; the result is then an empty text, as it
  // is when the computation fails.
  if (info == nullptr) return {};
  unsigned char out[MBEDTLS_MD_MAX_SIZE];
  if (mbedtls_md(info, reinterpret_cast<const unsigned char *>(text.data()), text.size(), out) != 0)
    return {};
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned i = 0; i < mbedtls_md_get_size(info); ++i) {
    // High half first and leading zeros kept, so the length is twice the digest's bytes: 32
    // characters for MD5, 128 for SHA-512.
    hex += kDigits[out[i] >> 4];
    hex += kDigits[out[i] & 0xf];
  }
  return hex;
}

// Case-folded, decomposed and stripped of combining marks: "Caméra" and
// "camera" read alike.
icu::UnicodeString foldForSearch(const std::string &text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2 *nfd = icu::Normalizer2::getNFDInstance(status);
  icu::UnicodeString source = icu::UnicodeString::fromUTF8(text);
  icu::UnicodeString decomposed = U_SUCCESS(status) ? nfd->normalize(source, status) : source;
  // Without a working normalizer the search goes on with the text as it came: case is still
  // folded, but a precomposed "é" keeps its accent.
  if (U_FAILURE(status)) decomposed = source;
  icu::UnicodeString out;
  for (int32_t i = 0; i < decomposed.length();) {
    UChar32 c = decomposed.char32At(i);
    // "é" has become "e" and U+0301 by now; the mark is dropped and the plain letter stays.
    if (u_charType(c) != U_NON_SPACING_MARK) out.append(c);
    // A character outside the basic plane takes two units; a step of one would land on its second
    // half.
    i += U16_LENGTH(c);
  }
  return out.foldCase();
}

}  // namespace

bool ZQStringExt::isEmpty(const platform::Value &value) {
  if (value.isNull()) return true;
  const std::string *text = value.string();
  // A value that is neither null nor a text counts as not empty.
  return text != nullptr && isEmpty(*text);
}

bool ZQStringExt::isEmpty(const std::string &text) { return trimBlanksAndTabs(text).empty(); }

// Not the opposite of isFalse: null and texts such as "TRUE" or "1" fail both tests.
bool ZQStringExt::isTrue(const platform::Value &value) {
  const std::string *text = value.string();
  return text != nullptr && *text == "true";
}

bool ZQStringExt::isFalse(const platform::Value &value) {
  const std::string *text = value.string();
  return text != nullptr && *text == "false";
}

bool ZQStringExt::matchesPattern(const std::string &text, const std::string &pattern) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError;
  std::unique_ptr<icu::RegexPattern> compiled(
      icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(pattern), 0, parseError, status));
  if (U_FAILURE(status) || !compiled) return false;
  icu::UnicodeString input = icu::UnicodeString::fromUTF8(text);
  // The matcher refers to `input` without copying it, so the text must be a named object that
  // outlives the matcher.
  std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(input, status));
  if (U_FAILURE(status) || !matcher) return false;
  // matches() succeeds only on the entire text, even for a pattern without a closing anchor.
  bool whole = matcher->matches(status);
  return U_SUCCESS(status) && whole;
}

int64_t ZQStringExt::utf16Length(const std::string &text) {
  return icu::UnicodeString::fromUTF8(text).length();
}

bool ZQStringExt::isMobileNumber(const std::string &text) {
  return !isEmpty(text) && matchesPattern(text, "^[1][0-9]{10}$");
}

// The lookahead checks the shape of the address; the part after it only caps the length at 64
// characters.
bool ZQStringExt::isEmail(const std::string &text) {
  return !isEmpty(text) &&
         matchesPattern(text, R"(^(?=\w+([-+.']\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*$).{0,64}$)");
}

bool ZQStringExt::isForeignPhone(const std::string &text) {
  return !isEmpty(text) && matchesPattern(text, "^[0-9]+$") && utf16Length(text) < 15;
}

// The three negative lookaheads refuse a text made only of digits, only of letters or only of
// other characters: "abc123" passes, "abcdef" does not.
bool ZQStringExt::isPassword(const std::string &text) {
  return !isEmpty(text) &&
         matchesPattern(text, R"(^(?![\d]+$)(?![a-zA-Z]+$)(?![^\da-zA-Z]+$).{6,20}$)");
}

// Two kinds of character must be mixed, and upper and lower case count as two: "abcdefgH" passes,
// "abcdefgh" does not.
bool ZQStringExt::isQuickAddPassword(const std::string &text) {
  return !isEmpty(text) &&
         matchesPattern(
             text,
             R"((?=^.{8,20}$)((?=.*\d)(?=.*[^A-Za-z0-9])|(?=.*[A-Za-z0-9])(?=.*[^A-Za-z0-9])|(?=.*\d)(?=.*[A-Za-z])|(?=.*[A-Z])(?=.*[a-z]))^.*)");
}

bool ZQStringExt::isWifiPassword(const std::string &text) {
  return !isEmpty(text) && utf16Length(text) >= 8;
}

bool ZQStringExt::isSerialNumber(const std::string &text) {
  // Exactly 25 characters: a 26th fails, since matchesPattern leaves no rest unmatched.
  return !isEmpty(text) && matchesPattern(text, "^[0-9A-Za-z]{25}");
}

bool ZQStringExt::onlyContainsNumber(const std::string &text) {
  return !isEmpty(text) && matchesPattern(text, "^[0-9]+$");
}

bool ZQStringExt::onlyContainsCharacter(const std::string &text) {
  return !isEmpty(text) && matchesPattern(text, "^[A-Za-z]+$");
}

bool ZQStringExt::isContrainPTZName(const std::string &text) {
  static const char *const kRefused[] = {"/", ":", "*", "?", "'", "\"", "<", ">", "|", "%", "&"};
  // Each refused character is a single ASCII byte, which never occurs inside a multi-byte UTF-8
  // character, so a byte search is exact.
  for (const char *c : kRefused)
    if (text.find(c) != std::string::npos) return true;
  return false;
}

std::string ZQStringExt::fileNamePieceWithFileName(const std::string &path) {
  if (isEmpty(path)) return path;
  size_t slash = path.rfind('/');
  std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  // Cut at the first dot, not the last: "a/b/c.tar.gz" gives "c". Without a dot, find returns npos
  // and the whole name stays.
  return last.substr(0, last.find('.'));
}

std::string ZQStringExt::binaryStringWithInt(int32_t number) {
  std::string digits;
  int64_t n = number;
  while (n > 1) {
    digits.insert(digits.begin(), static_cast<char>('0' + n % 2));
    n /= 2;
  }
  // The loop stops at the top digit, which is added here: 5 gives "01", then "101", padded to
  // "0101". Zero skips the loop and becomes "0000".
  digits.insert(digits.begin(), static_cast<char>('0' + (n & 1)));
  while (digits.size() % 4 != 0) digits.insert(digits.begin(), '0');
  return digits;
}

std::string ZQStringExt::hexStringFromString(const std::string &text) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  // Unsigned, because a byte above 127 could otherwise be negative and index outside the digits.
  for (unsigned char byte : text) {
    out += '%';
    // A byte below 16 gets one digit, so a tab becomes "%9" and the pieces differ in width.
    if (byte >= 16) out += kDigits[byte >> 4];
    out += kDigits[byte & 0xf];
  }
  return out;
}

std::string ZQStringExt::md5String32(const std::string &text) {
  return hexDigest(MBEDTLS_MD_MD5, text);
}

std::string ZQStringExt::md5String16(const std::string &text) {
  // The middle half of the 32 digits, from index 8 to 23.
  return md5String32(text).substr(8, 16);
}

std::string ZQStringExt::sha1String(const std::string &text) {
  return hexDigest(MBEDTLS_MD_SHA1, text);
}

std::string ZQStringExt::getSha256String(const std::string &text) {
  return hexDigest(MBEDTLS_MD_SHA256, text);
}

std::string ZQStringExt::getSha384String(const std::string &text) {
  return hexDigest(MBEDTLS_MD_SHA384, text);
}

std::string ZQStringExt::getSha512String(const std::string &text) {
  return hexDigest(MBEDTLS_MD_SHA512, text);
}

bool ZQStringExt::containsString(const std::string &self, const std::string &needle,
                                 bool caseSensitive) {
  if (caseSensitive) return self.find(needle) != std::string::npos;
  return foldForSearch(self).indexOf(foldForSearch(needle)) >= 0;
}

bool ZQStringExt::containsString(const std::string &self, const std::string &needle,
                                 bool caseSensitive, bool ignoreSpacing) {
  std::string probe = needle;
  if (ignoreSpacing) std::erase(probe, ' ');
  // Reached also by a needle of spaces alone once they are removed; it counts as found in every
  // text. Only the needle loses its spaces, `self` keeps its own.
  if (probe.empty()) return true;
  return containsString(self, probe, caseSensitive);
}

std::string ZQStringExt::stringByTrimmingTrailingCharactersInSet(const std::string &self,
                                                                 const std::string &set) {
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(self);
  icu::UnicodeString members = icu::UnicodeString::fromUTF8(set);
  int32_t end = text.length();
  while (end > 0) {
    // At the second half of a surrogate pair char32At still returns the whole character, so
    // `width` removes both units together.
    UChar32 c = text.char32At(end - 1);
    int32_t width = U16_LENGTH(c);
    if (members.indexOf(c) < 0) break;
    end -= width;
  }
  std::string out;
  text.tempSubString(0, end).toUTF8String(out);
  return out;
}

std::string ZQStringExt::stringByAppendingNameScale(const std::string &self, double scale) {
  if (std::fabs(scale - 1.0) <= 1.1920928955078125e-7 || self.empty() || self.back() == '/')
    return self;
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, scale);
  // to_chars writes the shortest form and no terminator, so the end comes from result.ptr: 2.0
  // gives "@2x", 1.5 gives "@1.5x".
  return self + "@" + std::string(buffer, result.ptr) + "x";
}
