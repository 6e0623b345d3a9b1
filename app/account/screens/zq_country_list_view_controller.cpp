/*
 * Builds the region picker out of its panels and carries what passes between them. A panel gets a
 * small host object that refers back to the screen; through it the panel reads the country table
 * and flow marks, and reports taps, searches and drags. initViews makes list, strip and search, in
 * that order, and has to run before loadData, which fills the table and then applies the stored
 * region code. A row or the strip hands its tap to the choice panel, whose outcome reaches
 * countrySelectedBlock. Frames are worked out in viewDidLayoutSubviews, top down from the bar.
 */
#include "app/account/screens/zq_country_list_view_controller.h"

#include <QAction>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <algorithm>

#include "app/account/zq_country_code_support_bean.h"
#include "app/cloud/zq_account_api.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/zq_theme_manager.h"

namespace {

// Room left free on both sides of the search field, before the bar's inset is added.
constexpr int kSearchSideRoom = 60;

// The close button's picture from the bundle, else drawn here so that the
// bar never shows an empty button.
QPixmap closePicture() {
  QPixmap picture = imageNamed(QString("btn_close"));
  if (!picture.isNull()) return picture;
  return ZQKitPictures::icon(ZQKitIcon::kBarClose, QSize(40, 40), Qt::white);
}

}  // namespace

// ---------------------------------------------------------------- screen

// What the strip needs of the screen.
class ZQCountryListRegionHost : public ZQCountryListRegionPanel::Host {
 public:
  // The reference stays good because the panel that takes this host is owned by the screen. The
  // header names the host classes as friends, which is how they reach list_ and choice_.
  explicit ZQCountryListRegionHost(ZQCountryListViewController &s) : s_(s) {}
  const ZQCountryList &countryList() override { return s_.list_; }
  bool showsPhoneCode() override { return s_.showsPhoneCode_(); }
  void regionTapped() override {
    // Editing ends first, so that the choice does not start with the search field still active.
    s_.endEditing_();
    s_.choice_.chooseDefault();
  }

 private:
  ZQCountryListViewController &s_;
};

// What the choice panel needs of the screen.
class ZQCountryListChoiceHost : public ZQCountryListChoicePanel::Host {
 public:
  // Stores the reference and reads nothing: this host is made in the screen's initialiser list,
  // before defaultCountryCode_ is constructed.
  explicit ZQCountryListChoiceHost(ZQCountryListViewController &s) : s_(s) {}
  // Built on each call, so marks an opener sets after construction still count.
  ZQCountryListMarks marks() override { return s_.marks_(); }
  const ZQCountryList &countryList() override { return s_.list_; }
  std::string defaultCountryCode() override { return s_.defaultCountryCode_; }
  void chosen(const std::string &name, const std::string &code, const std::string &phoneCode,
              bool supportsPhone) override {
    // An unset block is skipped, since calling an empty std::function throws. The three strings go
    // in by position; swapping two would still compile.
    if (s_.countrySelectedBlock)
      s_.countrySelectedBlock(ZQCountryChoice{name, code, phoneCode, supportsPhone});
  }
  void showError(const QMTKHttpResponse &reply) override { s_.progressHudErrorHandler(reply); }
  QWidget *alertParent() override { return &s_; }

 private:
  ZQCountryListViewController &s_;
};

ZQCountryListViewController::ZQCountryListViewController(QWidget *parent)
    : ZQBaseViewController(parent), choice_(std::make_unique<ZQCountryListChoiceHost>(*this)) {
  setObjectName("ZQCountryListViewController");
}

// Members go in reverse order of declaration, so list_, declared first, outlives the panels that
// read it through their hosts.
ZQCountryListViewController::~ZQCountryListViewController() = default;

// What the list panel needs of the screen.
class ZQCountryListSectionsHost : public ZQCountryListSectionsPanel::Host {
 public:
  explicit ZQCountryListSectionsHost(ZQCountryListViewController &s) : s_(s) {}
  const ZQCountryList &countryList() override { return s_.list_; }
  bool showsPhoneCode() override { return s_.showsPhoneCode_(); }
  void rowChosen(const std::string &name) override { s_.choice_.chooseRow(name); }
  // Lays out the whole screen, because the list's frame depends on the heights of the bar and the
  // strip.
  void layOut() override { s_.viewDidLayoutSubviews(); }
  void listDragged() override { s_.endEditing_(); }

