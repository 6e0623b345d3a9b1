#pragma once
// The segment overview's count chooser as a panel of its own: the two
// buttons that cut the level into four or nine segments, the line between
// them, the chosen one checked, and the column's look upright and in
// landscape. The overview owns it, places it and answers
// ZQSectionCountHost. Main thread only.

#include <QObject>
#include <QPushButton>
#include <cstdint>

// What the count chooser reads of the overview and asks of it.
class ZQSectionCountHost {
 public:
  virtual ~ZQSectionCountHost() = default;
  // The level's segments now, 4 or 9.
  virtual uint64_t segmentCount() const = 0;
  // The level cut again into `n` segments.
  virtual void clickScreenButtonWithScreenNumberState(uint64_t n) = 0;
};

class ZQSectionCountPanel : public QObject {
  Q_OBJECT

 public:
  ZQSectionCountPanel(QObject *parent, ZQSectionCountHost &host);

  // The views, made in `parent` (the overview's set-up).
  void makeViews(QWidget *parent);
  QWidget *sectionView = nullptr;
  QPushButton *screenButton_4 = nullptr;
  QPushButton *screenButton_9 = nullptr;
  QWidget *segmentLine = nullptr;

  void onScreen4ButtonClick(QPushButton *sender);
  void onScreen9ButtonClick(QPushButton *sender);
  // The chosen count's button checked and on, the other unchecked.
  void updateButtonSelectedStatus();
  // The button of the count not chosen.
  QPushButton *otherButton() const;
  void setSectionSelectViewFrameWithIsPortrait(bool portrait);

 private:
  ZQSectionCountHost &host_;
};
