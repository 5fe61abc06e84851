#pragma once

#include <QRegion>

#include <cstdint>
#include <vector>

class Bitmap;
class QWidget;
struct xcb_connection_t;

// Shows parts of a bitmap straight in a widget's window on X11, past Qt's backing store: one
// PutImage per rectangle on Qt's own connection, with no paint event, no copy into the
// backing store and no wait for the server. A drag step shows the few rectangles its cards
// changed this way.
//
// A sprite (the lifted cards' faces) is sent once: the server keeps it in a pixmap, and a
// step that shows the same sprite elsewhere copies it there within the server; only the
// rest of the step's area travels.
//
// The backing store then lacks what was shown: Shown() is that area (the widget's
// coordinates), which the widget repaints the usual way when the burst is over (Qt shows its
// backing store again on an expose). A paint the widget gets meanwhile shows the bitmap as
// it is, so it never shows anything older than the window did.
//
// With the X server's RENDER extension the server can compose a step by itself (Compose):
// it keeps a layer, a pixmap of the bitmap's size that holds what lies under the lifted
// cards (sent once, in the parts a step first needs: PutLayer), and the shadow's mask (one
// byte a pixel, 255 keeping the pixel, less darkening it: each channel c becomes
// c * m / 255, rounded as Shade does). A step is then a few copies within the server, and no
// pixel travels.
//
// Begin says whether the direct way is open: only on the xcb platform, at a device pixel
// ratio of 1, for a window of depth 24 whose pixels are 32-bit words 0x??RRGGBB in the
// host's byte order (the bitmap's own layout). Elsewhere (offscreen, Wayland, HiDPI) it
// refuses, and the caller shows its changes through update(). With the environment variable
// ZEL_NO_DIRECT_DRAW set it always refuses.
class WindowBlitter {
 public:
  WindowBlitter() = default;
  ~WindowBlitter();
  WindowBlitter(const WindowBlitter&) = delete;
  WindowBlitter& operator=(const WindowBlitter&) = delete;

  // Opens a burst for `widget`, which must stay alive and shown until End. False: nothing was
  // opened and Show must not be called. `layerSize`: the size of the layer Compose needs
  // (none when empty).
  bool Begin(QWidget& widget, QSize layerSize = QSize());
  bool IsOpen() const { return gc_ != 0; }
  // Shows `region` of `bitmap` (whose pixel (0, 0) is the widget's top-left corner),
  // clipped to the widget's visible part. `sprite` (within `region`) is the sprite named by
  // `key` with its origin at `origin`: its pixels are the same as the last time the same key
  // and the same shape (relative to the origin) were shown, if there was one.
  void Show(const Bitmap& bitmap, const QRegion& region, const QRegion& sprite = QRegion(),
            QPoint origin = QPoint(), const std::vector<uintptr_t>& key = {});
  // Whether the server holds the sprite `key` of this shape (`sprite` relative to `origin`,
  // within the bitmap's `bounds`): Show then needs none of its pixels in the bitmap.
  bool HoldsSprite(const QRegion& sprite, QPoint origin, const std::vector<uintptr_t>& key,
                   const QRect& bounds) const;
  // Whether Compose is open (the server has RENDER and the layer); only while a burst is.
  bool CanCompose() const { return composeOpen_; }
  // Makes the layer of `layerSize` for `widget`'s window ahead of a burst, so that the
  // server has its memory ready. The layer's resources (not what it holds) stay from burst to
  // burst while the window and the size stay.
  void Prepare(QWidget& widget, QSize layerSize);
  bool HasLayer(QSize layerSize) const { return layer_ != 0 && layerSize_ == layerSize; }
  // The part of `region` (the bitmap's coordinates) that the layer does not hold.
  QRegion LayerLacks(const QRegion& region) const { return region - layerHeld_; }
  // Whether the layer holds all of `region`: a quick answer by whole tiles, which may be false
  // where LayerLacks would find nothing lacking (never the other way round).
  bool LayerHolds(const QRegion& region) const;
  // Sends `region` of `bitmap` to the layer.
  void PutLayer(const Bitmap& bitmap, const QRegion& region);
  // The layer no longer holds `region` (what lies there changed).
  void ForgetLayer(const QRegion& region);
  // Gives the shadow's mask of `size` (row by row, `size` pixels); kept until the size changes.
  void SetShadowMask(const std::vector<uint8_t>& mask, QSize size);
  // Shows `region` composed in the server: the layer there, darkened by the shadow's mask
  // where `shadow` (the mask's place) lies, less the sprite, which is copied to `origin`. The
  // layer must hold `region` less the sprite, and the sprite `key` of this shape must be held.
  void Compose(const QRegion& region, const QRect& shadow, const QRegion& sprite, QPoint origin,
               QSize bitmapSize);
  // Darkens one pixel 0x??RRGGBB by a mask byte as the server does.
  static uint32_t Shade(uint32_t pixel, uint32_t mask) {
    uint32_t rb = (pixel & 0xFF00FF) * mask + 0x800080;
    rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    uint32_t g = ((pixel >> 8) & 0xFF) * mask + 0x80;
    g = ((g + (g >> 8)) >> 8) & 0xFF;
    return (pixel & 0xFF000000) | rb | (g << 8);
  }
  // What the bursts since the last TakeShown showed (widget coordinates), emptied.
  QRegion TakeShown();
  // Closes the burst.
  void End();

