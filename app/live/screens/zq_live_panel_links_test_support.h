/*
 * Lets one live panel run with no screen around it. A test makes a FakeLinks, points
 * commands.calls at a Calls vector of its own, makes the panel from links, and then compares the
 * names noted with the ones it expects. A single FakeCommands object stands behind the command
 * pointers that are filled in, so orders meant for different panels land in one list and their
 * order across panels can be checked too. Questions leave no name in that list. The pointers in
 * links lead to members of the same FakeLinks, so it has to outlive the panel made from it.
 */
#pragma once
// The views record and the other panels as a panel under test reaches them
// (zq_live_panel_commands.h): a selection with the answers a test sets, and
// commands that write their names down in order.

#include <QRect>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/live/screens/zq_live_panel_commands.h"
#include "app/live/screens/zq_live_pane_selection.h"
#include "app/live/screens/zq_live_screen_views.h"

namespace zq_live_panel_links_test {

using Calls = std::vector<std::string>;

// Answers from plain fields, which a test may change between two calls on the panel. Nothing ties
// the fields to each other: livePane and noPane both start true, so a test that wants a particular
// state sets each one it depends on. The pane views are null for any index, so a panel run with
// this selection has to cope without one.
struct FakeSelection : ZQLivePaneSelection {
  bool livePane = true, noPane = true;
  // Empty until a test sets it, so paneArea() answers "no area" by default, which differs from an
  // area of zero size.
  std::optional<QRect> area;
  ZQLiveCollectionViewCell *selectCell() const override { return nullptr; }
  ZQLiveCollectionViewCell *paneViewAt(int64_t) const override { return nullptr; }
  bool checkLiveSelectCell() override { return livePane; }
  bool checkSelectCellEmpty() override { return noPane; }
  std::optional<QRect> paneArea() const override { return area; }
};

// Every command a panel gives another, written down by name (null: none).
struct FakeCommands : ZQLivePaneGridCommands,
                      ZQLiveBarsCommands,
                      ZQLivePtzCommands,
                      ZQLiveLayoutCommands,
                      ZQLivePageCommands,
                      ZQLiveStreamCommands,
                      ZQLiveRemindCommands,
                      ZQLiveSoundCommands,
                      ZQLiveTalkCommands,
                      ZQLivePtzModeCommands,
                      ZQLiveCaptureCommands,
                      ZQLiveRenderCommands,
                      ZQLiveLaunchCommands,
                      ZQLiveImageSettingCommands {
  // Borrowed from the test, which keeps the vector alive as long as the panel can give commands.
  // It can be set or swapped midway, for instance to leave out what the panel does while it is
  // being made.
  Calls *calls = nullptr;
  // Copies the name into a string, so the list does not depend on the pointer passed in. Names are
  // appended as the calls come and repeats are kept: the same command given twice leaves two
  // entries.
  void note(const char *name) {
    if (calls) calls->push_back(name);
  }
  void panelOnOnePane() override { note("onePane"); }
  void panelLeavesOnePane() override { note("leavesOnePane"); }
  // The record is dropped, so the list tells that a talk mark was brought up to date but not for
  // which pane.
  void updateVoiceIntercomIconWithCellBean(const std::shared_ptr<ZQLiveCellBean> &) override {
    note("mark");
  }
  void reloadPanes() override { note("reloadPanes"); }
  void screenNumberTo1FromNumber(uint64_t, ZQPaneIndexPath) override { note("paneCount"); }
  // The one command whose name depends on an argument: show true notes "slideIn", false notes
  // "slideOut". The view and the last flag are not noted.
  void showView(QWidget *, bool show, bool) override { note(show ? "slideIn" : "slideOut"); }
  // No side panel slid in.
  bool landSidePanelShown() const override { return false; }
  QWidget *screenButtonSidePanel() const override { return nullptr; }
  void scrollViewDidEndDecelerating(QObject *) override { note("barScrolled"); }
  void updateThumPictureWithCellView(ZQLiveCollectionViewCell *, ZQPaneIndexPath) override {
    note("thumbPicture");
  }
  void makeGridViews() override { note("gridViews"); }
  void onScreenButtonClick() override { note("paneCountButton"); }
  void setScreenToolViewFrameWithIsPortrait(bool) override { note("layOutChooser"); }
  void placeLandScreenChooser(QWidget *) override { note("placeChooser"); }
  void placeDeleteView(const QRect &) override { note("placeDustbin"); }
  void showAction() override { note("bars"); }
  void hideAction() override { note("hideBars"); }
  // The flag is dropped, so hiding the middle bar and bringing it back both leave "middle". A test
  // that must tell them apart needs more than the list.
  void hiddenMiddleView(bool) override { note("middle"); }
  void startHideBottomTabBarTimer() override { note("hideTimer"); }
  void cancelFullScreenButtonClicked() override { note("cancelFullScreen"); }
  void jumpToFileManager() override { note("files"); }
  // Portrait and landscape leave the same name here, as with the other layout commands that take a
  // portrait flag; the full-screen layouts have separate names ending in "Full".
  void setBottomTabBarViewFrameWithIsPortrait(bool) override { note("layOutBottomBar"); }
  void setButtonFrameWithIsPortrait(bool, QPushButton *) override { note("styleToolButton"); }
  void initBarViews() override { note("barViews"); }
  void setBottomTabBarViewFrameWithIsFullScreen(bool) override { note("layOutBottomBarFull"); }
  void setButtonImageInPortrait(bool) override { note("toolPictures"); }
  void setCollectionViewFrameWithFullScreen(bool) override { note("layOutPaneAreaFull"); }
  void onFullScreenButtonClick() override { note("fullScreenButton"); }
  void hiddenStatusBarWithHidden(bool) override { note("statusBar"); }
  void updateLocationOfToastView() override { note("toastPlace"); }
  // Each of the three rotation callbacks has its own name, so a test can check their sequence; the
  // orientations and durations are not kept.
  void willRotateToInterfaceOrientation(platform::ui::Orientation, double) override {
    note("willRotate");
  }
  void willAnimateRotationToInterfaceOrientation(platform::ui::Orientation, double) override {
    note("willAnimateRotation");
  }
  void didRotateFromInterfaceOrientation(platform::ui::Orientation) override { note("didRotate"); }
  // The PTZ tool bar's names are the bare "prepare", "show" and "hide", while the remind bar's
  // carry its name ("showRemind", "hideRemind").
  void preparePtzPanel() override { note("prepare"); }
  void showPtzPanel() override { note("show"); }
  void hidePtzPanel() override { note("hide"); }
  // Stays false even after showPtzPanel(), since the commands change no state here; a panel that
  // asks is told the arrows are hidden each time.
  bool isShowPTZDirectionView() const override { return false; }
  void onPTZControlErrorNotification(const platform::Notification &) override { note("ptzError"); }
  QWidget *ptzToolView() const override { return nullptr; }  // none made
  void reloadRotationPtzPresetView() override { note("ptzPresetsTurned"); }
  void setPtzViewsFrameWithIsPortrait(bool) override { note("layOutPtz"); }
  // No tool columns.
  void setHeadViewFrameWithIsPortrait(bool) override { note("layOutHeadBar"); }
  void setCollectionViewFrameWithIsPortrait(bool) override { note("layOutPaneArea"); }
  QWidget *leftToolView() override { return nullptr; }
  QWidget *rightToolView() override { return nullptr; }
  void setFrame() override { note("layOutPortrait"); }
  void setLandFrame() override { note("layOutLandscape"); }
  void setFullScreenFrame() override { note("layOutFullScreen"); }
  void setButtonImageForFullScreen() override { note("fullScreenPictures"); }
  void setLaidOutOrientation(platform::ui::Orientation) override { note("laidOutOrientation"); }
  // A device's streams stop at once; no pane plays.
  void playCurrentPage() override { note("playCurrentPage"); }
  void stopCurrentPage() override { note("stopCurrentPage"); }
  void stopFrameDataTimer() override { note("stopFrameDataTimer"); }
  void restartLiveReplay(const platform::Notification &) override { note("restartLiveReplay"); }
  void playerAlarmMessageNotification(const platform::Notification &) override {
    note("streamAlarm");
  }
  void refreshPlayerViewWithCurrentPage(int64_t) override { note("showPage"); }
  void stopVideoAndAudio() override { note("stopVideoAndAudio"); }
  QWidget *notPlayingAlert() const override { return nullptr; }  // none made
  // Notes the stop first and then runs `complete` before returning, so whatever the panel does on
  // completion is noted after "stopDevice" and a test need not wait. An empty function is skipped,
  // as calling one would throw.
  void switchSDKToStopPlayDevice(const std::shared_ptr<ZQDeviceInfoBean> &,
                                 std::function<void()> complete) override {
    note("stopDevice");
    if (complete) complete();
  }
  // Not tied to startPageStreamsNow() or playCurrentPage(): the page counts as stopped whatever
  // was noted before.
  bool pageIsPlaying() const override { return false; }
  void startPageStreamsNow() override { note("startPageStreams"); }
  bool isLiving() override { return false; }
  bool checkHasLiveCell() override { return false; }
  void showLoadingWhenChangeStream() override { note("streamLoading"); }
  void initStreamViews() override { note("streamViews"); }
  void setStreamViewFrameWithIsPortrait(bool) override { note("layOutStream"); }
  void setStreamViewFrameWithIsFullScreen(bool) override { note("layOutStreamFull"); }
  void showRemindView() override { note("showRemind"); }
  void hideRemindView() override { note("hideRemind"); }
  bool remindShown() const override { return false; }
  void updateRemindViewFrameWithOriginY(double) override { note("placeRemind"); }
  void setRemindViewFrameWithIsPortrait(bool) override { note("layOutRemind"); }
  void updatePlayerViewWithLiveCell(const std::shared_ptr<ZQLiveCellBean> &,
                                    ZQLiveCollectionViewCell *) override {
    note("paneView");
  }
  // lastTick() and picturesWaiting() are left at the interface's defaults: no picture drawn,
  // cadence still needed, none waiting. A timer that goes by them keeps beating.
  void pageStarted() override { note("pageStarted"); }
  void updatePlayer() override { note("updatePlayer"); }
  void checkFrameData() override { note("checkFrameData"); }
  void updateRate() override { note("updateRate"); }
  void showToastViewWithIsPicture(bool) override { note("toast"); }
  void placeToastView(const QRect &) override { note("placeToast"); }
  void moveToastView(const QRect &) override { note("moveToast"); }
  void onCameraButtonClick() override { note("cameraButton"); }
  void onSoundButtonClickWithButton(QPushButton *) override { note("soundButton"); }
  void closeSoundApplicationWillEnterForeground() override { note("closeSound"); }
  void closeSoundApplicationCallPhone() override { note("closeSoundForCall"); }
  void openSoundApplicationCallPhone() override { note("openSoundAfterCall"); }
  void dismissConflict() override { note("dismissConflict"); }
  // The widget is neither kept nor owned, so conflictQuestion() still answers null afterwards, and
  // deleting the question stays with the caller.
  void setConflictQuestion(QWidget *) override { note("conflictQuestion"); }
  QWidget *conflictQuestion() const override { return nullptr; }  // none asked
  void closeVoiceIntercomHandle(const platform::Notification &) override { note("talkClosed"); }
  void onIntercomButtonClickWithSelected(bool) override { note("talkButton"); }
  void onIntercomButtonLongPressed() override { note("talkButtonHeld"); }
  void reloadRotationVoiceIntercomView() override { note("talkTurned"); }
  void onPTZButtonClick() override { note("ptzButton"); }
  // No launch notice pending; the image settings closed.
  QWidget *pendingNotice() const override { return nullptr; }
  void popUpJQCloudNotice() override { note("cloudNotice"); }
  void popUpVersionUpgrade() override { note("versionUpgrade"); }
  void presentUpgradeView() override { note("upgradeView"); }
  void loadAlertViewForLaunch() override { note("launchAlert"); }
  void reloadRotationLaunchAlert() override { note("launchAlertTurned"); }
  void refreshDeviceAlertFrameWithIsPortrait(bool) override { note("layOutDevicePrompt"); }
  void onImageSettingButtonClick() override { note("imageSettingButton"); }
  void reloadRotationImageSettingView() override { note("imageSettingTurned"); }
  bool imageSettingShown() const override { return false; }
  void dismissImageSettingView() override { note("imageSettingClosed"); }
  void onVideoButtonClickWithButton(QPushButton *) override { note("videoButton"); }
  // The pane control style kept, each one set written down (null: not).
  int32_t style = 0;
  // Separate from calls, as here the values matter: setting 1 and then 1 again leaves {1, 1} in
  // the list and 1 in style, and adds no name to calls.
  std::vector<int32_t> *styles = nullptr;
  int32_t paneControlStyle() const override { return style; }
  // The style is kept even without a list, so that paneControlStyle() gives back what the panel
  // last set.
  void setPaneControlStyle(int32_t s) override {
    style = s;
    if (styles) styles->push_back(s);
  }
};

// The links a panel is made with, to the fakes above and a views record
// the test fills.
struct FakeLinks {
  // Declared ahead of links, whose initializer takes the addresses of these three members.
  ZQLiveScreenViews views;
  FakeSelection selection;
  FakeCommands commands;
  // Filled by position, so it follows the field order of ZQLivePanelLinks: after views and
  // selection, eleven command pointers cover grid to capture. A field inserted among those shifts
  // what follows it. The rest, render and barState among them, keep their null default unless set
  // by name. A copied FakeLinks would still point at the members of the one it was copied from.
  ZQLivePanelLinks links{&views,    &selection, &commands, &commands, &commands,
                         &commands, &commands,  &commands, &commands, &commands,
                         &commands, &commands,  &commands};
  // These two lie beyond the positional list, with null fields between, so they are set by name.
  FakeLinks() {
    links.launch = &commands;
    links.imageSetting = &commands;
  }
};

}  // namespace zq_live_panel_links_test
