/*
 * Sends rectangles of a 32-bit bitmap straight into a widget's X11 top-level window over Qt's own
 * xcb connection, so no paint event runs. Begin checks the platform and the window's visual, then
 * makes a GC clipped to the widget's visible part; Show, Compose, PutLayer and SetShadowMask need
 * that burst to be open, and End closes it. Show puts pixels and keeps one sprite in a server
 * pixmap for later copies. When RENDER formats exist, OpenLayer keeps a layer pixmap, a window
 * picture and a black fill; across bursts Compose then draws from the layer and an alpha mask
 * without sending pixels. Each step adds its area in tiles to shown_, which TakeShown hands out
 * and empties.
 */
#include "WindowBlitter.h"

#include "Bitmap.h"
#include "CoveringTiles.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtEndian>

#include <xcb/render.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The pixel layout of the table's bitmap: 32-bit words 0x??RRGGBB.
constexpr int kDepth = 24;
constexpr int kBitsPerPixel = 32;
constexpr uint32_t kRedMask = 0xFF0000;
constexpr uint32_t kGreenMask = 0x00FF00;
constexpr uint32_t kBlueMask = 0x0000FF;
// The grid on which the area shown grows (CoveringTiles).
constexpr int kShownTile = 32;
// The grid by which the layer's held part is known at a glance (LayerHolds).
constexpr int kLayerTile = 32;
// Room for a PutImage request's header within the server's longest request.
constexpr size_t kPutHeaderBytes = 64;

// Null makes Begin refuse. That happens when the environment variable is set (read once, into a
// static), when the platform is not xcb, or when Qt gives no X11 interface.
xcb_connection_t* Connection() {
  static const bool refused = qEnvironmentVariableIsSet("ZEL_NO_DIRECT_DRAW");
  if (refused || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// Whether the server takes 32-bit words in the host's byte order for depth 24.
bool ServerTakesHostWords(xcb_connection_t* connection) {
  // Put sends the bitmap's words unchanged, so the server must take images in the host's byte
  // order. The first depth-24 pixmap format the server lists then decides whether it is 32 bits a
  // pixel. With no depth-24 format at all, the answer is false.
  const xcb_setup_t* setup = xcb_get_setup(connection);
  const auto hostOrder = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? XCB_IMAGE_ORDER_LSB_FIRST
                                                                        : XCB_IMAGE_ORDER_MSB_FIRST;
  if (setup->image_byte_order != hostOrder) return false;
  for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
       xcb_format_next(&formats)) {
    if (formats.data->depth == kDepth) return formats.data->bits_per_pixel == kBitsPerPixel;
  }
  return false;
}

// Whether `window` is of depth 24 with a TrueColor visual of the bitmap's masks.
bool WindowTakesBitmap(xcb_connection_t* connection, xcb_window_t window) {
  // Either reply may be null on error; both are freed below in every case. A visual found with the
  // wrong class or masks leaves fits false, and the search goes on through later depths and
  // screens.
  xcb_get_window_attributes_reply_t* attributes =
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
  xcb_get_geometry_reply_t* geometry =
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
  bool fits = false;
  if (attributes && geometry && geometry->depth == kDepth) {
    const xcb_visualid_t visual = attributes->visual;
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem && !fits;
         xcb_screen_next(&screens)) {
      for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem && !fits;
           xcb_depth_next(&depths)) {
        if (depths.data->depth != kDepth) continue;
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals)) {
          const xcb_visualtype_t& v = *visuals.data;
          if (v.visual_id != visual) continue;
          fits = v._class == XCB_VISUAL_CLASS_TRUE_COLOR && v.red_mask == kRedMask &&
                 v.green_mask == kGreenMask && v.blue_mask == kBlueMask;
          break;
        }
      }
    }
  }
  std::free(attributes);
  std::free(geometry);
  // The window's visual and the server's image format must both match the bitmap's layout.
  return fits && ServerTakesHostWords(connection);
}

// RENDER's picture formats for a window of `visual` and for an 8-bit alpha mask, when the
// server has the extension; asked once per connection.
struct RenderFormats {
  xcb_render_pictformat_t window = 0;
  xcb_render_pictformat_t alpha = 0;
};

