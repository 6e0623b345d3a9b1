#pragma once
// The live screen's frame around the panes: the bottom tab bar and the tool
// columns that take over its buttons in landscape and full screen, the
// buttons' styles and icons per orientation, full-screen mode, the bars'
// auto-hide and its timer, the screen's rotation handling and the place of
// the saved-file toast under the panes. The panel makes the bottom bar and
// its buttons and writes them in the screen's views record, which the tool
// panels read; the views it lays out around them are the layout panel's. Main thread only.
//
// Turning happens inside the write of the device orientation on a desktop
// (the window is reshaped at once), where a phone finishes a turn after the
// call that asked for it: what must follow a turn is ordered accordingly.
//
// The full-screen buttons give way to a panel over the panes: the panel
// observes the screen's state, and the PTZ and image-setting panels tell it
// (PanelOverPanes) as they open and close.

#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <memory>

#include "app/live/screens/zq_live_panel_commands.h"
#include "app/live/screens/zq_live_screen_panels.h"
#include "app/live/zq_live_screen_state.h"
#include "platform/foundation/timer.h"
#include "platform/ui/screen_metrics.h"

class ZQPointerBars;

class ZQLiveBarsPanel : public ZQLiveBarsCommands {
 public:
  // The screen whose bars these are, and the links to the panels the bars
  // read and tell (the views record, the layout); both outlive the panel.
  ZQLiveBarsPanel(ZQLiveScreenPanels &screen, const ZQLivePanelLinks &links);
  ~ZQLiveBarsPanel() override;

  // The bottom bar, its buttons and the cancel-full-screen button.
  void initBarViews() override;
  // Also what the tool panels tell the bars (ZQLiveBarsCommands).
  void setBottomTabBarViewFrameWithIsPortrait(bool portrait) override;
  void setBottomTabBarViewFrameWithIsFullScreen(bool fullScreen) override;
  void setButtonFrameWithIsPortrait(bool portrait, QPushButton *button) override;
  void setButtonImageInPortrait(bool portrait) override;

  void fullScreenModel();
  void onFullScreenButtonClick() override;
  // The head bar's full-screen button once the selection check let it by.
  void enterFullScreenFromHeadBar();
  void cancelFullScreenButtonClicked() override;
  void setCollectionViewFrameWithFullScreen(bool fullScreen) override;
  void hiddenStatusBarWithHidden(bool hidden) override;
  void updateFullScreenHidden();

  // The last four are what the tool panels tell the bars (ZQLiveBarsCommands).
  // The count's end leaves the bars up while the pointer is on them or a
  // side panel is open.
  void hideBottomTabBar();
  void startHideBottomTabBarTimer() override;
  void hideAction() override;
  void showAction() override;
  void hiddenMiddleView(bool hidden) override;
  // Esc: out of the side panel, PTZ or full screen (the first that is
  // open); false in none.
  bool leaveOverlayMode();

  // The phone's three rotation callbacks, in its order.
  void willRotateToInterfaceOrientation(platform::ui::Orientation to, double duration) override;
  void willAnimateRotationToInterfaceOrientation(platform::ui::Orientation to,
                                                 double duration) override;
  void didRotateFromInterfaceOrientation(platform::ui::Orientation from) override;
  // The window the screen shows in, for the turn by the window's shape.
  QWidget *window() const;

  // The saved-file toast's place under the panes (with the middle bar, the
  // page label and the bottom view it sits among) and its way to the files.
  void updateLocationOfToastView() override;
  void jumpToFileManager() override;

  // The bar and its buttons, which are the screen's views record's
  // (zq_live_screen_views.h): these names write and read its fields.
  QWidget *&bottomTabBar;  // a horizontal scroll area
  QPushButton *&alarmOutButton, *&ptzButton, *&collectionButton, *&voiceIntercomButton,
      *&remenberButton, *&playBackButton;
  std::shared_ptr<platform::Timer> hideBottomTabBarTimer;
  bool statusBarHidden = false;

 private:
  ZQLiveScreenPanels &s_;
  const ZQLivePanelLinks &links_;
  // The screen's state, observed from the panel's making to its end.
  zq_live::ZQLiveScreenState &state_;
  zq_live::ZQLiveScreenState::Token observing_ = 0;
  // The bars brought back by the pointer (made with the bars).
  QPointer<ZQPointerBars> pointer_;
  // The hide timer's tick comes later: a panel gone by then is not reached.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
