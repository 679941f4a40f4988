// renderer/records/RenderOptions.h: CRenderOptions, the record both programs fill for a
// renderer's SetOptions: fonts, size, resolution, colours, line-break width, operator
// dictionary file and script placement. The environment turns it into attributes.
#pragma once

#include <cstdint>

#include "platform/ComWrappers.h"

class CRenderOptions {
 public:
  /// The document program's start: no family or colours, size 0, the screen's resolution,
  /// line-break width "0px", operator dictionary path "0".
  CRenderOptions();
  /// The speech runs' start: the given values (resolution 0 becomes the screen's), foreground
  /// "Black", background "White", an empty operator dictionary path.
  CRenderOptions(const OLECHAR* family, double pointSize, int32_t resolution, const OLECHAR* lineBreakWidth);

  /// A family, both colours, a size and a resolution are given.
  bool IsComplete() const;
  /// Both complete and every field equal (texts exactly, null only to null), except the
  /// scripts-at-same-height flag, which is not compared.
  friend bool operator==(const CRenderOptions& a, const CRenderOptions& b);

  CComBSTR fontFamily;               ///< a font family list; the fontfamily attribute
  bool italic = false;               ///< the fontstyle attribute
  bool bold = false;                 ///< the fontweight attribute
  bool displayStyle = false;         ///< the displaystyle attribute
  double pointSize = 0;              ///< the fontsize attribute, in points
  int32_t resolution = 0;            ///< dots per inch; 0 means the screen's
  CComBSTR foreground;               ///< a colour text; the color attribute
  CComBSTR background;               ///< a colour text, which may say transparent
  CComBSTR lineBreakWidth;           ///< a length with unit; 0 means no limit
  CComBSTR opDictPath;               ///< the operator dictionary file
  bool scriptsAtSameHeight = false;  ///< the qxi:scriptsatsameheight attribute
};
