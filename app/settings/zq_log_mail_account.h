#pragma once
// The account the feedback and log mails go out through: the relay, its
// port (25), the diagnostic mailbox (sender, only recipient and login) and
// a CA bundle are settings; the password lives in the keychain. The mails
// go only over STARTTLS with the relay's certificate verified: a relay that
// does not offer it gets no login and no mail.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/smtp_session.h"

namespace platform {
class Defaults;
class SecureStore;
}  // namespace platform

struct ZQLogMailAccount {
  static constexpr const char *kHostKey = "LOG_MAIL_SMTP_HOST";
  static constexpr const char *kPortKey = "LOG_MAIL_SMTP_PORT";
  static constexpr const char *kMailboxKey = "LOG_MAIL_MAILBOX";
  static constexpr const char *kCaFileKey = "LOG_MAIL_CA_FILE";
  static constexpr const char *kPasswordService = "LOG_MAIL_PASSWORD";
  static constexpr int64_t kDefaultPort = 25;
  // Where the account is kept; no STARTTLS setting, since it is always on.
  static constexpr platform::SmtpAccountKeys kKeys{
      kHostKey, kPortKey, kMailboxKey, kCaFileKey, nullptr, kPasswordService, kDefaultPort};

  std::string smtpHost;
  int64_t port = kDefaultPort;
  std::string mailbox;
  std::string caFile;  // PEM bundle; empty: the system's CAs
  std::string mailPassword;

  // Nothing until a relay and a mailbox are set and the keychain holds a
  // password. The one-argument forms use the app's settings and keychain.
  static std::optional<ZQLogMailAccount> read(const platform::Defaults &settings,
                                              const platform::SecureStore &store);
  static std::optional<ZQLogMailAccount> read();
  // The settings part; the password goes to the keychain (savePassword).
  void write(platform::Defaults &settings) const;
  static bool savePassword(platform::SecureStore &store, const std::string &password);

  // The session's account: STARTTLS required, the certificate verified,
  // the mailbox as login. The session's own limit stays above the screens'
  // 8 seconds, so that the screens' limit is the one the user meets.
  platform::SmtpAccount smtpAccount() const;
};
