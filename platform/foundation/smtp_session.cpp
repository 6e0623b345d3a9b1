/*
 * Turns mail settings plus a password kept in the keychain into an account, builds a MIME message
 * as one string, and sends it through libcurl over SMTP with TLS. Reading an account yields
 * nothing unless host, address and password are all present. Sending first builds the whole text
 * in memory, then lets libcurl pull it through a read callback, so the text and the read position
 * must live until the transfer returns. Header values pass through small helpers that strip or
 * encode line breaks and non-ASCII bytes before they are joined.
 */
#include "platform/foundation/smtp_session.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <memory>
#include <random>

#include "platform/foundation/defaults.h"
#include "platform/foundation/secure_store.h"

namespace platform {

std::optional<SmtpAccount> SmtpAccount::read(const Defaults &settings, const SecureStore &store,
                                             const SmtpAccountKeys &keys) {
    SmtpAccount account;
    account.host = settings.stringFor(keys.host).value_or("");
    account.address = settings.stringFor(keys.address).value_or("");
    // Checked before the store is touched, so settings without a host or address never cause a
    // keychain read.
    if (account.host.empty() || account.address.empty()) return std::nullopt;
    account.port = keys.defaultPort;
    // A port outside 1 to 65535 leaves the default in place: 0 or 70000 gives keys.defaultPort,
    // 2525 gives 2525.
    if (const int64_t port = settings.integerFor(keys.port); port > 0 && port < 65536)
        account.port = port;
    account.caFile = settings.stringFor(keys.caFile).value_or("");
    // A null startTls key means the setting does not exist for this set of keys, and STARTTLS is
    // then taken as on.
    account.startTls = keys.startTls ? settings.boolFor(keys.startTls) : true;
    std::optional<Value> item = store.load(keys.passwordService);
    if (!item || item->asString().empty()) return std::nullopt;
    account.password = item->asString();
    return account;
}

// Stores everything but the password, which goes to the keychain through savePassword, so a caller
// saving a whole account needs both calls.
void SmtpAccount::write(Defaults &settings, const SmtpAccountKeys &keys) const {
    settings.set(keys.host, host);
    settings.set(keys.port, port);
    settings.set(keys.address, address);
    settings.set(keys.caFile, caFile);
    if (keys.startTls) settings.set(keys.startTls, startTls);
}

bool SmtpAccount::savePassword(SecureStore &store, const std::string &password,
                               const SmtpAccountKeys &keys) {
    return store.save(keys.passwordService, Value(password));
}

namespace {

const char kSmtpBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and emits them as four 6-bit indexes into the table. The reserve
// is exact, since each started group of three gives four characters: 4 bytes reserve (4 + 2) / 3 *
// 4 = 8.
std::string smtpBase64(const std::string &in) {
    std::string out;
    out.reserve((in.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(in[i]) << 16) |
                           (static_cast<unsigned char>(in[i + 1]) << 8) |
                           static_cast<unsigned char>(in[i + 2]);
        out += kSmtpBase64[v >> 18];
        out += kSmtpBase64[(v >> 12) & 63];
        out += kSmtpBase64[(v >> 6) & 63];
        out += kSmtpBase64[v & 63];
    }
    // One or two bytes are left over. The missing ones count as zero bits and "=" fills the group:
    // the single byte "A" (0x41) gives indexes 16 and 16, hence "QQ==".
    if (i < in.size()) {
        unsigned v = static_cast<unsigned char>(in[i]) << 16;
        const bool two = i + 1 < in.size();
        if (two) v |= static_cast<unsigned char>(in[i + 1]) << 8;
        out += kSmtpBase64[v >> 18];
        out += kSmtpBase64[(v >> 12) & 63];
        out += two ? kSmtpBase64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Base64 body lines of 76 characters, each ended by CRLF.
std::string smtpBase64Lines(const std::string &in) {
    const std::string flat = smtpBase64(in);
    std::string out;
    out.reserve(flat.size() + flat.size() / 76 * 2 + 2);
    for (size_t i = 0; i < flat.size(); i += 76) {
        out.append(flat, i, 76);
        out += "\r\n";
    }
    return out;
}

// Tabs, other control characters and DEL count as not plain, so text holding them gets encoded;
// empty text is plain.
bool smtpPlainAscii(const std::string &text) {
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

// A header value never carries a line break of its own, so that no text
// given to us can add headers or end the header block.
std::string smtpOneLine(const std::string &text) {
    // Each CR or LF becomes one space, so the length stays the same and a CRLF turns into two
    // spaces.
    std::string out;
    for (char c : text) out += (c == '\r' || c == '\n') ? ' ' : c;
    return out;
}

// A quoted-string parameter value (plain ASCII names) or encoded words.
std::string smtpParameter(const std::string &name) {
    const std::string line = smtpOneLine(name);
    if (!smtpPlainAscii(line)) return "\"" + smtpEncodedHeaderText(line) + "\"";
    std::string out = "\"";
    // Quotes and backslashes get a backslash so that they cannot end the quoted string early:
    // a"b.txt becomes "a\"b.txt".
    for (char c : line) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Dropping angle brackets, line breaks and commas keeps the result a single address, both in the
// comma-joined To header and in the envelope.
std::string smtpAddress(const std::string &address) {
    std::string out;
    for (char c : address)
        if (c != '<' && c != '>' && c != '\r' && c != '\n' && c != ',') out += c;
    return "<" + out + ">";
}

// Copies at most size * count bytes from the read position and moves it on. Once the text is used
// up it returns 0, which libcurl takes as the end of the message.
size_t smtpReadBody(char *buffer, size_t size, size_t count, void *user) {
    auto *source = static_cast<std::pair<const std::string *, size_t> *>(user);
    const size_t left = source->first->size() - source->second;
    const size_t n = std::min(left, size * count);
    std::memcpy(buffer, source->first->data() + source->second, n);
    source->second += n;
    return n;
}

struct SmtpCurlFree {
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};

// The text with every line ended by CRLF, or nothing when a line is longer
// than the 998 octets that 8bit allows.
std::optional<std::string> smtpEightBitLines(const std::string &text) {
    std::string out;
    out.reserve(text.size() + text.size() / 32 + 2);
    size_t line = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // A CRLF pair counts as one line end, while a lone CR or LF is one by itself:
            // "a\rb\nc" becomes "a\r\nb\r\nc\r\n".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "\r\n";
            line = 0;
            continue;
        }
        // The count leaves out the CRLF, so a line of 998 bytes passes and the 999th byte gives up
        // on 8bit.
        if (++line > 998) return std::nullopt;
        out += c;
    }
    // Even empty text yields one CRLF, so a boundary appended after the result starts on its own
    // line.
    if (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0) out += "\r\n";
    return out;
}

// The part of the sender's address after "@" (a Message-ID's right side).
std::string smtpDomainOf(const std::string &address) {
    const size_t at = address.rfind('@');
    std::string domain = at == std::string::npos ? "" : address.substr(at + 1);
    std::string out;
    for (char c : domain)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-') out += c;
    // An address with no usable domain still needs a right side for the Message-ID; .invalid is a
    // reserved top-level domain that never resolves.
    return out.empty() ? "talvex.invalid" : out;
}

}  // namespace

std::string smtpEncodedHeaderText(const std::string &text) {
    const std::string line = smtpOneLine(text);
    if (smtpPlainAscii(line)) return line;
    // 45 bytes make 60 base64 characters: with "=?UTF-8?B?" and "?=" a word
    // stays within 75. Words break only between UTF-8 sequences.
    std::string out;
    size_t i = 0;
    while (i < line.size()) {
        size_t end = std::min(line.size(), i + 45);
        // Steps back while the cut would fall on a continuation byte. With 30 two-byte letters (60
        // bytes) byte 45 is one, so the first word takes 44 bytes and the second 16.
        while (end < line.size() && end > i &&
               (static_cast<unsigned char>(line[end]) & 0xc0) == 0x80)
            --end;
        // A run of continuation bytes in malformed text offers no place to break; cutting at 45
        // anyway keeps the loop moving forward.
        if (end == i) end = std::min(line.size(), i + 45);
        // Folds the header between words; decoders drop the white space between adjacent encoded
        // words, so the text joins up again.
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" + smtpBase64(line.substr(i, end - i)) + "?=";
        i = end;
    }
    return out;
}

// The boundary also serves as the left side of the Message-ID, so it must be fresh for each
// message. It goes into the Content-Type header unescaped and must hold only characters valid
// there.
std::string smtpMimeText(const std::string &from, const MailMessage &message,
                         const std::string &boundary) {
    std::string to;
    for (const std::string &address : message.to)
        to += (to.empty() ? "" : ", ") + smtpAddress(address);
    char date[64] = {};
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S +0000", &tm);
    std::string out;
    out += "Date: " + std::string(date) + "\r\n";
    out += "Message-ID: <" + smtpOneLine(boundary) + "@" + smtpDomainOf(from) + ">\r\n";
    out += "From: " + smtpAddress(from) + "\r\n";
    out += "To: " + to + "\r\n";
    out += "Subject: " + smtpEncodedHeaderText(message.subject) + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\n";
    // A body with an overlong line falls back to base64 even when 8bit was asked for.
    const std::optional<std::string> eightBit =
        message.eightBitBody ? smtpEightBitLines(message.body) : std::nullopt;
    if (eightBit) {
        out += "Content-Transfer-Encoding: 8bit\r\n\r\n";
        out += *eightBit;
    } else {
        out += "Content-Transfer-Encoding: base64\r\n\r\n";
        out += smtpBase64Lines(message.body);
    }
    for (const MailAttachment &a : message.attachments) {
        const std::string name = smtpParameter(a.fileName);
        const std::string type =
            a.mimeType.empty() ? "application/octet-stream" : smtpOneLine(a.mimeType);
        out += "--" + boundary + "\r\n";
        if (a.unixMode.empty()) {
            out += "Content-Type: " + type + "; name=" + name + "\r\n";
            out += "Content-Disposition: attachment; filename=" + name + "\r\n";
        } else {
            std::string mode;
            // Only octal digits survive, so the mode cannot bring other parameters into the
            // header.
            for (char c : a.unixMode)
                if (c >= '0' && c <= '7') mode += c;
            out += "Content-Type: " + type + ";\r\n\tx-unix-mode=" + mode + ";\r\n\tname=" + name +
                   "\r\n";
            out += "Content-Disposition: attachment;\r\n\tfilename=" + name + "\r\n";
        }
        out += "Content-Transfer-Encoding: base64\r\n\r\n";
        out += smtpBase64Lines(a.data);
    }
    out += "--" + boundary + "--\r\n";
    return out;
}

// Failures found before the transfer carry code 0 and a text of their own; later ones carry the
// libcurl code and its message.
SmtpResult SmtpSession::send(const MailMessage &message) const {
    if (message.to.empty()) return {false, 0, "no recipient"};
    if (account_.host.empty() || account_.address.empty()) return {false, 0, "no account"};
    std::unique_ptr<CURL, SmtpCurlFree> curl(curl_easy_init());
    if (!curl) return {false, 0, "mail client unavailable"};
    CURL *c = curl.get();
    // With startTls the session begins in plain SMTP and is upgraded; otherwise TLS starts with
    // the connection (smtps).
    const std::string url = std::string(account_.startTls ? "smtp://" : "smtps://") +
                            account_.host + ":" + std::to_string(account_.port);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // STARTTLS or nothing: never a login or a message in the clear.
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Without a file, libcurl's default CA certificates apply.
    if (!account_.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, account_.caFile.c_str());
    curl_easy_setopt(c, CURLOPT_USERNAME, account_.address.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, account_.password.c_str());
    const long timeout = account_.timeoutSeconds > 0 ? account_.timeoutSeconds : 60;
    // Connecting gets at most 20 seconds of the total: a timeout of 120 gives 20 and 120, one of
    // 10 gives 10 and 10.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, std::min(timeout, 20L));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, timeout);
    // Keeps libcurl from using signals for timeouts, which matters when other threads are running.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    const std::string from = smtpAddress(account_.address);
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    curl_slist *rcpt = nullptr;
    for (const std::string &to : message.to)
        rcpt = curl_slist_append(rcpt, smtpAddress(to).c_str());
    // libcurl keeps only the pointer to the list, so this owner must stay alive until the transfer
    // is over.
    std::unique_ptr<curl_slist, SmtpCurlFree> recipients(rcpt);
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);

    std::random_device random;
    const std::string boundary = "talvex-" + std::to_string(random()) + "-" +
                                 std::to_string(random()) + "-" + std::to_string(random());
    const std::string text = smtpMimeText(account_.address, message, boundary);
    std::pair<const std::string *, size_t> source{&text, 0};
    curl_easy_setopt(c, CURLOPT_READFUNCTION, smtpReadBody);
    curl_easy_setopt(c, CURLOPT_READDATA, &source);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(text.size()));
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) return {false, static_cast<int>(code), curl_easy_strerror(code)};
    return {true, 0, ""};
}

}  // namespace platform
