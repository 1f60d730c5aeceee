// The lifeline table as a newcomer adds to it: rows that cannot clash, art that is there, and
// a row of buttons that stays even and on screen however many there are.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "screens/lifeline_table.h"
#include "screens/question_layout.h"

namespace kestrand {
namespace {

namespace layout = question_layout;

TEST(LifelineTableTest, RowsNeverShareANameKeyButtonBoxOrPlaceAndTheirArtIsThere) {
  std::set<std::string> names, boxes, pads;
  std::set<char> keys;
  std::set<int> places;
  const auto count = static_cast<int>(lifelineTable().size());
  for (const LifelineRow& row : lifelineTable()) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(names.insert(row.name).second);
    EXPECT_TRUE(boxes.insert(row.box).second);
    EXPECT_TRUE(pads.insert(row.padButton).second);
    EXPECT_TRUE(keys.insert(row.key).second);
    // Keys the bindings keep for themselves: the answers' digits and mute.
    EXPECT_TRUE(row.key >= 'a' && row.key <= 'z' && row.key != 'm');
    EXPECT_TRUE(places.insert(row.place).second);
    EXPECT_GE(row.place, 0);
    EXPECT_LT(row.place, count);
    EXPECT_GT(row.perGame, 0);
    EXPECT_GT(row.refill, 0);
    EXPECT_NE(row.act, nullptr);
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(KESTRAND_SOURCE_DIR) /
                                                 "assets" / row.image));
  }
}

TEST(LifelineTableTest, TheRowOfButtonsIsEvenCentredAndOnScreenForAnyCount) {
  constexpr float kWidth = 800;
  for (int count = 1; count <= 6; ++count) {
    SCOPED_TRACE(count);
    const float first = layout::lifelineX(kWidth, 0, count);
    const float last = layout::lifelineX(kWidth, count - 1, count);
    EXPECT_FLOAT_EQ(first + last, kWidth) << "centred";
    EXPECT_GE(first - layout::kLifelineSize / 2, 0);
    EXPECT_LE(last + layout::kLifelineSize / 2, kWidth);
    for (int place = 1; place < count; ++place) {
      const float gap =
          layout::lifelineX(kWidth, place, count) - layout::lifelineX(kWidth, place - 1, count);
      EXPECT_FLOAT_EQ(gap, (last - first) / static_cast<float>(count - 1));
      EXPECT_LE(gap, layout::kLifelineSpacing);
      EXPECT_GT(gap, layout::kLifelineSize) << "buttons never overlap";
    }
  }
  // Three fit at the full spacing, as they always stood.
  EXPECT_FLOAT_EQ(layout::lifelineX(kWidth, 0, 3), kWidth / 2 - layout::kLifelineSpacing);
}

}  // namespace
}  // namespace kestrand
