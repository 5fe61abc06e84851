#include "Dealer.h"

namespace model {

CardId Dealer::Pick() {
  if (left_ == 0) {
    used_.fill(false);
    left_ = kDeckFaces;
  }
  uint32_t n = random_() % uint32_t(left_);
  --left_;
  for (int i = 0; i < kDeckFaces; ++i) {
    if (used_[size_t(i)]) continue;
    if (n == 0) {
      used_[size_t(i)] = true;
      return CardId(1 + i % kRanks, i / kRanks);
    }
    --n;
  }
  return {};  // not reached: left_ counts the unused faces
}

}  // namespace model
