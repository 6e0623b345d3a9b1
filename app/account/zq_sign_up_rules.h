#pragma once
// What the sign-up and password-recovery screens decide without drawing:
// which rows the first step shows for the kind it was opened with, when
// its Next button may be tapped, the domestic number's grouping, and the
// stored record written after a sign-up or a reset.

#include <cstdint>
#include <string>

#include "app/account/zq_account_kind.h"
#include "app/foundation/zq_user_info_bean.h"

// The first step's rows. The international phone kind shows the country
// row and its calling code: a flow opened with it can be completed without
// first tapping the kind switch.
struct ZQSignUpLayout {
  bool countryRow = false;
  bool phoneRow = false;
  bool emailRow = false;
  bool kindSwitch = false;
  bool operator==(const ZQSignUpLayout &o) const {
    return countryRow == o.countryRow && phoneRow == o.phoneRow && emailRow == o.emailRow &&
           kindSwitch == o.kindSwitch;
  }
};
ZQSignUpLayout zqSignUpOpeningLayout(ZQAccountKind kind);

// Whether the account the fields name is well formed for its kind: a
// mainland mobile number, a calling code and up to 14 digits, or an e-mail
// address.
bool zqAccountFieldsValid(ZQAccountKind kind, const std::string &phoneField,
                          const std::string &phoneCode, const std::string &emailField);

// "138 0013 8000": groups of 3, 4 and 4 digits; a shorter text gets a blank
// after each complete group ("138 0"); more than 11 characters give empty
// text.
std::string zqDomesticGrouping(const std::string &text);

// The recovery's own e-mail test ("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,4}").
bool zqIsValiEmail(const std::string &text);

// The record and login type stored after a sign-up or a reset: the contact
// sent becomes the record's e-mail or phone number and, for an
// international phone account, the calling code and the national number
// are split off by the record's country code. `loginType` is -1 when the
// China service leaves it unwritten.
struct ZQStoredAccount {
  int64_t loginType = -1;
};
ZQStoredAccount zqFillSignedUpRecord(ZQUserInfoBean &record, ZQAccountKind kind,
                                     const ZQAccountSent &sent, const std::string &digest);
