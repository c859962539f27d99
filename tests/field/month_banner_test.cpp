// The month banner of a new chapter.
#include "render_fixture.h"

namespace {

using MonthBannerTest = FieldRenderFixture;

TEST_F(MonthBannerTest, MonthBannerNeedsAChapterInProgress) {
  // No chapter, or a row the table lacks: no banner (and no read past it).
  for (int month : {-1, 500}) {
    GameState.CurrentMonth = month;
    MonthTitleTimer = 100;
    DrawMonthTitle();
    EXPECT_TRUE(TakeDraws().empty()) << month;
  }
  MonthTitleTimer = 0;
}

}  // namespace
