/*
 * Drives the recording channel picker through its tree, search field, record-type buttons and
 * date-time panel, and checks both what it shows and what it posts. The main path runs from a tap
 * on a channel row, which stores the channel and writes the ticked record types into it, through
 * the calendar and time wheels, to one post carrying the channel and a start time. Each test adds
 * its devices before opening the picker, because the tree is built from what the store holds then.
 * The posts, toasts, clock and window that the checks read come from the shared fixture.
 */
#include "app/playback/camera_list/zq_recording_camera_list_view_controller.h"

#include <gtest/gtest.h>

#include <QTest>

#include "app/foundation/zq_device_time_beans.h"
#include "app/kit/screens/kit_screens.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/recordings/recordings_screens.h"
#include "app/playback/camera_list/zq_recording_camera_list_test_support.h"
#include "app/playback/zq_record_start_time_test_support.h"
#include "platform/ui/registry.h"

namespace {

using namespace camlist_test;
using recordings_grid_test::kNotched;
using recordings_grid_test::kPlain;
using recordings_grid_test::kTablet;

// Adds nothing to the fixture; the derived name only gathers these tests in a suite of their own.
class CameraListPicker : public CameraListTest {};

TEST_F(CameraListPicker, TheRecordingsScreensRegistryMakesThePickerAndItsOpenerFillsIt) {
  // The real screens for this test only: the pickers' others read stand-ins.
  const platform::ui::ScreenRegistry::Scoped registrations;
  registerKitScreens();
  registerRecordingsScreens();
  const Channels playing = lanChannels(1);
  std::unique_ptr<platform::ui::ViewController> screen(
      ZQOpen(ZQRecordingCameraListInput{ZQPickerLayout::Landscape, playing}));
  ASSERT_TRUE(screen);
  // The opener must give the real screen and not a stub, and the cast below must succeed before
  // the typed inputs can be read.
  EXPECT_FALSE(ZQStoryboard::isStub(screen.get()));
  auto *picker = dynamic_cast<Picker *>(screen.get());
  ASSERT_TRUE(picker);
  EXPECT_TRUE(picker->isLandScreen);
  EXPECT_EQ(picker->cameraListTypeMode, ZQCameraListPurpose::Playback);
  EXPECT_EQ(picker->recordingChannelList, playing);
  EXPECT_TRUE(picker->dynamicPropertyNames().isEmpty()) << "typed inputs, not kept ones";
}

TEST_F(CameraListPicker, ItOpensOnTheTreeWithThePanelsClosedAndEveryTypeTicked) {
  Device camera = device("Door", 0, {"Door cam"});
  Device nvr = device("Yard", 1, {"Gate", "Shed"});
  // Shed, the recorder's second channel, is handed in as already playing, which is what marks its
  // row as living and selected below.
  Picker &p = open(kNotched, false, {channelOf(nvr, 2)});
  EXPECT_FALSE(panelShown());
  EXPECT_TRUE(containerTakesTouches());
  EXPECT_FALSE(p.recordTypes().recordTypeButton->isChecked());
  EXPECT_TRUE(p.recordTypes().alarmEventView->isHidden());
  EXPECT_EQ(p.recordTypes().alarmEventImageView->property("image").toString(), "箭头右");
  for (QPushButton *b : {p.recordTypes().allTpyeButton, p.recordTypes().motionTypeButton,
                         p.recordTypes().smartTypeButton, p.recordTypes().alarmTypeButton,
                         p.recordTypes().normalTypeButton}) {
    EXPECT_TRUE(b->isChecked()) << b->objectName().toStdString();
    EXPECT_EQ(b->property("image.selected").toString(), "checked_selected");
  }
  // The list leaves out the all-types button, so code that walks it touches the four single types
  // only.
  EXPECT_EQ(p.recordTypes().typeButtonArrary(),
            (std::vector<QPushButton *>{
                p.recordTypes().motionTypeButton, p.recordTypes().smartTypeButton,
                p.recordTypes().alarmTypeButton, p.recordTypes().normalTypeButton}));
  // With every type ticked the picker reports the single code 1, not a combination of the four.
  EXPECT_EQ(p.recordType(), 1);
  EXPECT_EQ(p.search().searchTextField->placeholderText(), "设备名称");
  EXPECT_EQ(p.search().searchImage->property("image").toString(), "search_2");
  EXPECT_EQ(zq_live_layout::viewColor(p.conTainerView), QColor("#f2f3f7"));
  EXPECT_EQ(p.treeView()->parentWidget(), p.conTainerView);
  // Both devices open unfolded: Door and its one channel, then Yard and its two, make five rows.
  ASSERT_EQ(p.shownRows().size(), 5u);
  EXPECT_TRUE(row(nvr, 2)->isLiving);
  EXPECT_TRUE(row(nvr, 2)->selected);
  EXPECT_FALSE(row(camera, 1)->isLiving);
  EXPECT_FALSE(p.treeView()->cellForRowAtIndexPath({0, 0}) == nullptr) << "rows drawn";
}

// The notch's taller head bar and home bar, the tablet's home bar, and
// landscape's centred 636-wide panel; a month of six week rows makes the
// calendar 50 taller.
TEST_F(CameraListPicker, EachScreenShapeAndOrientationFramesThePanelAndTheTree) {
  // Here head is the expected head bar height and bottom the strip that the portrait panel adds
  // under the wheels; landscape adds none.
  struct Case {
    const Shape *shape;
    bool land;
    int head, bottom;
  };
  const Case cases[] = {
      {&kPlain, false, 64, 0}, {&kNotched, false, 88, 34}, {&kTablet, false, 64, 20},
      {&kPlain, true, 64, 0},  {&kNotched, true, 64, 0},   {&kTablet, true, 64, 0},
  };
  device("Door", 0, {"Door cam"});
  for (const Case &c : cases) {
    Picker &p = open(*c.shape, c.land);
    const std::string name = std::string(c.shape->name) + (c.land ? " land" : "");
    // The months are chosen for their week rows, with weeks starting on Sunday. 1 June 2024 is a
    // Saturday, so six blanks and 30 days fill 36 cells, which takes six rows; February has four
    // blanks and 29 days, 33 cells, so five rows.
    for (const char *month : {"2024-2-10 10:00:00", "2024-6-10 10:00:00"}) {  // 5 and 6 rows
      p.dateTime().calendarView->updateCalendarToCurrentMonth(
          ZQPublicUtil::getDateWithGregorianDateString(month));
      p.dateTime().calendarView->reloadViewAnimated(false);
      // The row count has to be worked out before the frames are set, since the panel's height is
      // built on extraHeight.
      p.dateTime().calculateCurrentMonthRows();
      // The month was changed without turning the window, so the layout for this orientation is
      // called by hand.
      c.land ? p.setLandFrame() : p.setFrame();
      const double extra = std::string(month).find("-6-") != std::string::npos ? 50 : 0;
      EXPECT_EQ(p.dateTime().extraHeight, extra) << name << " " << month;
      const int W = window_->width(), H = window_->height();
      EXPECT_EQ(p.isLandScreen, c.land) << name;
      EXPECT_EQ(p.headViewHgConstrait, c.head) << name;
      EXPECT_EQ(p.navigationBar()->height(), c.head) << name;
      // Only the notched screen in landscape shifts the left bar button, to stay clear of the
      // notch at the side.
      EXPECT_EQ(p.leftBarBtnLeftConstrait, c.land && c.shape == &kNotched ? 44 : 0) << name;
      EXPECT_EQ(p.conTainerView->geometry(), QRect(0, c.head, W, H - c.head)) << name;
      // The tree's frame is relative to the container, which already starts under the head bar. So
      // its top is 56 and not head + 56, while its height loses both.
      EXPECT_EQ(p.treeView()->geometry(), QRect(0, 56, W, H - c.head - 56)) << name;
      const QRect panel = p.dateTime().dateTimeView->geometry();
      if (c.land) {
        // Half of the extra height is taken off the top so that the taller panel stays centred.
        // Its width is the calendar's 406 plus the wheels' 230, and its 316 is the 44 title bar
        // plus a 272 calendar.
        EXPECT_EQ(panel, zq_live_layout::toRect(
                             {(W - 636) / 2.0, (H - 316) / 2.0 - extra / 2, 636, 316 + extra}))
            << name;
        EXPECT_EQ(p.dateTime().calendarView->geometry(),
                  QRect(0, 44, 406, static_cast<int>(272 + extra)));
        EXPECT_EQ(p.dateTime().datePickerView->geometry(),
                  QRect(406, 44, 230, static_cast<int>(272 + extra)));
        // The dividing line follows the layout: upright at the wheels' left edge in landscape,
        // flat along their top in portrait.
        EXPECT_EQ(p.dateTime().datePickerView->line->geometry(),
                  QRect(0, 0, 1, static_cast<int>(272 + extra)));
        EXPECT_TRUE(p.dateTime().datePickerView->islandScreen);
      } else {
        // In portrait the wheels stand under the calendar, so the heights add up. A six-row month
        // on the notched screen gives 50 + 316 + 223 + 34 = 623, measured up from the window's
        // bottom edge.
        const int height = static_cast<int>(extra) + 316 + 223 + c.bottom;
        EXPECT_EQ(panel, QRect(0, H - height, W, height)) << name << " " << month;
        EXPECT_EQ(p.dateTime().datePickerView->geometry(),
                  QRect(0, height - 223 - c.bottom, W, 223 + c.bottom));
        EXPECT_EQ(p.dateTime().calendarView->height(), 272 + static_cast<int>(extra));
        EXPECT_EQ(p.dateTime().calendarTitleView->geometry(), QRect(0, 0, W, 44));
        EXPECT_EQ(p.dateTime().datePickerView->line->geometry(), QRect(0, 0, W, 1));
        EXPECT_EQ(p.chooseAddDeviceTypeView()->geometry(), QRect(0, c.head, W, H - c.head));
      }
      EXPECT_EQ(p.dateTime().blackView->geometry(), p.rect());
    }
  }
}

// The same picker is turned to landscape and back, so a value left over from the first orientation
// would show in the second half.
TEST_F(CameraListPicker, TurningTheWindowLaysThePickerOutForTheOtherOrientation) {
  device("Door", 0, {"Door cam"});
  Picker &p = open(kNotched, false);
  turn(true);
  EXPECT_TRUE(p.isLandScreen);
  EXPECT_EQ(p.headViewHgConstrait, 64);
  EXPECT_EQ(p.dateTime().dateTimeView->width(), 636);
  // In landscape the add-device chooser keeps to the right edge, just under the 64 head bar,
  // instead of filling the width as it does in portrait.
  EXPECT_EQ(p.chooseAddDeviceTypeView()->x(),
            window_->width() - p.chooseAddDeviceTypeView()->width());
  EXPECT_EQ(p.chooseAddDeviceTypeView()->y(), 64);
  turn(false);
  EXPECT_FALSE(p.isLandScreen);
  EXPECT_EQ(p.headViewHgConstrait, 88);
  EXPECT_EQ(p.dateTime().dateTimeView->width(), window_->width());
}

TEST_F(CameraListPicker, TheSearchFieldFiltersTheTreeAndItsIconCentresWhileItIsEmpty) {
  device("Front Door", 0, {"Porch"});
  Device yard = device("Yard", 1, {"Gate"});
  Picker &p = open(kNotched);
  // Kept from before any editing, so that the end of the test can show the icon returning to
  // exactly this place.
  const double centred = p.search().leftConstrant;
  EXPECT_GT(centred, 11);
  EXPECT_EQ(p.search().searchImage->x(), static_cast<int>(centred));
  // The editing callbacks are called directly, so the test does not depend on which widget has the
  // focus.
  p.search().textFieldDidBeginEditing();
  EXPECT_TRUE(p.search().isEditing);
  EXPECT_EQ(p.search().searchImage->x(), 11);
  QTest::keyClicks(p.search().searchTextField, "gate");
  EXPECT_EQ(p.search().tempKeyword, "gate");
  // The match ignores case, and the matching channel keeps its device row above it: Yard, then
  // Gate.
  ASSERT_EQ(p.shownRows().size(), 2u);
  EXPECT_EQ(p.shownRows()[1]->name, "Gate");
  // The same text again changes nothing: the tree is not rebuilt.
  device("Gatehouse", 0, {});
  // The new device's name contains the keyword, so a count that stays at 2 shows that the tree was
  // left alone.
  p.search().searchTextEditingChange(p.search().searchTextField);
  EXPECT_EQ(p.shownRows().size(), 2u);
  // A call without a field must be harmless and leave the rows as they are.
  p.search().searchTextEditingChange(nullptr);
  EXPECT_EQ(p.shownRows().size(), 2u);
  // Text left in the field keeps the icon at the left.
  p.search().textFieldDidEndEditing();
  // The flag stands for the icon's left position rather than for the focus: it stays true after
  // editing ends for as long as there is text.
  EXPECT_TRUE(p.search().isEditing);
  EXPECT_EQ(p.search().searchImage->x(), 11);
  // Spaces alone count as an empty field, both for the icon and for the filter.
  p.search().searchTextField->setText("  ");
  p.search().searchTextEditingChange(p.search().searchTextField);
  p.search().textFieldDidEndEditing();
  EXPECT_FALSE(p.search().isEditing);
  EXPECT_EQ(p.search().searchImage->x(), static_cast<int>(centred));
  EXPECT_NE(row(yard, 1), nullptr) << "a blank keyword matches every name";
}

TEST_F(CameraListPicker, APickedChannelSearchesTheTickedTypesUnlessItIsACamerasOrAnSdk2Devices) {
  Device camera = device("Door", 0, {"Door cam"});
  Device nvr = device("Yard", 1, {"Gate"});
  Device sdk2 = device("Old NVR", 1, {"Barn"}, "SDK2");
  Picker &p = open(kNotched);
  p.recordTypes().alarmTypeButtonClick();
  p.recordTypes().normalTypeButtonClick();  // motion and smart left
  // With only motion and smart left ticked the code is 6, which the loop below expects for the
  // recorder's channel alone.
  EXPECT_EQ(p.recordType(), 6);
  struct Case {
    Device device;
    int32_t code;
  };
  for (const Case &c : {Case{camera, 1}, Case{nvr, 6}, Case{sdk2, 1}}) {
    // Closes the panel from the previous round, so that panelShown() below can only be due to this
    // round's tap.
    p.dateTime().dismissCalendar();
    // Seeds a code that no case expects and a flag opposite to the row's, so the checks pass only
    // if the tap wrote both.
    channelOf(c.device, 1)->setCurrentRecordListTpye(9);
    channelOf(c.device, 1)->setIsVmsUnderIPC(false);
    row(c.device, 1)->isVmsUnderIPC = true;
    tap(c.device, 1);
    EXPECT_EQ(channelOf(c.device, 1)->currentRecordListTpye(), c.code) << c.device->getDeviceName();
    EXPECT_TRUE(channelOf(c.device, 1)->isVmsUnderIPC()) << "taken from the row";
    EXPECT_EQ(p.channelInfo, channelOf(c.device, 1));
    EXPECT_TRUE(panelShown());
    EXPECT_FALSE(containerTakesTouches());
  }
}

TEST_F(CameraListPicker, OnlyAChannelRowThatIsNotPlayingOpensTheDateTimePanel) {
  Device nvr = device("Yard", 1, {"Gate", "Shed"});
  Picker &p = open(kNotched, false, {channelOf(nvr, 2)});
  // A device row: nothing.
  tap(nvr, 0);
  EXPECT_FALSE(panelShown());
  EXPECT_EQ(p.channelInfo, nullptr);
  // Playing already: the toast; the panel stays closed, the type is written.
  p.recordTypes().smartTypeButtonClick();
  tap(nvr, 2);
  EXPECT_FALSE(panelShown());
  EXPECT_TRUE(containerTakesTouches());
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"设备已开始回放，请重新选择通道"}));
  EXPECT_EQ(p.channelInfo, channelOf(nvr, 2));
  // The refused tap still stores the channel and writes its record type, so neither can be read as
  // a sign that the panel opened.
  EXPECT_EQ(channelOf(nvr, 2)->currentRecordListTpye(), 15);  // all but smart
  // Without network a device added by its address is still asked, by its
  // own login: the panel opens. One that only the network reaches gets the
  // alert, nothing else.
  platform::Reachability::setStatus(platform::kReachabilityNotReachable);
  tap(nvr, 1);
  EXPECT_FALSE(noNetworkAlertShown());
  EXPECT_TRUE(panelShown());
  EXPECT_EQ(p.channelInfo, channelOf(nvr, 1));
  p.dateTime().hiddenCalecdarView();
  // The local login is kept aside and replaced by a cloud record, which turns the same recorder
  // into one that needs the network. Both are put back before the calendar checks.
  const auto local = nvr->localDeviceInfo();
  auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
  cloud->serialNumber = nvr->deviceId();
  cloud->keepLivingState = "true";
  nvr->setCloudDeviceInfo(cloud);
  nvr->setLocalDeviceInfo(nullptr);
  tap(nvr, 1);
  EXPECT_TRUE(noNetworkAlertShown());
  EXPECT_FALSE(panelShown());
  // The alert stops the panel, not the selection: the tapped channel is stored here too.
  EXPECT_EQ(p.channelInfo, channelOf(nvr, 1));
  nvr->setCloudDeviceInfo(nullptr);
  nvr->setLocalDeviceInfo(local);
  platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
  // The calendar opens on the month of the wheels' default, now less 4 h.
  clock_->setWall(*ZQPublicUtil::getDateWithGregorianDateString("2024-3-1 03:00:00"));
  // Three in the morning less four hours falls back over midnight into the leap day, so the
  // calendar must open on February although the clock says March.
  EXPECT_EQ(p.dateTime().getCurrentTime(), "2024-02-29 23:00:00");
  tap(nvr, 1);
  EXPECT_TRUE(panelShown());
  EXPECT_EQ(p.dateTime().calendarView->currentMonth(), 2u);
  EXPECT_EQ(p.dateTime().calendarView->currentDay(), 29u);
  EXPECT_EQ(p.dateTime().calendarTitleView->textLabel->text(), "2024-2");
  // Closing: the title bar's close, a tap on the dimming view.
  p.dateTime().hiddenCalecdarView();
  EXPECT_FALSE(panelShown());
  EXPECT_TRUE(containerTakesTouches());
  tap(nvr, 1);
  // The portrait panel stands at the bottom of the window, so a click near the top left corner
  // lands on the dimming view and not on the panel.
  QTest::mouseClick(p.dateTime().blackView, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(panelShown());
  EXPECT_TRUE(containerTakesTouches());
  settle();
  // Choosing a channel and closing the panel again must not post; only confirming a time does.
  EXPECT_TRUE(posts.empty());
}