 private:
  ZQCountryListViewController &s_;
};

// What the search panel needs of the screen.
class ZQCountryListSearchHost : public ZQCountryListSearchPanel::Host {
 public:
  explicit ZQCountryListSearchHost(ZQCountryListViewController &s) : s_(s) {}
  // Not const here, unlike in the other hosts, so the search panel may call methods that change
  // the table.
  ZQCountryList &countryList() override { return s_.list_; }
  void showWholeList() override {
    s_.showListMode_();
    s_.sections_->reload();
  }
  void showResult(const ZQCountrySections &result) override {
    // The result is set before the reload that displays it. The scroll comes last, or a short
    // result could open at the offset left from the long list.
    s_.sections_->show(result, true);
    s_.sections_->reload();
    s_.sections_->scrollToTop();
  }

 private:
  ZQCountryListViewController &s_;
};

const ZQCountrySections &ZQCountryListViewController::currentDic() const {
  // A static empty value lets the method return a reference that stays valid while the view is not
  // built yet.
  static const ZQCountrySections none;
  return sections_ ? sections_->currentDic() : none;
}

const std::vector<std::string> &ZQCountryListViewController::indexArray() const {
  static const std::vector<std::string> none;
  return sections_ ? sections_->indexArray() : none;
}

bool ZQCountryListViewController::isSearching() const {
  return sections_ && sections_->isSearching();
}

std::string ZQCountryListViewController::getPhoneCodeWithCountryCode(
    const std::string &countryCode) {
  return ZQCountryList::getPhoneCodeWithCountryCode(countryCode);
}

std::string ZQCountryListViewController::getCountryNameWithCountryCode(
    const std::string &countryCode) {
  return ZQCountryList::getCountryNameWithCountryCode(countryCode);
}

std::string ZQCountryListViewController::getCountryCodeWithCountryName(
    const std::string &countryName) {
  return ZQCountryList::getCountryCodeWithCountryName(countryName);
}

void ZQCountryListViewController::isSupportPhoneWithCountryCode(
    const std::string &countryCode, std::function<void(bool)> resultBlock) {
  ZQCountryList::isSupportPhoneWithCountryCode(countryCode, std::move(resultBlock));
}

std::optional<std::string> ZQCountryListViewController::codeForCountry(
    const std::string &name) const {
  return list_.codeForCountry(name);
}

std::optional<std::string> ZQCountryListViewController::countryForCode(
    const std::string &code) const {
  return list_.countryForCode(code);
}

std::optional<std::string> ZQCountryListViewController::phoneCodeForCountry(
    const std::string &name) const {
  return list_.phoneCodeForCountry(name);
}

QPushButton *ZQCountryListViewController::closeButton() const {
  return navigationBar() ? navigationBar()->backButton : nullptr;
}

ZQCountryListMarks ZQCountryListViewController::marks_() const {
  // Passed by position, so the order must be the one ZQCountryListMarks takes them in; swapped
  // flags would compile unnoticed.
  return {isLoginType, isSignUpType, isBackPwdType, isFaceimportType, isEmailType};
}

bool ZQCountryListViewController::showsPhoneCode_() const {
  return zqCountryListShowsPhoneCode(marks_(), ZQPublicUtil::storage().readLoginType());
}

// ------------------------------------------------------------- building

