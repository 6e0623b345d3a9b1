// Reading WWW-Authenticate challenges (RFC 7235 section 2.1, 4.1):
//
//   challenge  = auth-scheme [ 1*SP ( token68 / #auth-param ) ]
//   auth-param = token BWS "=" BWS ( token / quoted-string )
//
// Challenges and their parameters share one comma-separated list: a token
// not followed by "=" opens the next challenge.
#include <strings.h>

#include <string>
#include <vector>

#include "wire/http_auth.h"

namespace ns_RirIRE {
namespace {

constexpr char kHeaderName[] = "WWW-Authenticate:";
constexpr size_t kHeaderNameLen = sizeof(kHeaderName) - 1;

// The first character of a header line, as against the blank line or the
// body after the headers: an ASCII letter or digit, told without the
// locale's tables.
bool headerNameStart(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= '0' && u <= '9') || ((u | 0x20) >= 'a' && (u | 0x20) <= 'z');
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A character of a scheme or parameter name. Anything but the separators is
// taken, so that a sloppy server's names still read as names.
bool isNameChar(char c) { return c != '\0' && !isSpace(c) && c != ',' && c != '=' && c != '"'; }

std::string trim(const std::string &s) {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && isSpace(s[b])) ++b;
  while (e > b && isSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// The challenge list itself: the header name is optional, so that callers can
// pass either a whole captured line or a bare value.
std::string challengeValue(const std::string &line) {
  std::string v = trim(line);
  if (v.size() >= kHeaderNameLen && strncasecmp(v.c_str(), kHeaderName, kHeaderNameLen) == 0) {
    v = trim(v.substr(kHeaderNameLen));
  }
  return v;
}

bool startsWithScheme(const std::string &value, const char *scheme) {
  const size_t n = std::char_traits<char>::length(scheme);
  if (value.size() < n || strncasecmp(value.c_str(), scheme, n) != 0) return false;
  return value.size() == n || isSpace(value[n]);
}

// A quoted-string from the opening quote at v[i]; false when it is not closed.
bool readQuoted(const std::string &v, size_t &i, std::string &out) {
  ++i;
  while (i < v.size()) {
    const char c = v[i++];
    if (c == '"') return true;
    if (c == '\\' && i < v.size()) {
      out += v[i++];
    } else {
      out += c;
    }
  }
  return false;
}

// The lines of a reply's header part, the status line included. A line that
// neither is empty nor starts with a name character ends it: a body that
// follows the headers without a blank line ("{", "<", "[").
std::vector<std::string> headerLines(const std::string &text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || !headerNameStart(line[0])) break;
    lines.push_back(std::move(line));
    pos = end + 1;
  }
  return lines;
}

bool isAuthenticateLine(const std::string &line) {
  return line.size() >= kHeaderNameLen &&
         strncasecmp(line.c_str(), kHeaderName, kHeaderNameLen) == 0;
}

}  // namespace

const std::string *AuthChallenge::param(const char *name) const {
  for (const auto &kv : params) {
    if (strcasecmp(kv.first.c_str(), name) == 0) return &kv.second;
  }
  return nullptr;
}

