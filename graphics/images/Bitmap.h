// graphics/images/Bitmap.h: the bitmaps of the graphics code. CAddressableBitmap and its kinds
// keep their pixels in memory that the program addresses directly (top-down rows, strides
// rounded to 4 bytes): 24-bit RGB (the renderer's drawing surface, reduced by averaging before it
// is written as an image), 8-bit palette and 1-bit monochrome (glyph ink measurement). They
// report the colours they use, find the box of their non-background pixels, and hand the image
// writers a module-wide pixel reader.
#pragma once

#include "graphics/canvas/Geometry.h"
#include "graphics/images/ColorList.h"

#include "framework/app/Status.h"

#include "platform/GdiTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Ulvo {

class CBitmap {
 public:
  CBitmap(const CBitmap&) = delete;
  CBitmap& operator=(const CBitmap&) = delete;
  virtual ~CBitmap();

  int32_t GetWidth() const { return m_width; }
  int32_t GetHeight() const { return m_height; }

 protected:
  CBitmap(int32_t width, int32_t height) : m_width(width), m_height(height) {}

  int32_t m_width;
  int32_t m_height;
  /// Made by the drawing half of the GDI stand-in over the pixel memory; none until then.
  HBITMAP m_handle = nullptr;
  uint8_t m_handleLent = 0;
};

/// Deletes the bitmap an owning pointer holds and clears the pointer.
void ReleaseOwnedBitmap(CBitmap*& bitmap);

enum class EPixelFormat : int32_t { Monochrome = 0, Palette = 1, RGB = 2, Grey = 3 };

/// Sizes come from outside input: a bitmap whose memory would exceed kMaxBitmapBytes, or cannot
/// be allocated, has no pixel memory (GetStatus fails); its pixel operations then read 0 and write
/// nothing. Every pixel operation clips its coordinates to the bitmap.
class CAddressableBitmap : public CBitmap {
 public:
  static constexpr int64_t kMaxBitmapBytes = int64_t{1} << 30;

  /// Fills `list` (cleared first) with every distinct colour of the rectangle (the whole bitmap
  /// when null), those that start the most runs of the column-by-column scan first. Returns the
  /// number of distinct pixel values found.
  virtual int GetUsedColors(CColorList& list, const CRect* rect) = 0;
  /// Makes this bitmap, `list` and this class's reader the module-wide pixel reader (see
  /// ReadPixel); the list must outlive the reading.
  virtual void BeginPixelRead(const CColorList& list) = 0;
  /// Lends out the handle (sets the handle-lent flag).
  virtual HBITMAP LockBits();
  virtual void UnlockBits();
  /// The index under which the colour at `index` of `list` is found after the call; unchanged
  /// here.
  virtual int RemapColorIndex(int index, CColorList& list);

  /// Ok, or E_TooMuchData / E_Alloc / E_BadArgument when the pixel memory could not be made.
  RStatus GetStatus() const { return m_status; }
  EPixelFormat GetFormat() const { return m_format; }
  int32_t GetStride() const { return m_stride; }
  uint8_t* GetPixelMemory() { return m_pixels.get(); }
  const uint8_t* GetPixelMemory() const { return m_pixels.get(); }
  /// The colour table of a monochrome or palette bitmap; null for RGB.
  const CColorList* GetColorTable() const { return m_colorTable; }
  CRect GetBounds() const { return {0, 0, m_width, m_height}; }

  /// Monochrome: the bit; palette: the byte; grey: 255 minus the byte; RGB: 0.
  uint32_t GetPixelValue(int32_t x, int32_t y) const;
  /// Monochrome: a nonzero value sets the bit; palette and grey: the low byte; RGB: nothing.
  void SetPixelValue(int32_t x, int32_t y, uint32_t value);
  void GetPixelColor(int32_t x, int32_t y, CRGBColor& colour) const;
  /// Monochrome: the bit is set unless the colour is entry 0 of the colour table; palette: the
  /// colour's table index (255 when absent); grey: its luminance.
  void SetPixelColor(int32_t x, int32_t y, const CColor& colour);

  /// The smallest rectangle holding every pixel whose GetPixelValue differs from `background`;
  /// false, and the whole bitmap, when there is none.
  bool GetContentBounds(CRect& bounds, uint32_t background);
  /// Each moves one edge of `r` to the first (last) row or column within `r` that holds a
  /// differing pixel; false, and `r` unchanged, when there is none.
  bool TrimTop(CRect& r, uint32_t background);
  bool TrimBottom(CRect& r, uint32_t background);
  bool TrimLeft(CRect& r, uint32_t background);
  bool TrimRight(CRect& r, uint32_t background);