// The replies are cached in statics per connection, and a new connection frees the old reply. When
// RENDER is missing, formats stays null, so later calls on the same connection return zeros
// without asking the server again.
RenderFormats FindRenderFormats(xcb_connection_t* connection, xcb_visualid_t visual) {
  static xcb_connection_t* askedOn = nullptr;
  static xcb_render_query_pict_formats_reply_t* formats = nullptr;
  if (askedOn != connection) {
    std::free(formats);
    formats = nullptr;
    askedOn = connection;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_render_id);
    if (!extension || !extension->present) return {};
    // The version reply is only waited for and freed; the picture formats are asked for after it.
    std::free(xcb_render_query_version_reply(connection, xcb_render_query_version(connection, 0, 11), nullptr));
    formats = xcb_render_query_pict_formats_reply(connection, xcb_render_query_pict_formats(connection),
                                                  nullptr);
  }
  RenderFormats found;
  if (!formats) return found;
  for (auto screens = xcb_render_query_pict_formats_screens_iterator(formats); screens.rem;
       xcb_render_pictscreen_next(&screens)) {
    for (auto depths = xcb_render_pictscreen_depths_iterator(screens.data); depths.rem;
         xcb_render_pictdepth_next(&depths)) {
      for (auto visuals = xcb_render_pictdepth_visuals_iterator(depths.data); visuals.rem;
           xcb_render_pictvisual_next(&visuals)) {
        // If several screens or depths list the visual, the last match wins. A zero result means
        // none was found.
        if (visuals.data->visual == visual) found.window = visuals.data->format;
      }
    }
  }
  for (auto infos = xcb_render_query_pict_formats_formats_iterator(formats); infos.rem;
       xcb_render_pictforminfo_next(&infos)) {
    const xcb_render_pictforminfo_t& info = *infos.data;
    // This is a direct format of depth 8 with alpha bits only, and the last one listed is kept.
    // OpenLayer treats a zero here as having no RENDER.
    if (info.type == XCB_RENDER_PICT_TYPE_DIRECT && info.depth == 8 && info.direct.alpha_mask == 0xFF &&
        info.direct.red_mask == 0 && info.direct.green_mask == 0 && info.direct.blue_mask == 0) {
      found.alpha = info.id;
    }
  }
  return found;
}

// Bytes a row of `width` pixels of `depth` takes in a ZPixmap image, by the server's padding.
size_t ImageRowBytes(xcb_connection_t* connection, int depth, int width) {
  for (auto formats = xcb_setup_pixmap_formats_iterator(xcb_get_setup(connection)); formats.rem;
       xcb_format_next(&formats)) {
    if (formats.data->depth != depth) continue;
    const size_t bits = size_t(width) * formats.data->bits_per_pixel;
    const size_t pad = formats.data->scanline_pad;
    // Bits are rounded up to the scanline pad and then turned into bytes. For example, depth 8, 8
    // bits a pixel, pad 32 and width 101 give 808 bits, which round to 832 bits, or 104 bytes.
    // Width 100 gives exactly 100 bytes.
    return (bits + pad - 1) / pad * pad / 8;
  }
  return 0;
}

}  // namespace

// The burst is closed first. CloseLayer then frees the layer on its own connection, because End
// has already cleared connection_.
WindowBlitter::~WindowBlitter() {
  End();
  CloseLayer();
}

