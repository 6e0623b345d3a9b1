/*
 * Checks the three functions that serve a sender waiting for leave to send its body: finding the
 * end of the request head, choosing an answer from the head and a body limit, and turning that
 * answer into bytes. The first two tests run tables of literal requests, one call per row, and the
 * third looks at the answer texts directly. No state is shared between the tests and no socket is
 * opened, so their order does not matter.
 */
#include "sdk/service/http_expect.h"

#include <gtest/gtest.h>

#include <string>

using namespace ns_RirIRE;

// The ends are byte offsets: in the first row 15 bytes of request line, 4 of header and three CRLF
// pairs make 25, and the second empty line, in the body, must not move that. The last two rows
// stop short of a whole empty line and so expect npos.
TEST(HttpExpect, HeadEndsAtTheFirstEmptyLine) {
  struct Case {
    std::string text;
    size_t end;
  };
  for (const Case &c :
       {Case{"POST / HTTP/1.1\r\nA: b\r\n\r\nbody\r\n\r\n", 25},
        Case{"POST / HTTP/1.1\nA: b\n\nbody", 22}, Case{"POST / HTTP/1.1\r\nA: b\n\r\n", 24},
        Case{"POST / HTTP/1.1\r\nA: b\r\n", std::string::npos},
        Case{"POST / HTTP/1.1\r\nA: b\r\n\r", std::string::npos}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HttpHeadEnd(c.text), c.end);
  }
}

TEST(HttpExpect, AnswerFollowsTheDeclaredLength) {
  using A = HttpExpectAnswer;
  struct Case {
    std::string head;
    uint64_t limit;
    A answer;
  };
  // Left without its empty line, so that a row can add headers of its own before it ends the head.
  const std::string post = "POST / HTTP/1.1\r\nHost: h\r\n";
  const std::string expect = "Expect: 100-continue\r\n";
  // Limit 100 takes "0100" and refuses 101. The two 20-digit rows lie on either side of
  // UINT64_MAX: their first 19 digits equal the limit divided by ten, so the last digit, 5 or 6,
  // decides.
  for (const Case &c : {
           // Not asked, however long the body: read as always.
           Case{post + "Content-Length: 1000\r\n\r\n", 100, A::kNone},
           Case{post + "Expect: something-else\r\nContent-Length: 1000\r\n\r\n", 100, A::kNone},
           Case{"POST / HTTP/1.0\r\n" + expect + "Content-Length: 1000\r\n\r\n", 100, A::kNone},
           // Only the head counts, not what looks like a header in the body.
           Case{post + "Content-Length: 30\r\n\r\n" + expect, 100, A::kNone},
           // Names and the expectation match in any case; spaces around values
           // and leading zeros do not count.
           Case{post + "eXpEcT:\t100-CONTINUE \r\ncontent-LENGTH: 0100\r\n\r\n", 100, A::kContinue},
           Case{"POST / HTTP/1.1\nExpect: 100-continue\nContent-Length: 5\n\n", 100, A::kContinue},
           Case{post + expect + "Content-Length: 101\r\n\r\n", 100, A::kTooLarge},
           Case{post + expect + "Content-Length: 99999999999999999999999999\r\n\r\n", 100,
                A::kTooLarge},
           Case{post + expect + "Content-Length: 0\r\n\r\n", 0, A::kContinue},
           Case{post + expect + "Content-Length: 9\r\n\r\n", 0, A::kTooLarge},
           Case{post + expect + "Content-Length: 18446744073709551615\r\n\r\n", UINT64_MAX,
                A::kContinue},
           Case{post + expect + "Content-Length: 18446744073709551616\r\n\r\n", UINT64_MAX,
                A::kTooLarge},
           // Lengths that cannot be trusted are refused.
           Case{post + expect + "Content-Length:\r\n\r\n", 100, A::kBadLength},
           Case{post + expect + "Content-Length: -1\r\n\r\n", 100, A::kBadLength},
           Case{post + expect + "Content-Length: +5\r\n\r\n", 100, A::kBadLength},
           Case{post + expect + "Content-Length: 1 0\r\n\r\n", 100, A::kBadLength},
           Case{post + expect + "Content-Length: 5\r\nContent-Length: 005\r\n\r\n", 100,
                A::kContinue},
           Case{post + expect + "Content-Length: 5\r\nContent-Length: 6\r\n\r\n", 100,
                A::kBadLength},
           Case{post + expect + "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n", 100,
                A::kBadLength},
           // No length declared: the limit is held while reading.
           Case{post + expect + "Transfer-Encoding: chunked\r\n\r\n", 100, A::kContinue},
       }) {
    SCOPED_TRACE(c.head);
    EXPECT_EQ(AnswerExpectation(c.head, c.limit), c.answer);
  }
}

TEST(HttpExpect, AnswerTexts) {
  EXPECT_EQ(HttpExpectAnswerText(HttpExpectAnswer::kNone), "");
  EXPECT_EQ(HttpExpectAnswerText(HttpExpectAnswer::kContinue), "HTTP/1.1 100 Continue\r\n\r\n");
  for (const HttpExpectAnswer a : {HttpExpectAnswer::kTooLarge, HttpExpectAnswer::kBadLength}) {
    const std::string text(HttpExpectAnswerText(a));
    // A backward search that starts at position 0 can match at the very front alone, so a result
    // of 0 means that the text begins with this status.
    EXPECT_EQ(text.rfind(a == HttpExpectAnswer::kTooLarge ? "HTTP/1.1 413 " : "HTTP/1.1 400 ", 0),
              0u);
    // A final answer that ends the exchange: nothing follows it.
    EXPECT_NE(text.find("\r\nContent-Length: 0\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nConnection: close\r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
  }
}
