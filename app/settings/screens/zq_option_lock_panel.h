#pragma once
// The settings screen's app lock row: the status of the stored lock on each
// appearance, and the gate before the lock's choice screen: with a lock
// set, its check screen first, which reports to the screen (delegate of
// both checks) and the screen hands the answer here; without one, the
// choice screen at once. Main thread only.

#include <QLabel>
#include <QObject>
#include <memory>

class ZQAppStorage;
class ZQOptionRow;
namespace platform::ui {
class ViewController;
}

class ZQOptionLockPanel {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    virtual ZQAppStorage &storage() = 0;
    // A new row at the end of the screen's list.
    virtual ZQOptionRow *addRow(const char *titleKey) = 0;
    // The screen whose stack the check and the choice screen go on.
    virtual platform::ui::ViewController *screen() = 0;
    // Who the check screens report to.
    virtual QObject *checkDelegate() = 0;
  };

  // Adds the row, opening a group.
  explicit ZQOptionLockPanel(std::unique_ptr<Host> host);

  void refresh();
  void onPasswordProtectionClick();
  // A check screen's answer: passed opens the choice screen; a failed try
  // leaves the check screen to say so.
  void checkAnswered(bool passed);

  QLabel *passwordLabel = nullptr;

 private:
  void pushChoiceScreen();

  std::unique_ptr<Host> host_;
};
