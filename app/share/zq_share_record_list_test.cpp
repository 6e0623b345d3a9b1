// The record list over fake services: refresh and its clean-up, a failed
// fetch, search and selection, withdrawal of the selected shares, and what
// a tap on a row opens.

#include "app/share/zq_share_record_list.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>

#include "platform/foundation/dates.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"

namespace {

using Services = ZQShareRecordServices;

ZQShareFuncTypeRecordDetailInfoBean funcEntry(int ch, std::string user, std::string mobile,
                                              std::string created, std::string chn = "") {
  ZQShareFuncTypeRecordDetailInfoBean e;
  e.channelIndex = ch;
  e.sharedUsername = std::move(user);
  e.sharedMobile = std::move(mobile);
  e.permissionStr = "1;0;1;0;0;0";
  e.expired = "3600.5";
  e.shareRecordCreatTime = std::move(created);
  e.channelName = std::move(chn);
  return e;
}

ZQShareUserTypeRecordInfoBean roleRecord(std::string jq, std::string user, std::string email,
                                         std::string created) {
  ZQShareUserTypeRecordInfoBean r;
  r.deviceJqName = std::move(jq);
  r.deviceName = "Gate";
  r.sharedUsername = std::move(user);
  r.sharedEmail = std::move(email);
  r.userPermissName = "viewer";
  r.expired = "60";
  r.shareRecordCreatTime = std::move(created);
  return r;
}

struct Fake {
  Services::FuncRecords func;
  Services::RoleRecords role;
  std::string funcError, roleError;  // non-empty: that fetch fails
  bool reachable = true;
  std::set<std::string> devices{"jq-1", "jq-2"};
  std::set<std::string> failing;  // accounts whose withdrawal fails
  std::mutex m;
  std::vector<std::function<void()>> held;  // withdrawals not yet answered
  std::vector<std::string> cancelled;

