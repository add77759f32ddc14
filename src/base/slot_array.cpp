/*
 * Stores pointers in order, then reuses null slots, and grows only when none is left. Reading by
 * position skips null slots, so an item's position can differ from the slot index Append returned.
 */
#include "base/slot_array.h"

#include <algorithm>
#include <cstdlib>
#include <new>

SlotArray::SlotArray(int initialSlots, bool ownsItems)
    : slots(static_cast<std::size_t>(std::max(initialSlots, 0)), nullptr),
      growStep(std::max(initialSlots / 10, 1)),
      ownsItems(ownsItems) {}

SlotArray::~SlotArray() {
  if (!ownsItems) return;
  for (void* item : slots) std::free(item);
}

int SlotArray::Append(void* item) {
  int slot = -1;
  if (nextSlot < SlotCount()) {
    slot = nextSlot++;
  } else {
    auto freeSlot = std::find(slots.begin(), slots.end(), nullptr);
    if (freeSlot != slots.end()) {
      slot = static_cast<int>(freeSlot - slots.begin());
    } else {
      try {
        slot = SlotCount();
        slots.resize(slots.size() + static_cast<std::size_t>(growStep), nullptr);
      } catch (const std::bad_alloc&) {
        return -1;
      }
      // After growing from 256 to 281 slots, the item takes slot 256 and the next goes to 257.
      nextSlot = slot + 1;
    }
  }
  slots[static_cast<std::size_t>(slot)] = item;
  // A null item, such as id 0, uses up a slot but is not counted.
  if (item) ++itemCount;
  return slot;
}

void* SlotArray::Item(int n) const {
  if (n < 0) return nullptr;
  for (void* item : slots) {
    if (item && n-- == 0) return item;
  }
  return nullptr;
}
