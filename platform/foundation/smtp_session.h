#pragma once
// Sends one mail over SMTP with libcurl. The connection is always encrypted:
// "smtp" requires STARTTLS (a server that does not offer it is refused
// before any login), "smtps" is TLS from the start; either way the server's
// certificate must chain to a trusted CA (the system's, or the account's
// own bundle) and name the server. The message is written here
// (smtpMimeText): multipart/mixed, the text and each attachment in base64
// lines of at most 76 characters, with "Content-Type: <type>; name=" and
// "Content-Disposition: attachment; filename=" on every attachment, and
// non-ASCII subjects and names as UTF-8 encoded words. A message may ask
// for its text as 8bit and for attachments that carry a Unix file mode
// (the folded form other mail programs write). Neither the password
// nor the message is ever logged. send() blocks: call it off the main queue.
//
// The account lives in the settings (server, port, address, CA bundle,
// whether TLS starts at once) and its password in the secure store.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Defaults;
class SecureStore;

// Where an account is kept: its settings keys, the secure store's item for
// its password, and the port an unset key stands for.
struct SmtpAccountKeys {
    const char *host;
    const char *port;
    const char *address;
    const char *caFile;
    const char *startTls;  // null: STARTTLS always, no setting
    const char *passwordService;
    int64_t defaultPort;
};

struct SmtpAccount {
    static constexpr const char *kHostKey = "SHARE_MAIL_SMTP_HOST";
    static constexpr const char *kPortKey = "SHARE_MAIL_SMTP_PORT";
    static constexpr const char *kAddressKey = "SHARE_MAIL_ACCOUNT";
    static constexpr const char *kCaFileKey = "SHARE_MAIL_CA_FILE";
    // true: "smtp" with STARTTLS; false (the default): "smtps".
    static constexpr const char *kStartTlsKey = "SHARE_MAIL_SMTP_STARTTLS";
    static constexpr const char *kPasswordService = "SHARE_MAIL_PASSWORD";
    static constexpr SmtpAccountKeys kKeys{kHostKey,     kPortKey,         kAddressKey, kCaFileKey,
                                           kStartTlsKey, kPasswordService, 465};

    std::string host;
    int64_t port = 465;
    std::string address;  // login and sender
    std::string caFile;   // PEM bundle; empty: the system's CAs
    bool startTls = false;
    std::string password;  // never written to the settings
    long timeoutSeconds = 60;

    // Nothing until a server and an address are set, or without a password
    // in the store.
    // `keys` name where it is kept: the share mail's by default.
    static std::optional<SmtpAccount> read(const Defaults &settings, const SecureStore &store,
                                           const SmtpAccountKeys &keys = kKeys);
    // The settings part (the password goes to the store, savePassword).
    void write(Defaults &settings, const SmtpAccountKeys &keys = kKeys) const;
    static bool savePassword(SecureStore &store, const std::string &password,
                             const SmtpAccountKeys &keys = kKeys);
};

struct MailAttachment {
    std::string fileName;
    std::string mimeType;
    std::string data;
    // "0644", say: written as "x-unix-mode" with the headers folded over
    // lines; empty: the one-line headers without it.
    std::string unixMode = {};
};

struct MailMessage {
    std::vector<std::string> to;
    std::string subject;
    std::string body;
    std::vector<MailAttachment> attachments;
    // The text as "8bit" (its line breaks made CRLF) instead of base64; a
    // text with a line too long for 8bit still goes as base64.
    bool eightBitBody = false;
};

struct SmtpResult {
    bool sent = false;
    int curlCode = 0;
    std::string error;  // a short reason, never the password
};

// The whole message as sent after the envelope (CRLF lines).
std::string smtpMimeText(const std::string &from, const MailMessage &message,
                         const std::string &boundary);
// "=?UTF-8?B?...?=" words for a header text that is not plain ASCII
// (folded, each word at most 75 characters); plain ASCII as it stands.
std::string smtpEncodedHeaderText(const std::string &text);

class SmtpSession {
public:
    explicit SmtpSession(SmtpAccount account) : account_(std::move(account)) {}
    SmtpResult send(const MailMessage &message) const;

private:
    SmtpAccount account_;
};

}  // namespace platform