  /// Pixel-access scope: the first of nested scopes locks the bits, the last unlocks them.
  class CPixelAccess {
   public:
    explicit CPixelAccess(CAddressableBitmap& bitmap) : m_bitmap(bitmap) { m_bitmap.BeginPixelAccess(); }
    ~CPixelAccess() { m_bitmap.EndPixelAccess(); }
    CPixelAccess(const CPixelAccess&) = delete;
    CPixelAccess& operator=(const CPixelAccess&) = delete;

   private:
    CAddressableBitmap& m_bitmap;
  };
  void BeginPixelAccess();
  void EndPixelAccess();
  int32_t GetPixelAccessCount() const { return m_accessCount; }

 protected:
  CAddressableBitmap(int32_t width, int32_t height, EPixelFormat format);

  /// Pixel access that needs no lock (the const readers), used inside a scope.
  bool Contains(int32_t x, int32_t y) const { return m_pixels && x >= 0 && y >= 0 && x < m_width && y < m_height; }
  /// The rectangle clipped to the bitmap; false when nothing of it is left.
  bool ClipRect(const CRect* rect, CRect& clipped) const;
  /// The distinct pixel keys of the rectangle (the whole bitmap when null), the key that starts
  /// the most runs of the column-by-column scan first: colour references for RGB, values else.
  std::vector<uint32_t> GetUsedKeys(const CRect* rect);

  const CColorList* m_colorTable = nullptr;

 private:
  bool Trim(CRect& r, uint32_t background, int edge);

  struct SFree {
    void operator()(uint8_t* p) const;
  };

  EPixelFormat m_format;
  int32_t m_stride = 0;
  std::unique_ptr<uint8_t, SFree> m_pixels;
  int32_t m_accessCount = 0;
  RStatus m_status = Ok;
};

class CRGBBitmap : public CAddressableBitmap {
 public:
  /// 3 bytes a pixel (blue, green, red) whatever `bitCount` says; the programs pass 24.
  CRGBBitmap(int32_t width, int32_t height, int32_t bitCount = 24);

  int GetUsedColors(CColorList& list, const CRect* rect) override;
  /// The reader returns the index of the pixel's colour in the list, -1 when absent.
  void BeginPixelRead(const CColorList& list) override;
  /// Moves the colour at `index` (1 or more) to the front of the list; always answers 0.
  int RemapColorIndex(int index, CColorList& list) override;

  /// GetContentBounds with a background colour: a pixel differs when IsSameColor is false.
  bool GetContentBounds(CRect& bounds, const CColor& background);
  using CAddressableBitmap::GetContentBounds;

  /// Fills this bitmap with the truncated means of the source's blocks of (source width / width)
  /// x (source height / height) pixels. Fails (E_BadArgument) and changes nothing when the source
  /// is smaller than this bitmap or either has no pixel memory.
  RStatus ReduceFrom(CRGBBitmap& source);
};

/// A bitmap whose pixel values index its own colour table.
class CColorTableBitmap : public CAddressableBitmap {
 public:
  int GetUsedColors(CColorList& list, const CRect* rect) override;

  /// Copies the list into the bitmap's own colour table.
  void SetColorTable(const CColorList& list);
  /// The 256 greys from white down to black: index i is the grey 255 - i.
  void SetGreyColorTable();

 protected:
  CColorTableBitmap(int32_t width, int32_t height, EPixelFormat format);

  CColorList m_ownTable;
};

class CPaletteBitmap : public CColorTableBitmap {
 public:
  CPaletteBitmap(int32_t width, int32_t height, const CColorList& colours);
  /// The reader returns the pixel's byte.
  void BeginPixelRead(const CColorList& list) override;
};

/// Colour table {white, black}: bit 0 is white, bit 1 black.
class CMonochromeBitmap : public CColorTableBitmap {
 public:
  CMonochromeBitmap(int32_t width, int32_t height);
  /// The reader returns the pixel's bit.
  void BeginPixelRead(const CColorList& list) override;
};

/// The module-wide pixel reader chosen by the last BeginPixelRead: the value of pixel (x, y) of
/// that bitmap (a colour-table index, or -1 for an RGB colour that the list lacks); -1 when no
/// reader is set or the pixel lies outside the bitmap.
int32_t ReadPixel(int32_t x, int32_t y);
/// The same for `count` pixels of row y from x on.
void ReadPixelRow(int32_t x, int32_t y, int32_t count, int32_t* indices);
/// The same, each value's low 8 bits (a missing colour reads 255).
void ReadPixelRow(int32_t x, int32_t y, int32_t count, uint8_t* indices);

}  // namespace Ulvo
