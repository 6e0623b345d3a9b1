/*
 * Builds and drives the side menu from one fixed table of rows, where a row's position decides its
 * picture, its place on screen and the handler it runs. The marked row is not held here: each
 * repaint reads currentIdentifier from the settings store, so that value has to be written before
 * the rows are redrawn. A row click goes through pick, which saves the old section, writes the new
 * one, repaints and gives the container a new screen. The dots follow replaceable service
 * functions, and the unread one also follows notifications. initViews must run before loadData,
 * which uses the widgets unchecked.
 */
#include "app/shell/screens/zq_menu_view_controller.h"

#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/zq_launch_checks.h"

#include <QFontMetricsF>
#include <QPointer>
#include <iterator>

#include "app/foundation/zq_alarm_event_dao.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_account.h"
#include "app/kit/zq_theme_manager.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

using platform::ui::ViewController;

namespace {

constexpr int kMenuEntryTop = 170;
constexpr int kMenuRowHeight = 52;
constexpr int kMenuIconSide = 22;
constexpr int kMenuLabelLeft = 72;
constexpr int kMenuLabelWidth = 96;
constexpr int kMenuDotSide = 8;
// Both row numbers index entries_ and decide which label a dot sits beside, so they must move with
// the constructor's table.
constexpr int kMenuEventsRow = 5;
constexpr int kMenuOptionsRow = 6;

// Neither cloud identifier is in entries_, so while one of them is current no row is marked.
const char *const kMenuCloudAccount = "CloudAccountNavigationController";
const char *const kMenuCloudLogin = "CloudLoginNavigationController";
const char *const kMenuLive = "LiveNavigationController";

ZQMenuViewController::Services defaultMenuServices() {
  ZQMenuViewController::Services s;
  s.unreadCount = [] { return ZQAlarmEventDao::sharedInstance().unreadCount(); };
  s.hasNewVersion = [] { return ZQVersionCheckUtil::sharedInstance()->hasNewVersion(); };
  s.hasMustUpgradeVersion = [] {
    return ZQVersionCheckUtil::sharedInstance()->hasMustUpgradeVersion();
  };
  return s;
}

// One set of services is shared by all menus. It is built on first use, and since callers get a
// reference, a replaced function stays in force until resetServices assigns the defaults back into
// the same object.
ZQMenuViewController::Services &menuServicesSlot() {
  static ZQMenuViewController::Services services = defaultMenuServices();
  return services;
}

// Alpha is written as QColor's integer from 0 to 255, which Qt style sheets accept, not as a
// web-style fraction: an alpha of 0.5 comes out as 128.
QString menuCss(const QColor &colour) {
  return QString("rgba(%1, %2, %3, %4)")
      .arg(colour.red())
      .arg(colour.green())
      .arg(colour.blue())
      .arg(colour.alpha());
}

QPixmap menuDot() {
  return ZQKitPictures::icon(ZQKitIcon::kDot, QSize(kMenuDotSide, kMenuDotSide),
                             ZQKitStyle::colour(ZQKitPalette::kDestructive));
}

// The entry's picture, drawn in the label's colour (the theme ships none).
// Each row's picture says what its section holds, in the rows' order.
QPixmap menuEntryIcon(int index, const QColor &colour) {
  static constexpr ZQKitIcon kRowIcons[] = {
      ZQKitIcon::kLiveRecord,    ZQKitIcon::kLivePlayback, ZQKitIcon::kRecorder,
      ZQKitIcon::kLibraryFolder, ZQKitIcon::kStar,         ZQKitIcon::kBell,
      ZQKitIcon::kLiveGear,      ZQKitIcon::kLiveAdjust,   ZQKitIcon::kSpeechBubble};
  // The picture table runs parallel to entries_. An index outside it, such as -1 or 9, gets the
  // round menu picture instead of reading past the array.
  const ZQKitIcon kind = index >= 0 && index < static_cast<int>(std::size(kRowIcons))
                             ? kRowIcons[index]
                             : ZQKitIcon::kMenuRound;
  // Live view's glyphs are laid out for its 44-point discs, with room
  // round them: drawn larger and their middle kept, they fill the row's
  // 22 points as the others do.
  const bool roomy = kind == ZQKitIcon::kLiveRecord || kind == ZQKitIcon::kLivePlayback ||
                     kind == ZQKitIcon::kLiveGear || kind == ZQKitIcon::kLiveAdjust;
  if (!roomy) return ZQKitPictures::icon(kind, QSize(kMenuIconSide, kMenuIconSide), colour);
  constexpr int kDrawn = kMenuIconSide * 2;
  const QPixmap large = ZQKitPictures::icon(kind, QSize(kDrawn, kDrawn), colour);
  const qreal ratio = large.devicePixelRatio();
  // QPixmap::copy counts in device pixels, so the point sizes are multiplied by the ratio. At
  // ratio 2 the inset is 11 * 2 = 22 and the piece cut out is 44 by 44 pixels.
  const int inset = static_cast<int>((kDrawn - kMenuIconSide) / 2 * ratio);
  QPixmap middle = large.copy(inset, inset, static_cast<int>(kMenuIconSide * ratio),
                              static_cast<int>(kMenuIconSide * ratio));
  // With the ratio set on the piece, its 44 pixels at ratio 2 count as 22 points, the size of the
  // row's image label.
  middle.setDevicePixelRatio(ratio);
  return middle;
}

// Matches anywhere in the code, so "zh-Hans-CN" counts as Chinese, while a code without a script
// part, such as "zh-CN", does not.
bool menuLanguageIsChinese(const std::string &language) {
  return language.find("zh-Hans") != std::string::npos ||
         language.find("zh-Hant") != std::string::npos;
}

}  // namespace

