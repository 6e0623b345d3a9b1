#pragma once
// What the picture viewer's panels need of their screen, answered from the
// screen's list, its orientation and its other panels: one object the
// screen owns and hands each panel, so that the screen keeps its list, its
// pager and its life cycle.

#include "app/files/screens/zq_picture_bars_panel.h"
#include "app/files/screens/zq_picture_file_actions_panel.h"

class ZQPictureViewController;

class ZQPictureViewHosts : public ZQPictureBarsPanel::Host, public ZQPictureFileActionsPanel::Host {
 public:
  // The screen outlives this object.
  explicit ZQPictureViewHosts(ZQPictureViewController &screen) : s_(screen) {}

  // The bars.
  bool landscape() override;
  void goBack() override;
  void shareFile() override;
  void exportFile() override;
  void deleteFile() override;
  // The file actions.
  ZQFileRef shownFile() override;
  platform::ui::ViewController *screen() override;
  QWidget *shareSource() override;
  void fileDeleted(const ZQFileRef &file) override;

 private:
  ZQPictureViewController &s_;
};
