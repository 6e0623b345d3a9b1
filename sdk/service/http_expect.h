// The server's side of "Expect: 100-continue". A sender that asks for it
// holds its body back until the server has seen the request head and
// answers "HTTP/1.1 100 Continue" (or gives its final answer instead, and
// the body is never sent). Many cameras and curl ask for it on large
// bodies; a server that keeps silent makes them wait, and the SDK's servers
// read with time-outs far shorter than that wait.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ns_RirIRE {

enum class HttpExpectAnswer {
  kNone,       // nothing asked (or asked over HTTP/1.0, which has no 100): read on
  kContinue,   // "100 Continue", then the body is read
  kTooLarge,   // 413: the declared body is over the limit; it is not read
  kBadLength,  // 400: the body's length cannot be told; it is not read
};

// The end of the request head at the front of `text`: just past its empty
// line (lines end in CRLF or LF alone); npos while it is incomplete.
size_t HttpHeadEnd(std::string_view text);

// What to answer the complete request head `head` whose body may be at most
// `maxBody` bytes. Header names and the expectation match without regard to
// case. A Content-Length is taken only when it is plain decimal digits, and
// only when every Content-Length line says the same; one beside a
// Transfer-Encoding is refused as framing that cannot be trusted. A chunked
// body (no length declared) is let through: the read limit still applies.
HttpExpectAnswer AnswerExpectation(std::string_view head, uint64_t maxBody);

// The bytes to write for `answer`: the interim response, or a final one
// that closes the connection. Empty for kNone.
std::string_view HttpExpectAnswerText(HttpExpectAnswer answer);

}  // namespace ns_RirIRE
