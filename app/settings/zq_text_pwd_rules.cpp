/*
 * Judges the text of the numeric lock's fields with functions that keep no state, so each answer
 * depends on the arguments alone. Blankness is tested before length and length before equality,
 * and the first test that fails decides the answer.
 */
#include "app/settings/zq_text_pwd_rules.h"

namespace zqtextpwd {

bool checkIsHaveNumAndLetter(const std::string &text) {
  // Works on bytes, so any non-ASCII character fails on its first byte.
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

bool isBlank(const std::string &text) { return text.find_first_not_of(" \t") == std::string::npos; }

int unitLength(const std::string &text) {
  int units = 0;
  // Counts lead bytes: "é" (two bytes) gives 1 and a four-byte emoji gives 2, so three emoji make
  // 6 units and pass while four make 8.
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) == 0x80) continue;  // continuation byte
    units += (c >= 0xF0) ? 2 : 1;      // beyond the basic plane: a surrogate pair
  }
  return units;
}

NewCode judgeNewCode(const std::string &first, const std::string &repeat) {
  if (isBlank(first)) return NewCode::Empty;
  if (unitLength(first) > kMaxDigits) return NewCode::TooLong;
  return repeat == first ? NewCode::Accepted : NewCode::Mismatch;
}

NewCode judgeResetCode(const std::string &first, const std::string &repeat) {
  if (isBlank(first) || isBlank(repeat)) return NewCode::Empty;
  if (unitLength(first) > kMaxDigits || unitLength(repeat) > kMaxDigits) return NewCode::TooLong;
  return repeat == first ? NewCode::Accepted : NewCode::Mismatch;
}

Entry judgeEntry(const std::string &text) {
  // Seven spaces are therefore Empty, not TooLong.
  if (isBlank(text)) return Entry::Empty;
  if (unitLength(text) > kMaxDigits) return Entry::TooLong;
  return Entry::Judge;
}

const char *newCodeToastKey(NewCode outcome) {
  switch (outcome) {
    case NewCode::Empty: return "新密码不能为空，请重新输入！";
    case NewCode::TooLong: return "新密码长度错误，请重新输入！";
    case NewCode::Mismatch: return "密码输入不一致，请重新输入！";
    case NewCode::Accepted: return "";
  }
  return "";
}

}  // namespace zqtextpwd