  Services services() {
    Services s;
    s.fetchFuncRecords = [this](auto ok, auto fail) {
      if (funcError.empty())
        ok(func);
      else
        fail(funcError);
    };
    s.fetchRoleRecords = [this](auto ok, auto fail) {
      if (roleError.empty())
        ok(role);
      else
        fail(roleError);
    };
    s.cancelShare = [this](const std::string &jq, const std::string &account, int32_t ch,
                           unsigned type, auto result) {
      std::lock_guard<std::mutex> g(m);
      cancelled.push_back(jq + "/" + std::to_string(ch) + "/" + account + "/" +
                          std::to_string(type));
      const bool ok = !failing.count(account);
      held.push_back([result, ok] { result(ok, ok ? "" : "网络连接超时"); });
    };
    s.channelNames = [](const std::string &, int32_t ch) -> std::optional<std::string> {
      if (ch == 2) return std::string("Yard");
      return std::nullopt;
    };
    s.hasDevice = [this](const std::string &jq) { return devices.count(jq) > 0; };
    s.reachable = [this] { return reachable; };
    s.now = [] { return 1700000000.0; };
    s.background = platform::DispatchQueue::global();
    s.main = platform::mainQueue();
    return s;
  }
};

std::vector<std::string> refreshed(ZQShareRecordListModel &model) {
  bool done = false;
  std::vector<std::string> errors;
  model.refresh([&](std::vector<std::string> e) {
    errors = std::move(e);
    done = true;
  });
  EXPECT_TRUE(platform::mainQueue()->runUntil([&] { return done; }, 20));
  return errors;
}

// "heading: account account ..." per shown group.
std::vector<std::string> shown(const ZQShareRecordListModel &model) {
  std::vector<std::string> out;
  for (std::size_t s = 0; s < model.shownGroups().size(); ++s) {
    std::string line = model.shownGroups()[s]->sectionName() + ":";
    for (const auto &r : model.shownRows(s)) line += " " + r->desCloudAccount;
    out.push_back(line);
  }
  return out;
}

class ShareRecordList : public ::testing::Test {
 protected:
  void TearDown() override { platform::TimeZone::setSystem(""); }
  void SetUp() override {
    ASSERT_TRUE(platform::TimeZone::setSystem("Asia/Shanghai"));
    ZQShareFuncTypeRecordInfoBean gate;
    gate.deviceJqName = "jq-1";
    gate.deviceName = "Gate";
    gate.shareFuncTypeRecordDetailInfos = {funcEntry(2, "bob", "138", "300"),
                                           funcEntry(0, "cat", "139", "100"),
                                           funcEntry(2, "dan", "137", "200")};
    ZQShareFuncTypeRecordInfoBean hall;
    hall.deviceJqName = "jq-2";
    hall.deviceName = "Hall";
    hall.shareFuncTypeRecordDetailInfos = {funcEntry(5, "eve", "136", "400", "Door")};
    fake.func = {gate, hall};
    fake.role = {roleRecord("jq-1", "fay", "f@x", "150")};
  }
  Fake fake;
};

TEST_F(ShareRecordList, RefreshGroupsSortsAndKeepsSelection) {
  ZQShareRecordListModel model(fake.services());
  EXPECT_TRUE(model.showsNoRecord());
  EXPECT_TRUE(refreshed(model).empty());
  // A role share and a whole-device function share of one device share a
  // group; groups by their newest row, rows newest first.
  EXPECT_EQ(shown(model),
            (std::vector<std::string>{"Door@Hall: eve", "Yard@Gate: bob dan", "Gate: fay cat"}));
  model.selectRow(1, 1, true);
  // dan's share goes; bob's comes again with a new time.
  fake.func[0].shareFuncTypeRecordDetailInfos = {funcEntry(2, "bob", "138", "50"),
                                                 funcEntry(0, "cat", "139", "100")};
  fake.func.pop_back();
  EXPECT_TRUE(refreshed(model).empty());
  EXPECT_EQ(shown(model), (std::vector<std::string>{"Gate: fay cat", "Yard@Gate: bob"}));
  EXPECT_FALSE(model.shownRows(1)[0]->isSelected);
  model.selectRow(0, 0, true);
  refreshed(model);
  EXPECT_TRUE(model.shownRows(0)[0]->isSelected);
  EXPECT_EQ(model.shownRows(0)[0]->expiredTime, "2023-11-15 06:14:20");
}

TEST_F(ShareRecordList, AFailedFetchKeepsItsKindAndNoNetworkKeepsAll) {
  ZQShareRecordListModel model(fake.services());
  refreshed(model);
  fake.funcError = "网络连接超时";
  fake.role.clear();
  EXPECT_EQ(refreshed(model), std::vector<std::string>{"网络连接超时"});
  EXPECT_EQ(shown(model),
            (std::vector<std::string>{"Door@Hall: eve", "Yard@Gate: bob dan", "Gate: cat"}));
  fake.funcError.clear();
  fake.roleError = "该设备未注册";
  fake.func.clear();
  fake.role = {roleRecord("jq-1", "fay", "f@x", "150")};
  EXPECT_EQ(refreshed(model), std::vector<std::string>{"该设备未注册"});
  EXPECT_TRUE(model.showsNoRecord());
  fake.reachable = false;
  fake.roleError.clear();
  EXPECT_EQ(refreshed(model), std::vector<std::string>{"当前网络不可用"});
}

TEST_F(ShareRecordList, SearchShowsMatchingGroupsAndSelectAllTakesOnlyShownRows) {
  ZQShareRecordListModel model(fake.services());
  refreshed(model);
  model.filterKeyWord("yard");
  EXPECT_EQ(shown(model), std::vector<std::string>{"Yard@Gate: bob dan"});
  model.filterKeyWord("13");
  EXPECT_EQ(shown(model),
            (std::vector<std::string>{"Door@Hall: eve", "Yard@Gate: bob dan", "Gate: cat"}));
  model.filterKeyWord("139");
  model.setAllRecordInfosSelected(true);
  EXPECT_TRUE(model.hasAllCellSelected);
  model.filterKeyWord("");
  EXPECT_EQ(shown(model).size(), 3u);
  model.checkCellSelectState();
  EXPECT_TRUE(model.hasCellSelected);
  EXPECT_FALSE(model.hasAllCellSelected);
  EXPECT_EQ(model.shownGroups()[2]->secInfoSelectedStatusWithSearchStatus(false), 1u);
  model.filterKeyWord("139");
  model.selectSection(0, true);  // the whole group, also fay whom the search hides
  model.filterKeyWord("");
  EXPECT_EQ(model.shownGroups()[2]->secInfoSelectedStatusWithSearchStatus(false), 2u);
}

TEST_F(ShareRecordList, WithdrawingThreeWithOneFailureKeepsTheFailedRowSelected) {
  ZQShareRecordListModel model(fake.services());
  refreshed(model);
  EXPECT_FALSE(model.deleteAllSelectedShareRecordInfo(nullptr, nullptr));
  model.selectRow(0, 0, true);  // eve, the only row of its group
  model.selectRow(1, 1, true);  // dan
  model.selectRow(2, 1, true);  // cat, whose withdrawal fails
  fake.failing = {"cat"};
  std::vector<std::pair<std::string, bool>> toasts;
  bool done = false;
  ASSERT_TRUE(model.deleteAllSelectedShareRecordInfo(
      [&](const std::string &text, bool error) { toasts.emplace_back(text, error); },
      [&] { done = true; }));
  // Every request is issued before any answer arrives.
  ASSERT_TRUE(platform::mainQueue()->runUntil(
      [&] {
        std::lock_guard<std::mutex> g(fake.m);
        return fake.held.size() == 3;
      },
      20));
  EXPECT_FALSE(done);
  {
    std::lock_guard<std::mutex> g(fake.m);
    std::multiset<std::string> issued(fake.cancelled.begin(), fake.cancelled.end());
    EXPECT_EQ(issued, (std::multiset<std::string>{"jq-2/5/eve/1", "jq-1/2/dan/1", "jq-1/0/cat/1"}));
    for (auto &answer : fake.held) answer();
  }
  ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return done; }, 20));
  EXPECT_EQ(shown(model), (std::vector<std::string>{"Yard@Gate: bob", "Gate: fay cat"}));
  EXPECT_TRUE(model.shownRows(1)[1]->isSelected);
  EXPECT_TRUE(model.hasCellSelected);
  EXPECT_FALSE(model.hasAllCellSelected);
  std::multiset<std::pair<std::string, bool>> got(toasts.begin(), toasts.end());
  EXPECT_EQ(got,
            (std::multiset<std::pair<std::string, bool>>{
                {"取消共享成功！", false}, {"取消共享成功！", false}, {"网络连接超时", true}}));
}

