#pragma once
// The region picker's choice: a tapped row or the current region's strip,
// the account service asked whether the region takes phone numbers (with
// the loading indicator while it answers), the flow's question whether to
// switch to e-mail when it does not, and the choice handed to the screen.
// The face-import picker asks nothing. A failed request shows its error and
// chooses nothing; a reply after the panel is gone finds it gone. Main
// thread only.

#include <QMessageBox>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "app/account/zq_country_list.h"
#include "app/account/zq_country_list_rules.h"

struct QMTKHttpResponse;

class ZQCountryListChoicePanel {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    virtual ZQCountryListMarks marks() = 0;
    virtual const ZQCountryList &countryList() = 0;
    // The region the strip shows.
    virtual std::string defaultCountryCode() = 0;
    // Name, two-letter code, calling code, and whether phone accounts work
    // there (NO too after a switch to e-mail).
    virtual void chosen(const std::string &name, const std::string &code,
                        const std::string &phoneCode, bool supportsPhone) = 0;
    // A failed request's error shown, the indicator put away.
    virtual void showError(const QMTKHttpResponse &reply) = 0;
    // The widget the flow's question is shown over.
    virtual QWidget *alertParent() = 0;
  };

  explicit ZQCountryListChoicePanel(std::unique_ptr<Host> host);
  ~ZQCountryListChoicePanel();
  ZQCountryListChoicePanel(const ZQCountryListChoicePanel &) = delete;
  ZQCountryListChoicePanel &operator=(const ZQCountryListChoicePanel &) = delete;

  // The row named `name` was tapped.
  void chooseRow(const std::string &name);
  // The strip was tapped: the current region, whatever row came before.
  void chooseDefault();

  // The flow's question, made on the first unsupported choice and asked
  // again for the next ones.
  QMessageBox *switchAlert = nullptr;

 private:
  // Asks the service about `code`, then hands over the remembered row (or
  // the current region when none is remembered).
  void choose(const std::string &code);
  void deliver(bool isSupport);
  void askToSwitch();

  std::unique_ptr<Host> host_;
  // The name of the row last tapped; none after a tap on the strip.
  std::optional<std::string> rememberedRow_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