ZQMenuViewController::Services &ZQMenuViewController::services() { return menuServicesSlot(); }

void ZQMenuViewController::resetServices() { menuServicesSlot() = defaultMenuServices(); }

// The order is relied on elsewhere: kRowIcons, the two dot rows, the test for row 1 in pick and
// the numbered click handlers all use these positions. The view pointers stay null until initViews
// fills them.
ZQMenuViewController::ZQMenuViewController()
    : entries_{{{"LiveNavigationController", "实时预览"},
                {"RecordingsNavigationController", "录像回放"},
                {"DevicesManagerNavigationController", "设备管理"},
                {"FilesManagerNavigationController", "文件管理"},
                {"FavoritesNavigationController", "收藏夹"},
                {"EventsManagerNavigationController", "事件管理"},
                {"OptionNavigationController", "选项"},
                {"RemoteConfigNavigationController", "远程配置"},
                {"HelpNavigationController", "帮助"}}} {
  setObjectName("MenuViewController");
}

ZQMenuViewController::~ZQMenuViewController() = default;

// Compares the text, not the pointers. The result points into entries_ and lives as long as the
// menu; an identifier with no row, such as the cloud account's, gives null.
const ZQMenuViewController::Entry *ZQMenuViewController::entryFor(
    const std::string &identifier) const {
  for (const Entry &entry : entries_)
    if (identifier == entry.identifier) return &entry;
  return nullptr;
}

void ZQMenuViewController::initViews() {
  ZQBaseViewController::initViews();
  p2pAccountBtn = new QPushButton(this);
  p2pAccountBtn->setObjectName("p2pAccountBtn");
  p2pAccountBtn->setFlat(true);
  p2pAccountBtn->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { border-radius: 30px; background: $themeBlue; color: $white;"
                        " font-size: $headlineSize; }"));
  p2pAccountBtn->setText(QString::fromUtf8("\u263A"));
  connect(p2pAccountBtn, &QPushButton::clicked, this, [this] { onCloudAccountButtonClick(); });
  acountName = new QLabel(this);
  acountName->setObjectName("acountName");
  acountName->setStyleSheet(ZQKitStyle::sheet("color: $text; font-size: $bodySize;"));
  separateView = new QWidget(this);
  separateView->setObjectName("separateView");
  separateView->setAttribute(Qt::WA_StyledBackground);

  for (int i = 0; i < kEntryCount; ++i) {
    Entry &entry = entries_[i];
    entry.button = new QPushButton(this);
    entry.button->setObjectName(QString(entry.identifier) + ".button");
    // The checked state serves as the row's "is current" flag, set by reloadViewWithIdenfiier and
    // read by pick.
    entry.button->setCheckable(true);
    entry.button->setFlat(true);
    connect(entry.button, &QPushButton::clicked, this, [this, i] {
      // The look follows the current section, never the click itself.
      entries_[i].button->setChecked(!entries_[i].button->isChecked());
      // Qt flips a checkable button before it emits clicked, so the flip has to be undone before
      // this call. With Recordings current, a click turns checked to false, the line above turns
      // it back to true, and pick(1) then sees that the section is already shown.
      pick(i);
    });
    entry.selectView = new QWidget(this);
    entry.selectView->setAttribute(Qt::WA_StyledBackground);
    entry.selectView->hide();
    entry.image = new QLabel(this);
    // The picture and the label lie over the button as its siblings, so without this attribute a
    // click on them would not reach the button.
    entry.image->setAttribute(Qt::WA_TransparentForMouseEvents);
    entry.label = new QLabel(platform::Localizer::localizedString(entry.title).c_str(), this);
    entry.label->setObjectName(QString(entry.identifier) + ".label");
    entry.label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The size is set on the font itself because changeAlignmentRightandLeft later measures the
    // text with label->font().
    QFont font = entry.label->font();
    font.setPixelSize(ZQKitPalette::kButtonSize);
    entry.label->setFont(font);
    // The width the spreading measures against is the label's own.
    entry.label->resize(kMenuLabelWidth, kMenuRowHeight);
  }
  eventImage = new QLabel(this);
  eventImage->setObjectName("eventImage");
  eventImage->setPixmap(menuDot());
  versionImage = new QLabel(this);
  versionImage->setObjectName("versionImage");
  versionImage->setPixmap(menuDot());
  versionImage->hide();
}

