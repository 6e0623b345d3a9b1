#pragma once
// What one of the live screen's panels tells another to do, each an
// interface the panel it is for implements: the screen hands it to the
// panels that give the command when it makes them (ZQLivePanelLinks), so
// no panel reaches another through the screen or names its header. The
// grid's are in zq_live_pane_selection.h with what it answers. Their names
// are the implementing panel's own.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ui/screen_metrics.h"

class QPushButton;
class QRect;
class QWidget;
class ZQChannelInfoBean;
class ZQDeviceInfoBean;
class ZQLiveCellBean;
class ZQLiveCollectionViewCell;
class ZQLivePaneSelection;
class ZQLivePaneGridCommands;
struct ZQLiveScreenViews;
namespace platform {
struct Notification;
}  // namespace platform
namespace zq_live {
class ZQFishEyeView;
}  // namespace zq_live

// The bars panel's (zq_live_bars_panel.h): the bars shown and hidden, the
// middle bar given way, the auto-hide timer started again, full screen left;
// and what the layouts ask of it, as it lays its widgets out among the
// layout panel's views (its widgets are the views record's).
class ZQLiveBarsCommands {
 public:
  virtual ~ZQLiveBarsCommands() = default;
  virtual void showAction() = 0;
  virtual void hideAction() = 0;
  virtual void hiddenMiddleView(bool hidden) = 0;
  virtual void startHideBottomTabBarTimer() = 0;
  // Full screen left, as by its cancel button.
  virtual void cancelFullScreenButtonClicked() = 0;
  // The files screen opened, as a notice asks.
  virtual void jumpToFileManager() = 0;
  // The bottom bar's normal arrangement, and a tool button's frame and
  // pictures, for the orientation.
  virtual void setBottomTabBarViewFrameWithIsPortrait(bool portrait) = 0;
  virtual void setButtonFrameWithIsPortrait(bool portrait, QPushButton *button) = 0;
  // The bottom bar and its buttons made, and placed for full screen; the
  // buttons' pictures for the orientation; the pane area for full screen.
  virtual void initBarViews() = 0;
  virtual void setBottomTabBarViewFrameWithIsFullScreen(bool fullScreen) = 0;
  virtual void setButtonImageInPortrait(bool portrait) = 0;
  virtual void setCollectionViewFrameWithFullScreen(bool fullScreen) = 0;
  // The head bar's full-screen button pressed.
  virtual void onFullScreenButtonClick() = 0;
  virtual void hiddenStatusBarWithHidden(bool hidden) = 0;
  virtual void updateLocationOfToastView() = 0;
  // The phone's three rotation callbacks, in its order.
  virtual void willRotateToInterfaceOrientation(platform::ui::Orientation to, double duration) = 0;
  virtual void willAnimateRotationToInterfaceOrientation(platform::ui::Orientation to,
                                                         double duration) = 0;
  virtual void didRotateFromInterfaceOrientation(platform::ui::Orientation from) = 0;
};

// The alarm output panel's (zq_live_alarm_out_panel.h): its button pressed,
// and its sheet laid out again after a turn.
class ZQLiveAlarmOutCommands {
 public:
  virtual ~ZQLiveAlarmOutCommands() = default;
  virtual void onAlarmOutButtonClick() = 0;
  virtual void reloadRotationAlarmOutView() = 0;
};

// The favourites panel's (zq_live_favorites_panel.h): its button pressed,
// and its naming question laid out for the orientation.
class ZQLiveFavoritesCommands {
 public:
  virtual ~ZQLiveFavoritesCommands() = default;
  virtual void onCollectButtonClick() = 0;
  virtual void setFavoriteViewFrameWithIsPortrait(bool portrait) = 0;
};

