#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include <unicode/unistr.h>

#include "app/system/zq_in_vms_beans.h"
#include "app/system/zq_in_vms_managers.h"

namespace {

using Org = std::shared_ptr<ZQInVmsOrganizationBean>;
using Dev = std::shared_ptr<ZQInVmsDeviceInfoBean>;
using Chl = std::shared_ptr<ZQInVmsChannelInfoBean>;

Org org(const std::string &vms, int id, const std::string &name, int parent = 1) {
  auto o = std::make_shared<ZQInVmsOrganizationBean>();
  o->setVmsDeviceId(vms);
  o->setOrgId(id);
  o->setOrgName(name);
  o->setParentOrgId(parent);
  return o;
}

Dev dev(const std::string &vms, int id, const std::string &name, int type = 1) {
  auto d = std::make_shared<ZQInVmsDeviceInfoBean>();
  d->setVmsDeviceId(vms);
  d->setDevId(id);
  d->setDevName(name);
  d->setDevType(type);
  return d;
}

Chl chl(const std::string &vms, int id, const std::string &name, int devId = 0) {
  auto c = std::make_shared<ZQInVmsChannelInfoBean>();
  c->setVmsDeviceId(vms);
  c->setChlId(id);
  c->setChlName(name);
  c->setDevId(devId);
  return c;
}

template <class L>
std::vector<std::string> names(const L &list) {
  std::vector<std::string> out;
  for (const auto &r : list) out.push_back(r->sortName());
  return out;
}

// The reading the system's ICU tools give for one character.
std::string uconvReading(const std::string &ch) {
  std::string cmd = "printf '%s' '" + ch + "' | uconv -x 'Han-Latin; Latin-ASCII; Lower'";
  std::string out;
  if (FILE *p = popen(cmd.c_str(), "r")) {
    char buf[64];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

}  // namespace

TEST(ZQInVmsSortUtils, NameOrder) {
  struct Case {
    const char *a, *b;
    int order;
  };
  const Case cases[] = {
      {"abc", "ABD", -1},
      {"b", "B1", -1},
      {"1", "A", -1},
      {" ", "0", -1},
      {"a", "A", 0},
      {"{", "z", 1},
      {"~", "Z", 1},
      {"\x01", "z", 1},
      {"安", "北", -1},                     // an before bei
      {"中国", "钟表", 1},                  // same reading zhong, then guo after biao
      {"一", "丁", 1},                      // U+4E00 reads yi: after ding
      {"一", "安", 1},                      // yi after an, though its code comes first
      {"\xE9\xBE\xA5", "\xE9\xBE\xA4", 1},  // U+9FA5 reads yu: after xie (U+9FA4)
      {"\xE9\xBE\xA5", "中", -1},           // yu before zhong, against the codes
      {"中", "A", 1},
      {"", "a", -1},
      {"", "", 0},
  };
  for (const auto &c : cases) {
    int got = ZQInVmsSortUtils::compareNames(c.a, c.b);
    EXPECT_EQ((got > 0) - (got < 0), c.order) << c.a << " vs " << c.b;
    int back = ZQInVmsSortUtils::compareNames(c.b, c.a);
    EXPECT_EQ((back > 0) - (back < 0), -c.order) << c.b << " vs " << c.a;
  }
}

TEST(ZQInVmsSortUtils, ReadingsAgreeWithTheSystemTools) {
  for (const char *ch : {"安", "北", "绿", "女", "中", "钟", "张"}) {
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(ch);
    std::string expected = uconvReading(ch);
    std::string mine = ZQInVmsSortUtils::pinyinOf(u.charAt(0));
    if (std::string(ch) == "绿" || std::string(ch) == "女") {
      EXPECT_EQ(mine.back(), 'v') << ch;
      EXPECT_EQ(mine.substr(0, mine.size() - 1), expected.substr(0, expected.size() - 1)) << ch;
    } else {
      EXPECT_EQ(mine, expected) << ch;
    }
  }
}

TEST(ZQInVmsSortUtils, SortKeepsTheInputAndSortsCopies) {
  std::vector<Dev> list{dev("A", 1, "b"), dev("A", 2, "a"), dev("A", 3, "C")};
  auto sorted = ZQInVmsSortUtils::sortVms(list);
  EXPECT_EQ(names(sorted), (std::vector<std::string>{"a", "b", "C"}));
  EXPECT_EQ(names(list), (std::vector<std::string>{"b", "a", "C"}));
}

TEST(ZQInVmsChannelInfoBean, CustomOrganisationRing) {
  std::weak_ptr<ZQInVmsChannelInfoBean> copyAlive;
  {
    Chl c = chl("A", 7, "gate");
    EXPECT_TRUE(c->allCustomOrgChlInfos().empty());
    EXPECT_TRUE(c->linkIntoCustomOrg(10));
    EXPECT_EQ(c->customOrgChlNext(), c);
    EXPECT_EQ(c->customOrgChlHead(), c);
    EXPECT_TRUE(c->allCustomOrgChlInfos().empty());
    EXPECT_FALSE(c->linkIntoCustomOrg(11));
    EXPECT_FALSE(c->linkIntoCustomOrg(12));
    auto others = c->allCustomOrgChlInfos();
    ASSERT_EQ(others.size(), 2u);
    std::vector<int> orgs;
    for (const auto &o : others) {
      EXPECT_EQ(o->chlId(), 7);
      EXPECT_EQ(o->chlName(), "gate");
      EXPECT_TRUE(o->isCustomOrgChl());
      orgs.push_back(o->orgId());
      auto rest = o->allCustomOrgChlInfos();
      ASSERT_EQ(rest.size(), 2u);
      for (const auto &r : rest) EXPECT_NE(r, o);
    }
    EXPECT_EQ(orgs, (std::vector<int>{12, 11}));
    EXPECT_EQ(c->orgId(), 10);
    // Links are consistent both ways.
    for (const auto &m : {c, others[0], others[1]})
      EXPECT_EQ(m->customOrgChlNext()->customOrgChlHead(), m);
    copyAlive = others[0];
  }
  // The first record owned its copies, and nothing else kept them.
  EXPECT_TRUE(copyAlive.expired());
}

TEST(ZQInVmsRecords, OnlineAndDescriptions) {
  Dev d = dev("A", 3, "nvr");
  d->setDevStat(1);
  EXPECT_TRUE(d->isOnline(1));
  EXPECT_TRUE(d->isOnline(-1));
  EXPECT_FALSE(d->isOnline(0));
  Chl c = chl("A", 4, "door", 3);
  EXPECT_FALSE(c->isOnline(1));
  c->setChlStat(1);
  EXPECT_TRUE(c->isOnline(1));
  EXPECT_EQ(org("A", 2, "HQ", 1)->description(), "own:A orgName:HQ parentOrgId:1 orgId2");
  EXPECT_EQ(d->description(), "own:A name:nvr id:3 orgId:0");
  EXPECT_EQ(c->description(), "own:A devId:3 chlName:door chlId:4 chlIndex:0 orgId:0");
}

TEST(ZQInVmsStores, ScanIndexRemoveAndSort) {
  ZQInVmsChannelInfoManager channels;
  Chl first = chl("A", 5, "one"), second = chl("A", 5, "two");
  channels.addInVmsChannel(first);
  channels.addInVmsChannel(nullptr);
  channels.addInVmsChannelFromArray({second, chl("B", 5, "b5"), chl("B", 6, "b6")});
  EXPECT_EQ(channels.inVmsChannelInfoBeanByVmsDeviceId("A", 5), first);
  EXPECT_EQ(channels.inVmsChannelInfoBeanV2ByVmsDeviceId("A", 5), second);
  EXPECT_FALSE(channels.inVmsChannelInfoBeanV2ByVmsDeviceId("A", 9));
  EXPECT_FALSE(channels.inVmsChannelInfoBeanV2ByVmsDeviceId("C", 5));
  channels.deleteInVmsChannelInfoBeanListByVmsDeviceId("A");
  EXPECT_EQ(names(channels.inVmsChannelInfoBeanList()), (std::vector<std::string>{"b5", "b6"}));
  EXPECT_FALSE(channels.inVmsChannelInfoBeanV2ByVmsDeviceId("A", 5));
  EXPECT_FALSE(channels.inVmsChannelInfoBeanByVmsDeviceId("A", 5));
  EXPECT_EQ(channels.inVmsChannelInfoBeanV2ByVmsDeviceId("B", 6)->chlName(), "b6");

  ZQInVmsOrganizationInfoBeanManager orgs;
  orgs.addInVmsOrganizationFromArray(
      {org("A", 1, "delta"), org("B", 1, "charlie"), org("A", 2, "alpha"), org("B", 2, "bravo")});
  orgs.sortInVmsOrganizationInfoBeanList();
  EXPECT_EQ(names(orgs.inVmsOrganizationInfoBeanList()),
            (std::vector<std::string>{"alpha", "bravo", "charlie", "delta"}));
  EXPECT_EQ(names(orgs.inVmsOrganizationInfoBeanListByVmsDeviceId("A")),
            (std::vector<std::string>{"alpha", "delta"}));
}

TEST(ZQInVmsStores, CameraDevicesTakeTheirChannelNameBeforeSorting) {
  ZQInVmsChannelInfoManager channels;
  ZQInVmsDeviceInfoManager devices(&channels);
  channels.addInVmsChannelFromArray(
      {chl("A", 1, "Zed cam", 3), chl("A", 2, "Last cam", 3), chl("B", 1, "Other", 4)});
  devices.addInVmsDeviceFromArray(
      {dev("A", 3, "ipc-3", 0), dev("A", 4, "ipc-4", 0), dev("A", 9, "Nvr", 1)});
  devices.sortInVmsdeviceInfoBeanList();
  EXPECT_EQ(names(devices.inVmsdeviceInfoBeanList()),
            (std::vector<std::string>{"ipc-4", "Last cam", "Nvr"}));
}

TEST(ZQVmsOrganizationTree, Depths) {
  using N = ZQVmsOrganizationTreeNode;
  struct Case {
    std::vector<std::pair<int, int>> nodes;  // id, parent
    std::vector<int> depths;
  };
  const Case cases[] = {
      {{{5, 2}, {1, 0}, {2, 1}}, {1, 2, 3}},
      {{{1, 0}, {2, 9}}, {1, 1}},  // unknown parent: the walk stops
      {{{2, 3}, {3, 2}}, {2, 2}},  // a cycle: the walk stops
      {{{4, 4}}, {1}},
  };
  for (const auto &c : cases) {
    std::vector<std::shared_ptr<N>> nodes;
    for (auto [id, parent] : c.nodes) nodes.push_back(N::initTreeNode("n", id, parent));
    ZQVmsOrganizationTree tree(nodes);
    tree.sortTree();
    tree.calcTreeNodeDeep();
    std::vector<int> depths;
    for (const auto &n : tree.treeNodes) depths.push_back(n->nodeDeep);
    EXPECT_EQ(depths, c.depths);
  }
  auto tree = std::make_shared<ZQVmsOrganizationTree>();
  tree->deviceId = "vms1";
  ZQVmsOrganizationInfoManager::sharedInstance().addOrgTree(tree);
  EXPECT_EQ(ZQVmsOrganizationInfoManager::sharedInstance().orgTreeByDeviceId("vms1"), tree);
  EXPECT_FALSE(ZQVmsOrganizationInfoManager::sharedInstance().orgTreeByDeviceId("x"));
  EXPECT_EQ(N::initTreeNode("root", 1, 0)->description(),
            "nodeName[root] sOrgId[1] pOrgId[0] nodeDeep[0]");
}