bool WindowBlitter::Begin(QWidget& widget, QSize layerSize) {
  // An open burst is closed first, so a second Begin does not leave its GC behind.
  End();
  if (widget.devicePixelRatioF() != 1.0 || !widget.isVisible()) return false;
  QWindow* top = widget.window()->windowHandle();
  // A window already checked and found unfit is refused without any round trip to the server.
  if (!top || (top->winId() == checkedWindow_ && !windowFits_)) return false;
  xcb_connection_t* connection = Connection();
  if (!connection) return false;
  const auto window = xcb_window_t(top->winId());
  // The visual check costs two round trips, so its answer is kept for each window id.
  if (window != checkedWindow_) {
    windowFits_ = WindowTakesBitmap(connection, window);
    checkedWindow_ = window;
  }
  if (!windowFits_) return false;
  widget_ = &widget;
  connection_ = connection;
  window_ = window;
  gc_ = xcb_generate_id(connection);
  // No GraphicsExpose or NoExpose event after each copy: every event wakes Qt's event reader.
  const uint32_t noExposures = 0;
  xcb_create_gc(connection, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
  // Only the widget's own unobscured pixels: never over a sibling or a child.
  clip_ = widget.visibleRegion() & widget.rect();
  offset_ = widget.mapTo(widget.window(), QPoint(0, 0));
  // Cleared so that the burst's first single-rectangle step always adds its tiles to shown_.
  lastShownTiles_ = QRect();
  SetClip(connection);
  // The layer and its pictures come only when a size is given. A server without RENDER still lets
  // the burst open, with CanCompose false.
  if (!layerSize.isEmpty()) OpenLayer(layerSize);
  return true;
}

void WindowBlitter::OpenLayer(QSize size) {
  xcb_connection_t* connection = connection_;
  // An existing layer is kept only for the same window, size and connection; anything else frees
  // it and makes a new one.
  if (layer_ && (layerWindow_ != window_ || layerSize_ != size || layerConnection_ != connection)) {
    CloseLayer();
  }
  if (!layer_) {
    // A window that once lacked RENDER formats is not asked again.
    if (refusedWindow_ == window_) return;
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window_), nullptr);
    const RenderFormats formats =
        attributes ? FindRenderFormats(connection, attributes->visual) : RenderFormats();
    std::free(attributes);
    if (!formats.window || !formats.alpha) {
      refusedWindow_ = window_;
      return;
    }
    layerConnection_ = connection;
    layerWindow_ = window_;
    layerSize_ = size;
    layer_ = xcb_generate_id(connection);
    xcb_create_pixmap(connection, kDepth, layer_, window_, uint16_t(size.width()), uint16_t(size.height()));
    const uint32_t noExposures = 0;
    pixmapGc_ = xcb_generate_id(connection);
    xcb_create_gc(connection, pixmapGc_, layer_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    windowPicture_ = xcb_generate_id(connection);
    xcb_render_create_picture(connection, windowPicture_, window_, formats.window, 0, nullptr);
    maskAlphaFormat_ = formats.alpha;
    blackPicture_ = xcb_generate_id(connection);
    // Opaque black, so OVER with the mask's alpha a scales each channel c to c·(255−a)/255.
    xcb_render_create_solid_fill(connection, blackPicture_, xcb_render_color_t{0, 0, 0, 0xFFFF});
  }
  // The window's picture clips as the GC does.
  const QPoint offset = widget_->mapTo(widget_->window(), QPoint(0, 0));
  std::vector<xcb_rectangle_t> rects;
  for (const QRect& r : clip_) {
    rects.push_back(xcb_rectangle_t{int16_t(r.x() + offset.x()), int16_t(r.y() + offset.y()),
                                    uint16_t(r.width()), uint16_t(r.height())});
  }
  xcb_render_set_picture_clip_rectangles(connection, windowPicture_, 0, 0, uint32_t(rects.size()),
                                         rects.data());
  // The holdings are reset even when the layer is kept. Each burst therefore sends the parts it
  // needs again through PutLayer. For example, a size of 1000×700 gives 32 columns and 22 rows, or
  // 704 tile bytes.
  layerHeld_ = QRegion();
  tileColumns_ = (size.width() + kLayerTile - 1) / kLayerTile;
  heldTiles_.assign(size_t(tileColumns_) * size_t((size.height() + kLayerTile - 1) / kLayerTile), 0);
  // composeOpen_ becomes true only here, after the clip and tiles are ready.
  composeOpen_ = true;
}

void WindowBlitter::Prepare(QWidget& widget, QSize layerSize) {
  // Nothing happens during a burst, when a layer of this size already exists, or when Begin
  // refuses.
  if (IsOpen() || HasLayer(layerSize) || !Begin(widget, layerSize)) return;
  if (layer_) {
    // The server's memory for the layer, taken now rather than at the first drag's steps.
    const xcb_rectangle_t all{0, 0, uint16_t(layerSize.width()), uint16_t(layerSize.height())};
    // The layer is filled with the GC's default foreground. Its contents don't matter, because End
    // leaves nothing marked as held.
    xcb_poly_fill_rectangle(connection_, layer_, pixmapGc_, 1, &all);
  }
  End();
}

