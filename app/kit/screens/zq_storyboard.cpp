/*
 * Turns a screen identifier into a new view controller. The routing table names the storyboard,
 * the pair is recorded as the last route, and the registry is asked for the screen; an identifier
 * that is only in the table gets a stub screen or a stub stack instead. keepInput(), keptInput()
 * and isStub() recognise those two stub classes by dynamic_cast, so they work on any screen
 * pointer. A stub screen redraws its labels whenever its input or one of its dynamic properties
 * changes.
 */
#include "app/kit/screens/zq_storyboard.h"

#include <QDynamicPropertyChangeEvent>
#include <mutex>

#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/zq_storyboard_routes.h"
#include "platform/foundation/logger.h"
#include "platform/ui/registry.h"

namespace {

// Guards gLastRoute and is held only while that is copied. Screen factories run outside it, so a
// factory may instantiate another screen without deadlocking on this non-recursive mutex.
std::mutex gMutex;
std::optional<ZQStoryboard::Route> gLastRoute;

// The size test must come first: with a shorter text the subtraction would wrap around and
// compare() would throw std::out_of_range.
bool endsWith(const std::string &text, const std::string &tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

QVariantMap dynamicProperties(const QObject *object) {
  QVariantMap out;
  for (const QByteArray &name : object->dynamicPropertyNames()) {
    if (name.startsWith("_q_")) continue;  // Qt's own
    out.insert(QString::fromUtf8(name), object->property(name.constData()));
  }
  return out;
}

bool inTable(const std::string &identifier) {
  for (const std::string &id : ZQStoryboardRoutes::identifiers())
    if (id == identifier) return true;
  return false;
}

}  // namespace

platform::ui::ViewController *ZQStoryboard::ZQInstantiateViewControllerWithidentifier(
    const std::string &identifier) {
  const std::string storyboard = ZQStoryboardRoutes::storyboardForIdentifier(identifier);
  {
    std::lock_guard<std::mutex> lock(gMutex);
    // Recorded before the screen is looked up, so an identifier that yields null still becomes the
    // last route.
    gLastRoute = Route{identifier, storyboard};
  }
  APP_LOG_DEBUG("%@ from storyboard %@", identifier, storyboard);
  // The registry goes first, so a registered screen always wins over a stub.
  platform::ui::ViewController *screen = platform::ui::ScreenRegistry::make(identifier);
  if (!screen && inTable(identifier)) {
    const QString name = QString::fromStdString(identifier);
    // The suffix alone picks the kind: "LiveNavigationController" becomes a stack,
    // "ZQLiveViewController" a single screen.
    if (endsWith(identifier, "NavigationController")) {
      screen = new ZQStubNavigationController(name);
    } else {
      screen = new ZQStubViewController(name);
    }
  }
  if (!screen) {
    APP_LOG_ERROR("no screen %@ in storyboard %@", identifier, storyboard);
    return nullptr;
  }
  screen->setIdentifier(QString::fromStdString(identifier));
  return screen;
}

platform::ui::ViewController *ZQStoryboard::instantiateOrStandIn(const std::string &identifier) {
  if (platform::ui::ScreenRegistry::contains(identifier) || inTable(identifier))
    return ZQInstantiateViewControllerWithidentifier(identifier);
  // This path logs no error, leaves lastRoute() as it was, and gives a single screen whatever the
  // identifier's suffix.
  return new ZQStubViewController(QString::fromStdString(identifier));
}

// A stack keeps just the input; description and title are dropped, and its root screen is not
// told.
void ZQStoryboard::keepInput(platform::ui::ViewController *screen, std::any input,
                             const std::string &description, const std::string &title) {
  if (auto *stub = dynamic_cast<ZQStubViewController *>(screen))
    stub->keepInput(std::move(input), description, title);
  else if (auto *stack = dynamic_cast<ZQStubNavigationController *>(screen))
    stack->keepInput(std::move(input));
}

const std::any *ZQStoryboard::keptInput(const platform::ui::ViewController *screen) {
  const std::any *kept = nullptr;
  if (auto *stub = dynamic_cast<const ZQStubViewController *>(screen))
    kept = &stub->input();
  else if (auto *stack = dynamic_cast<const ZQStubNavigationController *>(screen))
    kept = &stack->input();
  // An empty std::any counts as no input. The pointer leads into the screen itself, so it is valid
  // only while the screen lives.
  return kept && kept->has_value() ? kept : nullptr;
}

bool ZQStoryboard::isStub(const platform::ui::ViewController *screen) {
  return dynamic_cast<const ZQStubViewController *>(screen) ||
         dynamic_cast<const ZQStubNavigationController *>(screen);
}

std::optional<ZQStoryboard::Route> ZQStoryboard::lastRoute() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gLastRoute;
}

