#pragma once
// The three kinds of cloud account the sign-up, recovery and contact flows
// handle, and the one place that says how each is shown to the user and
// sent to the account service. The China service's accounts are mainland
// phone numbers; the international service's are e-mail addresses or
// phone numbers with a calling code.

#include <cstdint>
#include <string>

enum class ZQAccountKind { DomesticPhone, ForeignPhone, Email };

// App model 1 is the China service, whatever `isEmailType` says.
ZQAccountKind zqAccountKindOf(int64_t appModel, bool isEmailType);

// What a code request or a sign-up sends: the account text (also compared
// with the last account a code went to), the phone number and the e-mail.
struct ZQAccountSent {
  std::string account;
  std::string phone;
  std::string email;
  bool operator==(const ZQAccountSent &o) const {
    return account == o.account && phone == o.phone && email == o.email;
  }
};

// The first step's fields: the phone field, the calling-code label ("+44")
// and the e-mail field, as typed.
ZQAccountSent zqAccountFromFields(ZQAccountKind kind, const std::string &phoneField,
                                  const std::string &phoneCode, const std::string &emailField);

// The account as the later steps hold it (`mobilePhoneNumberString`: the
// domestic number, the international number without calling code, or the
// address) shown on their screens: "+86 138…", "+44 7700…", the address.
std::string zqAccountShown(ZQAccountKind kind, const std::string &mobilePhoneNumberString,
                           const std::string &phoneCodeStr);

// The same account as the later steps send it.
ZQAccountSent zqAccountSentLater(ZQAccountKind kind, const std::string &mobilePhoneNumberString,
                                 const std::string &phoneCodeStr);

// Every blank removed, then white space and new lines trimmed at both ends.
std::string zqAccountWithoutBlanks(const std::string &text);
