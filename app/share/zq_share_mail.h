#pragma once
// Mail for the share QR cards: the desktop's stand-in for a phone's mail
// composer sends through the user's own SMTP account (SmtpSession). The
// account (server, port, address, TLS from the start or STARTTLS) lives in
// the settings, its password in the keychain; mail goes out only over TLS
// whose certificate chains to a trusted CA and names the server. Neither the
// password nor the message is logged.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/smtp_session.h"

namespace platform {
class Defaults;
}

namespace zqshare {

struct ZQMailAccount {
  static constexpr const char *kHostKey = platform::SmtpAccount::kHostKey;
  static constexpr const char *kPortKey = platform::SmtpAccount::kPortKey;  // default 465
  static constexpr const char *kAddressKey = platform::SmtpAccount::kAddressKey;
  // Extra CA certificates (PEM file); empty: the system's.
  static constexpr const char *kCaFileKey = platform::SmtpAccount::kCaFileKey;
  static constexpr const char *kStartTlsKey = platform::SmtpAccount::kStartTlsKey;
  static constexpr const char *kPasswordService = platform::SmtpAccount::kPasswordService;

  std::string host;
  int64_t port = 465;
  std::string address;  // login and sender
  std::string caFile;
  bool startTls = false;  // "smtp" with STARTTLS rather than "smtps"

  // Nothing until a server and an address are set.
  static std::optional<ZQMailAccount> read(const platform::Defaults &settings);
  void write(platform::Defaults &settings) const;
  // The keychain item; nothing when none is kept.
  static std::optional<std::string> password();
  static bool savePassword(const std::string &password);
  // The session's account with that password.
  platform::SmtpAccount smtp(const std::string &password) const;
};

struct ZQMailAttachment {
  std::string fileName;
  std::string mimeType;
  std::vector<uint8_t> data;
};

struct ZQMailMessage {
  std::vector<std::string> to;
  std::string subject;
  std::string body;
  std::vector<ZQMailAttachment> attachments;
};

struct ZQMailSendResult {
  bool sent = false;
  std::string error;  // a short reason, never the password
};

// Sends over SMTP, TLS verified (SmtpSession). Blocks: call it off the main
// queue.
ZQMailSendResult zqSendMail(const ZQMailAccount &account, const std::string &password,
                            const ZQMailMessage &message);

}  // namespace zqshare