TEST_F(ShareRecordList, ManyWithdrawalsAreAllIssuedAndWaitedForOnce) {
  auto &gate = fake.func[0].shareFuncTypeRecordDetailInfos;
  for (int i = 0; i < 12; ++i)
    gate.push_back(funcEntry(3, "u" + std::to_string(i), "150" + std::to_string(i), "10"));
  ZQShareRecordListModel model(fake.services());
  refreshed(model);
  model.setAllRecordInfosSelected(true);
  bool done = false;
  model.deleteAllSelectedShareRecordInfo(nullptr, [&] { done = true; });
  ASSERT_TRUE(platform::mainQueue()->runUntil(
      [&] {
        std::lock_guard<std::mutex> g(fake.m);
        return fake.held.size() == 17;
      },
      20));
  {
    std::lock_guard<std::mutex> g(fake.m);
    for (auto &answer : fake.held) answer();
  }
  ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return done; }, 20));
  EXPECT_TRUE(model.showsNoRecord());
  EXPECT_FALSE(model.hasCellSelected);
}

TEST_F(ShareRecordList, ARowOpensTheShareScreenOrSaysWhyNot) {
  ZQShareRecordListModel model(fake.services());
  refreshed(model);
  std::string error;
  auto channel = model.changeFor(1, 0, error);  // bob on Gate's channel 2
  ASSERT_TRUE(channel);
  EXPECT_EQ(channel->type, ZQShareTarget::FunctionShare);
  EXPECT_EQ(channel->chlId, 2);
  EXPECT_EQ(channel->chlName, "Yard");
  EXPECT_EQ(channel->currentRecordPermission, "1;0;1;0;0;0");
  EXPECT_EQ(channel->currentRecordAccount, "138(bob)");
  EXPECT_EQ(channel->currentRecordExpired, "3600.5");
  EXPECT_EQ(channel->currentRecordDate, 1700000000.0);
  EXPECT_EQ(channel->currentRecordSecName, "Yard@Gate");
  auto role = model.changeFor(2, 0, error);  // fay's role share
  ASSERT_TRUE(role);
  EXPECT_EQ(role->type, ZQShareTarget::RoleShare);
  EXPECT_EQ(role->currentRecordPermission, "viewer");
  // Hall's channel 5 is not in the app's list but its record names it.
  auto named = model.changeFor(0, 0, error);
  ASSERT_TRUE(named);
  EXPECT_EQ(named->chlName, "Door");
  fake.devices.erase("jq-1");
  EXPECT_FALSE(model.changeFor(1, 0, error));
  EXPECT_EQ(error, "未知错误");
}

TEST_F(ShareRecordList, AChannelWithoutAnyNameOpensNothing) {
  fake.func = {fake.func[1]};
  fake.func[0].shareFuncTypeRecordDetailInfos[0].channelName.clear();
  fake.role.clear();
  ZQShareRecordListModel model(fake.services());
  refreshed(model);
  std::string error;
  EXPECT_FALSE(model.changeFor(0, 0, error));
  EXPECT_EQ(error, "未知错误");
}

}  // namespace
