/*
 * Exercises the RADataObject tree through hand-built devices, organisations and channels, without
 * any screen. The helpers make nodes with fixed ids and online channels, so each case changes only
 * the flags it is about. The tests cover how checking moves up from children, down the tree and
 * across the linked copies of a channel, and what queries, pruning, identity and copying then make
 * of that state. Flags are often written directly to a node to set up a state, while the method
 * under test does the spreading.
 */
#include "app/devices/ra_data_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Node = RADataObject::Node;

// The defaults give device id "d1" and channel number 0, so nodes made without those arguments
// share them; tests about identity or copies pass their own.
Node node(const std::string &name, uint64_t cellType, int32_t chlId = 0,
          const std::string &deviceId = "d1") {
  Node n = RADataObject::dataObjectWithName(name, "", cellType, RADataObject::kDeviceChannel,
                                            deviceId, false, "", "");
  n->chlId = chlId;
  return n;
}

// One channel per flag, named and numbered from 1: {true, false} gives a checked c1 with chlId 1
// and an unchecked c2 with chlId 2. An empty list gives a device without children.
Node device(std::vector<bool> checked, const std::string &id = "d1") {
  Node d = node("dev", RADataObject::kCellDevice, 0, id);
  for (size_t i = 0; i < checked.size(); ++i) {
    Node c = node("c" + std::to_string(i + 1), RADataObject::kCellChannel,
                  static_cast<int32_t>(i + 1), id);
    c->selected = checked[i];
    // Online is set here because selectOnlineRADataTree passes over offline children; the test for
    // that clears the flag on one child.
    c->onLine = true;
    d->addChild(c);
  }
  return d;
}

std::vector<std::string> names(const RADataObject::Nodes &nodes) {
  std::vector<std::string> out;
  for (const Node &n : nodes) out.push_back(n->name);
  return out;
}

TEST(RADataObject, AnInnerNodesStateIsTheOrOfItsLeaves) {
  // The expected codes are 4 for checked, 1 for unchecked and 2 for partly checked. In the rows
  // with channels the device starts with the opposite of its expected flag, so a call that failed
  // to write the flag would be noticed.
  struct Case {
    std::vector<bool> channels;
    bool deviceChecked;
    uint64_t expected;
    bool expectedSelected;
  };
  const Case cases[] = {
      {{}, true, 4, true},  // a device without channels is a leaf: never changed
      {{}, false, 1, false},
      {{true, true, false}, true, 2, false},  // 4|4|1 = 5: partly, unchecked
      {{true, true, true}, false, 4, true},
      {{false, false}, true, 1, false},
  };
  for (const Case &c : cases) {
    // Each case needs its own tree, since the calculation writes to the nodes it visits.
    Node d = device(c.channels);
    d->selected = c.deviceChecked;
    EXPECT_EQ(d->calcChildrenSelectedStutas(), c.expected);
    EXPECT_EQ(d->selected, c.expectedSelected);
  }
  // An organisation without children is a leaf and decides alone.
  Node d = device({});
  Node org = node("org", RADataObject::kCellOrganization);
  // The device itself is unchecked here, so both the 4 and its new flag can only come from the
  // organisation below it.
  d->addChild(org);
  org->selected = true;
  EXPECT_EQ(d->calcChildrenSelectedStutas(), 4u);
  EXPECT_TRUE(d->selected);
}

TEST(RADataObject, RingCopiesAreCheckedTogetherAndQueriedOnce) {
  Node platform = node("vms", RADataObject::kCellDevice, 0, "p");
  Node first = node("cam", RADataObject::kCellChannel, 9, "p");
  // The ring has to exist before copies are inserted. With one member it lists no other copies,
  // because a node leaves itself out of its own list.
  first->makeCustomOrgRing();
  EXPECT_TRUE(first->allCustomOrgRaChls().empty());
  std::vector<Node> orgs;
  for (int i = 0; i < 3; ++i) {
    orgs.push_back(node("org" + std::to_string(i), RADataObject::kCellOrganization, 0, "p"));
    platform->addChild(orgs.back());
  }
  orgs[0]->addChild(first);
  Node second = std::make_shared<RADataObject>(), third = std::make_shared<RADataObject>();
  for (const Node &copy : {second, third}) {
    copy->copyDataObject(*first);
    // Insertion happens directly after first: second gives first, second; third then gives first,
    // third, second. The later copy therefore comes earlier in the list.
    first->insertIntoCustomOrgRing(copy);
  }
  // Third goes under the middle organisation, so the depth-first order of the tree is first,
  // third, second.
  orgs[1]->addChild(third);
  orgs[2]->addChild(second);
  EXPECT_EQ(first->allCustomOrgRaChls(), (RADataObject::Nodes{third, second}));
  // Walking forward from any copy comes back to it.
  EXPECT_EQ(second->customOrgRaChlNext.lock(), first);
  EXPECT_EQ(first->customOrgRaChlHead.lock(), second);
  // The setter reaches the other copies in the ring, whichever one it is called on.
  second->setSelected(true);
  EXPECT_TRUE(first->selected && third->selected);
  // All three copies are checked and sit in different organisations, yet the query must return the
  // channel once.
  const auto found = platform->querySubDatasWithType(RADataObject::kQuerySelChls);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], first);  // the first copy in depth-first order
  EXPECT_FALSE(first->isFilitedDuplicate);
  // Each organisation holds one checked copy, so the whole platform counts as checked, not partly.
  EXPECT_EQ(platform->calcChildrenSelectedStutas(), 4u);
  platform->selectRADataTree(false);
  EXPECT_FALSE(first->selected || second->selected || third->selected);
}