// The image setting panel's (zq_live_image_setting_panel.h): its button
// pressed, and its view laid out again after a turn.
class ZQLiveImageSettingCommands {
 public:
  virtual ~ZQLiveImageSettingCommands() = default;
  virtual void onImageSettingButtonClick() = 0;
  virtual void reloadRotationImageSettingView() = 0;
  // True while its view shows.
  virtual bool imageSettingShown() const = 0;
  // Closes its view, as its close button does.
  virtual void dismissImageSettingView() = 0;
};

// The brightness panel's (zq_live_brightness_panel.h): its strip laid out
// again for the portrait layout.
class ZQLiveBrightnessCommands {
 public:
  virtual ~ZQLiveBrightnessCommands() = default;
  virtual void setPortraitFrame() = 0;
};

// The PTZ panel's (zq_live_ptz_panel.h), as the PTZ mode opens and closes
// it: its tool bar made on the first press, then shown or hidden with the
// pane's arrows.
class ZQLivePtzCommands {
 public:
  virtual ~ZQLivePtzCommands() = default;
  virtual void preparePtzPanel() = 0;
  virtual void showPtzPanel() = 0;
  virtual void hidePtzPanel() = 0;
  // True while the pane's arrows show.
  virtual bool isShowPTZDirectionView() const = 0;
  // A device's answer that a PTZ command failed.
  virtual void onPTZControlErrorNotification(const platform::Notification &n) = 0;
  // Its tool bar, null before the first press, which the bars show and
  // hide with theirs; and its presets laid out again after a turn.
  virtual QWidget *ptzToolView() const = 0;
  virtual void reloadRotationPtzPresetView() = 0;
  // Its presets' sheet and its tool bar, those made, laid out for the
  // orientation.
  virtual void setPtzViewsFrameWithIsPortrait(bool portrait) = 0;
};

// The layout panel's (zq_live_layout_panel.h): the head bar and the pane
// area laid out for the orientation, and the landscape tool columns, which
// each access lays out again.
class ZQLiveLayoutCommands {
 public:
  virtual ~ZQLiveLayoutCommands() = default;
  virtual void setHeadViewFrameWithIsPortrait(bool portrait) = 0;
  virtual void setCollectionViewFrameWithIsPortrait(bool portrait) = 0;
  virtual QWidget *leftToolView() = 0;
  virtual QWidget *rightToolView() = 0;
  // The whole screen laid out for portrait, landscape or full screen, and
  // the head bar's pictures for full screen (the bars' modes and turns).
  virtual void setFrame() = 0;
  virtual void setLandFrame() = 0;
  virtual void setFullScreenFrame() = 0;
  virtual void setButtonImageForFullScreen() = 0;
  // The orientation a turn goes to, as the views count as laid out for.
  virtual void setLaidOutOrientation(platform::ui::Orientation to) = 0;
};

// The page panel's (zq_live_page_panel.h): the page's panes played, drawn
// again, stopped, a device's streams stopped before a change, and the
// checks it answers on the panes' playing.
class ZQLivePageCommands {
 public:
  virtual ~ZQLivePageCommands() = default;
  // True from the page's start to its stop.
  virtual bool pageIsPlaying() const = 0;
  // The page's streams started now, on this thread (the tests' stand-in
  // when one is set), for panes handed to a page already started.
  virtual void startPageStreamsNow() = 0;
  virtual void playCurrentPage() = 0;
  virtual void stopCurrentPage() = 0;
  // The frame health's timer stopped (the app goes to the background).
  virtual void stopFrameDataTimer() = 0;
  virtual void refreshPlayerViewWithCurrentPage(int64_t page) = 0;
  // The stream notices, on the threads that post them.
  virtual void restartLiveReplay(const platform::Notification &n) = 0;
  virtual void playerAlarmMessageNotification(const platform::Notification &n) = 0;
  virtual void stopVideoAndAudio() = 0;
  // The "not playing" hint over the image settings; null before it is made.
  virtual QWidget *notPlayingAlert() const = 0;
  virtual void switchSDKToStopPlayDevice(const std::shared_ptr<ZQDeviceInfoBean> &device,
                                         std::function<void()> complete) = 0;
  virtual bool isLiving() = 0;
  virtual bool checkHasLiveCell() = 0;
};

