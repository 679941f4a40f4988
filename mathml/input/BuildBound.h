// mathml/input/BuildBound.h: what a build knows, before any layout, of the outputs it is for
// (SBuildBound), and the count that decides while the tree is read that each output asked can
// only be refused (CBuildBoundCount): a bitmap too large for its characters alone, a speech
// whose input would pass its bound. Then the tree need not be kept: its reader only counts on.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class CMathMLNode;
struct CTagKeyword;

/// The outputs a build is for (flags). Any other output (an EPS, the metrics alone) needs the
/// tree, and a build that asks for one is never cut short.
enum EBuildOutputs : uint32_t { kBuildForBitmap = 1, kBuildForSpeech = 2, kBuildForOther = 4 };

/// The box the layout gives a character, in pixels: its width and height, and how far below
/// the baseline it ends (below 0 for a character that ends above it).
struct SBuildBox {
  int64_t width = 0;
  int64_t height = 0;
  int64_t depth = 0;
};

/// Answers what only the fonts know, for the size the math element's own content is set at.
class IBuildBoundSource {
 public:
  /// The box of the one character of a token of that tag without attributes, set alone, as a
  /// row of such tokens covers them side by side. False when there is no such single box.
  virtual bool MeasureToken(const CTagKeyword* tag, char16_t character, SBuildBox& box) = 0;
  /// What a row broken into lines takes at the least for each (pixels): the font size above the
  /// baseline and the leading between two. False when lines may overlap.
  virtual bool MeasureLines(int64_t& font, int64_t& leading) = 0;

 protected:
  ~IBuildBoundSource() = default;
};

struct SBuildBound {
  uint32_t outputs = 0;
  /// The largest bitmap: its area and its longest side, in pixels.
  int64_t areaLimit = 0;
  int64_t sideLimit = 0;
  /// The most nodes a speech input may hold; 0 for no bound known.
  uint32_t speechNodeLimit = 0;
  IBuildBoundSource* source = nullptr;
  /// The faults of the MathML are reported: a tree that has one must be kept to report it.
  bool keepsFaults = false;
};

/// What a build found that each output asked is refused.
struct SBuildRefusal {
  bool image = false;
  /// The pixels the image covers at the least.
  int64_t pixels = 0;
  bool speech = false;
  /// The speech input's bound.
  int64_t speechLimit = 0;
  /// Of the whole expression, as its tree would have held them.
  int64_t elements = 0;
  int64_t characters = 0;
};

/// Counts the tree as the build places it. Only tokens that cannot overlap count toward the
/// image: single printable ASCII characters of mi, mn or mo without attributes whose ancestors
/// are math, mrow and mstyle alone, none with attributes; anything anywhere that may pull ink
/// back or change sizes (a space, padding, an attribute) ends the image's count for good.
/// Toward the speech, every mi, mn and mo with text under such ancestors counts its markers
/// and characters. When the faults of the MathML are to be reported, one ends every count.
class CBuildBoundCount {
 public:
  explicit CBuildBoundCount(const SBuildBound& bound);

  /// The main node of the tree, before its math element.
  void CountRoot(const CMathMLNode& root);
  /// A container placed, before its children (the math element first).
  void Open(const CMathMLNode& container);
  /// The innermost open container ends.
  void Close();
  /// A whole child placed in the innermost open container, with all it holds.
  void Add(const CMathMLNode& child);

  /// A fault of the MathML was met, which its tree reports.
  void NoteFault();
  /// Every output asked is refused, and no other is asked. The image is measured once enough
  /// tokens have come, then at intervals, and at the end (`atEnd`, the whole expression read).
  bool Refuses(bool atEnd = false);
  /// Nothing counted so far, nor anything yet to come, can undo the refusal: false once an
  /// element that may overlap its neighbours has come after Refuses answered true.
  bool Holds() const { return !m_faultKept && (!m_imageEnded || !m_refusedImage); }
  SBuildRefusal GetRefusal() const;

 private:
  static constexpr int kTagCount = 3;
  static constexpr int kFirst = 0x21;
  static constexpr int kCharacters = 0x7F - kFirst;

  void CountNode(const CMathMLNode& node, bool inRow);
  bool EndsImageCount(const CMathMLNode& node) const;
  bool ImageRefused(bool atEnd);

  SBuildBound m_bound;
  // Of the open containers: whether their children stand in a row that counts.
  std::vector<bool> m_rows;
  bool m_imageEnded = false;
  // A fault the tree must report was met.
  bool m_faultKept = false;
  bool m_refusedImage = false;
  bool m_refusedSpeech = false;
  std::array<std::array<int64_t, kCharacters>, kTagCount> m_tokens{};
  // The measured boxes, a width of -1 until measured, all 0 when there is none.
  std::array<std::array<SBuildBox, kCharacters>, kTagCount> m_boxes{};
  // The lines' font and leading, a font of -1 until measured, 0 when lines give no bound.
  int64_t m_lineFont = -1;
  int64_t m_leading = 0;
  int64_t m_counted = 0;
  int64_t m_nextCheck = 0;
  int64_t m_area = 0;
  int64_t m_speechNodes = 0;
  int64_t m_elements = 0;
  int64_t m_characters = 0;
};
