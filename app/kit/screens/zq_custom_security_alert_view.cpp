#include "app/kit/screens/zq_custom_security_alert_view.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>
#include <algorithm>
#include <climits>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_launch_neighbours.h"
#include "platform/foundation/localizer.h"

namespace {

constexpr int kSecurityPanelHeight = 290;
constexpr int kSecurityTitleHeight = 44;
constexpr int kSecurityTextTop = 44;
constexpr int kSecurityTextHeight = 158;
constexpr int kSecurityLinkTop = 202;
constexpr int kSecurityRowHeight = 44;
constexpr int kSecuritySeparatorTop = 246;
constexpr int kSecurityFirstLinkX = 22;
constexpr int kSecurityLinkGap = 30;

const char *const kSecurityTextTraditional =
    "感謝您信任並使用我們的產品和服務！我們非常重視您的個人資訊和隱私保護，"
    "依據相關法律制定了《服務協議》和《隱私政策》，說明我們如何收集、使用、分享、"
    "儲存和保護您的資訊。請您在使用前仔細閱讀並充分理解這兩份文件的全部內容；"
    "如您不同意，請停止使用我們的產品或服務。您使用我們的產品或服務，"
    "即表示您已同意這兩份文件。";

const char *const kSecurityTextEnglish =
    "We protect your personal information and privacy. Our Service Agreement and Privacy "
    "Policy explain how we collect, use, share, store and protect your information. Please "
    "read and fully understand both before using our products or services, and stop using "
    "them if you disagree. Using them means you agree to both.";

const char *const kSecurityTextSimplified =
    "感谢您信任并使用我们的产品和服务！我们非常重视您的个人信息和隐私保护，"
    "依据相关法律制定了《服务协议》和《隐私政策》，说明我们如何收集、使用、共享、"
    "存储和保护您的信息。请您在使用前仔细阅读并充分理解这两份文件的全部内容；"
    "如您不同意，请停止使用我们的产品或服务。您使用我们的产品或服务，"
    "即表示您已同意这两份文件。";

// The button the keyboard is on reads on a light ground.
QString securityButtonSheet(std::uint32_t colour) {
  return QStringLiteral(
             "QPushButton { border: none; background: transparent; color: %1; }"
             "QPushButton:focus { background: %2; }")
      .arg(ZQKitStyle::hex(colour), ZQKitStyle::hex(ZQKitPalette::kPlaceholderFill));
}

}  // namespace

ZQCustomSecurityAlertView *ZQCustomSecurityAlertView::instanceView() {
  return new ZQCustomSecurityAlertView(QRect(QPoint(0, 0), zqkit::screenSize()));
}

ZQCustomSecurityAlertView::ZQCustomSecurityAlertView(const QRect &frame, QWidget *parent)
    : ZQKitAlertFrame(parent) {
  setObjectName("securityAlertView");
  // The dialog covers the screen whatever frame it was asked for.
  (void)frame;
  setGeometry(QRect(QPoint(0, 0), zqkit::screenSize()));
  initSubviews();
}

int ZQCustomSecurityAlertView::panelWidthForScreen(QSize size) {
  return std::min({size.width(), size.height(), 375}) - 50;
}

QString ZQCustomSecurityAlertView::consentText() {
  // The body in the language the title, the links and the buttons are read
  // in: the string table in use, or the app's own Chinese texts when the
  // desktop's language has none. One dialog, one language.
  const std::string inUse = platform::Localizer::languageInUse();
  const auto startsWith = [&inUse](const char *tag) { return inUse.rfind(tag, 0) == 0; };
  return consentText(startsWith("zh-Hant"), startsWith("en"));
}

QString ZQCustomSecurityAlertView::consentText(bool traditionalChinese, bool english) {
  if (traditionalChinese) return QString::fromUtf8(kSecurityTextTraditional);
  if (english) return QString::fromUtf8(kSecurityTextEnglish);
  return QString::fromUtf8(kSecurityTextSimplified);
}

void ZQCustomSecurityAlertView::initSubviews() {
  view = new QWidget(this);
  zqkit::markAlertPanel(view);
  view->setObjectName("securityPanel");

  titleLabel_ = new QLabel(localizedText("服务协议及隐私政策"), view);
  titleLabel_->setObjectName("securityTitle");
  titleLabel_->setFont(systemFontOfSize(16));
  titleLabel_->setAlignment(Qt::AlignCenter);
  titleLabel_->setStyleSheet(ZQKitStyle::sheet("color: $black; background: transparent;"));

  textView_ = new QTextEdit(view);
  textView_->setObjectName("securityText");
  textView_->setReadOnly(true);
  textView_->setTextInteractionFlags(Qt::NoTextInteraction);
  textView_->setFocusPolicy(Qt::NoFocus);
  textView_->setFrameShape(QFrame::NoFrame);
  // A longer text still scrolls (the wheel), without a bar, as on the phone.
  textView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  textView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  textView_->setFont(systemFontOfSize(12));
  textView_->setStyleSheet(
      ZQKitStyle::sheet("QTextEdit { color: $listText; background: transparent; }"));
  textView_->document()->setDocumentMargin(0);
  textView_->setPlainText(consentText());
  textView_->setAlignment(Qt::AlignLeft);

  serviceButton_ = makeLinkButton(localizedText("服务协议"), kSecurityFirstLinkX);
  serviceButton_->setObjectName("serviceButton");
  policyButton_ = makeLinkButton(localizedText("隐私政策"),
                                 kSecurityFirstLinkX + serviceButton_->width() + kSecurityLinkGap);
  policyButton_->setObjectName("policyButton");
  connect(serviceButton_, &QPushButton::clicked, this, [this] { onServiceButtonClick(); });
  connect(policyButton_, &QPushButton::clicked, this, [this] { onPolicyButtonClick(); });

  separator_ = new QWidget(view);
  separator_->setObjectName("securitySeparator");
  separator_->setAttribute(Qt::WA_StyledBackground);
  separator_->setStyleSheet(ZQKitStyle::sheet("background: $pickerLine;"));

  cancelButton_ = createButtonWithTitle(localizedText("取消"), 16);
  cancelButton_->setObjectName("securityCancelButton");
  agreeButton_ = createButtonWithTitle(localizedText("同意"), 16);
  agreeButton_->setObjectName("securityAgreeButton");
  connect(cancelButton_, &QPushButton::clicked, this, [this] { onleftButtonClick(); });
  connect(agreeButton_, &QPushButton::clicked, this, [this] { onRightButtonClick(); });

  setAlertPanel(view);
}

