#pragma once
// Screens by identifier. Callers never name a storyboard: the routing table
// says which one holds the identifier ("Main" for any other), and the screen
// comes from the screen registry. A screen of the table that no library has
// registered yet comes as a stand-in that names its identifier and keeps
// what its caller hands it; any other unknown identifier gives nothing.

#include <QLabel>
#include <QVariantMap>
#include <any>
#include <optional>
#include <string>

#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_view_controller.h"

class ZQStoryboard {
 public:
  // A new screen on every call, or null (logged).
  static platform::ui::ViewController *ZQInstantiateViewControllerWithidentifier(
      const std::string &identifier);
  // As above, but an identifier neither registered nor in the table comes
  // as a stand-in too.
  static platform::ui::ViewController *instantiateOrStandIn(const std::string &identifier);
  // Whether the screen is a stand-in for a screen not registered yet.
  static bool isStub(const platform::ui::ViewController *screen);
  // The typed input a stand-in keeps (see zq_open.h): kept by a stand-in (a
  // stand-in stack keeps it itself), ignored by any other screen; null when
  // the screen is no stand-in or was handed nothing.
  static void keepInput(platform::ui::ViewController *screen, std::any input,
                        const std::string &description, const std::string &title = {});
  static const std::any *keptInput(const platform::ui::ViewController *screen);

  // The last instantiation: the identifier and the storyboard the table
  // named for it.
  struct Route {
    std::string identifier;
    std::string storyboard;
  };
  static std::optional<Route> lastRoute();
};

// The stand-in screen: a base screen showing its identifier under the
// custom bar, and the inputs its caller handed it (a typed input's
// description, and any QObject properties set on it).
class ZQStubViewController : public ZQBaseViewController {
  Q_OBJECT

 public:
  explicit ZQStubViewController(const QString &identifier, bool sectionRoot = false);
  // The inputs handed to the screen, by name.
  QVariantMap inputs() const;
  void keepInput(std::any input, const std::string &description, const std::string &title);
  const std::any &input() const { return input_; }
  QLabel *nameLabel() const { return nameLabel_; }
  QLabel *inputsLabel() const { return inputsLabel_; }

 protected:
  void initViews() override;
  void viewDidLayoutSubviews() override;
  bool event(QEvent *event) override;

 private:
  void showInputs();
  bool sectionRoot_;
  std::any input_;
  QString inputDescription_, inputTitle_;
  QLabel *nameLabel_ = nullptr;
  QLabel *inputsLabel_ = nullptr;
};

// The stand-in of a section's navigation stack: a stub screen as its root.
class ZQStubNavigationController : public ZQBaseNavigationController {
  Q_OBJECT

 public:
  explicit ZQStubNavigationController(const QString &identifier);
  QVariantMap inputs() const;
  void keepInput(std::any input) { input_ = std::move(input); }
  const std::any &input() const { return input_; }

 private:
  std::any input_;
};
