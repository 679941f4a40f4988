// platform/internal/FontFaces.h: the installed-face database behind the GDI font calls.
// A face is one font file (and collection index) described from its own headers: the sfnt
// tables OS/2, head, hhea, post, name and the cmap directory, or a Type 1 font's clear-text
// dictionary. Faces are grouped into GDI families by their Windows family name (name ID 1),
// sfnt and Type 1 faces of one name apart. The list of files comes from fontconfig.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Gdi.h"

namespace Platform::Gdi {

/// One sfnt table of a face: where it lies in the file.
struct SFaceTable {
  uint32_t tag;  ///< first character in the high byte
  uint32_t offset;
  uint32_t length;
};

/// What the enumeration and the font mapper know of one face, in design units.
struct SFaceInfo {
  std::string file;
  int index = 0;
  uint64_t fileSize = 0;
  /// sfnt fonts: the table directory as FreeType reads it (tables outside the file left out,
  /// 'hmtx' and 'vmtx' cut at its end), so that tables are read without opening a FreeType face.
  std::vector<SFaceTable> tables;
  std::string family;    ///< GDI family name, whole
  std::string style;     ///< style name ("Regular", "Bold Italic", ...)
  std::string fullName;  ///< full name ("Liberation Serif Bold")
  bool sfnt = false;     ///< false: a Type 1 font
  bool hasGlyf = false;
  bool hasCff = false;
  bool hasDsig = false;
  bool symbolEncoded = false;  ///< a (3,0) character map, or a Type 1 font with its own encoding
  int weight = 400;
  bool italic = false;
  uint32_t codePages = 0;    ///< OS/2 ulCodePageRange1, or derived when the font has none
  BYTE pitchAndFamily = 0;   ///< LOGFONT form: pitch in the low two bits, family in the high nibble
  int unitsPerEm = 1000;
  int ascent = 0;            ///< usWinAscent (Type 1: the top of the font box)
  int descent = 0;           ///< usWinDescent (Type 1: minus the bottom of the font box)
  int externalLeading = 0;   ///< the line gap that the Windows ascent and descent leave out
  int avgWidth = 0;          ///< xAvgCharWidth; 0 when the headers do not say (Type 1)
  int maxWidth = 0;          ///< advanceWidthMax (Type 1: the font box's width)
};

/// Reads a face's description from its file; false when the file is not a usable sfnt or
/// Type 1 font (every offset is checked against the file's length).
bool ScanFontFile(const std::string& file, int index, bool type1, SFaceInfo& out);

/// The sfnt table of a face (tag 0: the whole file), first of its tag that is not empty;
/// null when the face has none.
const SFaceTable* FindFaceTable(const SFaceInfo& face, uint32_t tag, SFaceTable& whole);
/// Reads `length` bytes at `offset` of the file of a face; false when they are not all there.
bool ReadFaceBytes(const SFaceInfo& face, uint64_t offset, void* buffer, uint64_t length);

/// A GDI family: faces of one name and one kind (sfnt or Type 1), sorted by weight then slant.
struct SFamily {
  std::string name;
  bool type1 = false;
  std::vector<std::shared_ptr<const SFaceInfo>> faces;
  /// The face nearest a weight and slant: the slant first, then the weight (the first of
  /// equally near faces).
  const std::shared_ptr<const SFaceInfo>& ClosestStyle(LONG weight, bool italic) const;
  /// The face that stands for the family in a family enumeration: upright, weight nearest 400.
  const SFaceInfo& Representative() const { return *ClosestStyle(FW_NORMAL, false); }
};

/// Every family, sorted by name (ASCII case ignored) with sfnt before Type 1 of a name.
const std::vector<std::shared_ptr<const SFamily>>& AllFamilies();
/// The families whose name equals `name` (ASCII case ignored); a name of 31 characters also
/// matches longer names that begin with it, since LOGFONT cuts names there.
std::vector<std::shared_ptr<const SFamily>> FamiliesNamed(const char* name);
/// The family fontconfig substitutes for a font request that names no installed family,
/// or null when fontconfig finds nothing at all.
std::shared_ptr<const SFamily> SubstituteFamily(const LOGFONTA& font);

/// The weight a font request asks for: FW_NORMAL for FW_DONTCARE and for weights out of range.
inline LONG RequestedWeight(const LOGFONTA& font) {
  return font.lfWeight > 0 && font.lfWeight <= 1000 ? font.lfWeight : FW_NORMAL;
}

/// GDI's text metrics of a face at `ppem` pixels to the em, horizontally scaled by `xScale`.
void ComputeTextMetrics(const SFaceInfo& face, int ppem, double xScale, TEXTMETRICA& out);
/// The character sets of a face in enumeration order (code-page bit order, symbol last).
std::vector<BYTE> FaceCharsets(const SFaceInfo& face);

}  // namespace Platform::Gdi
