#pragma once
// A block one screen hands another to run later (after a login, say), set
// as a QObject property the way the other inputs of a screen are, so that
// a stand-in keeps it and a follow-up screen can be handed it on.

#include <QMetaType>
#include <functional>

struct ZQScreenBlock {
  std::function<void()> block;
  explicit operator bool() const { return static_cast<bool>(block); }
  void operator()() const {
    if (block) block();
  }
  // Blocks cannot be compared: a property set with one always takes it.
  bool operator==(const ZQScreenBlock &) const { return false; }
  bool operator!=(const ZQScreenBlock &) const { return true; }
};
Q_DECLARE_METATYPE(ZQScreenBlock)
