#pragma once
/// The program's growable array of pointer-sized slots. An id list stores the
/// ids themselves in the slots; the INI reader stores owned heap blocks.

#include <cstdint>
#include <vector>

class SlotArray {
 public:
  /// `initialSlots` null slots; the array grows by a tenth of that (at least
  /// one slot) whenever it is full. With `ownsItems`, destruction releases
  /// every non-null slot with std::free.
  explicit SlotArray(int initialSlots, bool ownsItems = false);
  ~SlotArray();

  SlotArray(const SlotArray&) = delete;
  SlotArray& operator=(const SlotArray&) = delete;

  /// Stores `item` after the last stored one, or in the first null slot once
  /// the slots are full, growing when there is none. The slot index, or -1
  /// when the array cannot grow.
  int Append(void* item);

  /// The n-th non-null slot (from 0) in slot order; null when there are fewer.
  void* Item(int n) const;

  int AppendId(int id) { return Append(reinterpret_cast<void*>(static_cast<std::intptr_t>(id))); }
  int IdAt(int n) const { return static_cast<int>(reinterpret_cast<std::intptr_t>(Item(n))); }

  /// Number of items stored (non-null slots).
  int Count() const { return itemCount; }
  int SlotCount() const { return static_cast<int>(slots.size()); }
  int GrowStep() const { return growStep; }

 private:
  std::vector<void*> slots;
  int nextSlot = 0;  // the slot after the last one stored in order
  int itemCount = 0;
  int growStep = 1;
  bool ownsItems = false;
};
