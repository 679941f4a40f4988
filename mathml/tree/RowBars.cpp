// mathml/tree/RowBars.cpp: pairing the bars of a row, and the set separator among them.

#include "mathml/tree/RowBars.h"

#include <algorithm>
#include <string_view>

#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/BarCharacters.h"
#include "mathml/dictionaries/OpDictionary.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/MathMLNode.h"
#include "mathml/tree/MoNode.h"
#include "mathml/values/ScalarAttrVal.h"

namespace {

constexpr std::u16string_view kClosing = u")]}\u2309\u230B\u232A\u27E9\u3009";
constexpr std::u16string_view kOpening = u"([{\u2308\u230A\u2329\u27E8\u3008";
constexpr std::u16string_view kOpeningAngles = u"\u2329\u27E8\u3008";
constexpr std::u16string_view kClosingAngles = u"\u232A\u27E9\u3009";

bool Holds(std::u16string_view set, char16_t c) { return c != 0 && set.find(c) != std::u16string_view::npos; }

/// Through the rows, styles, paddings and error marks of one child that converters and
/// validation put around a token.
const CMathMLNode* Unwrap(const CMathMLNode* node) {
  while (node != nullptr && node->GetFirstChild() != nullptr && node->GetFirstChild() == node->GetLastChild()) {
    const CTagKeyword* tag = node->GetTag();
    if (tag != &TagKw::Mrow && tag != &TagKw::Mstyle && tag != &TagKw::Mpadded && tag != &TagKw::Merror) break;
    node = node->GetFirstChild();
  }
  return node;
}

/// The character of an mo of one character; 0 for anything else.
char16_t OperatorChar(const CMathMLNode* node) {
  if (node == nullptr || node->GetTag() != &TagKw::Mo || node->GetText().GetLength() != 1) return 0;
  return node->GetText()[0];
}

bool IsScript(const CMathMLNode* node) {
  const CTagKeyword* tag = node->GetTag();
  return tag == &TagKw::Msub || tag == &TagKw::Msup || tag == &TagKw::Msubsup;
}

/// The bar token a row's child is, bare or as the base of scripts; null when it is none.
const CMathMLNode* BarTokenOf(const CMathMLNode* child, const SBarCharacter*& bar, bool& scripted) {
  const CMathMLNode* node = child;
  // Most children are tokens, which hold nothing to look through.
  scripted = false;
  if (node->GetFirstChild() != nullptr) {
    node = Unwrap(node);
    scripted = IsScript(node) && node->GetFirstChild() != node->GetLastChild();
    if (scripted) node = Unwrap(node->GetFirstChild());
  }
  const CTagKeyword* tag = node->GetTag();
  if (tag != &TagKw::Mo && tag != &TagKw::Mi && tag != &TagKw::Mtext) return nullptr;
  if (node->GetText().GetLength() != 1) return nullptr;
  bar = FindBarCharacter(node->GetText()[0]);
  return bar != nullptr ? node : nullptr;
}

/// A postfix operator ends the part before it ("|x!|").
bool IsPostfix(const CMathMLNode* node) {
  const auto* mo = dynamic_cast<const CMoNode*>(node);
  return mo != nullptr && CMathMLOpDictionary::GetForm(mo->GetOperatorEntry()) == EOpForm::kPostfix;
}

/// An angle bracket among the siblings from `first` up to `end` (null: the last) without its
/// partner there: the bars around it are a bra's or a ket's.
bool HoldsUnmatchedAngle(const CMathMLNode* first, const CMathMLNode* end) {
  int depth = 0;
  for (const CMathMLNode* node = first; node != end; node = node->GetNext()) {
    const char16_t c = OperatorChar(Unwrap(node));
    if (Holds(kOpeningAngles, c)) {
      ++depth;
    } else if (Holds(kClosingAngles, c) && --depth < 0) {
      return true;
    }
  }
  return depth != 0;
}

/// The row's children and its bars, with the tests of the pairing on them.
class CRowPairing {
 public:
  CRowPairing(std::vector<const CMathMLNode*>& children, std::vector<SRowBar>& bars)
      : m_children(children), m_bars(bars) {}

  void PairBars() {
    std::vector<size_t> open;  // the bars that may still be closed, innermost last
    for (size_t k = 0; k < m_bars.size(); ++k) {
      SRowBar& bar = m_bars[k];
      if (!open.empty()) {
        SRowBar& opening = m_bars[open.back()];
        if (opening.bar == bar.bar && EndsPart(bar.index - 1) &&
            !(EndsPart(opening.index - 1) && BeginsPart(bar.index + 1)) &&
            !HoldsUnmatchedAngle(Child(opening.index + 1), Child(bar.index))) {
          opening.role = EBarRole::kOpen;
          bar.role = EBarRole::kClose;
          open.pop_back();
          continue;
        }
      }
      if (!bar.scripted) open.push_back(k);
    }
  }

  /// Each pair of braces parts a set at its first colon or unpaired bar, not one in braces
  /// inside it.
  void MarkSeparators() {
    std::vector<bool> braces;  // per open brace: whether its separator is found
    for (size_t i = 0; i < m_children.size(); ++i) {
      const char16_t c = OperatorChar(Unwrap(m_children[i]));
      if (c == u'{') {
        braces.push_back(false);
      } else if (c == u'}') {
        if (!braces.empty()) braces.pop_back();
      } else if (!braces.empty() && !braces.back() && IsSeparator(i, c)) {
        braces.back() = true;
      }
    }
  }