// A row whose channel record went (the store was refreshed meanwhile) has
// nothing to hand on.
TEST_F(CameraListPicker, AChannelRowWithoutItsChannelRecordOpensNothingAndPostsNothing) {
  Device nvr = device("Yard", 1, {"Gate"});
  Picker &p = open(kNotched);
  // The records go after the picker has opened, so the row is still there to be tapped but finds
  // no channel behind it.
  channels_.deleteChannelInfoListByDeviceId(nvr->deviceId());
  tap(nvr, 1);
  EXPECT_FALSE(panelShown());
  EXPECT_TRUE(containerTakesTouches());
  EXPECT_EQ(p.channelInfo, nullptr);
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"通道不存在！"}));
  // Confirming is called although the panel never opened. With no channel stored it must neither
  // post nor leave the screen.
  p.dateTime().tureDatePickerWithTime("10:00:00");
  settle();
  EXPECT_TRUE(posts.empty());
  EXPECT_EQ(navigation_->topViewController(), &p);
}

TEST_F(CameraListPicker, MonthJumpsTurnTheCalendarAndItsTitle) {
  Device nvr = device("Yard", 1, {"Gate"});
  Picker &p = open(kNotched);
  // Noon less the four hours is still 15 January, so the jumps start from January: one back
  // crosses into 2023, and four forward from there reach April.
  clock_->setWall(*ZQPublicUtil::getDateWithGregorianDateString("2024-1-15 12:00:00"));
  tap(nvr, 1);
  p.dateTime().jumpToPreviousMonth();
  EXPECT_EQ(p.dateTime().calendarTitleView->textLabel->text(), "2023-12");
  p.dateTime().jumpToNextMonth();
  p.dateTime().jumpToNextMonth();
  p.dateTime().jumpToNextMonth();
  p.dateTime().jumpToNextMonth();
  EXPECT_EQ(p.dateTime().calendarTitleView->textLabel->text(), "2024-4");
  p.dateTime().jumpToNextMonth();  // June 2024 takes six week rows
  p.dateTime().jumpToNextMonth();
  // The jump itself recounts the rows and lays the calendar out again; no layout call is made
  // here. 272 + 50 gives the 322 below.
  EXPECT_EQ(p.dateTime().extraHeight, 50);
  EXPECT_EQ(p.dateTime().calendarView->height(), 322);
}

