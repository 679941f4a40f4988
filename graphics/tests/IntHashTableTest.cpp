// Tests of the integer hash table with one overflow probe and its owning holder.

#include "graphics/fonts/IntHashTable.h"

#include <gtest/gtest.h>

namespace Ulvo {
namespace {

TEST(IntHashTableTest, ThirdKeyOfOneSlotReplacesTheSecond) {
  CIntHashTable table(1, 65519, 10, 7);
  // Keys 3, 13 and 23 share slot 3.
  EXPECT_EQ(table.Insert(3, 30).key, 0u);
  EXPECT_EQ(table.Insert(13, 130).key, 0u);
  CIntHashTable::SEvicted lost = table.Insert(23, 230);
  EXPECT_EQ(lost.key, 13u);
  EXPECT_EQ(lost.value, 130u);
  EXPECT_EQ(table.Lookup(3), 30u);
  EXPECT_EQ(table.Lookup(23), 230u);
  EXPECT_EQ(table.Lookup(13), 7u);
  EXPECT_EQ(table.Lookup(4), 7u);
}

TEST(IntHashTableTest, KeyFunctionAndWrappingProduct) {
  CIntHashTable table(0x80000001u, 65519, 100, 0, [](uint32_t k) { return k ^ 0xFFFFFFFFu; });
  uint32_t slot = ((0x80000001u * (5u ^ 0xFFFFFFFFu)) % 65519u) % 100u;
  EXPECT_EQ(table.GetSlot(5), slot);
  (void)table.Insert(5, 50);
  EXPECT_EQ(table.Lookup(5), 50u);
  CIntHashTable degenerate(3, 0, 0, 1);  // size and modulus 0 count as 1
  (void)degenerate.Insert(9, 90);
  EXPECT_EQ(degenerate.Lookup(9), 90u);
}

TEST(IntHashTableTest, HolderHandsOwnershipOver) {
  CIntHashTablePtr a(new CIntHashTable(1, 7, 3, 0));
  CIntHashTablePtr b(new CIntHashTable(1, 7, 3, 0));
  CIntHashTable* held = a.Get();
  b = a;  // b deletes its own table and owns a's
  EXPECT_EQ(b.Get(), held);
  EXPECT_TRUE(b.Owns());
  EXPECT_FALSE(a.Owns());
  EXPECT_EQ(a.Get(), held);
  a = b;  // same table: a takes ownership back, nothing is deleted
  EXPECT_TRUE(a.Owns());
  EXPECT_FALSE(b.Owns());
  b = b;
  EXPECT_EQ(b.Get(), held);
}

}  // namespace
}  // namespace Ulvo