void ZQCountryListViewController::initViews() {
  ZQBaseViewController::initViews();
  // Qt paints a style sheet background on a QWidget subclass only with this attribute set. The
  // sheet's selector matches the object name given in the constructor.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(ZQKitStyle::sheet("#ZQCountryListViewController { background: $white; }"));
  ZQBaseNavigationBar *bar = installNavigationBar();
  bar->titleLabel->hide();
  QPushButton *close = bar->backButton;
  close->setObjectName("closeButton");
  // The list is presented: its button closes it rather than going back.
  disconnect(close, &QPushButton::clicked, this, nullptr);
  // Connected after the disconnect above, which drops every connection from clicked to this screen
  // and would take this one too.
  connect(close, &QPushButton::clicked, this, [this] { onCloseButtonClick(); });
  close->setText(QString());
  close->setIcon(closePicture());
  close->setIconSize({22, 22});

  sections_ = std::make_unique<ZQCountryListSectionsPanel>(
      std::make_unique<ZQCountryListSectionsHost>(*this), this);

  region_ = std::make_unique<ZQCountryListRegionPanel>(
      std::make_unique<ZQCountryListRegionHost>(*this), this);
  // After the list, so that its cover lies over it.
  search_ = std::make_unique<ZQCountryListSearchPanel>(
      std::make_unique<ZQCountryListSearchHost>(*this), bar, this);

  showListMode_();
  sections_->reload();
}

void ZQCountryListViewController::loadData() {
  ZQBaseViewController::loadData();
  // The table is filled before applyDefaultCountry_, as the strip appears only for a code found
  // among the known regions.
  list_.loadData();
  sections_->reload();
  applyDefaultCountry_();
}

void ZQCountryListViewController::viewDidAppear(bool animated) {
  ZQBaseViewController::viewDidAppear(animated);
  if (!isSignUpType || signUpNoticeShown_) return;
  // Set before the notice opens, so a later appearance of the same screen does not repeat it.
  signUpNoticeShown_ = true;
  auto *notice = new ZQAlertController(this);
  notice->setObjectName("signUpNoticeAlert");
  notice->setAttribute(Qt::WA_DeleteOnClose);
  notice->setText(localizedText("请慎重选择；否则可能影响部分功能。注册完成后不可更改区域。"));
  notice->addButton(localizedText("确定"), QMessageBox::AcceptRole);
  // open() returns at once, so the notice lives on the heap and deletes itself on closing.
  notice->open();
}

// ------------------------------------------------------------- the region strip

void ZQCountryListViewController::setDefaultCountryCode(const std::string &code) {
  defaultCountryCode_ = code;
  if (isViewLoaded()) applyDefaultCountry_();
}

void ZQCountryListViewController::applyDefaultCountry_() {
  if (!region_) return;
  region_->show(defaultCountryCode_);
  // Showing or hiding the strip moves the top of the list, so the frames are worked out again.
  viewDidLayoutSubviews();
}

// ------------------------------------------------------------- modes

void ZQCountryListViewController::showListMode_() { sections_->show(list_.countryDic(), false); }

// Not checked for null: it must not run before initViews has made search_.
void ZQCountryListViewController::endEditing_() { search_->endEditing(); }

void ZQCountryListViewController::onCloseButtonClick() { dismissViewControllerAnimated(true); }

// ------------------------------------------------------------- layout and events

void ZQCountryListViewController::viewDidLayoutSubviews() {
  ZQBaseNavigationBar *bar = navigationBar();
  if (bar) {
    // With no metrics the bar keeps those it has. They are set before barHeight and leftInset are
    // read below.
    if (auto metrics = currentNavigationBarMetrics(this))
      bar->setMetrics(metrics->height, metrics->sideInset, metrics->sideInset);
  }
  ZQBaseViewController::viewDidLayoutSubviews();
  // search_ is made last, so once it exists sections_ and region_ do too.
  if (!bar || !search_) return;  // not all built yet
  const int barHeight = bar->barHeight();
  const int room = kSearchSideRoom + bar->leftInset();
  // The strip returns the height it takes: 33 when shown, 0 when hidden. Under a bar of 88 the
  // list then starts at 121 or at 88.
  const int top = barHeight + region_->layOut(barHeight, width());
  // The clamp keeps the height from going negative in a window shorter than the bar and strip.
  const QRect list(0, top, width(), std::max(0, height() - top));
  sections_->layOut(list);
  search_->layOut(barHeight, room, width(), list);
  // Given the full screen size, not the list's frame, so the strip does not shift the label.
  sections_->layOutNoResult(size());
  bar->raise();
}
