#pragma once
// The recordings screen's tool bars: plain views that take the tool set's
// buttons (the screen's ZQrecordButton, handed to each) into themselves and place them, button by
// button, in the set's portrait look (clear, square) or its landscape look
// (a dark disc). Portrait: the middle bar under the grid and the bottom
// bar; landscape: the left and right columns; full screen: the right
// column. Taps reach the set's delegate. The right and full-screen bars
// take their buttons when they are made (out of whatever bar held them),
// so the owner runs the portrait bars' addButton again on coming back.

#include <QPointer>
#include <QWidget>

class ZQrecordButton;

// Snapshot, record, pane count, stream, sound; white.
class ZQRecordMiddleView : public QWidget {
  Q_OBJECT
 public:
  ZQRecordMiddleView(ZQrecordButton *tools, QWidget *parent = nullptr);
  void addButton();

 private:
  QPointer<ZQrecordButton> tools_;
};

// Live, segment playback, pause, speed, remember; the palette's dark tool bar.
class ZQRecordbottomView : public QWidget {
  Q_OBJECT
 public:
  ZQRecordbottomView(ZQrecordButton *tools, QWidget *parent = nullptr);
  void addButton();

 private:
  QPointer<ZQrecordButton> tools_;
};

// Pane count, remember, segment playback, live; clear.
class ZQLeftToolView : public QWidget {
  Q_OBJECT
 public:
  ZQLeftToolView(ZQrecordButton *tools, QWidget *parent = nullptr);
  void addButton();

 private:
  QPointer<ZQrecordButton> tools_;
};

// Snapshot, record, stream; clear.
class ZQRightToolView : public QWidget {
  Q_OBJECT
 public:
  ZQRightToolView(ZQrecordButton *tools, QWidget *parent = nullptr);
  void addButton();

 private:
  QPointer<ZQrecordButton> tools_;
};

// Snapshot, record, stream, speed, pause; clear.
class ZQFullSreenToolView : public QWidget {
  Q_OBJECT
 public:
  ZQFullSreenToolView(ZQrecordButton *tools, QWidget *parent = nullptr);
  void addButton();

 private:
  QPointer<ZQrecordButton> tools_;
};