void ZQMenuViewController::initListener() {
  ZQBaseViewController::initListener();
  // Posted from the alarm engine's threads; the dot changes on the main
  // queue, and not at all once the menu is gone.
  QPointer<ZQMenuViewController> self(this);
  auto &center = platform::NotificationCenter::defaultCenter();
  // Either notification shows the dot without asking for the count. The next refreshDotsAndAccount
  // sets it again from unreadCount, so the count has the last word.
  for (const char *name : {zqnotice::kEventHasNewAlarm, zqnotice::kDeviceHasUnreadAlarmEvent})
    menuObservers_.push_back(center.addObserver(
        name,
        [self](const platform::Notification &) {
          if (self) self->showEventImage();
        },
        nullptr, platform::mainQueue()));
  menuObservers_.push_back(center.addObserver(
      zqnotice::kEventNoNewAlarm,
      [self](const platform::Notification &) {
        if (self) self->hideEventImage();
      },
      nullptr, platform::mainQueue()));
}

void ZQMenuViewController::loadData() {
  ZQBaseViewController::loadData();
  refreshDotsAndAccount();
  if (menuLanguageIsChinese(ZQPublicUtil::storage().currentLanguage())) {
    spread_ = true;
    // Only Chinese titles are stretched to the label's full width; in other languages they keep
    // their natural spacing.
    for (const Entry &entry : entries_) changeAlignmentRightandLeft(entry.label);
  }
  ZQPublicUtil::storage().lastIdentifier = kMenuLive;
  for (const Entry &entry : entries_) reloadViewWithIdenfiier(entry);
}

void ZQMenuViewController::refreshDotsAndAccount() {
  // An empty service function counts as no unread events, since calling an empty std::function
  // would throw.
  const int64_t unread = services().unreadCount ? services().unreadCount() : 0;
  eventImage->setVisible(unread != 0);
  ZQAppStorage &storage = ZQPublicUtil::storage();
  std::string account;
  if (storage.isLogin()) {
    // When the store says logged in but returns no user record, the account line is left blank;
    // the hint about not being logged in is for the logged-out case only.
    if (auto user = storage.readUserInfo()) account = user->username;
  } else {
    account = platform::Localizer::localizedString("您还没有登录哦");
  }
  acountName->setText(QString::fromStdString(account));
  // A downloaded theme draws the menu over its own background: the account
  // line takes the entries' text colour there, to stay readable.
  const QColor text = ZQThemeManager::sharedInstance().shouldUseRemoteTheme()
                          ? themeColorWithName("menu.normal.text.color")
                          : ZQKitStyle::colour(ZQKitPalette::kText);
  // setStyleSheet replaces the whole sheet given in initViews, so the text size has to be stated
  // again along with the colour.
  acountName->setStyleSheet(ZQKitStyle::sizedText(menuCss(text), 15));
}

void ZQMenuViewController::viewWillAppear(bool animated) {
  ZQBaseViewController::viewWillAppear(animated);
  const bool newer = (services().hasNewVersion && services().hasNewVersion()) ||
                     (services().hasMustUpgradeVersion && services().hasMustUpgradeVersion());
  versionImage->setVisible(newer);
  QColor line = themeColorWithName("welcome.separate.line.color");
  // The theme's alpha scales the one the colour already has: a line colour at 0.5 with a theme
  // alpha of 0.4 is drawn at 0.2. The selected row's background differs, as there the theme's
  // alpha replaces the colour's own.
  line.setAlphaF(line.alphaF() *
                 ZQThemeManager::sharedInstance().themeAlphaWithName("separate.line.alpha"));
  separateView->setStyleSheet(ZQKitStyle::groundColour(menuCss(line)));
}

