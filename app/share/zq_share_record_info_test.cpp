// The share records' rows and groups: texts, identity, merging, sorting,
// selection and keyword search.

#include "app/share/zq_share_record_info.h"

#include <gtest/gtest.h>

#include "platform/foundation/dates.h"

namespace {

using Cell = ZQShareRecordCellInfoBean;
using Section = ZQShareRecordSectionInfoBean;

class ShareRecordInfo : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(platform::TimeZone::setSystem("Asia/Shanghai")); }
  void TearDown() override { platform::TimeZone::setSystem(""); }
};

std::shared_ptr<Cell> row(unsigned type, std::string account, std::string mobile, std::string email,
                          double created = 0) {
  auto r = std::make_shared<Cell>();
  r->shareRecordType = type;
  r->desCloudAccount = std::move(account);
  r->desMobile = std::move(mobile);
  r->desEmail = std::move(email);
  r->recordCreatTime = created;
  return r;
}

TEST_F(ShareRecordInfo, EndOfValidityAddsTheWholeSecondsToTheAskingTime) {
  // 1700000000 is 2023-11-15 06:13:20 in Shanghai.
  const struct {
    const char *expired;
    double date;
    const char *text;
  } cases[] = {
      {"3600.9", 1700000000, "2023-11-15 07:13:20"},
      {"86400.5", 1700000000.7, "2023-11-16 06:13:20"},
      {"", 1700000000, "2023-11-15 06:13:20"},
      {"abc", 1700000000, "2023-11-15 06:13:20"},
      {"  -60", 1700000000, "2023-11-15 06:12:20"},
      {"+30x", 1700000000, "2023-11-15 06:13:50"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(Cell::resolvExpiredTime(c.expired, c.date), c.text) << c.expired;
}

TEST_F(ShareRecordInfo, PermissionTextNamesTheSetRightsInOrder) {
  const struct {
    const char *permission, *text;
  } cases[] = {
      {"1;1;0;1;0;0", "实况,云台控制,告警通知"},
      {"1;0;1;0;1;0", "实况,语音对讲,回放"},
      {"0;1;0;0;0;0", ",云台控制"},
      {"1;0;0;0;0;1", "实况,"},
      {"0;0;0;0;0;0", ""},
      {"", ""},
      {" 2;x", "实况"},
  };
  for (const auto &c : cases) EXPECT_EQ(Cell::resolvPermissionStr(c.permission), c.text);
}

TEST_F(ShareRecordInfo, RowsFromBothKindsOfRecord) {
  ZQShareUserTypeRecordInfoBean role;
  role.sharedUsername = "bob";
  role.sharedMobile = "  ";
  role.sharedEmail = "b@x";
  role.userPermissName = "viewer";
  role.expired = "60.5";
  role.shareRecordCreatTime = "1700000000.25";
  auto a = Cell::shareRecordCellInfoWithUserTypeRecordInfo(role, 1700000000);
  EXPECT_EQ(a->shareRecordType, Cell::kRoleShare);
  EXPECT_EQ(a->permission, "viewer");
  EXPECT_TRUE(a->funcShareOrgPerStr.empty());
  EXPECT_EQ(a->expiredTime, "2023-11-15 06:14:20");
  EXPECT_DOUBLE_EQ(a->recordCreatTime, 1700000000.25);
  EXPECT_EQ(a->cloudAccountDetail(), "b@x(bob)");
  EXPECT_FALSE(a->isValid || a->isSelected || a->isDeleted);

  ZQShareFuncTypeRecordDetailInfoBean entry;
  entry.sharedUsername = "cat";
  entry.sharedMobile = "138";
  entry.permissionStr = "1;1;0;0;0;0";
  entry.shareRecordCreatTime = "not a number";
  auto b = Cell::shareRecordCellInfoWithFuncTypeRecordDetailInfo(entry, 1700000000);
  EXPECT_EQ(b->shareRecordType, Cell::kFuncShare);
  EXPECT_EQ(b->funcShareOrgPerStr, "1;1;0;0;0;0");
  EXPECT_EQ(b->permission, "实况,云台控制");
  EXPECT_EQ(b->recordCreatTime, 0);
  EXPECT_EQ(b->cloudAccountDetail(), "138(cat)");
}

TEST_F(ShareRecordInfo, SameTargetByMobileThenEmailAndKind) {
  const struct {
    std::shared_ptr<Cell> a, b;
    bool same;
  } cases[] = {
      {row(0, "x", "138", "a@x"), row(0, "y", "138", "b@x"), true},
      {row(0, "x", "138", "a@x"), row(0, "x", "139", "a@x"), false},
      {row(0, "x", "", "a@x"), row(0, "y", "139", "a@x"), true},
      {row(0, "x", "", "a@x"), row(0, "x", "", "b@x"), false},
      {row(0, "x", "", ""), row(0, "x", "", ""), false},
      {row(0, "x", "138", ""), row(1, "x", "138", ""), false},
  };
  for (const auto &c : cases) EXPECT_EQ(c.a->isSameCellInfo(*c.b), c.same);
}

TEST_F(ShareRecordInfo, MergingKeepsTheRowAndItsSelection) {
  Section group;
  auto first = row(1, "bob", "138", "", 5);
  first->permission = "old";
  group.updateShareRecordCellInfosWithCellInfo(first);
  first->isSelected = true;
  first->isValid = false;
  auto again = row(1, "bob2", "138", "", 9);
  again->permission = "new";
  group.updateShareRecordCellInfosWithCellInfo(again);
  group.updateShareRecordCellInfosWithCellInfo(row(1, "cat", "", "c@x", 7));
  ASSERT_EQ(group.shareRecordCellInfos.count(), 2);
  EXPECT_EQ(group.shareRecordCellInfos.objectAtIndex(0), first);
  EXPECT_TRUE(first->isSelected && first->isValid);
  EXPECT_EQ(first->permission, "new");
  EXPECT_EQ(first->desCloudAccount, "bob2");
  group.sortCellInfosWithRecordCreatTime();
  EXPECT_EQ(group.newestRecordCreatTime, 9);
  EXPECT_EQ(group.shareRecordCellInfos.objectAtIndex(1)->desCloudAccount, "cat");
  group.shareRecordCellInfos.objectAtIndex(1)->isDeleted = true;
  group.removeDeletedCellInfos();
  EXPECT_EQ(group.shareRecordCellInfos.count(), 1);
  group.clearCellInfosValidState();
  group.removeInValidCellInfos();
  EXPECT_EQ(group.shareRecordCellInfos.count(), 0);
}

TEST_F(ShareRecordInfo, SelectionStateOverTheShownRows) {
  Section group;
  EXPECT_EQ(group.secInfoSelectedStatusWithSearchStatus(false), 2u);
  auto a = row(0, "a", "1", ""), b = row(0, "b", "2", "");
  group.updateShareRecordCellInfosWithCellInfo(a);
  group.updateShareRecordCellInfosWithCellInfo(b);
  EXPECT_EQ(group.secInfoSelectedStatusWithSearchStatus(false), 0u);
  a->isSelected = true;
  EXPECT_EQ(group.secInfoSelectedStatusWithSearchStatus(false), 1u);
  group.searchResultCellInfos.addObject(a);
  EXPECT_EQ(group.secInfoSelectedStatusWithSearchStatus(true), 2u);
  group.setSecInfoSelected(true);
  EXPECT_TRUE(b->isSelected);
}

TEST_F(ShareRecordInfo, HeadingAndKeywordSearch) {
  ZQShareFuncTypeRecordInfoBean device;
  device.deviceJqName = "jq-1";
  device.deviceName = "Café";
  ZQShareFuncTypeRecordDetailInfoBean entry;
  entry.channelIndex = 2;
  entry.channelName = "Cloud yard";
  auto own = Section::shareRecordSectionInfoWithFuncTypeRecordInfo(
      device, entry, [](const std::string &, int32_t) { return std::string("Yard"); });
  EXPECT_EQ(own->sectionName(), "Yard@Café");
  auto fallback = Section::shareRecordSectionInfoWithFuncTypeRecordInfo(
      device, entry, [](const std::string &, int32_t) { return std::nullopt; });
  EXPECT_EQ(fallback->sectionName(), "Cloud yard@Café");
  entry.channelIndex = 0;
  auto whole = Section::shareRecordSectionInfoWithFuncTypeRecordInfo(device, entry);
  EXPECT_FALSE(whole->chlName);
  EXPECT_EQ(whole->sectionName(), "Café");
  whole->devName = "renamed";
  EXPECT_EQ(whole->sectionName(), "Café");

  auto bob = row(0, "bob", "", "b@x"), cat = row(0, "cat", "", "c@x");
  cat->permission = "Viewer";
  whole->updateShareRecordCellInfosWithCellInfo(bob);
  whole->updateShareRecordCellInfosWithCellInfo(cat);
  const struct {
    const char *keyword;
    std::vector<std::string> rows;
  } cases[] = {{"CAFE", {"bob", "cat"}}, {"viewer", {"cat"}}, {"B@X", {"bob"}}, {"zzz", {}}};
  for (const auto &c : cases) {
    EXPECT_EQ(whole->isSecInfoContainsKeyWords(c.keyword), !c.rows.empty()) << c.keyword;
    std::vector<std::string> got;
    for (const auto &r : whole->searchResultCellInfos.snapshot()) got.push_back(r->desCloudAccount);
    EXPECT_EQ(got, c.rows) << c.keyword;
  }
}

}  // namespace
