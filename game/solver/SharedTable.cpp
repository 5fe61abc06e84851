#include "SharedTable.h"

#include <bit>
#include <cstdlib>
#include <type_traits>

#include "BoardSearch.h"

namespace solver {

static_assert(std::is_trivially_destructible_v<std::atomic<uint64_t>> && sizeof(std::atomic<uint64_t>) == 8 &&
              std::atomic<uint64_t>::is_always_lock_free);

void SharedTable::Free::operator()(std::atomic<uint64_t>* slots) const { std::free(slots); }

SharedTable::SharedTable(size_t maxBytes) {
  const size_t slots = std::bit_floor(std::max<size_t>(maxBytes / sizeof(uint64_t), 2));
  // Zeroed by the system page by page as it is first touched (calloc of a large block), so a
  // search that stays small pays only for what it uses.
  void* memory = std::calloc(slots, sizeof(uint64_t));
  if (memory == nullptr) return;  // Bytes() 0: every Add answers Full
  slots_.reset(static_cast<std::atomic<uint64_t>*>(memory));
  mask_ = slots - 1;
}

uint64_t SharedTable::Kept(const Fingerprint& key) {
  // Mixed from both halves, so that the slot (its low bits) and the rest are independent.
  const uint64_t kept = (key.a ^ board_search::Rotate(key.b, 29) * board_search::kMulB) & kKeptMask;
  return kept != 0 ? kept : 1;
}

SharedTable::Added SharedTable::Add(const Fingerprint& key, int thread, Entry& entry, size_t& slotIndex) {
  if (mask_ == 0) return Added::Full;
  const uint64_t kept = Kept(key);
  const uint64_t mine = kept | (thread != 0 ? kThreadBit : 0);
  for (size_t i = StartOf(kept);; i = (i + 1) & mask_) {
    uint64_t slot = slots_[i].load(std::memory_order_relaxed);
    if (slot == 0) {
      if ((count_.load(std::memory_order_relaxed) + 1) * kFullDen > (mask_ + 1) * kFullNum) {
        entry = Find(key);
        return entry.found ? Added::Present : Added::Full;
      }
      if (slots_[i].compare_exchange_strong(slot, mine, std::memory_order_relaxed)) {
        count_.fetch_add(1, std::memory_order_relaxed);
        slotIndex = i;
        return Added::New;
      }
      // Another thread took the slot meanwhile: `slot` is what it wrote.
    }
    if ((slot & kKeptMask) == kept) {
      entry = {true, (slot & kThreadBit) != 0 ? 1 : 0, (slot & kClosedBit) != 0};
      return Added::Present;
    }
  }
}

void SharedTable::Close(size_t slot) {
  // No other thread writes a taken slot: a plain store keeps what is there.
  slots_[slot].store(slots_[slot].load(std::memory_order_relaxed) | kClosedBit, std::memory_order_relaxed);
}

void SharedTable::Prefetch(const Fingerprint& key) const {
  if (mask_ != 0) __builtin_prefetch(&slots_[StartOf(Kept(key))]);
}

SharedTable::Entry SharedTable::Find(const Fingerprint& key) const {
  if (mask_ == 0) return {};
  const uint64_t kept = Kept(key);
  // The table always keeps empty slots: the probe ends.
  for (size_t i = StartOf(kept);; i = (i + 1) & mask_) {
    const uint64_t slot = slots_[i].load(std::memory_order_relaxed);
    if (slot == 0) return {};
    if ((slot & kKeptMask) == kept) return {true, (slot & kThreadBit) != 0 ? 1 : 0, (slot & kClosedBit) != 0};
  }
}

}  // namespace solver