void ZQMenuViewController::isBeSelectedWithIdenfiier() {
  // This method is public and can be called before the view exists, while the refresh below uses
  // the dot and account labels unchecked.
  loadViewIfNeeded();
  refreshDotsAndAccount();
  versionImage->setVisible(services().hasNewVersion && services().hasNewVersion());
  for (const Entry &entry : entries_) reloadViewWithIdenfiier(entry);
}

// Takes a reference to an element of entries_, never a copy, because the row number is worked out
// from its address. With no current identifier in the store, the row is drawn as unselected.
void ZQMenuViewController::reloadViewWithIdenfiier(const Entry &entry) {
  const ZQThemeManager &theme = ZQThemeManager::sharedInstance();
  const std::optional<std::string> &current = ZQPublicUtil::storage().currentIdentifier;
  const bool selected = current && *current == entry.identifier;
  const QColor normal = themeColorWithName("menu.normal.text.color");
  QColor text = normal;
  QString buttonBackground = "transparent";
  if (selected) {
    if (!theme.shouldUseRemoteTheme()) text = ZQKitStyle::colour(ZQKitPalette::kWhite);
    // The bar is coloured only while selected; an unselected row's bar may keep an old colour, but
    // it is hidden below.
    entry.selectView->setStyleSheet(
        ZQKitStyle::groundColour(menuCss(themeColorWithName("menu.selected.option.color"))));
    QColor back = themeColorWithName("menu.selected.backgroundcolor");
    back.setAlphaF(theme.themeAlphaWithName("menu.selected.background.alpha"));
    buttonBackground = menuCss(back);
  }
  // setChecked does not emit clicked, so repainting the rows cannot start another pick.
  entry.button->setChecked(selected);
  entry.button->setStyleSheet(
      QString("QPushButton { border: none; background: %1; }").arg(buttonBackground));
  entry.selectView->setVisible(selected);
  entry.label->setStyleSheet(ZQKitStyle::textColour(menuCss(text)));
  // The distance from the start of the array is the row number: the events entry is 5 places in,
  // which selects the bell.
  const int index = static_cast<int>(&entry - entries_.data());
  entry.image->setPixmap(menuEntryIcon(index, theme.shouldUseRemoteTheme() ? text : normal));
}

void ZQMenuViewController::changeAlignmentRightandLeft(QLabel *label) {
  if (!label) return;
  const QString text = label->text();
  const qsizetype characters = text.size();
  if (characters < 2) return;  // nothing to spread between
  QFont font = label->font();
  // Spacing is cleared before measuring so that the natural width is used; otherwise a second call
  // on the same label would count the gaps added by the first.
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
  const qreal textWidth = QFontMetricsF(font).horizontalAdvance(text);
  // Shares the spare width among the gaps between characters. For a 96-wide label, two characters
  // of 16 each leave 96 - 32 = 64 for the single gap; four leave 32 for three gaps, about 10.7
  // each. Text wider than the label gives a negative value and is drawn closer together.
  const qreal spacing = (label->width() - textWidth) / static_cast<qreal>(characters - 1);
  font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  label->setFont(font);
}

void ZQMenuViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  placeEntries();
}

void ZQMenuViewController::placeEntries() {
  // Layout can be asked for before initViews has made the widgets; a null acountName stands for
  // all of them.
  if (!acountName) return;
  const int w = width();
  p2pAccountBtn->setGeometry(30, 50, 60, 60);
  acountName->setGeometry(30, 118, std::max(0, w - 40), 24);
  separateView->setGeometry(20, kMenuEntryTop - 14, std::max(0, w - 40), 1);
  for (int i = 0; i < kEntryCount; ++i) {
    const Entry &entry = entries_[i];
    // Rows follow each other without gaps: the events row, number 5, starts at 170 + 5 * 52 = 430,
    // and the ninth ends at 638.
    const int y = kMenuEntryTop + i * kMenuRowHeight;
    entry.button->setGeometry(0, y, w, kMenuRowHeight);
    entry.selectView->setGeometry(0, y + 10, 4, kMenuRowHeight - 20);
    entry.image->setGeometry(34, y + (kMenuRowHeight - kMenuIconSide) / 2, kMenuIconSide,
                             kMenuIconSide);
    // Only moved, so the label keeps the width from initViews that its letter spacing was worked
    // out for.
    entry.label->move(kMenuLabelLeft, y);
    entry.selectView->raise();
    entry.image->raise();
    entry.label->raise();
  }
  // Reads the label's geometry, so it has to run after the loop has moved the labels. QRect's
  // right() is x + width - 1, which puts a dot at 72 + 96 - 1 + 8 = 175; in the events row its top
  // is 430 + 22 = 452.
  auto dotBeside = [](QLabel *dot, const Entry &entry) {
    dot->setGeometry(entry.label->geometry().right() + 8,
                     entry.label->y() + (kMenuRowHeight - kMenuDotSide) / 2, kMenuDotSide,
                     kMenuDotSide);
    dot->raise();
  };
  dotBeside(eventImage, entries_[kMenuEventsRow]);
  dotBeside(versionImage, entries_[kMenuOptionsRow]);
}

