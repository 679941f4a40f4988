// The typesetting suite: every line of the corpus drawn as Ostrevel draws it, each element in a
// colour of its own, and measured by rules that TeX and MathJax keep whichever converter wrote the
// line: the ink of neighbours in a row does not touch unless the MathML asks for negative space,
// and then overlaps no further than that space; table rows stand no closer than MathJax's rows of
// the line (its stored measures, tools/mathjax_compare/mathjax.tsv); closing punctuation stands
// no further from what it follows than a comma; an operator of several characters is not
// stretched; a stretchy fence covers its content as far as TeX's delimiter rule asks, or its
// written maxsize lets it, and takes no larger size of its glyph than the first that covers it.
// Which points end what they follow and which bars pair is a reader's reading of each line
// (CorpusReadings.h), and the answer that layout and speech share is held to it.
// A case a rule allows is listed with its reason; a fault that a change under way mends is
// listed apart, with the figure measured.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "docprogram/tests/CorpusDrawing.h"
#include "docprogram/tests/CorpusReadings.h"
#include "docprogram/tests/MeaningRewrites.h"
#include "graphics/fonts/SystemFontList.h"
#include "layout/base/EqnNode.h"
#include "layout/ink/GlyphInkCache.h"
#include "layout/nodes/StretchyCharEqnNode.h"
#include "layout/tests/DelimiterRule.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "framework/text/CombiningMarks.h"
#include "mathml/dictionaries/CharacterSets.h"
#include "mathml/dictionaries/OpDictionary.h"
#include "mathml/tree/RowBars.h"
#include "mathml/tree/FullStops.h"
#include "mathml/tree/MathMLNode.h"
#include "mathml/tree/MoNode.h"
#include "mathml/values/ColorAttrVal.h"
#include "mathml/values/ScalarAttrVal.h"
#include "renderer/equation/MathMLEquation.h"

namespace {

using namespace EquivalenceTest;
using SAttributes = std::map<int, std::vector<std::pair<std::string, std::string>>>;

constexpr double kPixelsPerPoint = 96.0 / 72.0;
/// Measures of whole pixels may round either way.
constexpr int kTolerance = 1;

/// The checks, as the tables name them.
constexpr const char* kTouch = "touch";
constexpr const char* kStrut = "strut";
constexpr const char* kPunctuation = "punctuation";
constexpr const char* kStretched = "stretched";
constexpr const char* kFence = "fence";
constexpr const char* kRole = "role";
const char* const kChecks[] = {kTouch, kStrut, kPunctuation, kStretched, kFence, kRole};

/// A case that a check finds and that the rules of typesetting allow.
struct SAllowed {
  const char* line;   ///< "realworld-07"
  const char* check;  ///< one of kChecks
  /// The elements, as the suite names them: two neighbours, two rows, the mark and what it
  /// follows, the operator, or the fence and its partner ("mi#3 mo#5").
  const char* where;
  const char* reason;
};

const std::vector<SAllowed> kAllowed = {
    {"textbook-123", "strut", "mtr#2 mtr#14",
     "MathJax draws the text of <mi>&lt;mi/&gt;</mi>, which reaches 11 px above the row's content; we read the "
     "empty mi it spells, and the rows' contents stand within 2 px of MathJax's"},
    // TeX's box of the vertical dots stands the row's baseline where MathJax's does; our font's
    // dots are shorter than MathJax's, their middle lower.
    {"textbook-123", "strut", "mtr#107 mtr#111",
     "the dots' ink (22 px, its middle 9 px above the baseline) is shorter than MathJax's (29 px, 14 px up); the "
     "rows' baselines stand within 2 px of MathJax's"},
    {"textbook-198", "strut", "mtr#48 mtr#57",
     "the dots' ink (22 px, its middle 9 px above the baseline) is shorter than MathJax's (29 px, 14 px up); the "
     "rows' baselines stand within 3 px of MathJax's"},
};

/// A fault the suite finds, with the figure measured when it was listed. A mended fault is taken
/// off its list: the suite fails while it stays.
struct SListedFault {
  const char* line;
  const char* check;
  const char* where;
  const char* figure;
};

/// The faults that changes under way are mending.
const std::vector<SListedFault> kKnownFaults = {};

/// The faults that no change under way mends yet, by class: each class is to be mended in a
/// change of its own.
const std::vector<SListedFault> kOpenFaults = {
    // A limit stands without TeX's kern beyond it (a tenth of an em), which MathJax keeps: a
    // row of overlined content stands 3 px closer to the row above (and MathJax's row above
    // holds the text of an mi that spells an empty mi).
    {"textbook-132", "strut", "mtr#2 mtr#40", "pitch 37 px, MathJax's 42 px"},
    // A fence at its own size meets TeX's rule about the axis, but the font's brace stands a
    // pixel above it and is shorter than the divides sign it encloses.
    {"mathlive-10", "fence", "mo#8 mo#14", "26 px tall, its content 30 px about its middle asks 27 px"},
    {"mathlive-10", "fence", "mo#14 mo#8", "26 px tall, its content 30 px about its middle asks 27 px"},
};

/// The ink box of pixels: left and top inclusive, right and bottom exclusive.
struct SBox {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;

  bool Empty() const { return right <= left; }
  int Width() const { return Empty() ? 0 : right - left; }
  int Height() const { return Empty() ? 0 : bottom - top; }
  void Add(int x, int y) {
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x + 1);
    bottom = std::max(bottom, y + 1);
  }
  void Add(const SBox& other) {
    if (other.Empty()) return;
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
  }
};

/// The rows of a file that the MathJax comparison keeps, without its comments. A file that
/// cannot be read fails the test: the checks that read it would pass measuring nothing.
std::vector<std::string> ComparisonRows(const char* name) {
  const std::string path = std::string(ULVO_CORPUS_DIR) + "/../../tools/mathjax_compare/" + name;
  std::ifstream file(path);
  std::vector<std::string> rows;
  for (std::string row; std::getline(file, row);)
    if (!row.empty() && row[0] != '#') rows.push_back(row);
  if (rows.empty()) ADD_FAILURE() << path << " cannot be read";
  return rows;
}

/// The colour of element `index` as 0xRRGGBB, from the list that the MathJax comparison colours
/// by too.
uint32_t ColourOf(int index) {
  static const std::vector<uint32_t> colours = [] {
    std::vector<uint32_t> list;
    for (const std::string& row : ComparisonRows("element_colours.txt"))
      list.push_back(static_cast<uint32_t>(std::stoul(row, nullptr, 16)));
    return list;
  }();
  if (static_cast<size_t>(index) >= colours.size()) {
    ADD_FAILURE() << "element " << index << " has no colour of its own";
    return 0;
  }
  return colours[static_cast<size_t>(index)];
}

std::string ColourText(uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb));
  return text;
}

/// A line's measures by name ("pitch mtr#2 mtr#7"), as tools/mathjax_compare.py writes them.
using SReference = std::map<std::string, double>;