// The stream panel's (zq_live_stream_panel.h): the loading shown while a
// stream changes.
class ZQLiveStreamCommands {
 public:
  virtual ~ZQLiveStreamCommands() = default;
  virtual void showLoadingWhenChangeStream() = 0;
  // Its button and options made (the views record's), and laid out for the
  // orientation and for full screen.
  virtual void initStreamViews() = 0;
  virtual void setStreamViewFrameWithIsPortrait(bool portrait) = 0;
  virtual void setStreamViewFrameWithIsFullScreen(bool fullScreen) = 0;
};

// The remind panel's (zq_live_remind_panel.h): the stutter remind bar
// shown and hidden, whether it shows, and laid out for the orientation.
class ZQLiveRemindCommands {
 public:
  virtual ~ZQLiveRemindCommands() = default;
  virtual void showRemindView() = 0;
  virtual void hideRemindView() = 0;
  virtual bool remindShown() const = 0;
  // The bar's top for a pane area that ends at `y` plus its height.
  virtual void updateRemindViewFrameWithOriginY(double y) = 0;
  virtual void setRemindViewFrameWithIsPortrait(bool portrait) = 0;
};

// The sound panel's (zq_live_sound_panel.h): its button pressed, the sound
// closed, as when the app comes back, and closed and opened again around a
// phone call.
class ZQLiveSoundCommands {
 public:
  virtual ~ZQLiveSoundCommands() = default;
  virtual void onSoundButtonClickWithButton(QPushButton *button) = 0;
  virtual void closeSoundApplicationWillEnterForeground() = 0;
  virtual void closeSoundApplicationCallPhone() = 0;
  virtual void openSoundApplicationCallPhone() = 0;
};

// The talk panel's (zq_live_talk_panel.h), as the sound asks it to give way:
// talk off and sound on, and the question asked first kept where the talk
// keeps its own; and a device's closing of the talk.
class ZQLiveTalkCommands {
 public:
  virtual ~ZQLiveTalkCommands() = default;
  virtual void dismissConflict() = 0;
  virtual void setConflictQuestion(QWidget *question) = 0;
  // That question while it is there, which the layouts centre; null when none.
  virtual QWidget *conflictQuestion() const = 0;
  // A device's notice that it closed the talk.
  virtual void closeVoiceIntercomHandle(const platform::Notification &n) = 0;
  // Its button tapped (with the button's state) and held, and its view laid
  // out again after a turn.
  virtual void onIntercomButtonClickWithSelected(bool selected) = 0;
  virtual void onIntercomButtonLongPressed() = 0;
  virtual void reloadRotationVoiceIntercomView() = 0;
};

// The PTZ mode's (zq_live_ptz_mode_panel.h): its button pressed, and how a
// touch on the selected pane steers (the screen keeps it for the panes it
// makes).
class ZQLivePtzModeCommands {
 public:
  virtual ~ZQLivePtzModeCommands() = default;
  virtual void onPTZButtonClick() = 0;
  virtual int32_t paneControlStyle() const = 0;
  virtual void setPaneControlStyle(int32_t style) = 0;
};

// The capture panel's (zq_live_capture_panel.h): the camera button pressed,
// the video button pressed, which ends a recording that runs, and its toast.
class ZQLiveCaptureCommands {
 public:
  virtual ~ZQLiveCaptureCommands() = default;
  virtual void onCameraButtonClick() = 0;
  virtual void onVideoButtonClickWithButton(QPushButton *button) = 0;
  // The toast of a picture taken (true) or a recording ended.
  virtual void showToastViewWithIsPicture(bool picture) = 0;
  // The toast, made if it is not yet, put at `frame` (the bars' place for it).
  virtual void placeToastView(const QRect &frame) = 0;
  // The toast, if it is made, put at `frame` (the layouts' place for it).
  virtual void moveToastView(const QRect &frame) = 0;
};