void WindowBlitter::CloseLayer() {
  // This uses the layer's own connection, because connection_ may already be null here (as in the
  // destructor).
  xcb_connection_t* connection = layerConnection_;
  if (!layer_) return;
  if (maskPicture_) xcb_render_free_picture(connection, maskPicture_);
  if (mask_) xcb_free_pixmap(connection, mask_);
  xcb_render_free_picture(connection, windowPicture_);
  xcb_render_free_picture(connection, blackPicture_);
  xcb_free_gc(connection, pixmapGc_);
  xcb_free_pixmap(connection, layer_);
  // The flush sends the frees now instead of leaving them queued. refusedWindow_ and layerWindow_
  // keep their values.
  xcb_flush(connection);
  maskPicture_ = mask_ = windowPicture_ = blackPicture_ = pixmapGc_ = layer_ = 0;
  maskSize_ = QSize();
  layerHeld_ = QRegion();
  heldTiles_.clear();
  composeOpen_ = false;
}

void WindowBlitter::PutLayer(const Bitmap& bitmap, const QRegion& region) {
  if (!composeOpen_) return;
  // The area is clipped to both the layer and the bitmap. Layer coordinates are the bitmap's
  // coordinates, so each rectangle goes to its own place.
  const QRegion area = region & QRect(QPoint(0, 0), layerSize_) & QRect(0, 0, bitmap.GetWidth(), bitmap.GetHeight());
  for (const QRect& r : area) Put(layer_, pixmapGc_, bitmap, r, r.topLeft());
  // layerHeld_ must grow before MarkHeldTiles, which tests each tile against it.
  layerHeld_ += area;
  MarkHeldTiles(area);
}

void WindowBlitter::ForgetLayer(const QRegion& region) {
  // This works even outside a burst. A partly forgotten tile can no longer be wholly held, so its
  // mark is cleared.
  layerHeld_ -= region;
  UnmarkHeldTiles(region);
}

namespace {

// The range of tiles of `size` pixels that `r` touches, within `columns` x `rows` tiles.
struct TileRange {
  int left, top, right, bottom;  // inclusive; empty when right < left or bottom < top
};

TileRange TilesOf(const QRect& r, int size, int columns, int rows) {
  // Division truncates, and the results are clamped to the grid. For example, the rectangle from
  // (40,10) to (100,31) with size 32 gives columns 1–3 and row 0. A rectangle wholly to the right
  // of the grid gives left > right, which is an empty range.
  return TileRange{std::max(0, r.left() / size), std::max(0, r.top() / size),
                   std::min(columns - 1, r.right() / size), std::min(rows - 1, r.bottom() / size)};
}

}  // namespace

void WindowBlitter::MarkHeldTiles(const QRegion& area) {
  if (tileColumns_ <= 0) return;
  const int rows = int(heldTiles_.size()) / tileColumns_;
  const QRect layer(QPoint(0, 0), layerSize_);
  for (const QRect& r : area) {
    // PutLayer's area is clipped to the layer, so it never reaches above or left of the origin.
    if (r.left() < 0 || r.top() < 0) continue;
    const TileRange t = TilesOf(r, kLayerTile, tileColumns_, rows);
    for (int y = t.top; y <= t.bottom; ++y) {
      for (int x = t.left; x <= t.right; ++x) {
        uint8_t& held = heldTiles_[size_t(y) * size_t(tileColumns_) + size_t(x)];
        // A tile already marked skips the region subtraction, which is the costly part.
        if (held) continue;
        // Edge tiles are clipped to the layer, so a partial tile can still be marked. For example,
        // a layer 1000 pixels wide has a last column from 992 to 999.
        const QRect tile = QRect(x * kLayerTile, y * kLayerTile, kLayerTile, kLayerTile) & layer;
        held = (QRegion(tile) - layerHeld_).isEmpty() ? 1 : 0;
      }
    }
  }
}

void WindowBlitter::UnmarkHeldTiles(const QRegion& area) {
  if (tileColumns_ <= 0) return;
  const int rows = int(heldTiles_.size()) / tileColumns_;
  for (const QRect& r : area) {
    // Clipping to the layer first keeps the tile indices inside heldTiles_.
    const TileRange t = TilesOf(r.intersected(QRect(QPoint(0, 0), layerSize_)), kLayerTile, tileColumns_, rows);
    for (int y = t.top; y <= t.bottom; ++y) {
      for (int x = t.left; x <= t.right; ++x) heldTiles_[size_t(y) * size_t(tileColumns_) + size_t(x)] = 0;
    }
  }
}