QPushButton *ZQCustomSecurityAlertView::createButtonWithTitle(const QString &title, int fontSize) {
  auto *button = new QPushButton(title, view);
  button->setFlat(true);
  button->setFont(systemFontOfSize(fontSize, true));
  button->setStyleSheet(securityButtonSheet(ZQKitPalette::kThemeBlue));
  button->setCursor(Qt::PointingHandCursor);
  // Enter presses the button the keyboard is on, as in a dialog.
  button->setFocusPolicy(Qt::StrongFocus);
  button->setAutoDefault(true);
  return button;
}

QSize ZQCustomSecurityAlertView::getButtonTitleLengthWithButton(const QPushButton *button) {
  const QFontMetrics metrics(button->font());
  return metrics.boundingRect(QRect(0, 0, 300, INT_MAX / 2), Qt::TextWordWrap, button->text())
      .size();
}

QPushButton *ZQCustomSecurityAlertView::makeLinkButton(const QString &title, int x) {
  QPushButton *button = createButtonWithTitle(title, 13);
  const int width = getButtonTitleLengthWithButton(button).width();
  button->setGeometry(x, kSecurityLinkTop, width, kSecurityRowHeight);
  auto *line = new QWidget(button);
  line->setObjectName("linkUnderline");
  line->setAttribute(Qt::WA_StyledBackground);
  line->setStyleSheet(ZQKitStyle::groundColour(ZQKitStyle::hex(ZQKitPalette::kThemeBlue)));
  line->setGeometry(0, 30, width, 1);
  return button;
}

bool ZQCustomSecurityAlertView::focusNextPrevChild(bool next) {
  const QList<QPushButton *> order = {serviceButton_, policyButton_, cancelButton_, agreeButton_};
  const qsizetype at = order.indexOf(qobject_cast<QPushButton *>(focusWidget()));
  const qsizetype n = order.size();
  const qsizetype to = at < 0 ? (next ? 0 : n - 1) : (at + (next ? 1 : n - 1)) % n;
  order[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

void ZQCustomSecurityAlertView::showEvent(QShowEvent *event) {
  ZQKitAlertFrame::showEvent(event);
  agreeButton_->setFocus(Qt::PopupFocusReason);
}

void ZQCustomSecurityAlertView::layoutSubviews() {
  placePanel();
  update();
}

// The panel's width follows the screen's.
void ZQCustomSecurityAlertView::fitPanel() {
  if (!view) return;
  const int w = panelWidthForScreen(size());
  view->resize(w, kSecurityPanelHeight);
  titleLabel_->setGeometry(0, 0, w, kSecurityTitleHeight);
  textView_->setGeometry(15, kSecurityTextTop, w - 30, kSecurityTextHeight);
  separator_->setGeometry(0, kSecuritySeparatorTop, w, 1);
  cancelButton_->setGeometry(-1, kSecuritySeparatorTop, w / 2 + 1, kSecurityRowHeight);
  agreeButton_->setGeometry(w / 2 - 1, kSecuritySeparatorTop, w / 2 + 2, kSecurityRowHeight);
}

void ZQCustomSecurityAlertView::onleftButtonClick() {
  ZQAppStorage &store = ZQPublicUtil::storage();
  store.isShowPrivacyPolicy = false;
  // Only the welcome flow records a refusal; a section screen's dialog
  // leaves the consent as it was.
  if (store.currentIdentifier.value_or("") == "welcomeLoginNavigationController")
    store.writeSecurityFlag(false);
  ZQVersionCheckUtil::sharedInstance()->exitApplication();
}

void ZQCustomSecurityAlertView::onRightButtonClick() {
  if (rightButtonClickedBlock) rightButtonClickedBlock(true);
  ZQPublicUtil::storage().writeSecurityFlag(true);
}

// The documents open from the app's own copies, with or without a network:
// a person reads what they agree to before anything is sent.
void ZQCustomSecurityAlertView::onPolicyButtonClick() {
  if (policyButtonClickedBlock) policyButtonClickedBlock(true);
}

void ZQCustomSecurityAlertView::onServiceButtonClick() {
  if (serviceButtonClickedBlock) serviceButtonClickedBlock(true);
}

void ZQCustomSecurityAlertView::paintEvent(QPaintEvent *event) {
  ZQKitAlertFrame::paintEvent(event);
  if (!view) return;
  QPainter painter(this);
  // The panel's rounded white ground; its children draw on transparent
  // backgrounds, so the corners stay round.
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::white);
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(QRectF(view->geometry()), 10, 10);
}
