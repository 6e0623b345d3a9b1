/*
 * Carries a tap on a row or the strip through to the host's chosen(). Each tap first sets or
 * clears the remembered row, then choose() either goes straight to deliver() for the face import
 * or asks the account service, whose reply leads there directly or through the switch question.
 * deliver() looks the name and codes up again from the remembered row, so that field has to be set
 * before choose() runs.
 */
#include "app/account/screens/zq_country_list_choice_panel.h"

#include <QPushButton>
#include <variant>

#include "app/account/zq_country_code_support_bean.h"
#include "app/cloud/zq_account_api.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_kit_text.h"

ZQCountryListChoicePanel::ZQCountryListChoicePanel(std::unique_ptr<Host> host)
    : host_(std::move(host)) {}

ZQCountryListChoicePanel::~ZQCountryListChoicePanel() = default;

void ZQCountryListChoicePanel::chooseRow(const std::string &name) {
  rememberedRow_ = name;
  // An unknown name such as Atlantis becomes an empty code, which choose() drops.
  choose(host_->countryList().codeForCountry(name).value_or(""));
}

void ZQCountryListChoicePanel::chooseDefault() {
  // Without this reset, a strip tap after a cancelled France row would deliver France.
  rememberedRow_.reset();
  choose(host_->defaultCountryCode());
}

void ZQCountryListChoicePanel::choose(const std::string &code) {
  // A name without a code asks nothing and hands nothing over.
  if (code.empty()) return;
  if (host_->marks().isFaceimportType) {
    deliver(false);
    return;
  }
  QMTKProgressHUD::showLoading();
  yyRecordClass<ZQCountryCodeSupportBean>();  // the client maps the reply by this class
  // The reply handlers capture this, so they test this weak pointer before touching a member; it
  // expires with the panel.
  std::weak_ptr<bool> alive = alive_;
  zqaccount::ZQHttpsApi::isSupportPhoneSignUpByCountryCode(
      code,
      [this, alive](const QMTKHttpResponse &reply) {
        if (alive.expired()) {
          // The host went with the panel, so the indicator is put away here instead of by
          // showError().
          QMTKProgressHUD::dismiss();
          return;
        }
        host_->showError(reply);
      },
      [this, alive](const QMTKHttpResponse &reply) {
        QMTKProgressHUD::dismiss();
        if (alive.expired()) return;
        // Stays false when the reply holds no data or a record of another class, which then counts
        // as unsupported.
        bool support = false;
        if (reply.data)
          if (auto *record = std::get_if<YYRecordPtr>(&*reply.data))
            if (auto bean = std::dynamic_pointer_cast<ZQCountryCodeSupportBean>(*record))
              support = bean->isSupport;
        switch (zqCountryChoiceAfterSupport(host_->marks(), support)) {
          case ZQCountryChoiceStep::DeliverSupported: deliver(true); break;
          case ZQCountryChoiceStep::DeliverUnsupported: deliver(false); break;
          case ZQCountryChoiceStep::AskToSwitch: askToSwitch(); break;
        }
      });
}

void ZQCountryListChoicePanel::askToSwitch() {
  if (!switchAlert) {
    // One question per screen, for the flow it was opened for.
    switchAlert = new ZQAlertController(host_->alertParent());
    switchAlert->setObjectName("switchAlert");
    switchAlert->setText(localizedText(zqCountrySwitchMessageKey(host_->marks()).c_str()));
    switchAlert->addButton(localizedText("取消"), QMessageBox::RejectRole);
    QPushButton *change = switchAlert->addButton(localizedText("切换"), QMessageBox::AcceptRole);
    std::weak_ptr<bool> alive = alive_;
    QObject::connect(switchAlert, &QMessageBox::buttonClicked, switchAlert,
                     [this, alive, change](QAbstractButton *b) {
                       // Cancel matches nothing here, so no choice is delivered.
                       if (!alive.expired() && b == change) deliver(false);
                     });
  }
  switchAlert->open();
}

void ZQCountryListChoicePanel::deliver(bool isSupport) {
  const ZQCountryList &list = host_->countryList();
  std::string name, code;
  if (rememberedRow_) {
    name = *rememberedRow_;
    code = list.codeForCountry(name).value_or("");
  } else {
    // With CN as the current region this yields China, CN and +86.
    code = host_->defaultCountryCode();
    name = list.countryForCode(code).value_or("");
  }
  host_->chosen(name, code, list.phoneCodeForCountry(name).value_or(""), isSupport);
}
