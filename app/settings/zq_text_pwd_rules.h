#pragma once
// The numeric lock's input rules: a code is 1 to 6 digits; what the set
// and reset screens answer to a new code and its repetition, and what the
// check screen does with an entry before judging it.

#include <string>

namespace zqtextpwd {

inline constexpr int kMaxDigits = 6;

// True when the text is digits only (an empty text, a deletion, passes).
bool checkIsHaveNumAndLetter(const std::string &text);
// No text, or only spaces and tabs.
bool isBlank(const std::string &text);
// UTF-16 units of a UTF-8 text, as the fields count.
int unitLength(const std::string &text);

enum class NewCode { Empty, TooLong, Mismatch, Accepted };
// The set screen tests only the first field for emptiness and length.
NewCode judgeNewCode(const std::string &first, const std::string &repeat);
// The reset screen tests both.
NewCode judgeResetCode(const std::string &first, const std::string &repeat);

enum class Entry { Empty, TooLong, Judge };
Entry judgeEntry(const std::string &text);

// The toast key of a refused new code; empty for an accepted one.
const char *newCodeToastKey(NewCode outcome);

}  // namespace zqtextpwd
