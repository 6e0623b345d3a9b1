#pragma once
// The segment overview's count chooser as a panel of its own: the two
// buttons that cut the level into four or nine segments, the line between
// them, the chosen one checked, and the column's look upright and in
// landscape. The overview owns it and places it; the count is the cut's
// and a new one the levels' (its Peers). Main thread only.

#include <QObject>
#include <QPushButton>
#include <cstdint>

#include "app/playback/segments/zq_section_count_calls.h"
#include "app/playback/segments/zq_section_overview_cut_calls.h"
#include "app/playback/segments/zq_section_overview_levels_calls.h"

class ZQSectionCountPanel : public QObject, public ZQSectionCountCalls {
  Q_OBJECT

 public:
  explicit ZQSectionCountPanel(QObject *parent);
  // The other panels it reads and tells, handed once by the screen at its
  // set-up (null until then): the level's count is the cut's, a new count
  // the levels'.
  struct Peers {
    ZQSectionOverviewCutCalls *cut = nullptr;
    ZQSectionOverviewLevelsCalls *levels = nullptr;
  };
  void wire(const Peers &peers) { peers_ = peers; }

  // The views, made in `parent` (the overview's set-up).
  void makeViews(QWidget *parent);
  QWidget *sectionView = nullptr;
  QWidget *countView() const override { return sectionView; }
  QPushButton *screenButton_4 = nullptr;
  QPushButton *screenButton_9 = nullptr;
  QWidget *segmentLine = nullptr;

  void onScreen4ButtonClick(QPushButton *sender);
  void onScreen9ButtonClick(QPushButton *sender);
  // The chosen count's button checked and on, the other unchecked.
  void updateButtonSelectedStatus() override;
  // The button of the count not chosen.
  QPushButton *otherButton() const override;
  void setSectionSelectViewFrameWithIsPortrait(bool portrait) override;

 private:
  Peers peers_;
};
