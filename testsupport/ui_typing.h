#pragma once
// Typing the way an input method does, for the screen tests: marked
// (preedit) text, then the committed text. QTest::keyClicks cannot type
// Chinese.

#include <QApplication>
#include <QInputMethodEvent>
#include <QString>
#include <QWidget>

inline void sendPreedit(QWidget *input, const QString &preedit) {
  QInputMethodEvent event(preedit, {});
  QApplication::sendEvent(input, &event);
}

inline void sendCommit(QWidget *input, const QString &commit) {
  QInputMethodEvent event;
  event.setCommitString(commit);
  QApplication::sendEvent(input, &event);
}
