#include "app/settings/zq_log_mail_account.h"

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_key_chain.h"
#include "app/foundation/zq_public_util.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/secure_store.h"

std::optional<ZQLogMailAccount> ZQLogMailAccount::read(const platform::Defaults &settings,
                                                       const platform::SecureStore &store) {
  ZQLogMailAccount account;
  account.smtpHost = settings.stringFor(kHostKey).value_or("");
  account.mailbox = settings.stringFor(kMailboxKey).value_or("");
  if (account.smtpHost.empty() || account.mailbox.empty()) return std::nullopt;
  if (const int64_t port = settings.integerFor(kPortKey); port > 0 && port < 65536)
    account.port = port;
  account.caFile = settings.stringFor(kCaFileKey).value_or("");
  const std::optional<platform::Value> item = store.load(kPasswordService);
  if (!item || item->asString().empty()) return std::nullopt;
  account.mailPassword = item->asString();
  return account;
}

std::optional<ZQLogMailAccount> ZQLogMailAccount::read() {
  return read(ZQPublicUtil::storage().defaults(), ZQKeyChain::store());
}

void ZQLogMailAccount::write(platform::Defaults &settings) const {
  settings.set(kHostKey, smtpHost);
  settings.set(kPortKey, port);
  settings.set(kMailboxKey, mailbox);
  settings.set(kCaFileKey, caFile);
}

bool ZQLogMailAccount::savePassword(platform::SecureStore &store, const std::string &password) {
  return store.save(kPasswordService, platform::Value(password));
}

platform::SmtpAccount ZQLogMailAccount::smtpAccount() const {
  platform::SmtpAccount account;
  account.host = smtpHost;
  account.port = port;
  account.address = mailbox;
  account.caFile = caFile;
  account.startTls = true;
  account.password = mailPassword;
  account.timeoutSeconds = 60;
  return account;
}