// ------------------------------------------------------------- stub screen

ZQStubViewController::ZQStubViewController(const QString &identifier, bool sectionRoot)
    : sectionRoot_(sectionRoot) {
  setIdentifier(identifier);
  setObjectName(identifier);
  setStyleSheet(ZQKitStyle::sheet("ZQStubViewController { background: $groundLight; }"));
}

QVariantMap ZQStubViewController::inputs() const { return dynamicProperties(this); }

void ZQStubViewController::keepInput(std::any input, const std::string &description,
                                     const std::string &title) {
  input_ = std::move(input);
  inputDescription_ = QString::fromStdString(description);
  inputTitle_ = QString::fromStdString(title);
  showInputs();
}

void ZQStubViewController::initViews() {
  ZQBaseViewController::initViews();
  installNavigationBar(sectionRoot_);
  nameLabel_ = new QLabel(identifier(), this);
  nameLabel_->setObjectName("stubIdentifierLabel");
  nameLabel_->setAlignment(Qt::AlignCenter);
  nameLabel_->setWordWrap(true);
  QFont font = nameLabel_->font();
  font.setPixelSize(ZQKitPalette::kLargeSize);
  font.setBold(true);
  nameLabel_->setFont(font);
  inputsLabel_ = new QLabel(this);
  inputsLabel_->setObjectName("stubInputsLabel");
  inputsLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  inputsLabel_->setWordWrap(true);
  zqSetRole(inputsLabel_, "secondaryHint");
  showInputs();
}

void ZQStubViewController::showInputs() {
  // Inputs may arrive before initViews() has built the labels; they wait in the fields and
  // properties until its closing call here draws them.
  if (!inputsLabel_) return;
  QStringList lines;
  if (!inputDescription_.isEmpty()) lines << inputDescription_;
  const QVariantMap values = inputs();
  for (auto it = values.begin(); it != values.end(); ++it)
    lines << it.key() + " = " + it.value().toString();
  inputsLabel_->setText(lines.join('\n'));
  // The title is the first non-empty one of the typed input's title, the "navigationTitle"
  // property and the identifier.
  const QString title =
      inputTitle_.isEmpty() ? values.value("navigationTitle").toString() : inputTitle_;
  if (navigationTitleLabel) navigationTitleLabel->setText(title.isEmpty() ? identifier() : title);
}

bool ZQStubViewController::event(QEvent *event) {
  const bool handled = ZQBaseViewController::event(event);
  // setProperty() sends this event for dynamic properties, so values set after loading appear as
  // well. showInputs() sets no property on the screen and so does not trigger itself.
  if (event->type() == QEvent::DynamicPropertyChange) showInputs();
  return handled;
}

void ZQStubViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  if (!nameLabel_) return;
  const int top = contentTop();
  // With a content top of 64 and a height of 844, middle is 454: the name takes 394 to 444 and the
  // inputs run from 454 to the bottom.
  const int middle = top + (height() - top) / 2;
  nameLabel_->setGeometry(20, middle - 60, std::max(0, width() - 40), 50);
  inputsLabel_->setGeometry(20, middle, std::max(0, width() - 40), std::max(0, height() - middle));
}

ZQStubNavigationController::ZQStubNavigationController(const QString &identifier) {
  setIdentifier(identifier);
  setObjectName(identifier);
  // The root carries the stack's identifier and is itself a stub, so isStub() holds for both.
  pushViewController(new ZQStubViewController(identifier, true), false);
}

QVariantMap ZQStubNavigationController::inputs() const { return dynamicProperties(this); }
