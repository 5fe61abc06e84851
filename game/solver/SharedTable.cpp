#include "SharedTable.h"

#include <sys/mman.h>

#include <bit>
#include <cstdint>
#include <type_traits>

#include "BoardSearch.h"

namespace solver {

static_assert(std::is_trivially_destructible_v<std::atomic<uint64_t>> && sizeof(std::atomic<uint64_t>) == 8 &&
              std::atomic<uint64_t>::is_always_lock_free);

void SharedTable::Unmap::operator()(Mapping* mapping) const {
  munmap(mapping->start, mapping->bytes);
  delete mapping;
}

SharedTable::SharedTable(size_t maxBytes) {
  const size_t slots = std::bit_floor(std::max<size_t>(maxBytes / sizeof(uint64_t), 2));
  const size_t bytes = slots * sizeof(uint64_t);
  // Zeroed by the system as it is first touched, so a search that stays small pays only for what
  // it uses; in huge pages where the system allows them. Slots lie at random: with small pages,
  // almost every page would be read before it is first written, and each first write into a
  // page read before makes the system clear the other processor's record of its mapping (an
  // interrupt of the other thread each time); with huge pages that happens 512 times less often.
  const size_t mapped = bytes + kHugePage;
  void* start = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (start == MAP_FAILED) return;  // Bytes() 0: every Add answers Full
  mapping_.reset(new Mapping{start, mapped});
  void* aligned = reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(start) + kHugePage - 1) & ~(kHugePage - 1));
  madvise(aligned, bytes, MADV_HUGEPAGE);  // only a wish: without it, small pages
  slots_ = static_cast<std::atomic<uint64_t>*>(aligned);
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
      entry = EntryOf(slot);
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
    if ((slot & kKeptMask) == kept) return EntryOf(slot);
  }
}

}  // namespace solver