bool WindowBlitter::LayerHolds(const QRegion& region) const {
  // Before any layer has been opened, only an empty region counts as held.
  if (tileColumns_ <= 0) return region.isEmpty();
  const int rows = int(heldTiles_.size()) / tileColumns_;
  const QRect layer(QPoint(0, 0), layerSize_);
  for (const QRect& r : region) {
    // Any rectangle reaching outside the layer fails at once. Otherwise every tile it touches must
    // be marked, and a tile is marked only when wholly held, so a true answer is never wrong.
    if (!layer.contains(r)) return false;
    const TileRange t = TilesOf(r, kLayerTile, tileColumns_, rows);
    for (int y = t.top; y <= t.bottom; ++y) {
      for (int x = t.left; x <= t.right; ++x) {
        if (!heldTiles_[size_t(y) * size_t(tileColumns_) + size_t(x)]) return false;
      }
    }
  }
  return true;
}

void WindowBlitter::SetShadowMask(const std::vector<uint8_t>& mask, QSize size) {
  // A mask of the current size is not sent again, even if its bytes differ. An empty size is
  // ignored.
  if (!composeOpen_ || size == maskSize_ || size.isEmpty()) return;
  xcb_connection_t* connection = connection_;
  if (maskPicture_) xcb_render_free_picture(connection, maskPicture_);
  if (mask_) xcb_free_pixmap(connection, mask_);
  mask_ = xcb_generate_id(connection);
  xcb_create_pixmap(connection, 8, mask_, window_, uint16_t(size.width()), uint16_t(size.height()));
  const uint32_t noExposures = 0;
  const uint32_t gc = xcb_generate_id(connection);
  xcb_create_gc(connection, gc, mask_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
  const size_t rowBytes = ImageRowBytes(connection, 8, size.width());
  // Request length is in 4-byte units. For example, 65535 units give 262140 bytes, less 64 for the
  // header, so with rows of 400 bytes each put carries 655 rows.
  const size_t maxBytes = size_t(xcb_get_maximum_request_length(connection)) * 4 - kPutHeaderBytes;
  const int rowsPerPut = std::max(1, int(maxBytes / rowBytes));
  std::vector<uint8_t> rows;
  for (int top = 0; top < size.height(); top += rowsPerPut) {
    const int count = std::min(rowsPerPut, size.height() - top);
    // Each row is padded to the server's row length, and the padding is zero.
    rows.assign(rowBytes * size_t(count), 0);
    for (int y = 0; y < count; ++y) {
      // The server's mask is the darkness: 255 less the part kept.
      const uint8_t* from = mask.data() + size_t(top + y) * size_t(size.width());
      uint8_t* to = rows.data() + size_t(y) * rowBytes;
      // The caller's 255 (keep) becomes alpha 0, and 0 becomes full black. OVER black then gives
      // c·m/255, matching Shade.
      for (int x = 0; x < size.width(); ++x) to[x] = uint8_t(255 - from[x]);
    }
    xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, mask_, gc, uint16_t(size.width()),
                  uint16_t(count), 0, int16_t(top), 0, 8, uint32_t(rows.size()), rows.data());
  }
  xcb_free_gc(connection, gc);
  maskPicture_ = xcb_generate_id(connection);
  xcb_render_create_picture(connection, maskPicture_, mask_, maskAlphaFormat_, 0, nullptr);
  maskSize_ = size;
}

