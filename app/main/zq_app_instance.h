#pragma once
// One program a home: two programs on one home would share its stores and
// the device SDKs' fixed server ports. The first to start claims the home by
// a lock on "<home>/Library/talvex.lock", held until the process ends (a
// crash lets go of it too). A later start on the same home asks the holder,
// over a local socket only the same user can reach, to show its window, and
// ends. The socket is "<home>/Library/talvex.socket" where that path fits a
// socket's name, else a name in $XDG_RUNTIME_DIR drawn from the home's path;
// the holder answers only peers of its own user id.

#include <functional>
#include <string>

class QWidget;

namespace zq_app_instance {

// Claims `home` for this process; false when another process holds it (or
// the lock could not be made: then `why` says so and nothing is claimed).
bool claim(const std::string &home, std::string *why = nullptr);

// Asks the process holding `home` to show its window; true once it said it
// did, within a few seconds.
bool askToShow(const std::string &home);

// What became of a start on a home another process holds.
enum class Holder {
  Shown,  // the holder showed its window
  Ended,  // the holder ended (its window had been closed): the home is claimed now
  Stays,  // the holder neither answered nor ended in time; `why` says so
};

// A start on a home that claim() found held: asks the holder to show its
// window, and while it does not answer (it is ending: its window closed,
// its goodbyes under way) waits up to `seconds` for it to end and then
// claims the home.
Holder showOrOutwait(const std::string &home, double seconds, std::string *why = nullptr);

// The claimed home's asks are answered by showing `window` (raised, brought
// out of a minimised or hidden state). Main thread, after claim().
void answerWith(QWidget *window);

}  // namespace zq_app_instance
