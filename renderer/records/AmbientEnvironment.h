// renderer/records/AmbientEnvironment.h: CAmbientEnvironment, the attribute collection behind
// every element of one equation: the defaults a caller chose in the render options (font family,
// size and script-size multipliers, style, weight, colours, display style, script placement),
// with the table of the options' operator dictionary file. A MathML tree root copies the
// attributes when it is built and shares the table; the equation object builds a new
// environment on every SetOptions and never changes one afterwards.
#pragma once

#include <cstdint>
#include <string_view>

#include "mathml/dictionaries/OpDictFileTable.h"
#include "mathml/values/AttributeCollection.h"

class CRenderOptions;

class CAmbientEnvironment : public Ulvo::CAttributeCollection {
 public:
  /// Adds, in this order: fontfamily, fontsize (points), the two script-size multipliers,
  /// fontstyle italic and fontweight bold when their flags are set, color and background when
  /// their texts are given and parse, displaystyle and qxi:scriptsatsameheight; then loads the
  /// operator dictionary file. Bad option values only leave attributes out.
  explicit CAmbientEnvironment(const CRenderOptions& options);
  ~CAmbientEnvironment() override;

  /// Replaces the table by that of the file (none for a path that opens nothing).
  void LoadOperatorDictionaryFile(std::u16string_view path);
  /// The table shared with the process's kept state, the other environments of its path and the
  /// trees built under them; null when the options name no usable file.
  const COpDictFileTablePtr& GetOpDictTable() const { return m_opDictTable; }

  /// The fontsize attribute in points: 12 without one, 0 when it is no length or its unit is
  /// font-relative.
  double GetFontSizePoints() const;

  /// The ascent and descent of the fontfamily list's font (else the serif class font) at a size
  /// in pixels; both 0 when no font is installed.
  void GetFontMetrics(int32_t pixelSize, int32_t& ascent, int32_t& descent) const;

 private:
  void AddFontAttributes(const CRenderOptions& options);
  void AddScriptSizeMultipliers();
  void AddColorAndDisplayAttributes(const CRenderOptions& options);

  COpDictFileTablePtr m_opDictTable;
};