// The chosen day and the wheels' time, moved by the phone's and the
// device's summer times, go out with the one channel; the picker leaves.
TEST_F(CameraListPicker, ConfirmingPostsTheChannelAndTheStartTimeAndLeaves) {
  Device nvr = device("Yard", 1, {"Gate"});
  // The test keeps its own pointer to the zone so that each case can change the device's summer
  // time after it has been set.
  auto zone =
      std::make_shared<ZQDeviceZoneAndDstTimeBean>(record_start_time_test::europeanDevice());
  nvr->setLocalZoneAndDstTimeBean(zone);
  struct Case {
    const char *phone;
    int32_t deviceDst;
    const char *start;
  };
  // The start is the picked time plus the phone's summer hour less the device's. For 10:00 in July
  // the cases give 10 + 1 - 1 = 10, 10 + 1 - 0 = 11 and 10 + 0 - 1 = 9.
  const Case cases[] = {
      {"Europe/Berlin", 3600, "2024-07-01 10:00:00"},
      {"Europe/Berlin", 0, "2024-07-01 11:00:00"},
      {"UTC", 3600, "2024-07-01 09:00:00"},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(platform::TimeZone::setSystem(c.phone));
    zone->deviceTimeDST = c.deviceDst;
    posts.clear();
    // Each case needs a fresh picker, because confirming takes the previous one off the navigation
    // stack.
    Picker &p = open(kNotched);
    tap(nvr, 1);
    p.dateTime().calendarView->updateCalendarToCurrentMonth(
        ZQPublicUtil::getDateWithGregorianDateString("2024-7-1 12:00:00"));
    p.dateTime().calendarView->reloadViewAnimated(false);
    // The calendar's own date string has no leading zeros, while the posted time is padded to two
    // digits.
    ASSERT_EQ(p.dateTime().calendarView->dateString(), "2024-7-1");
    p.dateTime().tureDatePickerWithTime("10:00:00");
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(containerTakesTouches());
    // The post and the leaving are checked only after pending work has run.
    settle();
    ASSERT_EQ(posts.size(), 1u) << c.phone;
    EXPECT_EQ(posts[0].keys, (std::vector<std::string>{"bean", "time", "isSingle"}));
    EXPECT_EQ(posts[0].bean, (Channels{channelOf(nvr, 1)}));
    EXPECT_EQ(posts[0].time, c.start) << c.phone << " " << c.deviceDst;
    EXPECT_EQ(posts[0].isSingle, "YES");
    EXPECT_NE(navigation_->topViewController(), picker_) << "it left";
  }
}

