/*
 * Checks the time line's calculations and decisions with tables of cases, under a fixed Berlin
 * zone so that summer-time results do not depend on the machine. The fixture sets the zone before
 * each test and afterwards resets it together with the status reader, since both outlive a single
 * test. Its helpers build dates, segments and a summer-time device from readable values. Several
 * tests go both ways, from time to offset or label and back, so the two directions must stay in
 * step.
 */
#include "app/playback/zq_recordings_screen_time_line.h"

#include <gtest/gtest.h>

#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "platform/foundation/dates.h"

namespace {

using namespace zq_playback;

// The phone in Berlin (CET, CEST from the last Sunday of March to the last
// Sunday of October).
class RecordingsTimeLine : public ::testing::Test {
 protected:
  // A fatal assertion, so a system without this zone fails here instead of giving misleading date
  // differences in the test body.
  void SetUp() override { ASSERT_TRUE(platform::TimeZone::setSystem("Europe/Berlin")); }
  void TearDown() override {
    platform::TimeZone::setSystem("");
    // The reader is shared by the whole process, and the one installed by the alarm test refers to
    // that test's local variables, so it must not remain after the test.
    zqSetRecordingsStreamStatusReadForTests(nullptr);
  }
  static ZQDate at(const std::string &text) {
    // Dereferences the result unchecked: a text that cannot be read as a date has no value here,
    // so tests must pass well-formed ones.
    return *ZQPublicUtil::getDateWithGregorianDateString(text);
  }
  static std::shared_ptr<ZQFindData> segment(const std::string &from, const std::string &to,
                                             int32_t type = 5) {
    auto s = std::make_shared<ZQFindData>();
    // The bounds go in as calendar fields rather than as dates, so they pass through the bean's
    // own setters and the phone's zone.
    s->setStartTime(ZQPublicUtil::getGregorianTimeStructWithDate(at(from)));
    s->setStopTime(ZQPublicUtil::getGregorianTimeStructWithDate(at(to)));
    s->fileType = type;
    return s;
  }
  // A device that keeps the European summer time, shifted by an hour.
  static ZQDeviceZoneAndDstTimeBean europeanDevice() {
    // Only the shift and the two rules are filled in. The label test resolves the rules to dates
    // for 2024 itself and does not go through zqRecordingsDeviceDst.
    ZQDeviceZoneAndDstTimeBean bean;
    bean.deviceTimeDST = 3600;
    bean.beginTime = std::make_shared<ZQDSTTimeConfigBean>();
    *bean.beginTime = rule(3);
    bean.endTime = std::make_shared<ZQDSTTimeConfigBean>();
    *bean.endTime = rule(10);
    return bean;
  }
  static ZQDSTTimeConfigBean rule(int64_t month) {
    // The start and end rules share everything but the month, 3 for the start and 10 for the end.
    ZQDSTTimeConfigBean r;
    r.month = month;
    r.weekInMonth = 5;
    r.dayInWeek = 7;
    r.hour = 2;
    return r;
  }
};

TEST_F(RecordingsTimeLine, TheLineTicksOnceASecondOfPlayTimeAtEverySpeed) {
  // Code 9 is normal speed with one tick a second; each step up halves the period and each step
  // down doubles it.
  const std::pair<int32_t, double> periods[] = {{7, 4}, {8, 2}, {9, 1}, {10, 0.5}, {11, 0.25}};
  for (const auto &[speed, period] : periods)
    EXPECT_DOUBLE_EQ(zqRecordingsTimeLinePeriod(speed), period) << speed;
}

TEST_F(RecordingsTimeLine, OffsetsAndDatesAreOneScale) {
  const ZQDate zero = at("2024-1-10 00:00:00");
  // 390 points wide: a graduation of 48.75 points.
  struct Case {
    int32_t gradution;
    double seconds, points;
  };
  // Each distance is the share of a graduation that the time fills: 900 seconds are 15 of 30
  // minutes, so half of 48.75 points, and 60 seconds are one of 5 minutes, so a fifth. The offsets
  // are negative because the dates lie after the zero clock.
  for (const Case &c : {Case{60, 3600, 48.75}, Case{30, 900, 24.375}, Case{5, 60, 9.75}}) {
    EXPECT_DOUBLE_EQ(zqRecordingsXOffset(zero, zero + c.seconds, 48.75, c.gradution), -c.points);
    EXPECT_DOUBLE_EQ(zqRecordingsDateAtOffset(zero, -c.points, 48.75, c.gradution),
                     zero + c.seconds);
    // The step length is points per second, so multiplying by the seconds must give the same
    // distance without going through a date.
    EXPECT_NEAR(zqRecordingsStepLength(48.75, c.gradution) * c.seconds, c.points, 1e-9);
  }
  // 390 points hold eight graduations of 30 minutes, 14400 seconds in all, and half the screen is
  // 7200.
  EXPECT_DOUBLE_EQ(zqRecordingsHalfScreenWidthOfTime(390, 30, 390 / 8.0), 7200);
  // A line not laid out yet turns nothing into nonsense.
  EXPECT_EQ(zqRecordingsXOffset(zero, zero + 60, 0, 30), 0);
  // A width of 0 must give 0 here and not an infinite value from a division.
  EXPECT_EQ(zqRecordingsHalfScreenWidthOfTime(390, 30, 0), 0);
}

TEST_F(RecordingsTimeLine, TheZeroClockIsMidnightMovedOnByThePhonesSummerTime) {
  // In January the phone has no summer time, so the origin is midnight itself.
  EXPECT_DOUBLE_EQ(zqRecordingsZeroClock(at("2024-1-10 15:20:00")), at("2024-1-10 00:00:00"));
  // In July the origin lies at 01:00 on the phone's clock. The expected value adds the hour to
  // midnight explicitly, so a lost or doubled offset shows.
  EXPECT_DOUBLE_EQ(zqRecordingsZeroClock(at("2024-7-10 15:20:00")),
                   at("2024-7-10 00:00:00") + 3600);
}

TEST_F(RecordingsTimeLine, LabelsShowTheDeviceTimeAndTheToolBarThePhonesReading) {
  struct Case {
    const char *day, *middle;
    bool deviceDst;
    const char *date, *time, *shownTime;
    bool inside;
  };
  // The middle time is what the user scrolled to; the expected texts differ by which shifts apply.
  // In July without device summer time only the phone's hour is taken off for the tool bar. With
  // it, the device's hour goes on first, so 10:15:30 is labelled 11:15:30 and shown as 10:15:30.
  const Case cases[] = {
      // Winter, either device: the time as it is.
      {"2024-1-10 09:00:00", "2024-1-10 10:15:30", false, "2024-01-10", "10:15:30", "10:15:30",
       false},
      {"2024-1-10 09:00:00", "2024-1-10 10:15:30", true, "2024-01-10", "10:15:30", "10:15:30",
       false},
      // Summer: the tool bar takes the phone's hour off.
      {"2024-7-10 09:00:00", "2024-7-10 10:15:30", false, "2024-07-10", "10:15:30", "09:15:30",
       false},
      // Summer on a summer-time device: its shift added to the strings too.
      {"2024-7-10 09:00:00", "2024-7-10 10:15:30", true, "2024-07-10", "11:15:30", "10:15:30",
       true},
  };
  const ZQDeviceZoneAndDstTimeBean device = europeanDevice();
  for (const Case &c : cases) {
    // The day's own time, 09:00, plays no part: the zero clock reduces it to midnight before
    // adding the phone's offset.
    const ZQDate zero = zqRecordingsZeroClock(at(c.day));
    ZQRecordingsDeviceDst dst;
    if (c.deviceDst) {
      dst.deviceTimeDST = 3600;
      // The period is resolved for 2024 because the cases lie in that year; January falls outside
      // it and July inside.
      dst.start = *ZQPublicUtil::getDstDateWithDstTimeConfigBean(*device.beginTime, 2024);
      dst.end = *ZQPublicUtil::getDstDateWithDstTimeConfigBean(*device.endTime, 2024);
    }
    // The offset is made from the wanted middle time, so the labels have to find that time again.
    // In July it is 33330 seconds past the 01:00 origin, and the device's hour raises this to
    // 36930.
    const double x = zqRecordingsXOffset(zero, at(c.middle), 48.75, 60);
    const ZQRecordingsTimeLabels l = zqRecordingsLabelsAtOffset(x, zero, 48.75, 60, dst);
    EXPECT_EQ(l.dateLabelString, c.date) << c.middle;
    EXPECT_EQ(l.timeLabelString, c.time) << c.middle << " " << c.deviceDst;
    EXPECT_EQ(l.shownTime, c.shownTime) << c.middle << " " << c.deviceDst;
    EXPECT_EQ(l.isDstTimeIn, c.inside) << c.middle;
    // The period's offsets are present whenever the device has a shift, even in January when the
    // middle lies outside the period.
    EXPECT_EQ(l.offsetDstStart.has_value(), c.deviceDst);
    // The slider and the pinch read the middle back without the shift.
    EXPECT_EQ(zqRecordingsMiddleDateFromLabels(l.dateLabelString, l.timeLabelString, l.isDstTimeIn,
                                               dst.deviceTimeDST),
              at(c.middle))
        << c.middle;
  }
}

TEST_F(RecordingsTimeLine, SpansAreStartOffsetWidthAndType) {
  const ZQDate zero = at("2024-1-10 00:00:00");
  const ZQFindData::List list = {segment("2024-1-10 01:00:00", "2024-1-10 01:30:00", 2),
                                 segment("2024-1-10 02:00:00", "2024-1-10 04:00:00", 4)};
  // At 50 points an hour the first segment starts one hour after the origin, at -50, and is half
  // an hour or 25 points wide; the second starts at -100 and covers two hours, so 100. The third
  // number of each triple is the file type.
  EXPECT_EQ(zqRecordingsSpans(list, zero, 50, 60), (std::vector<double>{-50, 25, 2, -100, 100, 4}));
  EXPECT_TRUE(zqRecordingsSpans({}, zero, 50, 60).empty());
}

TEST_F(RecordingsTimeLine, ASegmentHoldsItsStartButNotItsStop) {
  const ZQFindData::List list = {segment("2024-1-10 10:00:00", "2024-1-10 10:30:00"),
                                 segment("2024-1-10 11:00:00", "2024-1-10 11:30:00")};
  struct Case {
    const char *when;
    bool in;
    int holding;  // -1 none
    ZQDragPlayPlace place;
    int next;  // -1 none
  };
  // The boundary instants matter most here, because the three functions under test treat a stop
  // differently.
  const Case cases[] = {
      {"2024-1-10 09:59:59", false, -1, ZQDragPlayPlace::Outside, 0},
      {"2024-1-10 10:00:00", true, 0, ZQDragPlayPlace::Inside, -1},
      {"2024-1-10 10:15:00", true, 0, ZQDragPlayPlace::Inside, -1},
      // The stop: outside for the segment test, held for choosing the
      // current segment, and a gap before the next for the drag.
      {"2024-1-10 10:30:00", false, 0, ZQDragPlayPlace::InGap, 1},
      {"2024-1-10 10:45:00", false, -1, ZQDragPlayPlace::InGap, 1},
      {"2024-1-10 11:30:00", false, 1, ZQDragPlayPlace::InGap, -1},
      {"2024-1-10 11:30:01", false, -1, ZQDragPlayPlace::Outside, -1},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(zqRecordingsInRecordList(list, at(c.when)), c.in) << c.when;
    const auto holding = zqRecordingsSegmentHolding(list, at(c.when));
    // Compares pointers, so the very segment from the list must come back and not an equal copy.
    EXPECT_EQ(holding, c.holding < 0 ? nullptr : list[c.holding]) << c.when;
    const ZQDragPlayTarget t = zqRecordingsDragPlayTarget(list, at(c.when));
    EXPECT_EQ(t.place, c.place) << c.when;
    // Inside a segment no following one is looked up, so `next` is compared only for the other
    // places.
    if (c.place != ZQDragPlayPlace::Inside) {
      EXPECT_EQ(t.next, c.next < 0 ? nullptr : list[c.next]) << c.when;
    }
  }
  // An empty list must be told apart from a time outside known segments.
  EXPECT_EQ(zqRecordingsDragPlayTarget({}, at("2024-1-10 10:00:00")).place,
            ZQDragPlayPlace::NoSegments);
}

TEST_F(RecordingsTimeLine, ThePlayedOutSegmentGivesWayToTheNext) {
  const ZQFindData::List list = {segment("2024-1-10 10:00:00", "2024-1-10 10:30:00"),
                                 segment("2024-1-10 11:00:00", "2024-1-10 11:30:00")};
  EXPECT_EQ(zqRecordingsNextSegment(list, list[0]), 1u);
  EXPECT_EQ(zqRecordingsNextSegment(list, list[1]), std::nullopt);
  // A segment that is not in the list sends playback to the first one.
  EXPECT_EQ(zqRecordingsNextSegment(list, segment("2024-1-10 12:00:00", "2024-1-10 13:00:00")), 0u);
  // With no segments at all, the fallback position 0 is already past the end.
  EXPECT_EQ(zqRecordingsNextSegment({}, nullptr), std::nullopt);
  // Cameras and platform channels of protocols other than 2 restart.
  const std::tuple<int32_t, int32_t, bool> restarts[] = {
      {0, 0, true}, {1, 0, false}, {2, 0, true}, {2, 2, false}, {2, 1, true}};
  for (const auto &[dvr, protocol, restart] : restarts)
    EXPECT_EQ(zqRecordingsSegmentChangeRestarts(dvr, protocol), restart) << dvr << protocol;
}

TEST_F(RecordingsTimeLine, TheDragPlayStepKeepsARunningStreamOnlyWhereItCanSeek) {
  using Step = ZQDragPlayStreamStep;
  // Starts from a stream that has every handle and meets every condition, so each case below can
  // spoil a single field and show its effect alone.
  const auto make = [](int32_t dvr, const char *sdk) {
    ZQDragPlayStream s;
    s.dvrType = dvr;
    s.sdkType = sdk;
    s.isPlaying = true;
    s.hasSdk2Handle = s.hasSdk3Handle = s.hasVmsHandle = true;
    s.vmsAccessProtocol = 2;
    return s;
  };
  struct Case {
    const char *what;
    ZQDragPlayStream stream;
    Step step;
  };
  // The same healthy stream with three device types: only type 0 restarts, although it holds all
  // the handles too.
  std::vector<Case> cases = {
      {"camera", make(0, "SDK3"), Step::Restart},
      {"recorder", make(1, "SDK3"), Step::Keep},
      {"platform", make(2, "VMSSDK"), Step::Keep},
  };
  cases.push_back({"recorder not playing", make(1, "SDK3"), Step::Restart});
  cases.back().stream.isPlaying = false;
  cases.push_back({"recorder with an error", make(1, "SDK2"), Step::Restart});
  // Code 7 is an ordinary error. With 105 this SDK2 stream would be taken as refused, and the step
  // would be Leave instead of Restart.
  cases.back().stream.lastRecordErrorCode = 7;
  cases.push_back({"SDK2 without its handle", make(1, "SDK2"), Step::Restart});
  // The SDK3 handle is still set, so the case also shows that a handle of the other kind does not
  // make up for the missing one.
  cases.back().stream.hasSdk2Handle = false;
  cases.push_back({"platform of protocol 1", make(2, "VMSSDK"), Step::Restart});
  cases.back().stream.vmsAccessProtocol = 1;
  cases.push_back({"paused camera", make(0, "SDK3"), Step::Leave});
  cases.back().stream.isPause = true;
  // Type 0 keeps the stream from being kept, so the decision reaches the refusal test, which must
  // win over a restart.
  cases.push_back({"SDK2 refusal", make(0, "SDK2"), Step::Leave});
  cases.back().stream.lastRecordErrorCode = 105;
  cases.push_back({"past the last segment", make(0, "SDK3"), Step::LeaveNoPicture});
  // Neither paused nor refused, since either of those would be answered with Leave first.
  cases.back().stream.pastLastSegment = true;
  for (const Case &c : cases) EXPECT_EQ(zqRecordingsDragPlayStreamStep(c.stream), c.step) << c.what;
}

TEST_F(RecordingsTimeLine, TheSliderGraduationDependsOnTheDirectionOfTravel) {
  // The two base widths for a 400-point screen: rising moves start from the eighth and falling
  // ones from the sixteenth.
  const double w = 400, eighth = 50, sixteenth = 25;
  struct Case {
    double from, to;
    bool changes;
    int32_t gradution;
    double width;
  };
  // Each result depends on the target and the direction, not on how far the slider moved: 3 to 5
  // and 5 to 6 are both rises but land in different bands. From 1.9 to 2.1 the place is 0.1 into
  // its band, so the width is 50 * (1 + 0.1 / 2) = 52.5. Standing still at 6 changes nothing,
  // while standing still at 0 still reports the 60-minute scale.
  const Case cases[] = {
      {0, 1, true, 60, eighth * 1.5},
      {1.9, 2.1, true, 30, eighth * 1.05},
      {3, 5, true, 10, eighth * 1.5},
      {5, 6, true, 5, eighth},
      {6, 6, false, 0, 0},
      {5.5, 6, true, 5, eighth},
      {5, 4.5, true, 5, sixteenth * 1.25},
      {3, 2.5, true, 10, sixteenth * 1.25},
      {1.5, 1, true, 30, sixteenth * 1.5},
      {1, 0, true, 60, eighth},
      {0, 0, true, 60, eighth},
  };
  for (const Case &c : cases) {
    const ZQRecordingsSliderChange ch = zqRecordingsSliderChange(c.to, c.from, w);
    EXPECT_EQ(ch.changes, c.changes) << c.from << "→" << c.to;
    // Without a change the graduation and width carry no meaning, so they are not compared.
    if (!c.changes) continue;
    EXPECT_EQ(ch.gradution, c.gradution) << c.from << "→" << c.to;
    EXPECT_DOUBLE_EQ(ch.halfHourWidth, c.width) << c.from << "→" << c.to;
  }
  // From the scale back to the slider, with a spreading pinch or without.
  struct Place {
    int32_t gradution;
    double width;
    std::optional<double> scale;
    double value;
  };
  // The same width is read differently by direction: 75 points at 60 minutes is place 1 after a
  // spread, but 0 after a pinch inwards. Without a spread, 37.5 points at 5 minutes is (37.5 - 25)
  // / 12.5 + 4 = 5. Graduation 15 is not one of the slider's and falls back to 0.
  const Place places[] = {
      {5, 50, 1.2, 6},    {5, 37.5, std::nullopt, 5}, {10, 75, 1.2, 5},
      {10, 37.5, 0.8, 3}, {30, 75, 1.5, 3},           {30, 25, std::nullopt, 0},
      {60, 75, 1.5, 1},   {60, 75, 0.5, 0},           {15, 50, std::nullopt, 0},
  };
  for (const Place &p : places)
    EXPECT_DOUBLE_EQ(zqRecordingsSliderValue(p.gradution, p.width, w, p.scale), p.value)
        << p.gradution << " " << p.width;
}

TEST_F(RecordingsTimeLine, WhoOffersTheRecordTypeFilter) {
  const auto device = [](int32_t dvr, const char *sdk, std::optional<int64_t> cloud,
                         std::optional<bool> local) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    d->setSdkType(sdk);
    // The type lives in the records: a device has one at least.
    if (cloud || !local) {
      d->setCloudDeviceInfo(std::make_shared<ZQCloudDeviceInfoBean>());
      // When neither flag is given, the cloud record is still created and allows the search, so
      // that the device has a record to hold its type.
      d->cloudDeviceInfo()->isSupportSearchByRecordType = cloud.value_or(1);
    }
    if (local) {
      d->setLocalDeviceInfo(std::make_shared<ZQLocalDeviceInfoBean>());
      d->localDeviceInfo()->isSupportSearchByRecordType = *local;
    }
    // Has to follow the creation of the records, because the type is stored in them.
    d->setDVRType(dvr);
    return d;
  };
  struct Case {
    std::shared_ptr<ZQDeviceInfoBean> device;
    bool offered, opensOnAll;
  };
  // The SDK2 row is refused although its record allows the search. The type 1 row with SDK3 is
  // offered the filter although both records deny it, because a type other than 0 is answered
  // before the records are read.
  const Case cases[] = {
      {device(1, "SDK2", std::nullopt, std::nullopt), false, true},
      {device(0, "SDK3", 0, std::nullopt), false, true},
      {device(0, "SDK3", 1, std::nullopt), true, true},
      {device(0, "SDK3", std::nullopt, false), false, true},
      {device(0, "SDK3", std::nullopt, true), true, true},
      {device(1, "SDK3", 0, false), true, false},
      {device(2, "VMSSDK", std::nullopt, std::nullopt), true, false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(zqRecordingsSupportsRecordTypeSearch(c.device.get()), c.offered)
        << c.device->DVRType() << c.device->sdkType();
    EXPECT_EQ(zqRecordingsFilterOpensOnAll(*c.device), c.opensOnAll);
  }
  // A missing device is answered with no, so callers may ask without checking first.
  EXPECT_FALSE(zqRecordingsSupportsRecordTypeSearch(nullptr));
}

TEST_F(RecordingsTimeLine, StreamAlarmsAndTheScrambledStreamsStatus) {
  EXPECT_EQ(zqRecordingsStreamAlarm(412), ZQRecordStreamAlarm::FishEye);
  EXPECT_EQ(zqRecordingsStreamAlarm(413), ZQRecordStreamAlarm::NotFishEye);
  EXPECT_EQ(zqRecordingsStreamAlarm(1544), ZQRecordStreamAlarm::Scrambled);
  EXPECT_EQ(zqRecordingsStreamAlarm(7), ZQRecordStreamAlarm::Other);
  EXPECT_EQ(zqRecordingsStreamAlarm(1522), ZQRecordStreamAlarm::SoundOnly);
  // The code next to 1544 must not be mistaken for the scrambled alarm.
  EXPECT_EQ(zqRecordingsStreamAlarm(1545), ZQRecordStreamAlarm::Other);
  // A handle the SDK does not know leaves the stream alone.
  int session = 0;
  // No reader is installed yet, so this goes to TALVEX_GetStatusByType with the address of a plain
  // int as its handle.
  EXPECT_FALSE(zqRecordingsScrambledStreamStops(&session));
  struct Case {
    bool read, supported, stops;
  };
  // The first row says unsupported but the read fails, so the stream must go on; only a successful
  // read that denies support stops it.
  for (const Case &c :
       {Case{false, false, false}, Case{true, true, false}, Case{true, false, true}}) {
    void *asked = nullptr;
    // Starts at a value the code does not ask for, so the 0 checked below can only have come from
    // the call.
    uint32_t type = 99;
    // Captures this round's variables by reference, so it is valid only until the round ends; the
    // next round installs its own, and TearDown removes the last.
    zqSetRecordingsStreamStatusReadForTests([&](void *h, tagTALVEXSupportInfo *status) {
      asked = h;
      type = status->udwType;
      status->bSupport = c.supported;
      return c.read;
    });
    EXPECT_EQ(zqRecordingsScrambledStreamStops(&session), c.stops);
    // The session handle must reach the reader unchanged.
    EXPECT_EQ(asked, &session);
    EXPECT_EQ(type, 0u);
  }
}

}  // namespace