/// MathJax's measures of the corpus lines, by line: the reference the MathJax comparison keeps.
const SReference& MathJaxMeasures(const std::string& key) {
  static const std::map<std::string, SReference> lines = [] {
    std::map<std::string, SReference> out;
    for (const std::string& row : ComparisonRows("mathjax.tsv")) {
      const size_t tab = row.find('\t'), next = row.find('\t', tab + 1);
      if (next == std::string::npos) continue;
      char* end = nullptr;
      const std::string value = row.substr(next + 1);
      const double number = std::strtod(value.c_str(), &end);
      if (end != value.c_str() && *end == 0) out[row.substr(0, tab)][row.substr(tab + 1, next - tab - 1)] = number;
    }
    return out;
  }();
  static const SReference none;
  const auto found = lines.find(key);
  return found == lines.end() ? none : found->second;
}

/// The line with every presentation element in its own colour.
std::string Coloured(const SLine& line) {
  SAttributes colours;
  for (int i = 0; i < static_cast<int>(line.elements.size()); ++i)
    if (line.elements[static_cast<size_t>(i)].inPresentation) colours[i] = {{"mathcolor", ColourText(ColourOf(i))}};
  return SetAttributes(line, colours);
}

std::u16string TextOf(const CMathMLNode& node) {
  return {node.GetText().GetText(), static_cast<size_t>(node.GetText().GetLength())};
}

/// The characters of a token's text that are drawn on their own: what shows nothing (variation
/// selectors) and combining marks go with the character before them.
std::u16string Characters(const std::u16string& text) {
  std::u16string out;
  for (char16_t c : text) {
    const bool joins = IsInCharacterSet(c, ECharacterSet::kInvisible) || Ulvo::GetCombiningClass(c) >= 0;
    if (!joins) out += c;
  }
  return out;
}

/// An operator's opening and closing fences, as the operator dictionary records them.
bool IsOpeningFence(char16_t c) {
  return (kMathMLOpDictionary.Find(EOpForm::kPrefix, std::u16string_view(&c, 1)).flags & COpKeyword::kOpeningFence) != 0;
}
bool IsClosingFence(char16_t c) {
  return (kMathMLOpDictionary.Find(EOpForm::kPostfix, std::u16string_view(&c, 1)).flags & COpKeyword::kClosingFence) != 0;
}

/// The marks that a reader takes for punctuation wherever they close what they follow. A colon
/// or an exclamation mark at a row's end is as often a relation or a factorial; a point is read
/// by the line's reading.
bool IsPunctuationMark(char16_t c) { return c == u',' || c == u';' || c == u'?'; }

/// What a reader takes a line's lone points and bars for, by element ("mo#4").
struct SReading {
  std::map<std::string, EPointRole> points;
  /// Each bar's reading in words, to compare with the one the shared answer gives it.
  std::map<std::string, std::string> bars;
  /// The bars that pair: the opening one's element, then the closing one's.
  std::map<std::string, std::string> pairs;
};

std::string OpensPair(const std::string& closing) { return "opens the pair that " + closing + " closes"; }
std::string ClosesPair(const std::string& opening) { return "closes the pair that " + opening + " opens"; }
constexpr const char* kPartsASet = "parts a set";
constexpr const char* kAloneBar = "is alone";

/// The reading of line `key` from lists of points and bars.
SReading ReadingOf(const std::string& key, const std::vector<CorpusReadings::SPoint>& points,
                   const std::vector<CorpusReadings::SBars>& bars) {
  SReading reading;
  for (const CorpusReadings::SPoint& p : points)
    if (key == p.line) reading.points[p.element] = p.role;
  for (const CorpusReadings::SBars& b : bars) {
    if (key != b.line) continue;
    const std::string elements = b.elements;
    const size_t space = elements.find(' ');
    if (b.reading == CorpusReadings::EBar::kPair && space != std::string::npos) {
      const std::string opening = elements.substr(0, space), closing = elements.substr(space + 1);
      reading.bars[opening] = OpensPair(closing);
      reading.bars[closing] = ClosesPair(opening);
      reading.pairs[opening] = closing;
    } else {
      reading.bars[elements] = b.reading == CorpusReadings::EBar::kSeparator ? kPartsASet : kAloneBar;
    }
  }
  return reading;
}

const char* RoleName(EPointRole role) {
  switch (role) {
    case EPointRole::kNone: return "none";
    case EPointRole::kDecimal: return "a decimal point";
    case EPointRole::kDot: return "a dot";
    case EPointRole::kPeriod: return "a period";
    case EPointRole::kStop: return "a stop";
  }
  return "?";
}

/// A line drawn in its colours and measured: the ink of each element, which elements' ink
/// touches, and the tree's node of each element.
struct SMeasured {
  CorpusDrawing::SDrawing drawing;
  /// Per element: its own ink, and its own with its descendants'.
  std::vector<SBox> own, all;
  /// Elements whose own ink touches (at a side or a corner), the smaller index first.
  std::set<std::pair<int, int>> touching;
  std::vector<const CMathMLNode*> nodes;
  std::unordered_map<const CMathMLNode*, int> elements;

  int ElementOf(const CMathMLNode* node) const {
    const auto found = elements.find(node);
    return found == elements.end() ? -1 : found->second;
  }
  /// The font size in pixels of an element's layout box; 0 without a box.
  int FontSize(int element) const {
    const CMathMLNode* node = nodes[static_cast<size_t>(element)];
    const CEqnNode* box = node != nullptr ? node->GetEqnNode() : nullptr;
    return box != nullptr ? box->GetFontSize() : 0;
  }
};

void FindColouredNodes(const CMathMLNode& node, const std::unordered_map<uint32_t, int>& byColour, SMeasured& m) {
  const Ulvo::COSColorAttrVal* colour = nullptr;
  if (node.GetOrigin() == CMathMLNode::kFromSource && node.FindOwnAttributeAs(&Ulvo::AttrKw::Mathcolor, colour)) {
    const COLORREF c = colour->GetColor();
    const uint32_t rgb = (c & 0xFF) << 16 | (c >> 8 & 0xFF) << 8 | (c >> 16 & 0xFF);
    const auto found = byColour.find(rgb);
    if (found != byColour.end() && m.nodes[static_cast<size_t>(found->second)] == nullptr) {
      m.nodes[static_cast<size_t>(found->second)] = &node;
      m.elements[&node] = found->second;
    }
  }
  for (const CMathMLNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext())
    FindColouredNodes(*child, byColour, m);
}

/// Draws `text`, the line in its colours (or a changed copy of it), and measures its ink.
void Measure(const SLine& line, const std::string& text, SMeasured& m) {
  CorpusDrawing::DrawAsOstrevel(text, m.drawing);
  const size_t count = line.elements.size();
  m.own.assign(count, {});
  m.all.assign(count, {});
  m.nodes.assign(count, nullptr);
  if (!m.drawing.failure.empty()) return;
  std::unordered_map<uint32_t, int> byColour;
  for (int i = 0; i < static_cast<int>(count); ++i)
    if (line.elements[static_cast<size_t>(i)].inPresentation) byColour[ColourOf(i)] = i;
  const ImageTestSupport::SPixels& image = m.drawing.image;
  std::vector<int> owner(image.argb.size(), -1);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const size_t at = static_cast<size_t>(y) * image.width + x;
      const auto found = byColour.find(image.argb[at] & 0xFFFFFF);
      if (found == byColour.end()) continue;
      owner[at] = found->second;
      m.own[static_cast<size_t>(found->second)].Add(x, y);
    }
  }
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const int a = owner[static_cast<size_t>(y) * image.width + x];
      if (a < 0) continue;
      const std::pair<int, int> next[] = {{x + 1, y}, {x - 1, y + 1}, {x, y + 1}, {x + 1, y + 1}};
      for (const auto& [nx, ny] : next) {
        if (nx < 0 || nx >= image.width || ny >= image.height) continue;
        const int b = owner[static_cast<size_t>(ny) * image.width + nx];
        if (b >= 0 && b != a) m.touching.insert(std::minmax(a, b));
      }
    }
  }
  // Children follow their parents in document order.
  for (size_t i = count; i-- > 0;) {
    m.all[i].Add(m.own[i]);
    if (line.elements[i].parent >= 0) m.all[static_cast<size_t>(line.elements[i].parent)].Add(m.all[i]);
  }
  if (const CMathMLNode* math = m.drawing.Equation().FindNodeByIndex(1)) FindColouredNodes(*math, byColour, m);
}

