/*
 * Registers a maker that builds the real list screen from a request and adapts its one-struct
 * choice callback to the seam's four arguments.
 */
#include "app/account/screens/zq_country_list_maker.h"

#include "app/account/screens/zq_country_list_seam.h"
#include "app/account/screens/zq_country_list_view_controller.h"

namespace {

// The list answering through the seam's callback.
class ZQSeamCountryList : public ZQCountryListViewController, public ZQCountryListSelecting {
 public:
  void addDidSelectCountryBlock(DidSelectCountry block) override {
    // The qualified name reaches the list's own setter, which this override hides.
    ZQCountryListViewController::addDidSelectCountryBlock(
        [block = std::move(block)](const ZQCountryChoice &c) {
          // Calling an empty std::function would throw, so an empty block is skipped.
          if (block) block(c.countryName, c.countryCode, c.phoneCode, c.isSupportForeignPhone);
        });
  }
};

}  // namespace

void zqInstallCountryListMaker() {
  zqSetCountryListMaker([](const ZQCountryListRequest &request) -> platform::ui::ViewController * {
    auto *list = new ZQSeamCountryList;
    list->isSignUpType = request.isSignUpType;
    list->isBackPwdType = request.isBackPwdType;
    list->isEmailType = request.isEmailType;
    list->loadViewIfNeeded();
    list->setDefaultCountryCode(request.defaultCountryCode);
    // The caller takes over the new list.
    return list;
  });
}
