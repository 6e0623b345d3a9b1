// The mail writer's text, and whole mails to tools/smtp_sink.py on
// 127.0.0.1: STARTTLS against a throw-away CA, AUTH, refusals, time-out.

#include "platform/foundation/smtp_session.h"

#include <gtest/gtest.h>
#include <mbedtls/sha256.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "testsupport/peer_process.h"
#include "testsupport/smtp_sink.h"
#include "testsupport/test_certificates.h"

namespace {

using platform::MailMessage;
using platform::SmtpAccount;
using platform::SmtpSession;

// Returns the SHA-256 of data in lower-case hex, the form the sink reports for each attachment it
// received. The closing 0 passed to mbedtls picks SHA-256 rather than SHA-224.
std::string smtpTestHex(const std::string &data) {
    unsigned char digest[32];
    mbedtls_sha256_ret(reinterpret_cast<const unsigned char *>(data.data()), data.size(), digest,
                       0);
    std::string out;
    char two[3];
    for (unsigned char b : digest) {
        // Two digits even for a byte below 0x10, since a dropped leading zero would shorten the
        // digest; the third char of the buffer holds the NUL.
        std::snprintf(two, sizeof two, "%02x", b);
        out += two;
    }
    return out;
}

// The mail most tests send: a subject that needs an encoded word, no text, one attachment long
// enough for many base64 lines and one that fits on a single short line.
MailMessage smtpTestMessage() {
    MailMessage m;
    m.to = {"friend@talvex.test"};
    m.subject = "文件分享";
    std::string video(10000, '\0');
    // Runs through every byte value, NUL, CR and LF included, so a transfer that treats the data
    // as text would change its hash. The i / 251 term keeps the pattern from repeating every 256
    // bytes.
    for (size_t i = 0; i < video.size(); ++i) video[i] = static_cast<char>(i * 7 + i / 251);
    m.attachments.push_back({"20240102101112.mp4", "video/mp4", video});
    m.attachments.push_back({"a.jpg.jpg", "image/jpeg", std::string("\xff\xd8\xff\xe0pic", 7)});
    return m;
}

TEST(SmtpMimeText, PartHeadersAndLines) {
    MailMessage m = smtpTestMessage();
    // A name with a quote, a line break and a header line inside, to try the quoting of file
    // names.
    m.attachments.push_back({"bad\"name\r\nBcc: x@y", "image/png", "png"});
    const std::string text = smtpMimeText("me@talvex.test", m, "B0UND");
    EXPECT_NE(text.find("Subject: =?UTF-8?B?5paH5Lu25YiG5Lqr?=\r\n"), std::string::npos);
    EXPECT_NE(text.find("Content-Type: multipart/mixed; boundary=\"B0UND\"\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("Content-Type: video/mp4; name=\"20240102101112.mp4\"\r\n"
                        "Content-Disposition: attachment; filename=\"20240102101112.mp4\"\r\n"
                        "Content-Transfer-Encoding: base64\r\n\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("Content-Type: image/jpeg; name=\"a.jpg.jpg\"\r\n"), std::string::npos);
    // A name cannot start a header of its own.
    EXPECT_EQ(text.find("\nBcc:"), std::string::npos);
    // The quote gains a backslash, and CR and LF become one space each, hence the two spaces
    // before Bcc.
    EXPECT_NE(text.find("name=\"bad\\\"name  Bcc: x@y\""), std::string::npos);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        EXPECT_LE(line.size(), 77u) << line;  // 76 and the CR
        EXPECT_EQ(line.back(), '\r');
    }
    EXPECT_NE(text.find("--B0UND--\r\n"), std::string::npos);
}

TEST(SmtpMimeText, EightBitTextAndFoldedAttachmentHeaders) {
    MailMessage m;
    m.to = {"box@talvex.test"};
    m.subject = "s";
    // One bare LF and one CRLF: both must come out as CRLF, the second not doubled. The dot that
    // starts a line stays single here, as libcurl does SMTP's dot escaping while it sends.
    m.body = "第一行\n.second\r\nthird";
    m.eightBitBody = true;
    m.attachments.push_back({"IMG_0296.jpeg", "image/jpeg", "jpg", "0644"});
    const std::string text = smtpMimeText("box@talvex.test", m, "B0UND");
    // The Message-ID is made of the boundary and the domain of the sender's address.
    EXPECT_NE(text.find("Message-ID: <B0UND@talvex.test>\r\n"), std::string::npos);
    EXPECT_NE(text.find("Content-Transfer-Encoding: 8bit\r\n\r\n第一行\r\n.second\r\nthird\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("Content-Type: image/jpeg;\r\n\tx-unix-mode=0644;\r\n"
                        "\tname=\"IMG_0296.jpeg\"\r\n"
                        "Content-Disposition: attachment;\r\n\tfilename=\"IMG_0296.jpeg\"\r\n"
                        "Content-Transfer-Encoding: base64\r\n"),
              std::string::npos);
    // A line longer than 8bit allows sends the text as base64.
    m.body = std::string(1200, 'x');
    const std::string wide = smtpMimeText("box@talvex.test", m, "B0UND");
    EXPECT_EQ(wide.find("8bit"), std::string::npos);
    // "eHh4" is the base64 of "xxx", the start of the text.
    EXPECT_NE(wide.find("Content-Transfer-Encoding: base64\r\n\r\neHh4"), std::string::npos);
}

