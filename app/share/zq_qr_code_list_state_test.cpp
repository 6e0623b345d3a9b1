/*
 * Drives the list state through its public calls with hand-made replies and checks what a screen
 * would draw from it. threeCodes() supplies two devices with three codes, enough to show grouping,
 * a partly selected section and a partly refused delete. Records are compared by qrid, in display
 * order for groups and in selection order for the selection.
 */
#include "app/share/zq_qr_code_list_state.h"

#include <gtest/gtest.h>

#include "app/net/zq_afnet_work_manager.h"

namespace {

using namespace zqshare;

ZQQRCodePtr qrRecord(const std::string &qrid, const std::string &sn, const std::string &name,
                     const std::string &role = "viewer",
                     const std::string &expiry = "2031-05-01 08:00:00") {
  auto r = std::make_shared<ZQQRCodeInfoBean>();
  r->shareQRid = qrid;
  r->shareSerialNumber = sn;
  r->shareDeviceOtherName = name;
  r->sharePermission = role;
  r->shareExpirationTime = expiry;
  return r;
}

QMTKHttpResponse listReply(std::vector<ZQQRCodePtr> records) {
  QMTKHttpResponse reply;
  // Copies the pointers, not the records, so the state works on the very objects the test made.
  YYRecordList list(records.begin(), records.end());
  reply.data = ZQPublicUtil::ModelResult{list};
  return reply;
}

std::vector<std::string> qridsOf(const ZQQRCodeGroup &group) {
  std::vector<std::string> out;
  for (const ZQQRCodePtr &r : group) out.push_back(r->shareQRid);
  return out;
}

using Groups = std::vector<std::vector<std::string>>;
// Nested qrids let one comparison check the grouping, the order of groups and the order inside
// each.
Groups shown(const ZQQRCodeListState &s) {
  Groups out;
  for (const ZQQRCodeGroup &g : s.qrCodeArray()) out.push_back(qridsOf(g));
  return out;
}

// A1, B1, A2 from the service: A (A2, A1) first, then B (B1).
ZQQRCodeListState threeCodes() {
  ZQQRCodeListState s;
  // Roles and expiry texts differ for each code while both A codes share a name, so a keyword can
  // hit a device or a single record.
  s.applyFetch(listReply({qrRecord("A1", "SA", "Front Door", "viewer", "2031-05-01 08:00:00"),
                          qrRecord("B1", "SB", "Garage", "admin", "2030-01-01 00:00:00"),
                          qrRecord("A2", "SA", "Front Door", "guest", "2029-12-24 18:30:00")}),
               true, false);
  return s;
}

TEST(QRCodeListState, GroupsLatestFirstAndSearches) {
  ZQQRCodeListState s = threeCodes();
  EXPECT_EQ(shown(s), (Groups{{"A2", "A1"}, {"B1"}}));
  EXPECT_TRUE(s.showsSearchBar());
  EXPECT_FALSE(s.showsNoContent());
  struct Case {
    std::optional<std::string> keyword;
    Groups want;
    bool noResults;
  };
  // "FRONT" matches the device name and brings both A codes, while "guest" matches only A2's role
  // and leaves A1 out of the group.
  const Case cases[] = {
      {std::nullopt, {{"A2", "A1"}, {"B1"}}, false},
      {"   ", {{"A2", "A1"}, {"B1"}}, false},
      {"FRONT", {{"A2", "A1"}}, false},    // the name, in any case
      {" fr ont", {{"A2", "A1"}}, false},  // blanks of the keyword dropped
      {"front door", {}, true},            // ... but the name keeps its own
      {"GARAGE", {{"B1"}}, false},
      {"guest", {{"A2"}}, false},    // the role, under its device
      {"2030-01", {{"B1"}}, false},  // the expiry text
      {"12-24 18", {}, true},        // blank dropped: "12-2418" is in no text
      {"nothing", {}, true},
  };
  // The cases share one state, so each search has to start from the full groups: "GARAGE" finds B1
  // right after "front door" found nothing.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keyword.value_or("<nil>"));
    s.search(c.keyword);
    EXPECT_EQ(shown(s), c.want);
    EXPECT_EQ(s.showsNoResults(), c.noResults);
  }
}

TEST(QRCodeListState, EmptyReplyAndFailures) {
  ZQQRCodeListState s;
  EXPECT_TRUE(s.applyFetch(listReply({}), true, false).applied);
  EXPECT_TRUE(s.showsNoContent());
  EXPECT_FALSE(s.showsSearchBar());
  // The keyword matches nothing, but there is nothing to search either, so the empty state shows
  // rather than the no-results label.
  s.search("x");
  EXPECT_FALSE(s.showsNoResults());

  ZQQRCodeListState t = threeCodes();
  QMTKHttpResponse timeout;
  timeout.status = 2;
  timeout.info = "网络连接超时";
  // The timeout's own info text has to come through as the toast unchanged.
  ZQQRListOutcome o = t.applyFetch(timeout, false, true);
  EXPECT_FALSE(o.applied);
  EXPECT_EQ(o.toast, "网络连接超时");
  QMTKHttpResponse refused;
  refused.status = 1;
  refused.apiErrorCode = 18;
  o = t.applyFetch(refused, false, false);
  EXPECT_NE(o.toast, "");
  // Still three after two failures: a failed reply must not reach setRecords().
  EXPECT_EQ(t.dataArray().size(), 3u);
  // A refresh reply in edit mode is dropped; the first fetch is not.
  t.enterEdit();
  // The reply is a successful but empty one, so applying it would wipe the three codes.
  EXPECT_FALSE(t.applyFetch(listReply({}), true, true).applied);
  EXPECT_EQ(t.dataArray().size(), 3u);
}