void WindowBlitter::Compose(const QRegion& region, const QRect& shadow, const QRegion& sprite,
                            QPoint origin, QSize bitmapSize) {
  // Layer, window and bitmap coordinates differ only by offset_: the layer is at bitmap
  // coordinates, and the widget's corner is at offset_ in the window.
  xcb_connection_t* connection = connection_;
  if (!composeOpen_) return;
  const QRect bounds(QPoint(0, 0), bitmapSize);
  const QRegion area = region & clip_ & bounds;
  if (area.isEmpty()) return;
  const QPoint offset = offset_;
  const QRegion under = area - sprite;
  for (const QRect& r : under) {
    const QPoint to = r.topLeft() + offset;
    xcb_copy_area(connection, layer_, window_, gc_, int16_t(r.x()), int16_t(r.y()), int16_t(to.x()),
                  int16_t(to.y()), uint16_t(r.width()), uint16_t(r.height()));
  }
  // The shadow is drawn only when its rectangle has the mask's size. The mask's source point is
  // each rectangle's place relative to the shadow's corner.
  if (maskPicture_ && shadow.size() == maskSize_) {
    // Black through the mask's darkness over what was just copied: one of the server's
    // quickest operations, and the same rounding as Shade.
    for (const QRect& r : under & shadow) {
      const QPoint to = r.topLeft() + offset;
      xcb_render_composite(connection, XCB_RENDER_PICT_OP_OVER, blackPicture_, maskPicture_,
                           windowPicture_, 0, 0, int16_t(r.x() - shadow.x()),
                           int16_t(r.y() - shadow.y()), int16_t(to.x()), int16_t(to.y()),
                           uint16_t(r.width()), uint16_t(r.height()));
    }
  }
  // The sprite comes from the shape Show last sent, not from `sprite`, so the caller must first
  // check HoldsSprite. Only the GC's clip limits this copy.
  CopySprite(spriteShape_, origin + offset);
  // The flush makes the step reach the server now, without waiting for Qt to flush its connection.
  xcb_flush(connection);
  AddShown(area);
}

void WindowBlitter::AddShown(const QRegion& area) {
  // Steps of a drag mostly show the same tiles as the one before.
  if (area.rectCount() == 1) {
    // When a single-rectangle step covers the same tile rectangle as the last one, the region
    // union is skipped.
    const QRect tiles = CoveringTileRect(area.boundingRect(), kShownTile);
    if (tiles == lastShownTiles_) return;
    lastShownTiles_ = tiles;
  } else {
    // A step with several rectangles resets the memory, so the next step is always added.
    lastShownTiles_ = QRect();
  }
  shown_ += CoveringTiles(area, kShownTile) & clip_;
}

void WindowBlitter::Put(uint32_t drawable, uint32_t gc, const Bitmap& bitmap, const QRect& from,
                        QPoint to) {
  xcb_connection_t* connection = connection_;
  // The longest request the server takes, less the request's own header.
  const size_t maxBytes = size_t(xcb_get_maximum_request_length(connection)) * 4 - kPutHeaderBytes;
  const size_t rowBytes = size_t(from.width()) * 4;
  // A row longer than the limit still goes alone, one row per request.
  const int rowsPerPut = std::max(1, int(maxBytes / rowBytes));
  for (int top = from.top(); top <= from.bottom(); top += rowsPerPut) {
    const int rows = std::min(rowsPerPut, from.bottom() + 1 - top);
    // rows_ is reused across calls. Each row of `from` is packed without padding, because 4-byte
    // pixels already meet any 32-bit pad.
    rows_.resize(size_t(from.width()) * size_t(rows));
    for (int y = 0; y < rows; ++y) {
      std::memcpy(rows_.data() + size_t(y) * size_t(from.width()), bitmap.Row(top + y) + from.left(),
                  rowBytes);
    }
    xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, gc, uint16_t(from.width()),
                  uint16_t(rows), int16_t(to.x()), int16_t(to.y() + top - from.top()), 0, kDepth,
                  uint32_t(rowBytes * size_t(rows)), reinterpret_cast<const uint8_t*>(rows_.data()));
  }
}