TEST_F(CameraListPicker, TheRecordTypePanelOpensOverTheTreeAndKeepsAtLeastOneType) {
  device("Door", 0, {"Door cam"});
  Picker &p = open(kNotched);
  const int W = window_->width(), H = window_->height();
  // Setting the checks directly skips the click handlers, which gives a state with nothing ticked
  // before the panel opens.
  for (QPushButton *b : p.recordTypes().typeButtonArrary()) b->setChecked(false);
  p.recordTypes().allTpyeButton->setChecked(false);
  p.recordTypes().allAlarmEventClick();
  EXPECT_TRUE(p.recordTypes().recordTypeButton->isChecked());
  EXPECT_FALSE(p.recordTypes().alarmEventView->isHidden());
  EXPECT_EQ(p.recordTypes().alarmEventImageView->property("image").toString(), "箭头下");
  // Opening the panel pushes the tree down by 220, from 56 to 276, and takes the same amount off
  // its height.
  EXPECT_EQ(p.treeView()->geometry(), QRect(0, 276, W, H - 88 - 276));
  EXPECT_TRUE(p.recordTypes().allTpyeButton->isChecked()) << "none chosen: all of them";
  EXPECT_EQ(p.recordType(), 1);
  // One off: the all-types button too; on again: it follows.
  p.recordTypes().alarmTypeButtonClick();
  EXPECT_FALSE(p.recordTypes().allTpyeButton->isChecked());
  EXPECT_EQ(p.recordType(), 13);  // all but alarm
  p.recordTypes().alarmTypeButtonClick();
  EXPECT_TRUE(p.recordTypes().allTpyeButton->isChecked());
  // Clicking all-types while it is ticked clears the four others. The panel is already open, so
  // nothing ticks them again, and an empty choice gives the same code 1 as a full one.
  p.recordTypes().allTpyeButtonClick();
  for (QPushButton *b : p.recordTypes().typeButtonArrary()) EXPECT_FALSE(b->isChecked());
  EXPECT_EQ(p.recordType(), 1);
  QTest::mouseClick(p.recordTypes().smartTypeButton, Qt::LeftButton);
  EXPECT_EQ(p.recordType(), 3);
  // A real click on the header closes the panel again, which also shows that the button is
  // connected to the handler called directly above.
  QTest::mouseClick(p.recordTypes().recordTypeButton, Qt::LeftButton);
  EXPECT_FALSE(p.recordTypes().recordTypeButton->isChecked());
  EXPECT_TRUE(p.recordTypes().alarmEventView->isHidden());
  EXPECT_EQ(p.recordTypes().alarmEventImageView->property("image").toString(), "箭头右");
  EXPECT_EQ(p.treeView()->geometry(), QRect(0, 56, W, H - 88 - 56));
  EXPECT_EQ(p.recordType(), 3) << "the choice stays";
  // Landscape's head bar is 64 on every screen.
  Picker &land = open(kNotched, true);
  land.recordTypes().allAlarmEventClick();
  EXPECT_EQ(land.treeView()->geometry(),
            QRect(0, 276, window_->width(), window_->height() - 64 - 276));
}

TEST_F(CameraListPicker, TheRightBarButtonOpensTheAddDeviceScreenAndTogglesTheChooser) {
  registerKitScreens();
  Picker &p = open(kNotched);
  EXPECT_TRUE(p.chooseAddDeviceTypeView()->isHidden());
  // One click does two things: it puts the add-device screen on top and shows the picker's own
  // chooser. The second call below hides the chooser again.
  QTest::mouseClick(p.rightBarButton, Qt::LeftButton);
  EXPECT_EQ(navigation_->topViewController()->identifier(), "ZQAddDeviceTypeChooseViewController");
  EXPECT_FALSE(p.chooseAddDeviceTypeView()->isHidden());
  p.onRightBarButtonClick();
  EXPECT_TRUE(p.chooseAddDeviceTypeView()->isHidden());
}

}  // namespace
