#include "ui/menu_service.h"

#include <gtest/gtest.h>

namespace {

class MenuServiceStandIn : public ::testing::Test {
 protected:
  // Chain and log are shared by all tests, so they are reset before and after each one.
  void SetUp() override { ResetMenuServiceStandIn(); }
  void TearDown() override { ResetMenuServiceStandIn(); }
};

// Menus opened with MenuRoot as parent land at the end of the chain, so the
// latest is the top menu.
TEST_F(MenuServiceStandIn, OpenAppendsAtTheEndOfTheChainAndRecords) {
  CMenuData* first = OpenMenu(MenuType::StartMenu, MenuRoot, 0);
  CMenuData* help = OpenMenu(MenuType::ItemHelp, MenuRoot, 42);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(MenuRoot->Next, first);
  EXPECT_EQ(first->Next, help);
  EXPECT_EQ(help->Next, nullptr);
  EXPECT_EQ(help->Type, MenuType::ItemHelp);
  EXPECT_EQ(help->Parameter, 42);

  const auto& calls = MenuServiceStandInCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].type, MenuType::ItemHelp);
  // The log keeps the parent as passed, although this menu is linked behind first.
  EXPECT_EQ(calls[1].parent, MenuRoot);
  EXPECT_EQ(calls[1].parameter, 42);
}

TEST_F(MenuServiceStandIn, TypeOutsideTheTableOpensNothing) {
  // A type above or below the table returns null and leaves the chain untouched.
  EXPECT_EQ(OpenMenu(static_cast<MenuType>(50), MenuRoot, 0), nullptr);
  EXPECT_EQ(OpenMenu(static_cast<MenuType>(-1), MenuRoot, 0), nullptr);
  EXPECT_EQ(MenuRoot->Next, nullptr);
}

}  // namespace