// The fisheye panel's (zq_live_fish_eye_panel.h): its strip, once made,
// put at `frame` (the bars' place for it under the middle bar); the head
// bar's buttons that enter and leave the mode, the mode's arrangement of
// the bars, and the strip, once made, hidden with its mark and laid out at
// `frame` for the orientation (the layouts').
class ZQLiveFishEyeCommands {
 public:
  virtual ~ZQLiveFishEyeCommands() = default;
  virtual void placeFishEyeView(const QRect &frame) = 0;
  virtual void onEnterFishEyeModelButtonClick() = 0;
  virtual void onExitFishEyeModeButtonClick() = 0;
  virtual void setFishEyeModelWithIsFishEyeModel(bool fishEye) = 0;
  virtual void setFishEyeViewFrameWithIsPortrait(const QRect &frame, bool portrait) = 0;
  // Its strip, made on first use, and the strip hidden (the drawing's,
  // when the fisheye pane stops).
  virtual zq_live::ZQFishEyeView *fishEyeView() = 0;
  virtual void hideFishEyeView() = 0;
};

// The entries' (zq_live_entries_panel.h): the talk a favourites group was
// stored with, or none.
class ZQLiveEntriesCommands {
 public:
  virtual ~ZQLiveEntriesCommands() = default;
  virtual std::shared_ptr<ZQChannelInfoBean> keptVoiceChannel() const = 0;
};

// The picture buffers' (zq_live_picture_buffers_panel.h): the one a picture
// is copied into to be drawn and the snapshot's, borrowed for the app's
// life; null before the screen has them.
class ZQLivePictureBuffersCommands {
 public:
  virtual ~ZQLivePictureBuffersCommands() = default;
  virtual uint8_t *pictureBuffer() = 0;
  virtual uint8_t *snapshotBuffer() = 0;
};

// The render panel's (zq_live_pane_render_panel.h): a pane's view brought up
// to its pane record, and the page's start and the ticks of its drawing,
// which the page panel's timers run.
class ZQLiveRenderCommands {
 public:
  // What a tick found: the pictures it drew, and whether a pane needs the
  // tick's cadence whether or not pictures come (one loading or telling
  // why it does not play, a bowl, fisheye mode, a busy pane, a tick that
  // ended early).
  struct RenderTick {
    int drawn = 0;
    bool needsCadence = true;
  };
  virtual ~ZQLiveRenderCommands() = default;
  virtual void pageStarted() = 0;
  virtual void updatePlayer() = 0;  // the 48 Hz tick
  // (One that does not say keeps the tick beating.)
  virtual RenderTick lastTick() const { return {}; }
  // A pane of the page holds a picture no tick drew yet.
  virtual bool picturesWaiting() const { return false; }
  virtual void checkFrameData() = 0;
  virtual void updateRate() = 0;
  virtual void updatePlayerViewWithLiveCell(const std::shared_ptr<ZQLiveCellBean> &cell,
                                            ZQLiveCollectionViewCell *cellView) = 0;
};

// The tools' state panel's (zq_live_bar_state_panel.h): the bar's tools
// brought up to the selected pane, with the stream's, and the talk marks
// cleared; the talk button's state for full screen.
class ZQLiveBarStateCommands {
 public:
  virtual ~ZQLiveBarStateCommands() = default;
  virtual void updateBarStatus() = 0;
  virtual void updateStreamAndBottomBarStatus() = 0;
  virtual void checkVoiceIntercomButtonState() = 0;
  virtual void emptyStateVoiceIntercomImage() = 0;
  // The stream button's look for the selected pane's stream.
  virtual void updateStreamButtonStyle() = 0;
};