TEST(QRCodeListState, NumericExpiryBecomesADateOnce) {
  ZQQRCodeListState s;
  s.setRecords({qrRecord("A1", "SA", "Door", "viewer", "3600")});
  const std::string text = s.dataArray()[0]->shareExpirationTime;
  // 19 is the length of "yyyy-MM-dd HH:mm:ss"; the number 3600 has become a date text.
  EXPECT_EQ(text.size(), 19u);
  // Regrouping happens again after each deletion, so the text must survive a second conversion.
  s.regroup();
  EXPECT_EQ(s.dataArray()[0]->shareExpirationTime, text);
}

TEST(QRCodeListState, SelectionRowsSectionsAndAll) {
  ZQQRCodeListState s = threeCodes();
  s.enterEdit();
  EXPECT_FALSE(s.showsSearchBar());
  // Indices follow the display, not the reply: (0, 0) is A2, (1, 0) is B1 and (0, 1) is A1.
  s.toggleRow(0, 0);
  s.toggleRow(1, 0);
  EXPECT_FALSE(s.selectAllSelected());
  s.toggleRow(0, 1);
  EXPECT_TRUE(s.selectAllSelected());
  s.toggleRow(0, 1);
  EXPECT_FALSE(s.selectAllSelected());
  // Section A partly selected: a tap selects all of it, a second none.
  s.toggleSection(0);
  // A2 and B1 were still selected, so adding A1 makes three of three.
  EXPECT_TRUE(s.selectAllSelected());
  s.toggleSection(0);
  EXPECT_EQ(qridsOf(s.cellSelectedArray()), (std::vector<std::string>{"B1"}));
  // Only B1 is selected, so the tap adds the other two instead of clearing.
  s.toggleAll();
  EXPECT_EQ(s.cellSelectedArray().size(), 3u);
  EXPECT_TRUE(s.selectAllSelected());
  s.toggleAll();
  EXPECT_TRUE(s.cellSelectedArray().empty());
  // The flag on the record has to go along with the selection list, or the row would still look
  // selected.
  EXPECT_FALSE(s.dataArray()[0]->isSelected);
  // Entering edit mode again clears an old selection.
  s.toggleRow(0, 0);
  s.endEdit();
  EXPECT_TRUE(s.showsSearchBar());
  s.enterEdit();
  EXPECT_TRUE(s.cellSelectedArray().empty());
  // dataArray() keeps the reply's order, so index 2 is A2, the record tapped at (0, 0).
  EXPECT_FALSE(s.dataArray()[2]->isSelected);
}

QMTKHttpResponse deleteReply(std::vector<std::pair<std::string, int32_t>> answers) {
  QMTKHttpResponse reply;
  YYRecordList list;
  // Each pair is a qrid and its answer code; 0 means deleted.
  for (auto &[qrid, fr] : answers) {
    auto a = std::make_shared<ZQDeleteQRCodeBean>();
    a->qrid = qrid;
    a->errorCode = fr;
    list.push_back(a);
  }
  reply.data = ZQPublicUtil::ModelResult{list};
  return reply;
}

TEST(QRCodeListState, DeleteKeepsWhatTheServiceRefused) {
  ZQQRCodeListState s = threeCodes();
  s.enterEdit();
  EXPECT_FALSE(s.deleteRequest());
  s.toggleRow(1, 0);  // B1 (X) first, then A1 (Y)
  s.toggleRow(0, 1);
  EXPECT_EQ(s.deleteRequest(), "B1;A1");
  // B1 leaves and its group with it. A1 was refused with 9 and stays selected, and that leftover
  // selection is what keeps the success toast away.
  ZQQRListOutcome o = s.applyDeleteReply(deleteReply({{"B1", 0}, {"A1", 9}}));
  EXPECT_NE(o.toast, ZQQRCodeListState::kDeleted);
  EXPECT_NE(o.toast, "");
  EXPECT_EQ(shown(s), (Groups{{"A2", "A1"}}));
  EXPECT_EQ(qridsOf(s.cellSelectedArray()), (std::vector<std::string>{"A1"}));
  EXPECT_TRUE(s.isEdit());

  // Everything answered 0: the empty state, still in edit mode.
  s.toggleAll();
  o = s.applyDeleteReply(deleteReply({{"A1", 0}, {"A2", 0}}));
  EXPECT_EQ(o.toast, ZQQRCodeListState::kDeleted);
  EXPECT_TRUE(s.showsNoContent());
  EXPECT_TRUE(s.isEdit());
  s.endEdit();
  // Leaving edit mode brings the search bar back only when there are records.
  EXPECT_FALSE(s.showsSearchBar());
}

TEST(QRCodeListState, DeleteWithoutAnswersKeepsTheCodes) {
  ZQQRCodeListState s = threeCodes();
  s.enterEdit();
  s.toggleRow(0, 0);
  // No data means no answers: nothing is removed, and A2, still selected, leads to the error text.
  ZQQRListOutcome o = s.applyDeleteReply(QMTKHttpResponse{});
  EXPECT_NE(o.toast, ZQQRCodeListState::kDeleted);
  EXPECT_EQ(s.dataArray().size(), 3u);
}

TEST(QRCodeListState, DetailDeletionDropsEveryRecordOfTheQrid) {
  ZQQRCodeListState s = threeCodes();
  s.search("guest");
  // A separate object with only the qrid set, which shows that removal goes by qrid and not by
  // pointer.
  ZQQRCodeInfoBean gone;
  gone.shareQRid = "A2";
  EXPECT_EQ(s.removeDeleted(gone).toast, "二维码删除成功");
  EXPECT_EQ(s.dataArray().size(), 2u);
  // "guest" matched A2 alone; with A2 gone it matches neither of the two codes left.
  EXPECT_TRUE(s.showsNoResults());  // the search is applied again
}

}  // namespace
