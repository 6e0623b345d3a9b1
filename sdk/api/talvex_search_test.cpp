// Record search against a simulated device: month overviews, record-file
// lists walked to their end, closing, and handles that outlive their device.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "sdk/api/talvex_test_support.h"

using namespace ns_RirIRE;
using namespace ns_RirIRE::talvex_test;

namespace {

// Runs the flat search calls against SimSuite's simulated device: sim_ is given its answers as
// JSON, and handle() supplies the login handle. A typical test sets up records, opens a list,
// walks it and closes it, reading the last error straight after a failed call because success does
// not reset it. Two tests add threads that race the walk against a close or a logout, and the
// final one checks month searches and a table of bad arguments.
class RecordSearch : public SimSuite {
 protected:
  // The range is 86400 seconds, exactly one day, and starts where the records made by Records()
  // start.
  static tagTALVEXFileFindCond FileCond(uint32_t fileType = 0) {
    tagTALVEXFileFindCond c{};
    c.udwChannelID = 1;
    c.udwFileType = fileType;
    c.tBeginTime = 1700000000;
    c.tEndTime = 1700086400;
    return c;
  }
  static tagTALVEXEventFindCond EventCond() {
    tagTALVEXEventFindCond c{};
    c.dwRelationOfTypes = 1;
    // The count must match the entries filled in: one type, held in slot 0.
    c.dwEventTypeNum = 1;
    c.adwEventType[0] = 4;
    c.stBaseCond.dwChannelID = 1;
    c.stBaseCond.tBeginTime = 1700000000;
    c.stBaseCond.tEndTime = 1700086400;
    return c;
  }
  // Records named r0..r(n-1), device record type `type`.
  void Records(int n, int type) {
    // Begin and End rise by one second per record, so a record can be recognised by its times as
    // well as its name: r2 runs from 1700000002 to 1700000102.
    std::string items;
    for (int i = 0; i < n; ++i) {
      if (i) items += ",";
      items += R"({"FileName": "r)" + std::to_string(i) + R"(", "Begin": )" +
               std::to_string(1700000000 + i) + R"(, "End": )" + std::to_string(1700000100 + i) +
               R"(, "RecordType": )" + std::to_string(type) + R"(, "ServerID": 7})";
    }
    sim_.config(R"({"records": [)" + items + "]}");
  }
};

TEST_F(RecordSearch, FilesComeOutInOrderThenTheEndRepeatsUntilClosed) {
  Records(3, 8);  // device value 8 is SDK file type 1
  tagTALVEXFileFindCond cond = FileCond();
  void *h = TALVEX_FindFile(handle(), &cond);
  ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
  // Name and times both depend on i, so a skipped, repeated or reordered record fails here.
  for (int i = 0; i < 3; ++i) {
    tagTALVEXFindData d{};
    ASSERT_TRUE(TALVEX_FindNextFile(h, &d)) << TALVEX_GetLastError();
    EXPECT_EQ(std::string(d.szFileName), "r" + std::to_string(i));
    EXPECT_EQ(d.tBeginTime, 1700000000 + i);
    EXPECT_EQ(d.tEndTime, 1700000100 + i);
    EXPECT_EQ(d.byFileType, 1);
    EXPECT_EQ(d.udwRecordType, 1u);
    EXPECT_EQ(d.udwServerID, 7u);
  }
  // Asks twice past the end, because reaching the end must not close the handle: the second call
  // still answers 11, not 101200.
  for (int i = 0; i < 2; ++i) {
    tagTALVEXFindData d{};
    EXPECT_FALSE(TALVEX_FindNextFile(h, &d));
    EXPECT_EQ(TALVEX_GetLastError(), 11);
  }
  // Closing still succeeds after the walk has ended. From then on the handle counts as unknown,
  // for walking and for closing alike.
  EXPECT_TRUE(TALVEX_FindClose(h));
  tagTALVEXFindData d{};
  EXPECT_FALSE(TALVEX_FindNextFile(h, &d));
  EXPECT_EQ(TALVEX_GetLastError(), 101200);
  EXPECT_FALSE(TALVEX_FindClose(h));
  EXPECT_EQ(TALVEX_GetLastError(), 101200);
}

TEST_F(RecordSearch, FileTypesAreTranslatedOrPassedThrough) {
  Records(1, 300);  // no row in the record-type table
  tagTALVEXFileFindCond cond = FileCond();
  tagTALVEXFindData d{};
  void *h = TALVEX_FindFile(handle(), &cond);
  ASSERT_NE(h, nullptr);
  ASSERT_TRUE(TALVEX_FindNextFile(h, &d));
  // TALVEX_FindFile translates the type, and one without a table row becomes 255 in both fields.
  EXPECT_EQ(d.byFileType, 255);
  EXPECT_EQ(d.udwRecordType, 255u);
  EXPECT_TRUE(TALVEX_FindClose(h));

  h = TALVEX_FindFile_V40(handle(), &cond);
  ASSERT_NE(h, nullptr);
  ASSERT_TRUE(TALVEX_FindNextFile(h, &d));
  // The same record now keeps its own type. It exceeds a byte, so the two fields differ: 44 here
  // and 300 in udwRecordType.
  EXPECT_EQ(d.byFileType, 300 & 0xFF);
  EXPECT_EQ(d.udwRecordType, 300u);
  EXPECT_TRUE(TALVEX_FindClose(h));
}

TEST_F(RecordSearch, EmptyAndFailedSearchesLeaveTheirFamilyCodes) {
  tagTALVEXFileFindCond cond = FileCond();
  tagTALVEXEventFindCond ev = EventCond();
  // No records are configured yet, so these three searches succeed on the device side but find
  // nothing. They return NULL, which leaves no handle to close.
  EXPECT_EQ(TALVEX_FindFile(handle(), &cond), nullptr);
  EXPECT_EQ(TALVEX_GetLastError(), 10806);
  EXPECT_EQ(TALVEX_FindFile_V40(handle(), &cond), nullptr);
  EXPECT_EQ(TALVEX_GetLastError(), 10806);
  EXPECT_EQ(TALVEX_FindFileByEvent(handle(), &ev), nullptr);
  EXPECT_EQ(TALVEX_GetLastError(), 205);
  // A device that answers with an error: the event search keeps its code.
  sim_.config(R"({"records": [{"FileName": "x"}], "routes": {)"
              R"("GET /ZEZE/V1.0/Channels/1/Media/Video/Streams/0/Records": {"json": )" +
              std::string(R"({"Response": {"ResponseCode": 0, "StatusCode": 60001, )"
                          R"("StatusString": "Failed", "Data": {}}})") +
              "}}}");
  // The file search hides the reason: a refusal by the device leaves the same 10806 as an empty
  // result.
  EXPECT_EQ(TALVEX_FindFile(handle(), &cond), nullptr);
  EXPECT_EQ(TALVEX_GetLastError(), 10806);
  EXPECT_EQ(TALVEX_FindFileByEvent(handle(), &ev), nullptr);
  // Checks only that some other error was stored, without fixing its number. The test against 0
  // rules out a failure that left no code.
  EXPECT_NE(TALVEX_GetLastError(), 10806);
  EXPECT_NE(TALVEX_GetLastError(), 0);
}

TEST_F(RecordSearch, EventRecordsCarryTheirEventTypes) {
  // Bits 0 and 2 are events 4 and 2; record type 0 has none.
  sim_.config(R"({"records": [{"FileName": "e0", "Begin": 1, "End": 2, "RecordType": 5},)"
              R"({"FileName": "e1", "Begin": 3, "End": 4, "RecordType": 0}]})");
  tagTALVEXEventFindCond ev = EventCond();
  // Far more than the array in the condition can hold. Only slot 0 is filled, so the search has to
  // limit the count before it reads the types.
  ev.dwEventTypeNum = 1000000;  // the list holds 128
  void *h = TALVEX_FindFileByEvent(handle(), &ev);
  ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
  tagTALVEXEventFindData d{};
  ASSERT_TRUE(TALVEX_FindNextFileByEventOrSmart(h, &d));
  EXPECT_STREQ(d.szFileName, "e0");
  EXPECT_EQ(d.tBeginTime, 1);
  // Record type 5 is binary 101, so bits 0 and 2 are set and two types are expected. An assertion
  // is used because the next two lines read those entries.
  ASSERT_EQ(d.udwEventTypeNum, 2u);
  EXPECT_EQ(d.audwEventType[0], 4u);
  EXPECT_EQ(d.audwEventType[1], 2u);
  // Reuses d with the first record's types still in it. The count must therefore be written as 0
  // for a record without events, or the old 2 would remain.
  ASSERT_TRUE(TALVEX_FindNextFileByEventOrSmart(h, &d));
  EXPECT_STREQ(d.szFileName, "e1");
  EXPECT_EQ(d.udwEventTypeNum, 0u);
  EXPECT_FALSE(TALVEX_FindNextFileByEventOrSmart(h, &d));
  EXPECT_EQ(TALVEX_GetLastError(), 11);
  EXPECT_TRUE(TALVEX_FindClose(h));
}

TEST_F(RecordSearch, HandlesOfALoggedOutDeviceAnswer101200) {
  Records(2, 8);
  tagTALVEXFileFindCond cond = FileCond();
  void *h = TALVEX_FindFile(handle(), &cond);
  ASSERT_NE(h, nullptr);
  // Ends the device while h is still open. Its find handles go with it, so the calls below must
  // fail by lookup and not reach the old list.
  device_->unregister();
  tagTALVEXFindData d{};
  EXPECT_FALSE(TALVEX_FindNextFile(h, &d));
  EXPECT_EQ(TALVEX_GetLastError(), 101200);
  // After a logout there is nothing left for the caller to close.
  EXPECT_FALSE(TALVEX_FindClose(h));
  EXPECT_EQ(TALVEX_GetLastError(), 101200);
}

TEST_F(RecordSearch, WalkingAndClosingAtOnceIsSafe) {
  Records(200, 8);
  tagTALVEXFileFindCond cond = FileCond();
  // Each round closes later in the walk, after at least 0, 10, 20, 30 and 40 records. All of these
  // lie below 200, so the closer cannot wait for a count that the walker never reaches.
  for (int round = 0; round < 5; ++round) {
    void *h = TALVEX_FindFile(handle(), &cond);
    ASSERT_NE(h, nullptr);
    // Written by the walker and read by the closer, hence atomic.
    std::atomic<int> taken{0};
    std::thread walker([&] {
      tagTALVEXFindData d{};
      while (TALVEX_FindNextFile(h, &d)) ++taken;
    });
    std::thread closer([&] {
      while (taken.load() < 10 * round) std::this_thread::yield();
      // Must succeed however far the walker got, since neither a walk in progress nor a finished
      // one gives up the handle.
      EXPECT_TRUE(TALVEX_FindClose(h));
    });
    // Both threads use h and taken by reference, so they must end before this round's variables go
    // out of scope.
    walker.join();
    closer.join();
    // More than 200 would mean that a record was handed out twice.
    EXPECT_LE(taken.load(), 200);
  }
}

TEST_F(RecordSearch, WalkingWhileTheDeviceLogsOutIsSafe) {
  Records(300, 8);
  tagTALVEXFileFindCond cond = FileCond();
  void *h = TALVEX_FindFile(handle(), &cond);
  ASSERT_NE(h, nullptr);
  std::atomic<int> taken{0};
  std::thread walker([&] {
    tagTALVEXFindData d{};
    while (TALVEX_FindNextFile(h, &d)) ++taken;
  });
  while (taken.load() < 20) std::this_thread::yield();
  // At least 20 of the 300 records have been taken by now, so the logout normally falls into the
  // middle of the walk. The walker may also have finished already, which is why two codes are
  // accepted below.
  device_->unregister();
  // The walker stops on a failed call, and joining it first makes sure that call has stored its
  // code. The code is then read from this thread, so the check relies on the last error being
  // shared between threads.
  walker.join();
  // The walk ended at the list's end or at the logout, never in freed memory.
  const int32_t code = TALVEX_GetLastError();
  EXPECT_TRUE(code == 11 || code == 101200) << code;
  // Fails whichever way the walk ended, because the logout has already taken the handle away.
  EXPECT_FALSE(TALVEX_FindClose(h));
}

TEST_F(RecordSearch, MonthSearchesAndArgumentChecks) {
  std::string days;
  // Builds 0,1,0,1 and so on with 40 entries, more than any month has days, so the reply is longer
  // than the month needs.
  for (int i = 0; i < 40; ++i) days += std::string(i ? "," : "") + std::to_string(i % 2);
  sim_.config(R"({"daily": [)" + days + "]}");
  tagTALVEXMonthInfo month{2023, 11, 0};
  tagTALVEXMonthStatus status{};
  ASSERT_TRUE(TALVEX_QuickSearch(handle(), 1, &month, &status)) << TALVEX_GetLastError();
  // Index 1 is odd and gives 1; index 30, the 31st entry, is even and gives 0.
  EXPECT_EQ(status.audwDayStatus[1], 1u);
  EXPECT_EQ(status.audwDayStatus[30], 0u);
  tagTALVEXChannels channels{};
  channels.udwNum = 2;
  channels.audwChannelID[0] = 1;
  channels.audwChannelID[1] = 2;
  tagTALVEXMonthStatus multi{};
  ASSERT_TRUE(TALVEX_QuickSearchMultiChl(handle(), &channels, &month, &multi))
      << TALVEX_GetLastError();
  EXPECT_EQ(multi.audwDayStatus[1], 1u);

  void *h = handle();
  // An address that no login or find call returned. It serves as an unknown login handle and as an
  // unknown find handle, and must be refused without being dereferenced.
  void *gone = reinterpret_cast<void *>(0x4321);
  tagTALVEXFileFindCond cond = FileCond();
  tagTALVEXEventFindCond ev = EventCond();
  tagTALVEXFindData data{};
  tagTALVEXEventFindData evData{};
  // One row per bad call. Wrapping each in a function returning bool lets BOOL results and
  // returned handles be checked alike, with false meaning failure.
  struct Call {
    const char *name;
    std::function<bool()> call;
    int32_t code;
  };
  // Some rows combine the unknown handle with a null record and expect 102, which fixes the order
  // of checks: arguments first, handle lookup second.
  const Call calls[] = {
      {"month null handle", [&] { return !!TALVEX_QuickSearch(nullptr, 1, &month, &status); }, 102},
      {"month null info", [&] { return !!TALVEX_QuickSearch(h, 1, nullptr, &status); }, 102},
      {"month null status", [&] { return !!TALVEX_QuickSearch(h, 1, &month, nullptr); }, 102},
      {"month unknown", [&] { return !!TALVEX_QuickSearch(gone, 1, &month, &status); }, 101200},
      {"multi null channels",
       [&] { return !!TALVEX_QuickSearchMultiChl(h, nullptr, &month, &status); }, 102},
      {"multi unknown",
       [&] { return !!TALVEX_QuickSearchMultiChl(gone, &channels, &month, &status); }, 101200},
      {"file null handle", [&] { return TALVEX_FindFile(nullptr, &cond) != nullptr; }, 102},
      {"file null cond", [&] { return TALVEX_FindFile(h, nullptr) != nullptr; }, 102},
      {"file unknown", [&] { return TALVEX_FindFile(gone, &cond) != nullptr; }, 101200},
      {"v40 null cond", [&] { return TALVEX_FindFile_V40(h, nullptr) != nullptr; }, 102},
      {"event null cond", [&] { return TALVEX_FindFileByEvent(h, nullptr) != nullptr; }, 102},
      {"event unknown", [&] { return TALVEX_FindFileByEvent(gone, &ev) != nullptr; }, 101200},
      {"next null handle", [&] { return !!TALVEX_FindNextFile(nullptr, &data); }, 102},
      {"next null data", [&] { return !!TALVEX_FindNextFile(gone, nullptr); }, 102},
      {"next unknown", [&] { return !!TALVEX_FindNextFile(gone, &data); }, 101200},
      {"event next null", [&] { return !!TALVEX_FindNextFileByEventOrSmart(gone, nullptr); }, 102},
      {"event next unknown", [&] { return !!TALVEX_FindNextFileByEventOrSmart(gone, &evData); },
       101200},
      {"close null", [&] { return !!TALVEX_FindClose(nullptr); }, 102},
      {"close unknown", [&] { return !!TALVEX_FindClose(gone); }, 101200},
  };
  for (const Call &c : calls) {
    // Clears the code of the row before. Neighbouring rows often expect the same number, so a call
    // that failed without storing its code would otherwise pass on the old one.
    ns_RirIRE::SetTalvexLastError(0);
    EXPECT_FALSE(c.call()) << c.name;
    EXPECT_EQ(TALVEX_GetLastError(), c.code) << c.name;
  }
}

}  // namespace