// The launch prompts' (zq_live_launch_panel.h), as their notices ask: the
// cloud's notice, the version upgrade, the upgrade view, the launch alert.
class ZQLiveLaunchCommands {
 public:
  virtual ~ZQLiveLaunchCommands() = default;
  // The cloud's notice while the launch check shows it; null when none.
  virtual QWidget *pendingNotice() const = 0;
  virtual void popUpJQCloudNotice() = 0;
  virtual void popUpVersionUpgrade() = 0;
  virtual void presentUpgradeView() = 0;
  virtual void loadAlertViewForLaunch() = 0;
  // The launch alert, when it shows, fitted to the screen after a turn.
  virtual void reloadRotationLaunchAlert() = 0;
  // The search's device prompt, when it is made, laid out for the
  // orientation.
  virtual void refreshDeviceAlertFrameWithIsPortrait(bool portrait) = 0;
};

// The play time's (zq_live_play_time_panel.h), as the app comes back: its
// alert shown again and the count started.
class ZQLivePlayTimeCommands {
 public:
  virtual ~ZQLivePlayTimeCommands() = default;
  virtual void setNoticeAlertHidden(bool hidden) = 0;
  virtual void initPlayTimeCount() = 0;
};

// The jumps' (zq_live_jumps_panel.h): the remote configuration's page
// loaded, and the bars' and the head bar's buttons that jump.
class ZQLiveJumpsCommands {
 public:
  virtual ~ZQLiveJumpsCommands() = default;
  virtual void remoteConfigPageLoaded() = 0;
  // The bars' remember and playback buttons pressed (the bottom view's
  // playback bar too), and the remote configuration's.
  virtual void onRememberButtonClick() = 0;
  virtual void onPlayBackButtonClick() = 0;
  virtual void onRemoteConfigButtonClick() = 0;
  // The head bar's left (the menu, or back for an alarm event's channels)
  // and right buttons pressed.
  virtual void onLeftBarButtonClick() = 0;
  virtual void onLeftBarBackButtonClick() = 0;
  virtual void onRightBarButtonClick() = 0;
};

// What the screen hands a panel when it makes it: the views record (which
// the panels that make views write theirs in) and the other panels as the
// panel reads them or tells them. A panel uses only
// those its comment names; the others may be null where it is made alone
// (its tests).
struct ZQLivePanelLinks {
  ZQLiveScreenViews *views = nullptr;
  ZQLivePaneSelection *selection = nullptr;
  ZQLivePaneGridCommands *grid = nullptr;
  ZQLiveBarsCommands *bars = nullptr;
  ZQLivePtzCommands *ptz = nullptr;
  ZQLiveLayoutCommands *layout = nullptr;
  ZQLivePageCommands *page = nullptr;
  ZQLiveStreamCommands *stream = nullptr;
  ZQLiveRemindCommands *remind = nullptr;
  ZQLiveSoundCommands *sound = nullptr;
  ZQLiveTalkCommands *talk = nullptr;
  ZQLivePtzModeCommands *ptzMode = nullptr;
  ZQLiveCaptureCommands *capture = nullptr;
  ZQLiveRenderCommands *render = nullptr;
  ZQLiveBarStateCommands *barState = nullptr;
  ZQLiveLaunchCommands *launch = nullptr;
  ZQLivePlayTimeCommands *playTime = nullptr;
  ZQLiveJumpsCommands *jumps = nullptr;
  ZQLiveAlarmOutCommands *alarmOut = nullptr;
  ZQLiveFavoritesCommands *favorites = nullptr;
  ZQLiveImageSettingCommands *imageSetting = nullptr;
  ZQLiveFishEyeCommands *fishEye = nullptr;
  ZQLiveBrightnessCommands *brightness = nullptr;
  ZQLiveEntriesCommands *entries = nullptr;
  ZQLivePictureBuffersCommands *pictureBuffers = nullptr;
};
