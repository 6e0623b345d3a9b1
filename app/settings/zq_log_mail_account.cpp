#include "app/settings/zq_log_mail_account.h"

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_key_chain.h"
#include "app/foundation/zq_public_util.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/secure_store.h"

std::optional<ZQLogMailAccount> ZQLogMailAccount::read(const platform::Defaults &settings,
                                                       const platform::SecureStore &store) {
  const std::optional<platform::SmtpAccount> smtp =
      platform::SmtpAccount::read(settings, store, kKeys);
  if (!smtp) return std::nullopt;
  ZQLogMailAccount account;
  account.smtpHost = smtp->host;
  account.port = smtp->port;
  account.mailbox = smtp->address;
  account.caFile = smtp->caFile;
  account.mailPassword = smtp->password;
  return account;
}

std::optional<ZQLogMailAccount> ZQLogMailAccount::read() {
  return read(ZQPublicUtil::storage().defaults(), ZQKeyChain::store());
}

void ZQLogMailAccount::write(platform::Defaults &settings) const {
  smtpAccount().write(settings, kKeys);
}

bool ZQLogMailAccount::savePassword(platform::SecureStore &store, const std::string &password) {
  return platform::SmtpAccount::savePassword(store, password, kKeys);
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
