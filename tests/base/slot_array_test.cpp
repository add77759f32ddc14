/*
 * Fills arrays of pointers or ids and pins where each append lands, when the array grows and how
 * null slots are treated. Count and Item pass over null slots, while SlotCount includes them and
 * Append returns a slot index.
 */
#include "base/slot_array.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// Makes a pointer out of a number, good for comparing but not for dereferencing or freeing, so it
// belongs in non-owning arrays.
void* Tag(int n) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(n)); }

TEST(SlotArray, AppendsInOrderAndCountsItems) {
  SlotArray ids(256);
  EXPECT_EQ(ids.GrowStep(), 25);
  EXPECT_EQ(ids.AppendId(7), 0);
  EXPECT_EQ(ids.AppendId(9), 1);
  EXPECT_EQ(ids.Count(), 2);
  EXPECT_EQ(ids.IdAt(0), 7);
  EXPECT_EQ(ids.IdAt(1), 9);
  EXPECT_EQ(ids.Item(2), nullptr);
  EXPECT_EQ(ids.Item(-1), nullptr);
}

TEST(SlotArray, NthItemSkipsNullSlots) {
  SlotArray array(4);
  array.Append(Tag(1));
  array.Append(nullptr);
  array.Append(Tag(3));
  EXPECT_EQ(array.Count(), 2);
  // Tag(3) sits in slot 2 but is the second non-null item, hence index 1.
  EXPECT_EQ(array.Item(1), Tag(3));
}

TEST(SlotArray, FullArrayFillsNullSlotsBeforeGrowing) {
  SlotArray array(3);
  // A tenth of 3 rounds down to 0, so the step is raised to 1; otherwise a full array could not
  // grow.
  EXPECT_EQ(array.GrowStep(), 1);
  array.Append(Tag(1));
  array.Append(nullptr);
  array.Append(Tag(3));
  EXPECT_EQ(array.Append(Tag(4)), 1);  // the null slot
  EXPECT_EQ(array.SlotCount(), 3);
  EXPECT_EQ(array.Append(Tag(5)), 3);  // grows by one slot
  EXPECT_EQ(array.SlotCount(), 4);
  EXPECT_EQ(array.Item(1), Tag(4));
  EXPECT_EQ(array.Item(3), Tag(5));
}

TEST(SlotArray, GrowsByATenthOfItsFirstSize) {
  SlotArray array(20);
  // Twenty slots give a step of 2, so the 21st append leads to 22 slots.
  for (int i = 1; i <= 21; ++i) array.AppendId(i);
  EXPECT_EQ(array.SlotCount(), 22);
  EXPECT_EQ(array.IdAt(20), 21);
  for (int i = 22; i <= 300; ++i) array.AppendId(i);
  EXPECT_EQ(array.Count(), 300);
  EXPECT_EQ(array.IdAt(299), 300);
}

TEST(SlotArray, OwningArrayReleasesItsItems) {
  // Run under AddressSanitizer (the asan CI build) a leak here fails.
  SlotArray array(2, true);
  for (int i = 0; i < 5; ++i) {
    char* block = static_cast<char*>(std::malloc(16));
    std::strcpy(block, "entry");
    array.Append(block);
  }
  EXPECT_STREQ(static_cast<char*>(array.Item(4)), "entry");
}

}  // namespace
