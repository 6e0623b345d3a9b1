#include "sdk/service/http_expect.h"

#include <strings.h>

#include <string>

namespace ns_RirIRE {

namespace {

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The digits of a Content-Length value without leading zeros ("0" for
// zero); empty when the value is not plain decimal digits.
std::string LengthDigits(std::string_view value) {
  if (value.empty()) return {};
  for (const char c : value) {
    if (c < '0' || c > '9') return {};
  }
  while (value.size() > 1 && value.front() == '0') value.remove_prefix(1);
  return std::string(value);
}

// Whether the decimal `digits` name more than `limit`, told without ever
// holding a number that could overflow.
bool Exceeds(const std::string &digits, uint64_t limit) {
  uint64_t value = 0;
  for (const char c : digits) {
    const uint64_t d = static_cast<uint64_t>(c - '0');
    if (value > limit / 10) return true;
    value *= 10;
    if (d > limit - value) return true;
    value += d;
  }
  return false;
}

}  // namespace

size_t HttpHeadEnd(std::string_view text) {
  // The head ends at the first line that is empty or holds only its CR.
  for (size_t nl = text.find('\n'); nl != std::string_view::npos; nl = text.find('\n', nl + 1)) {
    if (nl + 1 < text.size() && text[nl + 1] == '\n') return nl + 2;
    if (nl + 2 < text.size() && text[nl + 1] == '\r' && text[nl + 2] == '\n') return nl + 3;
  }
  return std::string_view::npos;
}

HttpExpectAnswer AnswerExpectation(std::string_view head, uint64_t maxBody) {
  bool asked = false;
  bool chunked = false;
  bool lengthSeen = false;
  bool lengthBad = false;
  std::string length;
  bool requestLine = true;
  while (!head.empty()) {
    size_t end = head.find('\n');
    std::string_view line = head.substr(0, end);
    head.remove_prefix(end == std::string_view::npos ? head.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (requestLine) {
      // HTTP/1.0 senders know no 100; one that names the expectation anyway
      // is answered as if it had not.
      requestLine = false;
      const size_t space = line.rfind(' ');
      if (space == std::string_view::npos || line.substr(space + 1) != "HTTP/1.1") {
        return HttpExpectAnswer::kNone;
      }
      continue;
    }
    if (line.empty()) break;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = line.substr(0, colon);
    const std::string_view value = Trim(line.substr(colon + 1));
    if (SameText(name, "Expect")) {
      asked = asked || SameText(value, "100-continue");
    } else if (SameText(name, "Transfer-Encoding")) {
      chunked = true;
    } else if (SameText(name, "Content-Length")) {
      const std::string digits = LengthDigits(value);
      if (digits.empty() || (lengthSeen && digits != length)) lengthBad = true;
      lengthSeen = true;
      length = digits;
    }
  }
  if (!asked) return HttpExpectAnswer::kNone;
  if (lengthBad || (lengthSeen && chunked)) return HttpExpectAnswer::kBadLength;
  if (lengthSeen && Exceeds(length, maxBody)) return HttpExpectAnswer::kTooLarge;
  return HttpExpectAnswer::kContinue;
}

std::string_view HttpExpectAnswerText(HttpExpectAnswer answer) {
  switch (answer) {
    case HttpExpectAnswer::kContinue: return "HTTP/1.1 100 Continue\r\n\r\n";
    case HttpExpectAnswer::kTooLarge:
      return "HTTP/1.1 413 Content Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    case HttpExpectAnswer::kBadLength:
      return "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    case HttpExpectAnswer::kNone: break;
  }
  return {};
}

}  // namespace ns_RirIRE