void ZQMenuViewController::updateContentViewControllerWithIdentifier(
    const std::string &identifier) {
  ZQAppStorage &storage = ZQPublicUtil::storage();
  // Written first because the repaint in the next call marks whichever row matches this value.
  storage.currentIdentifier = identifier;
  isBeSelectedWithIdenfiier();
  ViewController *screen = ZQStoryboard::ZQInstantiateViewControllerWithidentifier(identifier);
  if (screen) storage.currentNavigationClass = screen->metaObject()->className();
  platform::ui::SideMenuContainer *container = sideMenuContainer();
  if (!container) {
    // With no container there is nobody to hand the screen to, so it is deleted here; deleting
    // null does nothing.
    delete screen;
    return;
  }
  if (screen) container->setContentViewController(screen);
  container->hideMenuViewController();
}

// The index is not checked and must be from 0 to kEntryCount - 1.
void ZQMenuViewController::pick(int index) {
  const Entry &entry = entries_[index];
  // Recordings already shown: the screen stays as it is.
  if (index == 1 && entry.button->isChecked()) {
    if (auto *container = sideMenuContainer()) container->hideMenuViewController();
    return;
  }
  ZQAppStorage &storage = ZQPublicUtil::storage();
  // Has to come before the update, which overwrites currentIdentifier. Going from Live to Events
  // leaves Live in lastIdentifier and Events in currentIdentifier.
  storage.lastIdentifier = storage.currentIdentifier;
  updateContentViewControllerWithIdentifier(entry.identifier);
}

void ZQMenuViewController::onCloudAccountButtonClick() {
  ZQAppStorage &storage = ZQPublicUtil::storage();
  // Kept so that clicking while the cloud section is already current does not make lastIdentifier
  // point at that same section. Coming from Live, a second click would otherwise replace Live with
  // the cloud identifier.
  const std::optional<std::string> previous = storage.lastIdentifier;
  storage.lastIdentifier = storage.currentIdentifier;
  platform::ui::SideMenuContainer *container = sideMenuContainer();
  if (storage.isLogin()) {
    storage.currentIdentifier = kMenuCloudAccount;
    // lastIdentifier now holds the section that was current before this click, so a match means
    // the account screen is already shown and only the menu needs closing. An empty value never
    // matches.
    if (storage.lastIdentifier == kMenuCloudAccount) {
      if (container) container->hideMenuViewController();
      storage.lastIdentifier = previous;
    } else {
      updateContentViewControllerWithIdentifier(kMenuCloudAccount);
    }
    return;
  }
  storage.currentIdentifier = kMenuCloudLogin;
  // The login screen is opened directly, not through updateContentViewControllerWithIdentifier, so
  // the rows are not repainted here; willShowMenuViewController does that the next time it runs.
  ViewController *login = ZQOpen(ZQCloudLoginSectionInput{});
  if (container) {
    if (login) container->setContentViewController(login);
    container->hideMenuViewController();
  } else {
    delete login;
  }
  // Unlike the account case, a repeated click while logged out does open a new login screen; only
  // the remembered section is put back.
  if (storage.lastIdentifier == kMenuCloudLogin) storage.lastIdentifier = previous;
}

void ZQMenuViewController::showEventImage() {
  APP_LOG_INFO("showEventImage");
  if (eventImage) eventImage->show();
}

void ZQMenuViewController::hideEventImage() {
  APP_LOG_INFO("hideEventImage");
  if (eventImage) eventImage->hide();
}

void ZQMenuViewController::willShowMenuViewController(platform::ui::SideMenuContainer *,
                                                      ViewController *) {
  // Repaints from the store just before the menu shows, picking up a section, login or unread
  // count that changed while it was hidden.
  isBeSelectedWithIdenfiier();
}
