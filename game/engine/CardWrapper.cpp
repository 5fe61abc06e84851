#include "CardWrapper.h"

#include "Canvas.h"
#include "Card.h"

namespace {
// Z-order values handed out by BringToFront; only their order matters. Everything runs on the
// user-interface thread.
uint64_t nextZOrder = 0;
}  // namespace

CardWrapper::CardWrapper(const ZelSolitaire::Mask* mask) : mask_(mask) {}

void CardWrapper::SetFrontUp(bool frontUp) {
  if (frontUp)
    flags_ |= wfFrontUp;
  else
    flags_ &= ~uint32_t(wfFrontUp);
}

void CardWrapper::SetMoving(bool moving) {
  if (moving)
    flags_ |= wfMoving;
  else
    flags_ &= ~uint32_t(wfMoving);
}

void CardWrapper::BringToFront() { zOrder_ = ++nextZOrder; }

void CardWrapper::PaintTo(Canvas& canvas, int x, int y) const {
  const Card* picture = GetFrontUp() ? card_ : back_;
  if (picture) picture->PaintTo(canvas, x, y);
  if (HasFlags(wfSelected)) canvas.FrameRect(Rect{x, y, x + width_, y + height_}, kRed);
}