 private:
  // Sends the rectangle `from` of `bitmap` to `to` in `drawable` (a window or pixmap), in
  // requests the server takes.
  void Put(uint32_t drawable, uint32_t gc, const Bitmap& bitmap, const QRect& from, QPoint to);
  // Adds the tiles `area` touches (within the clip) to what the bursts showed.
  void AddShown(const QRegion& area);
  // Clips the GC to the widget's visible part in the window.
  void SetClip(xcb_connection_t* connection);
  // Copies the held cards' pixmap, whose shape is `shape` (its bounding box at the pixmap's
  // corner), to the window with the shape's origin at `at`.
  void CopySprite(const QRegion& shape, QPoint at);
  // The layer's tiles (kLayerTile pixels square, on a grid through (0, 0)) touched by `area`:
  // marked held where the layer holds all of the tile within the layer, or all unmarked.
  void MarkHeldTiles(const QRegion& area);
  void UnmarkHeldTiles(const QRegion& area);
  // Opens the layer and the pictures for Compose when the server has RENDER.
  void OpenLayer(QSize size);
  void CloseLayer();
  QWidget* widget_ = nullptr;
  xcb_connection_t* connection_ = nullptr;  // Qt's, while a burst is open
  uint32_t window_ = 0;  // the top-level window's X id
  uint32_t gc_ = 0;
  uint32_t checkedWindow_ = 0;  // the window whose visual was checked, and the answer
  bool windowFits_ = false;
  QRegion clip_;  // the widget's visible part that the GC clips to (widget coordinates)
  QRegion shown_;
  // The sprite the server holds: its pixmap (0: none), size, key, and shape relative to
  // its origin; the pixmap's (0, 0) is the shape's bounding box's top-left corner.
  uint32_t pixmap_ = 0;
  QSize pixmapSize_;
  std::vector<uintptr_t> spriteKey_;
  QRegion spriteShape_;
  std::vector<uint32_t> rows_;  // one rectangle's rows, packed for a request
  // Compose's resources: the layer (0: none), its size, what it holds; the GC that draws
  // into pixmaps unclipped; the window's picture; the mask, its picture and size; black.
  uint32_t layer_ = 0;
  xcb_connection_t* layerConnection_ = nullptr;
  uint32_t layerWindow_ = 0;
  uint32_t refusedWindow_ = 0;  // a window whose server has no RENDER formats for it
  bool composeOpen_ = false;
  QSize layerSize_;
  QRegion layerHeld_;
  // One byte a tile of the layer, row by row: 1 where layerHeld_ covers the whole tile.
  std::vector<uint8_t> heldTiles_;
  int tileColumns_ = 0;
  // The widget's top-left corner in the window, while a burst is open.
  QPoint offset_;
  // The tiles a step last added to shown_ (Compose adds the same ones again only once).
  QRect lastShownTiles_;
  uint32_t pixmapGc_ = 0;
  uint32_t windowPicture_ = 0;
  uint32_t mask_ = 0;
  uint32_t maskPicture_ = 0;
  uint32_t blackPicture_ = 0;
  QSize maskSize_;
  uint32_t maskAlphaFormat_ = 0;
};
