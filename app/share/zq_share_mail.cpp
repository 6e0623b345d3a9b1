#include "app/share/zq_share_mail.h"

#include "app/foundation/zq_key_chain.h"
#include "platform/foundation/defaults.h"

namespace zqshare {

std::optional<ZQMailAccount> ZQMailAccount::read(const platform::Defaults &settings) {
  ZQMailAccount account;
  account.host = settings.stringFor(kHostKey).value_or("");
  account.address = settings.stringFor(kAddressKey).value_or("");
  if (account.host.empty() || account.address.empty()) return std::nullopt;
  if (const int64_t port = settings.integerFor(kPortKey); port > 0 && port < 65536)
    account.port = port;
  account.caFile = settings.stringFor(kCaFileKey).value_or("");
  account.startTls = settings.boolFor(kStartTlsKey);
  return account;
}

void ZQMailAccount::write(platform::Defaults &settings) const {
  settings.set(kHostKey, host);
  settings.set(kPortKey, port);
  settings.set(kAddressKey, address);
  settings.set(kCaFileKey, caFile);
  settings.set(kStartTlsKey, startTls);
}

std::optional<std::string> ZQMailAccount::password() {
  std::optional<platform::Value> item = ZQKeyChain::load(kPasswordService);
  if (!item || item->asString().empty()) return std::nullopt;
  return item->asString();
}

bool ZQMailAccount::savePassword(const std::string &password) {
  return ZQKeyChain::save(kPasswordService, platform::Value(password));
}

platform::SmtpAccount ZQMailAccount::smtp(const std::string &password) const {
  platform::SmtpAccount a;
  a.host = host;
  a.port = port;
  a.address = address;
  a.caFile = caFile;
  a.startTls = startTls;
  a.password = password;
  a.timeoutSeconds = 120;
  return a;
}

ZQMailSendResult zqSendMail(const ZQMailAccount &account, const std::string &password,
                            const ZQMailMessage &message) {
  platform::MailMessage mail;
  mail.to = message.to;
  mail.subject = message.subject;
  mail.body = message.body;
  for (const ZQMailAttachment &a : message.attachments)
    mail.attachments.push_back({a.fileName, a.mimeType, std::string(a.data.begin(), a.data.end())});
  platform::SmtpResult result = platform::SmtpSession(account.smtp(password)).send(mail);
  return {result.sent, result.error};
}

}  // namespace zqshare
