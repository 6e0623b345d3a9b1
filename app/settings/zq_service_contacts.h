#pragma once
// The customer-service page's rules: which contact buttons are mail
// addresses (the maker's mail domain), how a phone number is called, and
// the toast of the mail composer's outcome.

#include <string>

class ZQAppStorage;

class ZQServiceContacts {
 public:
  // Settings, with the values the page ships with.
  static const char *const kHotlineKey;
  static const char *const kHotlineDefault;
  static const char *const kMailDomainKey;
  static const char *const kMailDomainDefault;  // without the at-sign
  static std::string hotline(ZQAppStorage &storage);
  static std::string mailDomain(ZQAppStorage &storage);

  // A title with "@<domain>" in it is a mail address; anything else is a
  // phone number (another domain's address too).
  static bool isMailTitle(const std::string &title, const std::string &domain);
  // Asks the system for the call prompt of `number` ("telprompt:<number>").
  static bool call(const std::string &number);
  // The subject of the composed mail (localisation key).
  static const char *const kMailSubjectKey;  // "客户服务"
  // The toast key for a composer result (0 cancelled, 1 saved, 2 sent,
  // 3 failed, anything else not sent).
  static const char *resultToastKey(int result);
};