// 40 characters of 3 bytes are 120 bytes, split 45 + 45 + 30 into three words. 45 bytes give 60
// base64 characters, 72 with the 12 of the word's frame; one more character would give 64 + 12 =
// 76, over the limit of 75.
TEST(SmtpMimeText, LongSubjectsFoldBetweenCharacters) {
    std::string subject;
    for (int i = 0; i < 40; ++i) subject += "分";
    const std::string words = platform::smtpEncodedHeaderText(subject);
    std::istringstream in(words);
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The space that marks a folded line is not part of the word, so it goes before the length
        // is measured.
        if (line[0] == ' ') line.erase(0, 1);
        EXPECT_LE(line.size(), 75u);
        // 45 bytes: fifteen whole characters per word.
        EXPECT_EQ(line.rfind("=?UTF-8?B?", 0), 0u);
        ++count;
    }
    EXPECT_EQ(count, 3);
    EXPECT_EQ(platform::smtpEncodedHeaderText("plain"), "plain");
}

// Runs the sink as a process of its own for each test. Call start() before account(), which takes
// the port that start() learned. certs_ is declared ahead of sink_ and so is destroyed after it.
class SmtpSinkTest : public ::testing::Test {
protected:
    void start(std::vector<std::string> extra = {}) {
        ASSERT_TRUE(certs_.ok());
        ASSERT_TRUE(
            sink_.start(testsupport::smtpSinkCommand(certs_, "me@talvex.test", "pw-1", extra)));
        port_ = sink_.waitPort();
        ASSERT_GT(port_, 0) << sink_.errors();
    }
    // An account the sink accepts: the address and password match those start() gave it, and the
    // CA is the one made for the test. Tests change one field of it to provoke one failure.
    SmtpAccount account() const {
        SmtpAccount a;
        a.host = "127.0.0.1";
        a.port = port_;
        a.address = "me@talvex.test";
        a.password = "pw-1";
        a.caFile = certs_.path("ca.pem");
        a.startTls = true;
        a.timeoutSeconds = 20;
        return a;
    }
    // The sink prints a "MAIL " line for a mail it has taken, so this means something only once
    // send() has returned.
    bool nothingDelivered() const { return sink_.output().find("MAIL ") == std::string::npos; }

    testsupport::TestCertificates certs_{"smtp_session"};
    testsupport::PeerProcess sink_;
    int port_ = 0;
};

TEST_F(SmtpSinkTest, DeliversOverStartTlsWithTheAttachmentsIntact) {
    start();
    const MailMessage m = smtpTestMessage();
    platform::SmtpResult result = SmtpSession(account()).send(m);
    ASSERT_TRUE(result.sent) << result.error << sink_.errors();
    std::optional<std::string> line = sink_.waitLine("MAIL ");
    ASSERT_TRUE(line);
    // The line is parsed as it stands, so waitLine must hand back the JSON without its "MAIL "
    // prefix.
    nlohmann::json got = nlohmann::json::parse(*line);
    EXPECT_EQ(got["tls"], true);
    EXPECT_EQ(got["subject"], "文件分享");
    ASSERT_EQ(got["attachments"].size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(got["attachments"][i]["name"], m.attachments[i].fileName);
        EXPECT_EQ(got["attachments"][i]["type"], m.attachments[i].mimeType);
        EXPECT_EQ(got["attachments"][i]["params"]["name"], m.attachments[i].fileName);
        EXPECT_EQ(got["attachments"][i]["sha256"], smtpTestHex(m.attachments[i].data));
        // The video fills whole lines of 76; the 7 bytes of the picture make three groups of 4
        // characters, 12 in all.
        EXPECT_EQ(got["attachments"][i]["longest_line"], i == 0 ? 76 : 12);
    }
}

// Each case spoils one field of a working account, so nothing else can explain the refusal.
// "localhost" reaches the same sink, but by a name its certificate does not carry.
TEST_F(SmtpSinkTest, RefusesWhatIsNotVerifiedOrNotTaken) {
    start();
    struct Case {
        const char *what;
        std::function<void(SmtpAccount &)> change;
    } cases[] = {
        {"system CAs only", [](SmtpAccount &a) { a.caFile.clear(); }},
        {"wrong name", [](SmtpAccount &a) { a.host = "localhost"; }},
        {"wrong password", [](SmtpAccount &a) { a.password = "nope"; }},
    };
    for (const Case &c : cases) {
        SmtpAccount a = account();
        c.change(a);
        platform::SmtpResult result = SmtpSession(a).send(smtpTestMessage());
        EXPECT_FALSE(result.sent) << c.what;
        // Bites in the last case, where "nope" is the password: an error text must not repeat it.
        EXPECT_EQ(result.error.find("nope"), std::string::npos);
    }
    // One sink serves all three cases, so a single look at the end covers them.
    EXPECT_TRUE(nothingDelivered());
}

TEST_F(SmtpSinkTest, AServerWithoutStartTlsGetsNoLogin) {
    start({"--no-starttls"});
    platform::SmtpResult result = SmtpSession(account()).send(smtpTestMessage());
    EXPECT_FALSE(result.sent);
    // The exact code tells a refusal for want of TLS from a login that failed.
    EXPECT_EQ(result.curlCode, 64);  // CURLE_USE_SSL_FAILED
    EXPECT_TRUE(nothingDelivered());
}

// The account is the working one, so only the server's refusal can make sent false.
TEST_F(SmtpSinkTest, ARefusedMessageFails) {
    start({"--refuse"});
    EXPECT_FALSE(SmtpSession(account()).send(smtpTestMessage()).sent);
}

TEST_F(SmtpSinkTest, ASlowServerRunsIntoTheTimeOut) {
    start({"--delay", "5"});
    SmtpAccount a = account();
    // Shorter than the sink's delay of 5 seconds, which the 20 seconds from account() could sit
    // out.
    a.timeoutSeconds = 1;
    platform::SmtpResult result = SmtpSession(a).send(smtpTestMessage());
    EXPECT_FALSE(result.sent);
    EXPECT_EQ(result.curlCode, 28);  // CURLE_OPERATION_TIMEDOUT
}

}  // namespace
