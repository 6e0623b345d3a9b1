#pragma once
// Screens opened with a typed input. Every screen that code opens has an
// input struct (the app/kit/zq_screen_inputs_*.h headers, below every
// screens library so that a caller and the screen it opens both see it)
// naming the routing table's identifier of the screen as `kIdentifier` (or
// by `identifier()`, see below); ZQOpen makes the
// screen through the table and hands it the input. A screen takes its input
// by deriving from ZQOpensWith<Input>; the stand-in of a screen no library has
// registered keeps it, for the caller's tests to read with zqInputOf, and
// shows the input's describe() when it has one, under its `title`.

#include <any>
#include <optional>
#include <string>

#include "app/kit/screens/zq_storyboard.h"

template <class Input>
class ZQOpensWith {
 public:
  virtual ~ZQOpensWith() = default;
  virtual void openWith(const Input &input) = 0;
  // What ZQOpen handed the screen, kept for its opener's tests.
  void handOver(const Input &input) {
    opened_ = input;
    openWith(input);
  }
  const std::optional<Input> &openedWith() const { return opened_; }

 private:
  std::optional<Input> opened_;
};

// The routing identifier of the screen an input opens: its `identifier()`
// when the screen it names depends on it (twin screens of one class over a
// kind), else its `kIdentifier`.
template <class Input>
std::string zqIdentifierOf(const Input &input) {
  if constexpr (requires { input.identifier(); })
    return input.identifier();
  else
    return Input::kIdentifier;
}

// Hands `input` to the screen, or to the root of a navigation stack that does
// not take it itself; a stand-in keeps it. Nothing for a null screen.
template <class Input>
void zqHandInput(platform::ui::ViewController *screen, const Input &input) {
  if (!screen) return;
  if (auto *taker = dynamic_cast<ZQOpensWith<Input> *>(screen)) {
    taker->handOver(input);
    return;
  }
  if (auto *stack = dynamic_cast<platform::ui::NavigationController *>(screen)) {
    if (!stack->viewControllers().isEmpty())
      if (auto *taker = dynamic_cast<ZQOpensWith<Input> *>(stack->viewControllers().first())) {
        taker->handOver(input);
        return;
      }
  }
  std::string description, title;
  if constexpr (requires { input.describe(); }) description = input.describe();
  if constexpr (requires { input.title; }) title = input.title;
  ZQStoryboard::keepInput(screen, std::any(input), description, title);
}

// The screen of the routing table for `Input`, given `input`; null (logged)
// when the table and the registry both lack it.
template <class Input>
platform::ui::ViewController *ZQOpen(const Input &input = Input{}) {
  platform::ui::ViewController *screen =
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier(zqIdentifierOf(input));
  zqHandInput(screen, input);
  return screen;
}

// As ZQOpen, but a screen neither registered nor in the table comes as a
// stand-in too: for screens of subsystems that have no screen yet.
template <class Input>
platform::ui::ViewController *ZQOpenOrStandIn(const Input &input = Input{}) {
  platform::ui::ViewController *screen = ZQStoryboard::instantiateOrStandIn(zqIdentifierOf(input));
  zqHandInput(screen, input);
  return screen;
}

// The first screen of a navigation stack `screen` opened, taken out of it
// (the stack goes); `screen` itself when it is no stack or an empty one. For
// an opener that pushes a section's root onto its own stack.
inline platform::ui::ViewController *zqFirstScreenOutOf(platform::ui::ViewController *screen) {
  auto *stack = dynamic_cast<platform::ui::NavigationController *>(screen);
  if (!stack || stack->viewControllers().isEmpty()) return screen;
  platform::ui::ViewController *first = stack->viewControllers().first();
  first->setParent(nullptr);  // out of the stack, which goes
  delete stack;
  return first;
}

// The input ZQOpen handed the screen (kept by the screen, or by the
// stand-in), or null when it was handed none of this kind.
template <class Input>
const Input *zqInputOf(const platform::ui::ViewController *screen) {
  if (auto *taker = dynamic_cast<const ZQOpensWith<Input> *>(screen))
    return taker->openedWith() ? &*taker->openedWith() : nullptr;
  const std::any *kept = ZQStoryboard::keptInput(screen);
  return kept ? std::any_cast<Input>(kept) : nullptr;
}
