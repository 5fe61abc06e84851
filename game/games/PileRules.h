#pragma once

#include "Card.h"

// Small predicates that the games' rules are written in.

// `lower` may lie on `upper` in a column built down in alternating colours: other colour,
// one lower.
inline bool IsAlternateDescending(const Card& upper, const Card& lower) {
  return upper.GetColor() != lower.GetColor() && upper.GetValue() == lower.GetValue() + 1;
}

// `next` continues a foundation whose top card is `top`: same suit, one higher.
inline bool IsSameSuitAscending(const Card& top, const Card& next) {
  return top.GetSuit() == next.GetSuit() && next.GetValue() == top.GetValue() + 1;
}

// `lower` may lie on `upper` in a column built down regardless of suit: one lower.
inline bool IsDescending(const Card& upper, const Card& lower) {
  return upper.GetValue() == lower.GetValue() + 1;
}

// `lower` continues a run of one suit built down from `upper`: same suit, one lower.
inline bool IsSameSuitDescending(const Card& upper, const Card& lower) {
  return upper.GetSuit() == lower.GetSuit() && IsDescending(upper, lower);
}

constexpr int kAce = 1;
constexpr int kKing = 13;
