#pragma once
// The region list without its screen: the four region tables shipped with
// the app (names to two-letter codes, codes to names, names to calling
// codes, and the names by section title in display order), the lookups the
// account screens, the login model and the country detection make, the
// list's search, and the account service's phone-support check. The picker
// screen (app/account/screens) shows what this holds.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/cloud/zq_account_records.h"

// Section title -> region display names, in display order.
using ZQCountrySections = std::map<std::string, std::vector<std::string>>;
using ZQCountryDictionary = std::map<std::string, std::string>;

// One shipped table by resource name ("CountryListSortedEn",
// "CodeByCountry", "CountryByCode", "PhoneByCountry") as its XML property
// list; nullptr for another name.
const std::string *zqCountryResource(const std::string &name);
// A dictionary of strings; entries whose value is not a string are left
// out, and anything but a dictionary reads as empty.
ZQCountryDictionary zqReadCountryDictionary(const std::string &xml);
// A dictionary of arrays of strings, read the same way.
ZQCountrySections zqReadCountrySections(const std::string &xml);

class ZQCountryList {
 public:
  // Class operations: each reads the shipped tables afresh and answers ""
  // for a key the tables do not hold.
  // Calling code, with its "+", of a two-letter code.
  static std::string getPhoneCodeWithCountryCode(const std::string &countryCode);
  static std::string getCountryNameWithCountryCode(const std::string &countryCode);
  static std::string getCountryCodeWithCountryName(const std::string &countryName);

  // Asks the account service whether phone-number accounts are offered in
  // the region; `resultBlock` gets NO when the request fails, and at once,
  // without a request, for an empty code. Answers on the main queue.
  static void isSupportPhoneWithCountryCode(const std::string &countryCode,
                                            std::function<void(bool)> resultBlock);

  // Reads the three lookup tables; the sorted list is read on its first use.
  void loadData();
  std::optional<std::string> codeForCountry(const std::string &countryName) const;
  std::optional<std::string> countryForCode(const std::string &countryCode) const;
  std::optional<std::string> phoneCodeForCountry(const std::string &countryName) const;

  const ZQCountrySections &countryDic();
  // The names that contain `text`, without regard to letter case, under
  // their titles of the sorted list and in its order; titles with no match
  // are left out.
  ZQCountrySections searchResult(const std::string &text);
  // The section titles in plain character order.
  static std::vector<std::string> indexArray(const ZQCountrySections &sections);

 private:
  ZQCountryDictionary codeByCountryDic_;
  ZQCountryDictionary countryByCodeDic_;
  ZQCountryDictionary phoneByCodeDic_;
  std::optional<ZQCountrySections> countryDic_;
};

// The cloud module's lookups by two-letter code, backed by the shipped
// tables.
ZQCountryCodeLookup zqCountryCodeLookup();
