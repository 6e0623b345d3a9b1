#pragma once
// What the recording player's panels need of their screen, answered by
// reaching the screen's file, its picture model and its other panels: one
// object the screen owns and hands each panel, so that the screen keeps its
// file, its life cycle and the panels it owns.

#include <QSize>
#include <string>

#include "app/files/screens/zq_video_controls_panel.h"
#include "app/files/screens/zq_video_file_actions_panel.h"
#include "app/files/screens/zq_video_header_panel.h"
#include "app/files/screens/zq_video_picture_panel.h"
#include "app/files/screens/zq_video_playback_panel.h"

class ZQVideoViewController;

class ZQVideoViewHosts : public ZQVideoPicturePanel::Host,
                         public ZQVideoControlsPanel::Host,
                         public ZQVideoFileActionsPanel::Host,
                         public ZQVideoPlaybackPanel::Host,
                         public ZQVideoHeaderPanel::Host {
 public:
  // The screen outlives this object.
  explicit ZQVideoViewHosts(ZQVideoViewController &screen) : s_(screen) {}

  // The picture and the playback.
  ZQMp4Model *mp4Model() override;
  std::string fileName() override;
  QSize screenSize() override;
  std::string videoUrl() override;
  void drawPicture() override;
  void showStartPicture() override;
  void armControlsHide() override;
  void cancelControlsHide() override;
  // The fading controls.
  bool landscape() override;
  // The file's actions.
  ZQFileBean file() override;
  platform::ui::ViewController *screen() override;
  bool largeTablet() override;
  QRect headerShareButtonFrame() override;
  int screenHeight() override;
  // The header.
  void goBack() override;
  void shareFile() override;
  void exportFile() override;
  void deleteFile() override;

 private:
  ZQVideoViewController &s_;
};
