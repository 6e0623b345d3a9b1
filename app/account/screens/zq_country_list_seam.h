#pragma once
// What the sign-up and recovery screens need of the country and region
// list: a screen they present, told what the flow wants, that calls back
// once with the country chosen. The list itself is its own screen; until it
// is installed here, tapping a country row does nothing.

#include <functional>
#include <string>

namespace platform::ui {
class ViewController;
}

class ZQCountryListSelecting {
 public:
  // The chosen country's name, its two-letter code, its calling code ("+44")
  // and whether phone accounts may be made there.
  using DidSelectCountry =
      std::function<void(const std::string &name, const std::string &countryCode,
                         const std::string &phoneCode, bool isSupportPhone)>;
  virtual ~ZQCountryListSelecting() = default;
  virtual void addDidSelectCountryBlock(DidSelectCountry block) = 0;
};

struct ZQCountryListRequest {
  bool isSignUpType = false;
  bool isBackPwdType = false;
  bool isEmailType = false;
  std::string defaultCountryCode;
};

// Makes the list for one request: a screen that is also a
// ZQCountryListSelecting, or null.
using ZQCountryListMaker =
    std::function<platform::ui::ViewController *(const ZQCountryListRequest &)>;
void zqSetCountryListMaker(ZQCountryListMaker maker);
platform::ui::ViewController *zqMakeCountryList(const ZQCountryListRequest &request);