/// A length of a table attribute in pixels at font size `em`; 0 for one it does not read.
double LengthInPixels(const std::string& text, double em) {
  static const char* const kNamed[] = {"veryverythinmathspace", "verythinmathspace", "thinmathspace",
                                       "mediummathspace",       "thickmathspace",    "verythickmathspace",
                                       "veryverythickmathspace"};
  for (int i = 0; i < 7; ++i) {
    if (text == kNamed[i]) return em * (i + 1) / 18;
    if (text == std::string("negative") + kNamed[i]) return -em * (i + 1) / 18;
  }
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  const std::string unit = end;
  // TeX's ex: the x-height of its roman font.
  const std::map<std::string, double> units = {
      {"em", em},  {"ex", 0.43 * em},   {"px", 1},          {"pt", kPixelsPerPoint}, {"pc", 12 * kPixelsPerPoint},
      {"in", 96}, {"cm", 96 / 2.54}, {"mm", 9.6 / 2.54}, {"", 1}};
  const auto found = units.find(unit);
  return end == text.c_str() || found == units.end() ? 0 : number * found->second;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  size_t at = 0;
  while ((at = text.find_first_not_of(" \t\n", at)) != std::string::npos) {
    const size_t end = text.find_first_of(" \t\n", at);
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

/// The value of the width or space by which an element asks for negative space, or null (a
/// zero-width mpadded lets its content stand out over what follows, as LaTeX's \rlap).
const std::string* NegativeSpaceAsked(const SElement& e) {
  for (const char* name : {"width", "lspace", "rspace"}) {
    const std::string* value = e.Attribute(name);
    if (value == nullptr) continue;
    const std::vector<std::string> words = Words(*value);
    if (words.empty()) continue;
    const std::string& v = words.front();
    if (v[0] == '-' || v.rfind("negative", 0) == 0) return value;
    if (e.name == "mpadded" && std::string(name) == "width" && v[0] != '+' && std::strtod(v.c_str(), nullptr) == 0)
      return value;
  }
  return nullptr;
}

struct SFinding {
  std::string line;
  std::string check;
  std::string where;
  std::string figure;
  /// Why the MathML allows it, when it says so itself.
  std::string asked;
};

std::string Px(double value) { return std::to_string(static_cast<int>(std::lround(value))) + " px"; }

/// One line measured by every check.
class CLineChecks {
 public:
  /// `draw` makes the text drawn for the measure from the line in its colours; the comparisons
  /// are drawn from the line in its colours as it is.
  /// `reference` holds MathJax's measures of the line.
  /// `reading` is a reader's of its points and bars.
  CLineChecks(const std::string& key, const std::string& text, const SReference& reference, const SReading& reading,
              std::map<std::string, int>& measured, std::vector<SFinding>& findings,
              const std::function<std::string(const std::string&)>& draw = {})
      : m_key(key),
        m_line(ScanLine(text)),
        m_reference(reference),
        m_reading(reading),
        m_measured(measured),
        m_findings(findings) {
    m_colouredText = Coloured(m_line);
    m_coloured = ScanLine(m_colouredText);
    Measure(m_line, draw ? draw(m_colouredText) : m_colouredText, m_m);
  }

  std::string Failure() const { return m_line.error.empty() ? m_m.drawing.failure : m_line.error; }

  /// Some element's colour is found in the drawing: a line drawn without its colours would
  /// measure nothing, and pass.
  bool InkOfElementsFound() const {
    return std::any_of(m_m.own.begin(), m_m.own.end(), [](const SBox& box) { return !box.Empty(); });
  }

  /// The line in black draws the same ink as in its colours.
  bool SameInkInBlack() const {
    CorpusDrawing::SDrawing black;
    CorpusDrawing::DrawAsOstrevel(m_line.text, black);
    const ImageTestSupport::SPixels& a = black.image;
    const ImageTestSupport::SPixels& b = m_m.drawing.image;
    if (a.width != b.width || a.height != b.height) return false;
    for (size_t i = 0; i < a.argb.size(); ++i)
      if (((a.argb[i] & 0xFFFFFF) == 0xFFFFFF) != ((b.argb[i] & 0xFFFFFF) == 0xFFFFFF)) return false;
    return true;
  }

  void CheckAll() {
    CheckNeighbours();
    CheckTableRows();
    CheckPunctuation();
    CheckStretchedOperators();
    CheckFences();
  }

  void CheckNeighbours() {
    // The children of a row whose ink touches, by the touching ink of their descendants.
    std::set<std::pair<int, int>> touched;
    for (const auto& [a, b] : m_m.touching) {
      std::vector<int> up;
      for (int e = a; e >= 0; e = Element(e).parent) up.push_back(e);
      int below = b;
      for (int e = b; e >= 0; below = e, e = Element(e).parent) {
        const auto at = std::find(up.begin(), up.end(), e);
        if (at == up.end()) continue;
        // An element touching its own descendant (a radical's sign and its content) is no pair.
        if (at != up.begin() && e != b) touched.insert(std::minmax(*(at - 1), below));
        break;
      }
    }
    ForEachRow([&](int row, const std::vector<int>& items) {
      for (size_t i = 0; i + 1 < items.size(); ++i) {
        ++m_measured[kTouch];
        if (touched.count(std::minmax(items[i], items[i + 1])) == 0) continue;
        const auto [asked, pixels] = NegativeSpaceBetween(row, items[i], items[i + 1]);
        const int overlap = std::max(All(items[i]).right - All(items[i + 1]).left, 0);
        if (asked.empty() || overlap <= pixels + kTolerance) {
          Find(kTouch, {items[i], items[i + 1]}, "ink touches", asked);
        } else {
          Find(kTouch, {items[i], items[i + 1]},
               "ink overlaps " + Px(overlap) + ", further than the " + Px(pixels) + " that " + asked);
        }
      }
    }, true);
  }

  void CheckTableRows() {
    for (int table = 0; table < Count(); ++table) {
      const SElement& t = Element(table);
      if (t.name != "mtable" || !t.inPresentation) continue;
      std::vector<int> rows;
      for (int child : t.children)
        if ((Element(child).name == "mtr" || Element(child).name == "mlabeledtr") && !All(child).Empty())
          rows.push_back(child);
      for (size_t k = 0; k + 1 < rows.size(); ++k) {
        // MathJax's rows are its strut and its rowspacing: measured as the MathJax comparison
        // measures them, from the middle of one row's ink to the next one's.
        const auto reference = m_reference.find("pitch " + m_line.Describe(rows[k]) + " " + m_line.Describe(rows[k + 1]));
        if (reference == m_reference.end()) continue;
        ++m_measured[kStrut];
        const SBox& a = All(rows[k]);
        const SBox& b = All(rows[k + 1]);
        const double pitch = (b.top + b.bottom - a.top - a.bottom) / 2.0;
        if (pitch < reference->second - 2 * kTolerance)
          Find(kStrut, {rows[k], rows[k + 1]}, "pitch " + Px(pitch) + ", MathJax's " + Px(reference->second));
      }
    }
  }

  void CheckPunctuation() {
    struct SCase {
      int before, mark;
      int gap;
    };
    std::vector<SCase> cases;
    std::map<int, std::string> commas;
    ForEachRow([&](int, const std::vector<int>& items) {
      for (size_t i = 1; i < items.size(); ++i) {
        const CMathMLNode* node = m_m.nodes[static_cast<size_t>(items[i])];
        if (node == nullptr || !IsToken(Element(items[i]).name)) continue;
        const std::u16string text = TextOf(*node);
        if (text.size() != 1) continue;
        const bool ends = text[0] == u'.' ? IsSetAsPunctuation(ReadPoint(items[i]))
                                          : IsPunctuationMark(text[0]) && (i + 1 == items.size() || IsClosingFence(items[i + 1]));
        if (!ends) continue;
        cases.push_back({items[i - 1], items[i], Own(items[i]).left - All(items[i - 1]).right});
        commas[items[i]] = ",";
      }
    });
    for (const auto& [element, role] : m_reading.points) {
      if (m_pointsRead.count(element) == 0)
        ADD_FAILURE() << m_key << ": the reading names " << element << ", which is no lone point of a row";
    }
    if (cases.empty()) return;
    SMeasured comma;
    if (!MeasureCompared(ReplaceContent(m_coloured, commas), comma)) return;
    for (const SCase& c : cases) {
      ++m_measured[kPunctuation];
      const SBox& mark = comma.own[static_cast<size_t>(c.mark)];
      if (mark.Empty()) {
        ADD_FAILURE() << m_key << ": the comma in the place of " << m_line.Describe(c.mark) << " draws no ink";
        continue;
      }
      const int asComma = mark.left - comma.all[static_cast<size_t>(c.before)].right;
      const char16_t character = TextOf(*m_m.nodes[static_cast<size_t>(c.mark)])[0];
      if (c.gap - asComma > BearingBeyondComma(character) + 2 * kTolerance)
        Find(kPunctuation, {c.before, c.mark}, Px(c.gap) + " before it, a comma " + Px(asComma));
    }
  }

  void CheckStretchedOperators() {
    SAttributes unstretched;
    for (int i = 0; i < Count(); ++i) {
      const CMathMLNode* node = m_m.nodes[static_cast<size_t>(i)];
      if (Element(i).name == "mo" && node != nullptr && Characters(TextOf(*node)).size() > 1 && !Own(i).Empty())
        unstretched[i] = {{"stretchy", "false"}};
    }
    if (unstretched.empty()) return;
    SMeasured plain;
    if (!MeasureCompared(SetAttributes(m_coloured, unstretched), plain)) return;
    for (const auto& [i, attributes] : unstretched) {
      ++m_measured[kStretched];
      const SBox& drawn = Own(i);
      const SBox& as = plain.own[static_cast<size_t>(i)];
      if (drawn.Height() > as.Height() + kTolerance || drawn.Width() > as.Width() + kTolerance) {
        Find(kStretched, {i},
             std::to_string(drawn.Width()) + "x" + std::to_string(drawn.Height()) + " px, unstretched " +
                 std::to_string(as.Width()) + "x" + std::to_string(as.Height()));
      }
    }
  }

  void CheckFences() {
    CheckBarReadings();
    ForEachRow([&](int, const std::vector<int>& items) {
      std::vector<size_t> open;
      // The bars pair as the reader pairs them.
      std::map<std::string, size_t> bars;
      for (size_t i = 0; i < items.size(); ++i) {
        const int core = CoreOperator(items[i]);
        if (core < 0) continue;
        if (m_reading.bars.count(m_line.Describe(core)) != 0) {
          bars[m_line.Describe(core)] = i;
          continue;
        }
        const std::u16string text = Characters(TextOf(*m_m.nodes[static_cast<size_t>(core)]));
        if (text.size() != 1) continue;
        if (IsOpeningFence(text[0])) {
          open.push_back(i);
        } else if (::IsClosingFence(text[0]) && !open.empty()) {
          CheckFencePair(items, open.back(), i);
          open.pop_back();
        }
      }
      for (const auto& [opening, closing] : m_reading.pairs) {
        const auto a = bars.find(opening), b = bars.find(closing);
        if (a != bars.end() && b != bars.end()) CheckFencePair(items, a->second, b->second);
      }
    });
  }

 private:
  /// Draws and measures a changed copy of the line to compare with it; false, failing the test,
  /// when it could not be drawn, which would pass every comparison.
  bool MeasureCompared(const std::string& text, SMeasured& m) const {
    Measure(m_line, text, m);
    if (!m.drawing.failure.empty()) ADD_FAILURE() << m_key << ": the copy compared: " << m.drawing.failure;
    return m.drawing.failure.empty();
  }

  /// The reader's role of a lone point, held to the shared answer. A text's point is the text's
  /// own: that answer gives it a role only as a number's point.
  EPointRole ReadPoint(int element) {
    const std::string name = m_line.Describe(element);
    m_pointsRead.insert(name);
    ++m_measured[kRole];
    const auto listed = m_reading.points.find(name);
    if (listed == m_reading.points.end()) {
      Find(kRole, {element}, "a point that the line's reading does not list");
      return EPointRole::kNone;
    }
    const EPointRole shared = FindPointRole(*m_m.nodes[static_cast<size_t>(element)], 0);
    const bool text = Element(element).name == "mtext";
    const EPointRole asked = text && listed->second != EPointRole::kDecimal ? EPointRole::kNone : listed->second;
    if (shared != asked)
      Find(kRole, {element}, std::string("read as ") + RoleName(shared) + ", a reader's " + RoleName(listed->second));
    return listed->second;
  }

  /// Holds the bars of every row, as layout and speech pair them, to the reader's reading.
  void CheckBarReadings() {
    std::map<std::string, std::string> shared;
    ForEachRow([&](int row, const std::vector<int>&) {
      const CMathMLNode* node = m_m.nodes[static_cast<size_t>(row)];
      if (node == nullptr) return;
      const CMathMLNode* inferred = node->GetFirstChild();
      if (!IsBarRow(*node) && inferred != nullptr && inferred->GetNext() == nullptr && IsBarRow(*inferred))
        node = inferred;
      std::vector<SRowBar> bars;
      if (IsBarRow(*node)) FindRowBars(*node, bars);
      std::vector<std::string> open;
      for (const SRowBar& bar : bars) {
        const std::string name = m_line.Describe(m_m.ElementOf(bar.token));
        if (bar.role == EBarRole::kOpen) open.push_back(name);
        if (bar.role == EBarRole::kClose && !open.empty()) {
          shared[open.back()] = OpensPair(name);
          shared[name] = ClosesPair(open.back());
          open.pop_back();
        }
        if (bar.role == EBarRole::kSeparator) shared[name] = kPartsASet;
        // A bar alone in a row of its own may pair in the row around it.
        shared.emplace(name, kAloneBar);
      }
    });
    std::set<std::string> names;
    for (const auto& [name, reading] : shared) names.insert(name);
    for (const auto& [name, reading] : m_reading.bars) names.insert(name);
    for (const std::string& name : names) {
      ++m_measured[kRole];
      const int element = ElementNamed(name);
      if (element < 0) {
        ADD_FAILURE() << m_key << ": the reading names " << name << ", which the line does not hold";
        continue;
      }
      const auto own = shared.find(name);
      const auto reader = m_reading.bars.find(name);
      const std::string ours = own == shared.end() ? "is no bar" : own->second;
      if (reader == m_reading.bars.end()) {
        Find(kRole, {element}, "a bar that the line's reading does not list, which " + ours);
      } else if (ours != reader->second) {
        Find(kRole, {element}, "the bar " + ours + ", a reader's " + reader->second);
      }
    }
  }

  /// The element that the suite names `name` ("mo#4"); -1 for none.
  int ElementNamed(const std::string& name) const {
    const size_t hash = name.find('#');
    const int element = hash == std::string::npos ? -1 : std::atoi(name.c_str() + hash + 1);
    return element >= 0 && element < Count() && m_line.Describe(element) == name ? element : -1;
  }

  int Count() const { return static_cast<int>(m_line.elements.size()); }
  const SElement& Element(int i) const { return m_line.elements[static_cast<size_t>(i)]; }
  const SBox& Own(int i) const { return m_m.own[static_cast<size_t>(i)]; }
  const SBox& All(int i) const { return m_m.all[static_cast<size_t>(i)]; }

  static bool IsToken(const std::string& name) {
    return name == "mo" || name == "mi" || name == "mn" || name == "mtext" || name == "ms";
  }

  /// Calls `visit` with each row of the line and its children that have ink; with `cells`, each
  /// table row and its cells too.
  void ForEachRow(const std::function<void(int, const std::vector<int>&)>& visit, bool cells = false) const {
    for (int row = 0; row < Count(); ++row) {
      const SElement& r = Element(row);
      const bool tableRow = r.name == "mtr" || r.name == "mlabeledtr";
      if (!r.inPresentation || !(IsRowContainer(r.name) || (cells && tableRow))) continue;
      std::vector<int> items;
      for (int child : r.children)
        if (!All(child).Empty()) items.push_back(child);
      visit(row, items);
    }
  }

  /// The elements of a row's item that ask for negative space between it and the next (the
  /// item, its last descendants, the next one and its first ones, and what stands between
  /// them), and the pixels they ask in all; empty and 0 when none does.
  std::pair<std::string, double> NegativeSpaceBetween(int row, int left, int right) const {
    std::vector<int> asking;
    for (int e = left;; e = Element(e).children.back()) {
      asking.push_back(e);
      if (Element(e).children.empty()) break;
    }
    for (int e = right;; e = Element(e).children.front()) {
      asking.push_back(e);
      if (Element(e).children.empty()) break;
    }
    const std::vector<int>& children = Element(row).children;
    const auto from = std::find(children.begin(), children.end(), left);
    const auto to = std::find(children.begin(), children.end(), right);
    std::function<void(int)> subtree = [&](int e) {
      asking.push_back(e);
      for (int child : Element(e).children) subtree(child);
    };
    for (auto at = from + 1; at < to; ++at) subtree(*at);
    std::string reason;
    double pixels = 0;
    for (int e : asking) {
      if (const std::string* value = NegativeSpaceAsked(Element(e))) {
        reason += (reason.empty() ? "the MathML asks for negative space: " : ", ") + m_line.Describe(e) + " " + *value;
        const std::string first = Words(*value).front();
        // A zero width takes back all the content's.
        const double length = std::abs(LengthInPixels(first, m_m.FontSize(e) > 0 ? m_m.FontSize(e) : 32));
        pixels += first[0] != '-' && first.rfind("negative", 0) != 0 ? All(e).Width() : length;
      }
    }
    return {reason, pixels};
  }

  /// The mo at the core of an item that is an operator or embellishes one; -1 for another.
  int CoreOperator(int item) const {
    const CMathMLNode* node = m_m.nodes[static_cast<size_t>(item)];
    const CMoNode* core = node != nullptr ? node->GetCoreOperator() : nullptr;
    return core != nullptr ? m_m.ElementOf(core) : -1;
  }

  bool IsClosingFence(int item) const {
    const int core = CoreOperator(item);
    if (core < 0) return false;
    const std::u16string text = Characters(TextOf(*m_m.nodes[static_cast<size_t>(core)]));
    return text.size() == 1 && ::IsClosingFence(text[0]);
  }

  bool MayStretch(int mo) const {
    const Ulvo::CAttrValue* value = nullptr;
    (void)m_m.nodes[static_cast<size_t>(mo)]->LookupAttribute(&Ulvo::AttrKw::Stretchy, value);
    const auto* stretchy = CMathMLNode::CastValue<Ulvo::CBoolAttrVal>(value);
    return stretchy != nullptr && stretchy->GetValue();
  }

  /// TeX's delimiter rule about the axis; of the sizes of its glyph the first that reaches that,
  /// or its written minsize. The axis is where the fence is centred, as TeX centres it.
  void CheckFencePair(const std::vector<int>& items, size_t open, size_t close) {
    SBox content;
    for (size_t i = open + 1; i < close; ++i) content.Add(All(items[i]));
    if (content.Empty()) return;
    // From above, as MathML stretches a fence: over all that its row holds.
    SBox row;
    for (size_t i = 0; i < items.size(); ++i) {
      const int core = CoreOperator(items[i]);
      if (core < 0 || !MayStretch(core)) row.Add(All(items[i]));
    }
    for (size_t at : {open, close}) {
      const int fence = CoreOperator(items[at]);
      if (!MayStretch(fence)) continue;
      ++m_measured[kFence];
      const SBox& f = Own(fence);
      const double axis = (f.top + f.bottom) / 2.0;
      const double extent = 2 * std::max(axis - content.top, content.bottom - axis);
      const double asked = Ulvo::Testing::DelimiterRuleLeast(axis - content.top, content.bottom - axis);
      if (f.Height() < asked - kTolerance) {
        Find(kFence, {fence, CoreOperator(items[at == open ? close : open])},
             Px(f.Height()) + " tall, its content " + Px(extent) + " about its middle asks " + Px(asked),
             HeldByMaxSize(fence, asked));
      }
      // TeX's rule reads boxes, which reach further than ink: a fence is not too tall that is no
      // taller than MathJax's of the line.
      const double most =
          std::max(Ulvo::Testing::DelimiterRuleLeast(axis - row.top, row.bottom - axis), static_cast<double>(MinSize(fence)));
      const int smallest = SmallestSizeReaching(fence, most);
      const std::string name = m_line.Describe(fence);
      const auto height = m_reference.find("height " + name), depth = m_reference.find("depth " + name);
      const double mathjax = height != m_reference.end() && depth != m_reference.end() ? height->second + depth->second : 0;
      if (smallest > 0 && f.Height() > std::max<double>(smallest, mathjax) + kTolerance) {
        Find(kFence, {fence, CoreOperator(items[at == open ? close : open])},
             Px(f.Height()) + " tall, where a size of " + Px(smallest) + " covers the " + Px(most) +
                 " its row asks" + (mathjax > 0 ? " (MathJax's " + Px(mathjax) + ")" : ""));
      }
    }
  }

  /// The ink height of a fence as its glyph is drawn unstretched, by a copy of the line with
  /// every stretchy fence unstretched.
  int UnstretchedHeight(int fence) {
    if (m_unstretched.drawing.failure.empty() && m_unstretched.own.empty()) {
      SAttributes unstretched;
      for (int i = 0; i < Count(); ++i)
        if (Element(i).name == "mo" && m_m.nodes[static_cast<size_t>(i)] != nullptr && MayStretch(i))
          unstretched[i] = {{"stretchy", "false"}};
      (void)MeasureCompared(SetAttributes(m_coloured, unstretched), m_unstretched);
    }
    return m_unstretched.own.empty() ? 0 : m_unstretched.own[static_cast<size_t>(fence)].Height();
  }

  /// A written minsize or maxsize that is a multiple of the operator's own size (a number
  /// without a unit, or a percentage): that multiple; none for a length.
  static std::optional<double> OwnSizeMultiple(const std::string& size) {
    const size_t number = std::min(size.find_first_not_of("0123456789.+- "), size.size());
    const std::string unit = size.substr(number);
    if (!unit.empty() && unit != "%") return std::nullopt;
    return std::strtod(size.c_str(), nullptr) * (unit.empty() ? 1 : 0.01);
  }

  /// The written minsize of a fence in pixels; 0 without one.
  int MinSize(int fence) {
    const std::string* minsize = Element(fence).Attribute("minsize");
    if (minsize == nullptr) return 0;
    if (const std::optional<double> multiple = OwnSizeMultiple(*minsize))
      return static_cast<int>(*multiple * UnstretchedHeight(fence));
    return static_cast<int>(LengthInPixels(*minsize, m_m.FontSize(fence)));
  }

  /// The first of the sizes of a fence's glyph whose ink reaches `asked`: the glyph unstretched,
  /// then the glyph of each face of larger sizes that holds its character. 0 for a fence drawn
  /// from its own glyph or assembled from pieces, which take no size of a face.
  int SmallestSizeReaching(int fence, double asked) {
    const CMathMLNode* node = m_m.nodes[static_cast<size_t>(fence)];
    const auto* drawn = node != nullptr ? dynamic_cast<const CSegStretchyCharEqnNode*>(node->GetEqnNode()) : nullptr;
    const std::u16string text = node != nullptr ? Characters(TextOf(*node)) : u"";
    if (drawn == nullptr || !drawn->IsSizeVariant() || drawn->IsAssembled() || text.size() != 1) return 0;
    std::vector<int> sizes = {UnstretchedHeight(fence)};
    // The faces of larger sizes that the programs' fonts hold, smallest first.
    for (const char* name : {"STIXSizeOneSym", "STIXSizeTwoSym", "STIXSizeThreeSym", "STIXSizeFourSym",
                             "STIXSizeFiveSym"}) {
      Ulvo::CSystemFont* face = Ulvo::GetSystemFontList().FindByName(name);
      if (face == nullptr || !Ulvo::HasGlyph(*face, text[0])) continue;
      const Ulvo::GlyphInk& ink = Ulvo::LookupGlyphInk(Ulvo::CFontSpec(face, drawn->GetFontSpec().size, 0, 0, 0),
                                                        text[0], static_cast<int32_t>(drawn->GetDpi()));
      sizes.push_back(ink.box.bottom - ink.box.top);
    }
    for (int size : sizes)
      if (size >= asked - kTolerance) return size;
    return 0;
  }

  /// Why the MathML asks for a fence shorter than the rule: its written maxsize holds its target
  /// below the ask, and it is drawn whole at a size whose outline reaches that target (the thin
  /// ends of a large glyph may light no pixel). Empty when it does not.
  std::string HeldByMaxSize(int fence, double asked) const {
    const std::string* maxsize = Element(fence).Attribute("maxsize");
    const CMathMLNode* node = m_m.nodes[static_cast<size_t>(fence)];
    const auto* drawn = node != nullptr ? dynamic_cast<const CSegStretchyCharEqnNode*>(node->GetEqnNode()) : nullptr;
    if (maxsize == nullptr || drawn == nullptr || drawn->IsAssembled() || drawn->GetFontSpec().font == nullptr)
      return "";
    const double most = OwnSizeMultiple(*maxsize) ? 0 : LengthInPixels(*maxsize, m_m.FontSize(fence));
    if (most <= 0 || most >= asked) return "";
    constexpr int32_t kOutlineSize = 128;
    Ulvo::CFontSpec large = drawn->GetFontSpec();
    const double scale = static_cast<double>(large.size) / kOutlineSize;
    large.size = kOutlineSize;
    const Ulvo::GlyphInk& ink =
        Ulvo::LookupGlyphInk(large, drawn->GetDrawnCode(), static_cast<int32_t>(drawn->GetDpi()));
    const double outline = (ink.box.bottom - ink.box.top) * scale;
    if (outline < most - kTolerance) return "";
    return "its maxsize " + *maxsize + " holds it to " + Px(most) + "; drawn at a size of " +
           drawn->GetFontSpec().font->GetFaceName().GetText() + " whose outline reaches " + Px(outline);
  }

  /// How much further a mark's ink starts from its place than a comma's, at the line's size.
  static int BearingBeyondComma(char16_t mark) {
    static std::map<char16_t, int> beyond;
    const auto found = beyond.find(mark);
    if (found != beyond.end()) return found->second;
    const auto gap = [](const std::string& text) {
      const std::string math = "<math><mi>l</mi><mo lspace=\"0em\" rspace=\"0em\">" + text + "</mo></math>";
      const SLine line = ScanLine(math);
      SMeasured m;
      Measure(line, Coloured(line), m);
      if (m.own[1].Empty() || m.own[2].Empty()) {
        ADD_FAILURE() << math << ": no ink to measure a mark's place by";
        return 0;
      }
      return m.own[2].left - m.own[1].right;
    };
    const std::string utf8(1, static_cast<char>(mark));
    return beyond[mark] = std::max(gap(utf8) - gap(","), 0);
  }

  void Find(const char* check, const std::vector<int>& elements, const std::string& figure,
            const std::string& asked = "") {
    std::string where;
    for (int e : elements) where += (where.empty() ? "" : " ") + m_line.Describe(e);
    m_findings.push_back({m_key, check, where, figure, asked});
  }

  std::string m_key;
  SLine m_line;
  const SReference& m_reference;
  const SReading& m_reading;
  std::string m_colouredText;
  SLine m_coloured;
  SMeasured m_m;
  /// The lone points that the punctuation check read.
  std::set<std::string> m_pointsRead;
  /// The line with its stretchy fences unstretched, drawn when a fence's sizes are asked.
  SMeasured m_unstretched;
  std::map<std::string, int>& m_measured;
  std::vector<SFinding>& m_findings;
};

bool Matches(const char* listed, const SFinding& f, const char* check, const char* where) {
  return f.line == listed && f.check == check && f.where == where;
}

class TypesettingSuiteTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { CorpusDrawing::UseProgramFonts(); }
  // Later tests of the same process find the test fonts set up, as other tests leave them.
  void TearDown() override { CorpusDrawing::UseTestFonts(); }
};

TEST_P(TypesettingSuiteTest, EveryLineKeepsTheRulesOfTypesetting) {
  const CorpusDrawing::SCorpusFile corpus = CorpusDrawing::ReadCorpusFile(GetParam());
  ASSERT_FALSE(corpus.lines.empty()) << corpus.file;
  std::map<std::string, int> measured;
  std::vector<SFinding> findings;
  for (size_t n = 0; n < corpus.lines.size(); ++n) {
    const SReading reading = ReadingOf(corpus.keys[n], CorpusReadings::kPoints, CorpusReadings::kBars);
    CLineChecks line(corpus.keys[n], corpus.lines[n], MathJaxMeasures(corpus.keys[n]), reading, measured, findings);
    ASSERT_EQ(line.Failure(), "") << corpus.keys[n];
    ASSERT_TRUE(line.InkOfElementsFound()) << corpus.keys[n] << ": no element's colour is in its drawing";
    // Colours that moved ink would make every measure wrong.
    ASSERT_TRUE(line.SameInkInBlack()) << corpus.keys[n] << ": the line in colours draws other ink than in black";
    line.CheckAll();
  }
  const struct {
    const char* name;
    const std::vector<SListedFault>* faults;
  } lists[] = {{"known fault", &kKnownFaults}, {"open fault", &kOpenFaults}};
  std::map<std::string, int> allowed, faults;
  std::map<std::string, std::map<std::string, int>> listed;  // by list, then by check
  std::vector<const SListedFault*> seen;
  for (const SFinding& f : findings) {
    const std::string what = f.line + " " + f.check + " " + f.where + ": " + f.figure;
    if (!f.asked.empty()) {
      ++allowed[f.check];
      std::printf("  allowed: %s (%s)\n", what.c_str(), f.asked.c_str());
      continue;
    }
    const auto reason = std::find_if(kAllowed.begin(), kAllowed.end(),
                                     [&](const SAllowed& a) { return Matches(a.line, f, a.check, a.where); });
    if (reason != kAllowed.end()) {
      ++allowed[f.check];
      std::printf("  allowed: %s (%s)\n", what.c_str(), reason->reason);
      continue;
    }
    bool found = false;
    for (const auto& list : lists) {
      const auto fault = std::find_if(list.faults->begin(), list.faults->end(),
                                      [&](const SListedFault& k) { return Matches(k.line, f, k.check, k.where); });
      if (fault == list.faults->end()) continue;
      found = true;
      ++listed[list.name][f.check];
      seen.push_back(&*fault);
      std::printf("  %s: %s (listed: %s)\n", list.name, what.c_str(), fault->figure);
      break;
    }
    if (found) continue;
    ++faults[f.check];
    ADD_FAILURE() << what << "\n    {\"" << f.line << "\", \"" << f.check << "\", \"" << f.where << "\", \""
                  << f.figure << "\"},";
  }
  // A listed fault of a line measured that no longer happens has been mended.
  for (const auto& list : lists) {
    for (const SListedFault& k : *list.faults) {
      const bool measuredLine = std::find(corpus.keys.begin(), corpus.keys.end(), k.line) != corpus.keys.end();
      if (measuredLine && std::find(seen.begin(), seen.end(), &k) == seen.end())
        ADD_FAILURE() << "mended, take it off the " << list.name << "s: " << k.line << " " << k.check << " " << k.where;
    }
  }
  std::string counts;
  for (const char* check : kChecks) {
    counts += std::string(counts.empty() ? "" : "; ") + check + " " + std::to_string(measured[check]);
    const int known = listed["known fault"][check], open = listed["open fault"][check];
    const int found = allowed[check] + known + open + faults[check];
    if (found > 0) {
      counts += " (" + std::to_string(found) + " found: " + std::to_string(allowed[check]) + " allowed, " +
                std::to_string(known) + " known faults, " + std::to_string(open) + " open faults, " +
                std::to_string(faults[check]) + " new faults)";
    }
  }
  std::printf("%s: %d lines measured; %s\n", corpus.file.c_str(), static_cast<int>(corpus.lines.size()), counts.c_str());
  RecordProperty("findings", static_cast<int>(findings.size()));
  // A scan that found no rows would measure nothing, and pass.
  EXPECT_GE(measured[kTouch], static_cast<int>(corpus.lines.size()));
}

INSTANTIATE_TEST_SUITE_P(Corpus, TypesettingSuiteTest, ::testing::ValuesIn(CorpusDrawing::kCorpusFiles),
                         CorpusDrawing::CorpusTestName);

class TypesettingChecksTest : public TypesettingSuiteTest {};

TEST_F(TypesettingChecksTest, EachCheckFindsItsFaultAndLetsTheRestPass) {
  using namespace CorpusReadings;
  // A fault is put into the drawing alone (`drawnFrom` replaced by `drawnAs` in the line in its
  // colours), so that what is measured is the fault and the MathML measured asks for none.
  constexpr const char* kHeldFences =
      "<mo maxsize='1.2em'>(</mo><mfrac><mfrac><mi>a</mi><mi>b</mi></mfrac><mi>c</mi></mfrac>"
      "<mo maxsize='1.2em'>)</mo>";
  const struct {
    const char* check;
    const char* body;
    const char* drawnFrom;
    const char* drawnAs;
    int measured;
    int faults;
    int asked;  ///< found, and asked for by the MathML
    /// A measure of MathJax's drawing of the line, and its figure.
    const char* reference = nullptr;
    double mathjax = 0;
    /// A reader's reading of the line's points and bars, of the line "fixture".
    std::vector<CorpusReadings::SPoint> points = {};
    std::vector<CorpusReadings::SBars> bars = {};
  } cases[] = {
      {kTouch, "<mi>x</mi><mo>+</mo><mi>y</mi>", "", "", 2, 0, 0},
      {kTouch, "<mi>V</mi><mspace width='0em'/><mi>W</mi>", "'0em'", "'-0.4em'", 1, 1, 0},
      {kTouch, "<mi>V</mi><mspace width='-0.4em'/><mi>W</mi>", "", "", 1, 0, 1},
      {kTouch, "<mi>V</mi><mspace width='-0.1em'/><mi>W</mi>", "'-0.1em'", "'-0.4em'", 1, 1, 0},
      {kTouch, "<mi>V</mi><mspace width='negativethinmathspace'/><mi>W</mi>", "'negativethinmathspace'", "'-0.4em'",
       1, 1, 0},
      {kTouch, "<mpadded width='0'><mi>W</mi></mpadded><mi>V</mi>", "", "", 1, 0, 1},
      {kTouch, "<mrow><mi>V</mi><mpadded lspace='-0.4em'><mi>W</mi></mpadded></mrow>", "", "", 1, 0, 1},
      {kStrut,
       "<mtable><mtr><mtd><mfrac><mi>a</mi><mi>b</mi></mfrac></mtd></mtr>"
       "<mtr><mtd><mpadded><mfrac><mi>c</mi><mi>d</mi></mfrac></mpadded></mtd></mtr></mtable>",
       "", "", 1, 0, 0, "pitch mtr#2 mtr#7", 49.5},
      {kStrut,
       "<mtable><mtr><mtd><mfrac><mi>a</mi><mi>b</mi></mfrac></mtd></mtr>"
       "<mtr><mtd><mpadded><mfrac><mi>c</mi><mi>d</mi></mfrac></mpadded></mtd></mtr></mtable>",
       "<mpadded ", "<mpadded voffset='1em' ", 1, 1, 0, "pitch mtr#2 mtr#7", 49.5},
      {kPunctuation, "<mi>y</mi><mo>=</mo><mn>2</mn><mo>,</mo>", "", "", 1, 0, 0},
      {kPunctuation, "<mi>y</mi><mo>=</mo><mn>2</mn><mo lspace='0em'>.</mo>", "", "", 1, 0, 0, nullptr, 0,
       {{"fixture", "mo#4", kStop}}},
      {kPunctuation, "<mi>y</mi><mo>=</mo><mn>2</mn><mspace width='0em'/><mo>.</mo>", "'0em'", "'0.3em'", 1, 1, 0,
       nullptr, 0, {{"fixture", "mo#5", kStop}}},
      {kPunctuation, "<mo>(</mo><mi>a</mi><mspace width='0em'/><mo>?</mo><mo>)</mo>", "'0em'", "'0.3em'", 1, 1, 0},
      {kPunctuation, "<mn>3</mn><mo>.</mo><mn>5</mn>", "", "", 0, 0, 0, nullptr, 0, {{"fixture", "mo#2", kDecimal}}},
      // A stop written as a text is punctuation too.
      {kPunctuation, "<mi>y</mi><mo>=</mo><mn>2</mn><mspace width='0em'/><mtext>.</mtext>", "'0em'", "'0.3em'", 1,
       1, 0, nullptr, 0, {{"fixture", "mtext#5", kStop}}},
      // A point or a bar that layout and speech read otherwise than the reader, or that the
      // reading leaves unread.
      {kRole, "<mi>y</mi><mo>=</mo><mn>2</mn><mo>.</mo>", "", "", 1, 0, 0, nullptr, 0, {{"fixture", "mo#4", kStop}}},
      {kRole, "<mi>y</mi><mo>=</mo><mn>2</mn><mo>.</mo>", "</mo></math>", "</mo><mn>5</mn></math>", 1, 1, 0, nullptr,
       0, {{"fixture", "mo#4", kStop}}},
      {kRole, "<mi>y</mi><mo>=</mo><mn>2</mn><mo>.</mo>", "", "", 1, 1, 0},
      {kRole, "<mo>|</mo><mi>x</mi><mo>|</mo>", "", "", 2, 0, 0, nullptr, 0, {}, {{"fixture", kPair, "mo#1 mo#3"}}},
      {kRole, "<mo>|</mo><mi>x</mi><mo>|</mo>", "</mi>", "</mi><mo>=</mo>", 2, 2, 0, nullptr, 0, {},
       {{"fixture", kPair, "mo#1 mo#3"}}},
      {kRole, "<mo>|</mo><mi>x</mi><mo>|</mo>", "", "", 2, 2, 0, nullptr, 0, {}, {{"fixture", kAlone, "mo#1"}}},
      {kStretched, "<mfrac><mi>a</mi><mi>b</mi></mfrac><mo stretchy='false'>&lt;=</mo><mi>c</mi>", "", "", 1, 0, 0},
      {kStretched, "<mfrac><mi>a</mi><mi>b</mi></mfrac><mo>&lt;=</mo><mi>c</mi>", ">&lt;=", " mathsize='200%'>&lt;=",
       1, 1, 0},
      {kFence, "<mo>(</mo><mfrac><mfrac><mi>a</mi><mi>b</mi></mfrac><mi>c</mi></mfrac><mo>)</mo>", "", "", 2, 0, 0},
      {kFence, "<mo>(</mo><mfrac><mfrac><mi>a</mi><mi>b</mi></mfrac><mi>c</mi></mfrac><mo>)</mo>", ">(",
       " maxsize='1em'>(", 2, 1, 0},
      {kFence,
       "<mo>{</mo><mi>x</mi><mo>|</mo><mfrac><mfrac><mi>a</mi><mi>b</mi></mfrac><mi>c</mi></mfrac><mo>}</mo>", ">{",
       " maxsize='1em'>{", 2, 1, 0, nullptr, 0, {}, {{"fixture", kSeparator, "mo#3"}}},
      // Bars pair as the reader pairs them.
      {kFence, "<mo>|</mo><mfrac><mfrac><mi>a</mi><mi>b</mi></mfrac><mi>c</mi></mfrac><mo>|</mo>", ">|",
       " maxsize='1em'>|", 2, 1, 0, nullptr, 0, {}, {{"fixture", kPair, "mo#1 mo#7"}}},
      {kFence, "<mo stretchy='false'>(</mo><mfrac><mi>a</mi><mi>b</mi></mfrac><mo stretchy='false'>)</mo>", "", "",
       0, 0, 0},
      // A descender or a subscript asks more than a bracket's or a brace's own glyph reaches.
      {kFence, "<mo>[</mo><mi>p</mi><mo>]</mo>", "", "", 2, 0, 0},
      {kFence, "<mo>{</mo><msub><mi>x</mi><mi>i</mi></msub><mo>}</mo>", "", "", 2, 0, 0},
      // From above: a larger size than the row needs is a fault, unless a written minsize asks for it.
      {kFence, "<mo>(</mo><mi>x</mi><mo>)</mo>", ">(", " minsize='2.4em'>(", 2, 1, 0},
      {kFence, "<mo minsize='2.4em'>(</mo><mi>x</mi><mo>)</mo>", "", "", 2, 0, 0},
      // A written maximum below the rule's ask holds a fence that reaches it; one drawn short of it is a fault.
      {kFence, kHeldFences, "", "", 2, 0, 2},
      {kFence, kHeldFences, "1.2em", "0.8em", 2, 1, 1},
  };
  for (const auto& c : cases) {
    const std::string math = std::string("<math>") + c.body + "</math>";
    SCOPED_TRACE(std::string(c.check) + " " + math + " drawn with " + c.drawnAs);
    bool changed = false;
    const auto draw = [&](const std::string& coloured) {
      const size_t at = std::string(c.drawnFrom).empty() ? std::string::npos : coloured.find(c.drawnFrom);
      if (at == std::string::npos) return coloured;
      changed = true;
      return coloured.substr(0, at) + c.drawnAs + coloured.substr(at + std::string(c.drawnFrom).size());
    };
    std::map<std::string, int> measured;
    std::vector<SFinding> findings;
    SReference reference;
    if (c.reference != nullptr) reference[c.reference] = c.mathjax;
    const SReading reading = ReadingOf("fixture", c.points, c.bars);
    CLineChecks line("fixture", math, reference, reading, measured, findings, draw);
    ASSERT_EQ(line.Failure(), "");
    ASSERT_TRUE(line.InkOfElementsFound());
    EXPECT_EQ(changed, std::string(c.drawnFrom) != "");
    line.CheckAll();
    int faults = 0, asked = 0;
    std::string found;
    for (const SFinding& f : findings) {
      if (f.check != c.check) continue;
      ++(f.asked.empty() ? faults : asked);
      found += "\n  " + f.where + ": " + f.figure + " " + f.asked;
    }
    EXPECT_EQ(measured[c.check], c.measured);
    EXPECT_EQ(faults, c.faults) << found;
    EXPECT_EQ(asked, c.asked) << found;
  }
}

}  // namespace
