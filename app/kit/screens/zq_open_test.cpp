#include "app/kit/screens/zq_open.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/kit/screens/kit_screens.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "platform/ui/registry.h"

using platform::ui::ViewController;

namespace {

enum class Side { Left, Right };

// Inputs of screens the test makes up: one the table routes, one it does
// not, and one whose screen depends on what it holds.
struct RoutedInput {
  static constexpr const char *kIdentifier = "ZQAlarmSettingViewController";
  int count = 0;
  std::string describe() const { return "count " + std::to_string(count); }
};
struct UnroutedInput {
  static constexpr const char *kIdentifier = "ZQNoSuchViewController";
  Side side = Side::Left;
};
struct SidedInput {
  Side side = Side::Left;
  std::string identifier() const {
    return side == Side::Left ? "ZQAlarmSettingViewController" : "ZQNoSuchViewController";
  }
};

class Taker : public ZQBaseViewController, public ZQOpensWith<RoutedInput> {
 public:
  void openWith(const RoutedInput &input) override { taken = input.count; }
  int taken = -1;
};

class OpenTest : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    registerKitScreens();
  }
  platform::ui::ScreenRegistry::Scoped registrations;
};

TEST_F(OpenTest, TheScreenTakesItsInputAndAStandInKeepsIt) {
  // Not registered: the table's stand-in keeps the input and shows it.
  std::unique_ptr<ViewController> stub(ZQOpen(RoutedInput{3}));
  ASSERT_TRUE(stub);
  EXPECT_TRUE(ZQStoryboard::isStub(stub.get()));
  EXPECT_EQ(stub->identifier(), "ZQAlarmSettingViewController");
  ASSERT_TRUE(zqInputOf<RoutedInput>(stub.get()));
  EXPECT_EQ(zqInputOf<RoutedInput>(stub.get())->count, 3);
  EXPECT_FALSE(zqInputOf<UnroutedInput>(stub.get())) << "only the kind it was handed";
  auto *shown = dynamic_cast<ZQStubViewController *>(stub.get());
  ASSERT_TRUE(shown);
  shown->loadViewIfNeeded();
  EXPECT_TRUE(shown->inputsLabel()->text().contains("count 3"));

  // Registered: the screen itself takes it.
  platform::ui::ScreenRegistry::add("ZQAlarmSettingViewController", [] { return new Taker; });
  std::unique_ptr<ViewController> real(ZQOpen(RoutedInput{5}));
  auto *taker = dynamic_cast<Taker *>(real.get());
  ASSERT_TRUE(taker);
  EXPECT_EQ(taker->taken, 5);
  ASSERT_TRUE(zqInputOf<RoutedInput>(real.get())) << "the opener's tests read what it took";
  EXPECT_EQ(zqInputOf<RoutedInput>(real.get())->count, 5);
  EXPECT_FALSE(ZQStoryboard::keptInput(real.get())) << "no stand-in keeps anything";
}

TEST_F(OpenTest, AScreenOutsideTheTableComesOnlyAsAStandInWhenAsked) {
  EXPECT_EQ(ZQOpen(UnroutedInput{}), nullptr);
  std::unique_ptr<ViewController> stub(ZQOpenOrStandIn(UnroutedInput{Side::Right}));
  ASSERT_TRUE(stub);
  EXPECT_EQ(stub->identifier(), "ZQNoSuchViewController");
  ASSERT_TRUE(zqInputOf<UnroutedInput>(stub.get()));
  EXPECT_EQ(zqInputOf<UnroutedInput>(stub.get())->side, Side::Right);
}

TEST_F(OpenTest, AnInputMayNameItsScreenByWhatItHolds) {
  const struct {
    Side side;
    const char *identifier;
  } cases[] = {{Side::Left, "ZQAlarmSettingViewController"},
               {Side::Right, "ZQNoSuchViewController"}};
  for (const auto &c : cases) {
    std::unique_ptr<ViewController> screen(ZQOpenOrStandIn(SidedInput{c.side}));
    ASSERT_TRUE(screen) << c.identifier;
    EXPECT_EQ(screen->identifier(), c.identifier);
    ASSERT_TRUE(zqInputOf<SidedInput>(screen.get())) << c.identifier;
    EXPECT_EQ(zqInputOf<SidedInput>(screen.get())->side, c.side);
  }
}

TEST_F(OpenTest, AStackHandsTheInputToItsRoot) {
  platform::ui::ScreenRegistry::add("ZQAlarmSettingViewController", [] {
    auto *stack = new ZQBaseNavigationController;
    stack->pushViewController(new Taker, false);
    return stack;
  });
  std::unique_ptr<ViewController> screen(ZQOpen(RoutedInput{7}));
  auto *stack = dynamic_cast<platform::ui::NavigationController *>(screen.get());
  ASSERT_TRUE(stack);
  auto *taker = dynamic_cast<Taker *>(stack->viewControllers().first());
  ASSERT_TRUE(taker);
  EXPECT_EQ(taker->taken, 7);
}

}  // namespace