void WindowBlitter::Show(const Bitmap& bitmap, const QRegion& region, const QRegion& sprite,
                         QPoint origin, const std::vector<uintptr_t>& key) {
  xcb_connection_t* connection = connection_;
  // With no burst open there is no GC, so nothing is drawn.
  if (!gc_) return;
  const QRect bounds(0, 0, bitmap.GetWidth(), bitmap.GetHeight());
  const QRegion area = region & clip_ & bounds;
  if (area.isEmpty()) return;
  const QPoint offset = offset_;
  // The shape is relative to the sprite's origin, so the same cards shown somewhere else compare
  // equal.
  const QRegion shape = (sprite & bounds).translated(-origin);
  const QRect box = shape.boundingRect();
  if (!shape.isEmpty() && !HoldsSprite(sprite, origin, key, bounds)) {
    // The pixmap is made again only when the sprite's bounding box changes size.
    if (pixmap_ && pixmapSize_ != box.size()) {
      xcb_free_pixmap(connection, pixmap_);
      pixmap_ = 0;
    }
    if (!pixmap_) {
      pixmap_ = xcb_generate_id(connection);
      xcb_create_pixmap(connection, kDepth, pixmap_, window_, uint16_t(box.width()),
                        uint16_t(box.height()));
      pixmapSize_ = box.size();
    }
    // pixmapGc_ exists only after a layer was opened, and it is unclipped. Otherwise the window
    // GC's clip is lifted for the pixmap and set again afterwards.
    if (pixmapGc_) {
      Put(pixmap_, pixmapGc_, bitmap, box.translated(origin), QPoint(0, 0));
    } else {
      // The GC clips to the window's part of the widget: not for the pixmap.
      const uint32_t noClip = XCB_NONE;
      xcb_change_gc(connection, gc_, XCB_GC_CLIP_MASK, &noClip);
      Put(pixmap_, gc_, bitmap, box.translated(origin), QPoint(0, 0));
      SetClip(connection);
    }
    spriteKey_ = key;
    spriteShape_ = shape;
  }
  // Only the area outside the sprite travels. The sprite is copied whole within the server and
  // limited only by the GC clip, not by `region`.
  for (const QRect& r : area - sprite) Put(window_, gc_, bitmap, r, r.topLeft() + offset);
  CopySprite(shape, origin + offset);
  xcb_flush(connection);
  AddShown(area);
}

void WindowBlitter::CopySprite(const QRegion& shape, QPoint at) {
  const QRect box = shape.boundingRect();
  for (const QRect& r : shape) {
    const QPoint to = r.topLeft() + at;
    // The source is taken relative to the bounding box, whose top-left corner is the pixmap's (0,
    // 0).
    xcb_copy_area(connection_, pixmap_, window_, gc_, int16_t(r.x() - box.x()),
                  int16_t(r.y() - box.y()), int16_t(to.x()), int16_t(to.y()), uint16_t(r.width()),
                  uint16_t(r.height()));
  }
}

void WindowBlitter::SetClip(xcb_connection_t* connection) {
  // Widget rectangles become window rectangles. Unsorted ordering asks nothing of the order
  // QRegion gives.
  const QPoint offset = widget_->mapTo(widget_->window(), QPoint(0, 0));
  std::vector<xcb_rectangle_t> rects;
  for (const QRect& r : clip_) {
    rects.push_back(xcb_rectangle_t{int16_t(r.x() + offset.x()), int16_t(r.y() + offset.y()),
                                    uint16_t(r.width()), uint16_t(r.height())});
  }
  xcb_set_clip_rectangles(connection, XCB_CLIP_ORDERING_UNSORTED, gc_, 0, 0,
                          uint32_t(rects.size()), rects.data());
}

bool WindowBlitter::HoldsSprite(const QRegion& sprite, QPoint origin,
                                const std::vector<uintptr_t>& key, const QRect& bounds) const {
  // The position may differ; only the key and the shape relative to the origin must match.
  return pixmap_ && key == spriteKey_ && (sprite & bounds).translated(-origin) == spriteShape_;
}

QRegion WindowBlitter::TakeShown() {
  // The next step's tiles must be added to the now empty shown_ even when they repeat the last
  // step's.
  lastShownTiles_ = QRect();
  QRegion shown;
  std::swap(shown, shown_);
  return shown;
}

void WindowBlitter::End() {
  // Only the GC and the sprite pixmap are freed. The layer, pixmapGc_, the pictures and the mask
  // stay for CloseLayer, and Compose stays closed until the next OpenLayer.
  if (!gc_) return;
  // The layer's resources stay for the next burst; what it holds does not.
  layerHeld_ = QRegion();
  composeOpen_ = false;
  xcb_free_gc(connection_, gc_);
  if (pixmap_) xcb_free_pixmap(connection_, pixmap_);
  xcb_flush(connection_);
  connection_ = nullptr;
  gc_ = 0;
  pixmap_ = 0;
  spriteKey_.clear();
  spriteShape_ = QRegion();
  widget_ = nullptr;
}
