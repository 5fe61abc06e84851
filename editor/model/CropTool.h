#pragma once

#include <string>

#include "Bitmap.h"

// The crop tool of the editor's preview: a rectangle with the card's proportions (176 wide to
// 260 high) that the user starts by pressing outside it, resizes by dragging a corner, moves
// by dragging its inside and removes with Escape. All coordinates are pixels of the previewed
// picture, which is shown at its own size.
//
// The rectangle has an anchor (left, top) and an extent (width, height) and spans the columns
// left ... left + width - 1 and the rows top ... top + height - 1 for either sign of the
// extent; the extent is negative only while a corner drag has flipped the anchor.
//
// The rectangle is drawn into the preview bitmap with XOR, so drawing it again erases it;
// every change erases the old drawing, changes the state and draws again. Each pixel of one
// drawing (outline and four 8 x 8 handle squares) is XORed once.
class CropTool {
 public:
  static constexpr int kCardWidth = 176;
  static constexpr int kCardHeight = 260;
  static constexpr int kCornerReach = 4;  // a corner is hit within 4 pixels both ways
  static constexpr int kHandleSize = 8;
  static constexpr uint32_t kPen = kWhite;

  enum class Mode { Idle, Resizing, Moving };
  // What the pointer rests on while idle; the window shows a cursor and a hint for it.
  enum class Hover {
    Nothing,
    ResizeRising,   // top-right or bottom-left corner: the resize cursor slanting up to the right
    ResizeFalling,  // top-left or bottom-right corner: the resize cursor slanting down to the right
    Move,           // inside the rectangle
  };
  enum class Release { Nothing, Resized, Moved };

  // The bitmap the rectangle is drawn on, not owned; it must stay alive and keep its size
  // while set. Setting a bitmap forgets any rectangle without drawing (the new picture has
  // none on it) and returns to idle. nullptr or an empty bitmap: mouse events do nothing.
  void SetPreview(Bitmap* preview);

  bool IsShown() const { return shown_; }
  Mode GetMode() const { return mode_; }
  int GetLeft() const { return left_; }
  int GetTop() const { return top_; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }

  // Erases the rectangle and hides it (Escape, another picture); returns whether one was shown.
  bool Remove();
  // Shows the rectangle (left, top, width, height), for a record whose crop is in force.
  void Show(int left, int top, int width, int height);
  // Crop applies the rectangle only when it is shown and covers at least one pixel.
  bool CanCrop() const { return shown_ && width_ != 0 && height_ != 0; }

  void MouseDown(int x, int y);
  // Resizes or moves while a drag is on; when idle, reports what the pointer rests on.
  Hover MouseMove(int x, int y);
  // Ends a drag: after resizing the extent is made positive again. Returns which drag ended.
  Release MouseUp();

  // Hit tests; false while no rectangle is shown.
  enum class Corner { None, TopLeft, TopRight, BottomRight, BottomLeft };
  Corner CornerAt(int x, int y) const;
  bool IsInside(int x, int y) const;

  // The status bar's hint for a hover: "Click to resize the crop rectangle...",
  // "Click to move the crop rectangle..." or empty.
  static std::string HoverHint(Hover hover);

 private:
  bool HasPicture() const { return preview_ && !preview_->IsEmpty(); }
  int PictureWidth() const { return preview_->GetWidth(); }
  int PictureHeight() const { return preview_->GetHeight(); }
  void Toggle();  // XORs one drawing of the current rectangle into the preview
  void FlipHorizontally();
  void FlipVertically();
  void Resize(int x, int y);
  void Move(int x, int y);

  Bitmap* preview_ = nullptr;
  bool shown_ = false;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  Mode mode_ = Mode::Idle;
  int lastX_ = 0;
  int lastY_ = 0;
};