  /// The first colon or unpaired bar of a row that braces hold, outside braces in it.
  void MarkSeparatorOfHeldRow() {
    int depth = 0;
    for (size_t i = 0; i < m_children.size(); ++i) {
      const char16_t c = OperatorChar(Unwrap(m_children[i]));
      if (c == u'{') {
        ++depth;
      } else if (c == u'}') {
        --depth;
      } else if (depth == 0 && IsSeparator(i, c)) {
        return;
      }
    }
  }

 private:
  const CMathMLNode* Child(int32_t i) const { return m_children[static_cast<size_t>(i)]; }

  /// The bar the child `i` holds; null for another child.
  SRowBar* BarAt(size_t i) {
    const auto found = std::lower_bound(m_bars.begin(), m_bars.end(), i, [](const SRowBar& bar, size_t index) {
      return static_cast<size_t>(bar.index) < index;
    });
    return found != m_bars.end() && static_cast<size_t>(found->index) == i ? &*found : nullptr;
  }

  /// A part ends at the child `i`: an operand, a closing fence, a postfix operator or a bar
  /// that closed a pair.
  bool EndsPart(int32_t i) {
    if (i < 0 || static_cast<size_t>(i) >= m_children.size()) return false;
    if (const SRowBar* bar = BarAt(static_cast<size_t>(i))) return bar->role == EBarRole::kClose;
    const CMathMLNode* node = Unwrap(m_children[static_cast<size_t>(i)]);
    if (node->GetTag() != &TagKw::Mo) return true;
    return Holds(kClosing, OperatorChar(node)) || IsPostfix(node);
  }

  /// A part begins at the child `i`: an operand or an opening fence.
  bool BeginsPart(int32_t i) {
    if (i < 0 || static_cast<size_t>(i) >= m_children.size()) return false;
    if (BarAt(static_cast<size_t>(i)) != nullptr) return false;
    const CMathMLNode* node = Unwrap(m_children[static_cast<size_t>(i)]);
    return node->GetTag() != &TagKw::Mo || Holds(kOpening, OperatorChar(node));
  }

  /// The child `i` (an operator of character `c`) may part a set: a colon, which takes the
  /// place, or an unpaired bar of a kind that does, which becomes the separator.
  bool IsSeparator(size_t i, char16_t c) {
    if (c == u':') return true;
    SRowBar* bar = BarAt(i);
    if (bar == nullptr || bar->role != EBarRole::kAlone || bar->scripted || !bar->bar->separatesSets) return false;
    bar->role = EBarRole::kSeparator;
    return true;
  }

  std::vector<const CMathMLNode*>& m_children;
  std::vector<SRowBar>& m_bars;
};

/// A row of several children that braces hold alone in their row.
bool IsHeldByBraces(const CMathMLNode& row) {
  const CMathMLNode* parent = row.GetParent();
  if (row.GetTag() != &TagKw::Mrow || row.GetFirstChild() == row.GetLastChild() || parent == nullptr ||
      !IsBarRow(*parent)) {
    return false;
  }
  return OperatorChar(Unwrap(row.GetPrevious())) == u'{' && OperatorChar(Unwrap(row.GetNext())) == u'}';
}

}  // namespace

bool IsBarRow(const CMathMLNode& node) { return node.GetEffectiveTag(true) == &TagKw::Mrow; }

void FindRowBars(const CMathMLNode& row, std::vector<SRowBar>& bars) {
  bars.clear();
  // Alone in its row, a bar is neither a pair's nor a set's, and nothing else is either.
  if (row.GetFirstChild() == row.GetLastChild()) return;
  int32_t index = 0;
  for (const CMathMLNode* child = row.GetFirstChild(); child != nullptr; child = child->GetNext(), ++index) {
    const SBarCharacter* bar = nullptr;
    bool scripted = false;
    if (const CMathMLNode* token = BarTokenOf(child, bar, scripted)) {
      bars.push_back({token, bar, index, EBarRole::kAlone, scripted});
    }
  }
  if (bars.empty()) return;
  std::vector<const CMathMLNode*> children;
  children.reserve(static_cast<size_t>(index));
  for (const CMathMLNode* child = row.GetFirstChild(); child != nullptr; child = child->GetNext()) {
    children.push_back(child);
  }
  CRowPairing pairing(children, bars);
  pairing.PairBars();
  pairing.MarkSeparators();
  if (IsHeldByBraces(row)) pairing.MarkSeparatorOfHeldRow();
}

const SBarCharacter* FindFencedBarPair(const CMathMLNode& fenced) {
  const Ulvo::CStringAttrVal* open = nullptr;
  const Ulvo::CStringAttrVal* close = nullptr;
  fenced.LookupAttributeAs(&Ulvo::AttrKw::Open, open);
  fenced.LookupAttributeAs(&Ulvo::AttrKw::Close, close);
  if (open == nullptr || close == nullptr || open->GetText().IsEmpty() || close->GetText().IsEmpty()) return nullptr;
  const char16_t c = open->GetText()[0];
  if (close->GetText()[0] != c || HoldsUnmatchedAngle(fenced.GetFirstChild(), nullptr)) return nullptr;
  return FindBarCharacter(c);
}