std::vector<AuthChallenge> parseAuthenticateChallenges(const std::string &line) {
  const std::string v = challengeValue(line);
  std::vector<AuthChallenge> out;
  // A broken list is not read on: what follows the break cannot be told
  // apart from the broken value.
  auto broken = [&out]() {
    if (!out.empty()) out.back().complete = false;
    return out;
  };
  size_t i = 0;
  while (i < v.size()) {
    while (i < v.size() && (isSpace(v[i]) || v[i] == ',')) ++i;
    if (i >= v.size()) break;
    const size_t start = i;
    while (i < v.size() && isNameChar(v[i])) ++i;
    if (i == start) return broken();  // a stray "=" or quote
    std::string name = v.substr(start, i - start);
    size_t eq = i;
    while (eq < v.size() && isSpace(v[eq])) ++eq;
    if (eq >= v.size() || v[eq] != '=') {
      AuthChallenge ch;
      ch.scheme = std::move(name);
      out.push_back(std::move(ch));
      continue;
    }
    if (out.empty()) return out;  // a parameter before any scheme
    AuthChallenge &ch = out.back();
    // A token68 credential ("Negotiate abc==") right after its scheme is no
    // parameter: its "=" run up to the end of the item.
    if (ch.params.empty()) {
      size_t k = eq;
      while (k < v.size() && v[k] == '=') ++k;
      size_t next = k;
      while (next < v.size() && isSpace(v[next])) ++next;
      if (k - eq > 1 || next >= v.size() || v[next] == ',') {
        i = next;
        continue;
      }
    }
    i = eq + 1;
    while (i < v.size() && isSpace(v[i])) ++i;
    std::string value;
    if (i < v.size() && v[i] == '"') {
      if (!readQuoted(v, i, value)) return broken();
    } else {
      const size_t s = i;
      while (i < v.size() && v[i] != ',' && !isSpace(v[i])) ++i;
      if (i == s) return broken();
      value = v.substr(s, i - s);
    }
    ch.params.emplace_back(std::move(name), std::move(value));
  }
  return out;
}

[[gnu::hot]] bool hasAuthenticateHeader(const std::string &text) {
  // The lines headerLines would give, read in place: this runs on every
  // header line of every reply, so nothing is copied.
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const size_t len = end > pos && text[end - 1] == '\r' ? end - 1 - pos : end - pos;
    if (len == 0 || !headerNameStart(text[pos])) break;
    if (len >= kHeaderNameLen && strncasecmp(text.c_str() + pos, kHeaderName, kHeaderNameLen) == 0)
      return true;
    pos = end + 1;
  }
  return false;
}

std::vector<AuthChallenge> collectChallenges(const std::string &text) {
  std::vector<AuthChallenge> all;
  for (const std::string &line : headerLines(text)) {
    if (!isAuthenticateLine(line)) continue;
    for (AuthChallenge &ch : parseAuthenticateChallenges(line)) all.push_back(std::move(ch));
  }
  return all;
}

bool isDigestChallengeLine(const std::string &line) {
  return startsWithScheme(challengeValue(line), "Digest");
}

bool isBasicChallengeLine(const std::string &line) {
  return startsWithScheme(challengeValue(line), "Basic");
}

bool parseDigestChallenge(const std::string &line, DigestChallenge &out) {
  out = DigestChallenge{};
  if (!isDigestChallengeLine(line)) return false;
  const std::vector<AuthChallenge> all = parseAuthenticateChallenges(line);
  return !all.empty() && all.front().complete && digestFromChallenge(all.front(), out);
}

bool digestFromChallenge(const AuthChallenge &challenge, DigestChallenge &out) {
  out = DigestChallenge{};
  if (strcasecmp(challenge.scheme.c_str(), "Digest") != 0) return false;
  if (const std::string *p = challenge.param("realm")) out.realm = *p;
  if (const std::string *p = challenge.param("nonce")) out.nonce = *p;
  if (const std::string *p = challenge.param("algorithm")) out.algorithm = *p;
  if (const std::string *p = challenge.param("qop")) out.qop = *p;
  if (const std::string *p = challenge.param("opaque")) {
    out.opaque = *p;
    out.hasOpaque = true;
  }
  return !out.nonce.empty();
}

const AuthChallenge *bestDigestChallenge(const std::vector<AuthChallenge> &challenges) {
  const AuthChallenge *best = nullptr;
  bool bestSha = false;
  for (const AuthChallenge &ch : challenges) {
    DigestChallenge d;
    DigestMode mode;
    if (!ch.complete || !digestFromChallenge(ch, d) || !digestModeOf(d, mode)) continue;
    const bool sha = mode.hash == DigestHash::Sha256;
    if (best == nullptr || (sha && !bestSha)) {
      best = &ch;
      bestSha = sha;
    }
  }
  return best;
}

}  // namespace ns_RirIRE
