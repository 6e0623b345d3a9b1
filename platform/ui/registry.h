#pragma once
// The screens a program can open by identifier, and the named shots the
// screenshot tool draws. Screen libraries fill both from registration
// functions the programs and tests call (a static library would drop a
// registrar nothing refers to).

#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/screen_metrics.h"

namespace platform::ui {

class ViewController;

using ScreenFactory = std::function<ViewController *()>;

class ScreenRegistry {
public:
    // A later registration of the same identifier replaces the earlier one.
    static void add(const std::string &identifier, ScreenFactory factory);
    static bool contains(const std::string &identifier);
    // A new screen, or null when nothing is registered under the identifier.
    static ViewController *make(const std::string &identifier);
    static std::vector<std::string> identifiers();

    // The registrations as they are when it is made, put back as they were
    // when it goes: a test that registers screens (stand-ins of its own, or
    // a library's real ones) leaves the next test the registry it found.
    class Scoped {
    public:
        Scoped();
        ~Scoped();
        Scoped(const Scoped &) = delete;
        Scoped &operator=(const Scoped &) = delete;

    private:
        std::vector<std::pair<std::string, ScreenFactory>> saved_;
    };
};

// A shot: a widget put in a state, drawn by the screenshot tool into
// NAME.png. Names are dotted, the area first ("kit.custom-alert").
struct Shot {
    std::string name;
    // Makes the top-level widget to draw (the caller owns it).
    std::function<QWidget *()> make;
    QSize size = kDefaultWindowSize;
};

class ShotRegistry {
public:
    static void add(Shot shot);
    static std::vector<Shot> all();  // sorted by name
    // The shots whose name equals `pattern`, or starts with what comes
    // before a trailing '*'.
    static std::vector<Shot> matching(const std::string &pattern);
};

}  // namespace platform::ui