TEST(RADataObject, QueriesTakeTheirKindAndLeaveHeldChannelsInFavouriteMode) {
  Node d = device({true, false, true});
  // c3 is held by the favourites but still appears in the next three queries, because the hold
  // counts only once favourite mode is on.
  d->children[2]->isSelectedInFavorites = true;
  // Kind 0 takes all channels, 1 the unchecked and 2 the checked ones.
  EXPECT_EQ(names(d->querySubDatasWithType(0)), (std::vector<std::string>{"c1", "c2", "c3"}));
  EXPECT_EQ(names(d->querySubDatasWithType(1)), (std::vector<std::string>{"c2"}));
  EXPECT_EQ(names(d->querySubDatasWithType(2)), (std::vector<std::string>{"c1", "c3"}));
  // The mode is set on the device and must reach its children. From here c3 drops out of kinds 0
  // and 2 although it is still checked.
  d->cameraListModeFavorite(true);
  EXPECT_TRUE(d->children[1]->isFavoriteListMode);
  EXPECT_EQ(names(d->querySubDatasWithType(0)), (std::vector<std::string>{"c1", "c2"}));
  EXPECT_EQ(names(d->querySubDatasWithType(2)), (std::vector<std::string>{"c1"}));
  for (const Node &c : d->children) c->isSelectedInFavorites = true;
  EXPECT_TRUE(d->querySubDatasWithType(0).empty());
  EXPECT_TRUE(d->querySubDatasWithType(7).empty());
  // Kind 3 collects the checked favourite channels, which have their own cell type.
  Node group = node("g", RADataObject::kCellFavorites, 0, "g");
  Node fav = node("f", RADataObject::kCellFavoriteChannel, 1, "g");
  fav->selected = true;
  group->addChild(fav);
  EXPECT_EQ(group->querySubDatasWithType(3), (RADataObject::Nodes{fav}));
}

TEST(RADataObject, CheckingOnlineSkipsOfflineChildren) {
  Node d = device({false, false});
  d->children[1]->onLine = false;
  d->selectOnlineRADataTree(true);
  EXPECT_TRUE(d->selected);
  EXPECT_TRUE(d->children[0]->selected);
  EXPECT_FALSE(d->children[1]->selected);
  // The two flags are swapped so that a call which checked or cleared all children would break one
  // of the expectations below.
  d->children[1]->selected = true;
  d->children[0]->selected = false;
  d->selectSomeRADataTree();
  EXPECT_FALSE(d->children[0]->selected);
  EXPECT_TRUE(d->children[1]->selected);
}

TEST(RADataObject, PruningKeepsMatchesAndExpandsWhatLeadsToThem) {
  Node root = node("root", RADataObject::kCellDevice);
  Node org = node("org", RADataObject::kCellOrganization);
  Node hit = node("hit", RADataObject::kCellChannel, 1);
  Node miss = node("miss", RADataObject::kCellChannel, 2);
  // Pruning relies on this flag being set beforehand; it is the only node in this tree that has
  // it.
  hit->containKeyword = true;
  org->addChild(hit);
  org->addChild(miss);
  root->addChild(org);
  // A direct child of the root that neither matches nor leads to a match has to go as well.
  root->addChild(node("other", RADataObject::kCellChannel, 3));
  EXPECT_TRUE(root->filiterChildren());
  EXPECT_EQ(root->children, (RADataObject::Nodes{org}));
  EXPECT_EQ(org->children, (RADataObject::Nodes{hit}));
  EXPECT_TRUE(org->expand);
  // A matching root keeps everything and expands nothing.
  Node whole = device({false, false});
  whole->containKeyword = true;
  EXPECT_TRUE(whole->filiterChildren());
  EXPECT_EQ(whole->children.size(), 2u);
  EXPECT_FALSE(whole->expand);
  // With no match anywhere the return value is false, which tells the caller that nothing was
  // found.
  Node none = device({false});
  EXPECT_FALSE(none->filiterChildren());
}

TEST(RADataObject, IdentityGoesByDeviceAndTheKindsOwnNumber) {
  Node a = node("a", RADataObject::kCellOrganization, 0, "p1");
  Node b = node("b", RADataObject::kCellOrganization, 0, "p2");
  // Equal organisation numbers are not enough: the two nodes match only once their device ids
  // agree too.
  a->selfOrgId = b->selfOrgId = 3;
  EXPECT_FALSE(a->isSameObject(*b));
  b->deviceId = "p1";
  EXPECT_TRUE(a->isSameObject(*b));
  Node r1 = device({}), r2 = device({});
  EXPECT_TRUE(r1->isSameObject(*r2));
  // A copy takes the description and keeps its own check and expansion.
  Node fresh = device({true});
  // These flags differ from those of fresh, so they can survive the copy only if it leaves them
  // alone.
  r1->selected = true;
  r1->expand = true;
  fresh->name = "renamed";
  r1->copyDataObject(*fresh);
  EXPECT_EQ(r1->name, "renamed");
  // This compares pointers, so the copy shares the child nodes with its source instead of cloning
  // them.
  EXPECT_EQ(r1->children, fresh->children);
  EXPECT_TRUE(r1->selected && r1->expand);
}

}  // namespace
