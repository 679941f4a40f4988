// mathml/tree/RowBars.cpp: pairing the bars of a row, the set separator among them and the
// places of the bars alone.

#include "mathml/tree/RowBars.h"

#include <algorithm>
#include <functional>

#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/BarCharacters.h"
#include "mathml/dictionaries/CharacterSets.h"
#include "mathml/dictionaries/OpDictionary.h"
#include "mathml/dictionaries/ScriptElements.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/MathMLNode.h"
#include "mathml/tree/MoNode.h"
#include "mathml/tree/NeutralWrapper.h"
#include "mathml/values/ScalarAttrVal.h"

namespace {

/// Speech's wrappers, the most: a bar in a resized style or an error mark is still the bar.
constexpr EWrapperReader kReader = EWrapperReader::kSpeech;

const CMathMLNode* Unwrapped(const CMathMLNode* node) { return ThroughWrappers(node, kReader); }

/// The one character a token shows (a variation selector after a bar, as Temml writes one, shows
/// nothing); 0 for a text of more or none.
char16_t TokenChar(const CMathMLNode& node) {
  const Ulvo::CWString& text = node.GetText();
  return ShownLength(text.View()) == 1 ? text[0] : 0;
}

/// The character of an mo of one character; 0 for anything else.
char16_t OperatorChar(const CMathMLNode* node) {
  if (node == nullptr || node->GetTag() != &TagKw::Mo) return 0;
  return TokenChar(*node);
}

/// An mo of an invisible times, separator or plus alone: it shows no mark of its own.
bool IsInvisibleOperator(const CMathMLNode* node) {
  if (node == nullptr || node->GetTag() != &TagKw::Mo) return false;
  const Ulvo::CWString& text = node->GetText();
  return text.GetLength() == 1 && IsInCharacterSet(text[0], ECharacterSet::kInvisibleOperator);
}

/// Which brace of a set an mo is: +1 an opening, -1 a closing one, 0 none.
int BraceOf(const CMathMLNode* node) {
  if (!IsInCharacterSet(OperatorChar(node), ECharacterSet::kBrace)) return 0;
  const uint16_t flags = static_cast<const CMoNode*>(node)->GetOperatorEntry().flags;
  if ((flags & COpKeyword::kOpeningFence) != 0) return 1;
  return (flags & COpKeyword::kClosingFence) != 0 ? -1 : 0;
}

/// The record's fence flags of an mo; 0 for anything else.
uint16_t FenceFlags(const CMathMLNode* node) {
  const auto* mo = node != nullptr && node->GetTag() == &TagKw::Mo ? static_cast<const CMoNode*>(node) : nullptr;
  if (mo == nullptr) return 0;
  return mo->GetOperatorEntry().flags & (COpKeyword::kOpeningFence | COpKeyword::kClosingFence);
}

/// The bar token a row's child is, bare or as the base of scripts; null when it is none.
const CMathMLNode* BarTokenOf(const CMathMLNode* child, const SBarCharacter*& bar, bool& scripted) {
  const CMathMLNode* node = child;
  // Most children are tokens, which hold nothing to look through.
  scripted = false;
  if (node->GetFirstChild() != nullptr) {
    node = Unwrapped(node);
    scripted = IsScriptElement(node->GetTag(), EScriptKind::kSubSup) && node->GetFirstChild() != node->GetLastChild();
    if (scripted) node = Unwrapped(node->GetFirstChild());
  }
  const CTagKeyword* tag = node->GetTag();
  if (tag != &TagKw::Mo && tag != &TagKw::Mi && tag != &TagKw::Mtext) return nullptr;
  bar = FindBarCharacter(TokenChar(*node));
  return bar != nullptr ? node : nullptr;
}

/// Before its neighbours are read: an identifier or a text bar is an ordinary symbol unless it
/// pairs, an operator its character.
EBarPlace WrittenPlace(const CMathMLNode& token) {
  return token.GetTag() == &TagKw::Mo ? EBarPlace::kOwn : EBarPlace::kOrdinary;
}

/// The bar at the core of an embellished operator that holds more than its token.
const SBarCharacter* EmbellishedBar(const CMathMLNode& node, const CMoNode*& core) {
  // Tokens first, the most children and no embellishment.
  core = node.GetFirstChild() != nullptr ? node.GetCoreOperator() : nullptr;
  return FindBarCharacter(OperatorChar(core));
}

/// A postfix operator ends the part before it ("|x!|").
bool IsPostfix(const CMathMLNode* node) {
  const auto* mo = dynamic_cast<const CMoNode*>(node);
  return mo != nullptr && CMathMLOpDictionary::GetForm(mo->GetOperatorEntry()) == EOpForm::kPostfix;
}

/// A fence among the siblings from `first` up to `end` (null: the last) without its partner
/// there: the bars around it are a bra's or a ket's. Bars are left to the pairing.
bool HoldsUnmatchedFence(const CMathMLNode* first, const CMathMLNode* end) {
  int depth = 0;
  for (const CMathMLNode* node = first; node != end; node = node->GetNext()) {
    const CMathMLNode* inner = Unwrapped(node);
    const uint16_t fence = FenceFlags(inner);
    if (fence == 0 || FindBarCharacter(OperatorChar(inner)) != nullptr) continue;
    if ((fence & COpKeyword::kOpeningFence) != 0) {
      ++depth;
    } else if (--depth < 0) {
      return true;
    }
  }
  return depth != 0;
}

/// Whether `child` is the first of `parent`'s children that is no space: a row above the parent
/// may hold a bar token below only so, through a wrapper, a script element's base or an
/// embellished operator.
bool HoldsFirst(const CMathMLNode& parent, const CMathMLNode& child) {
  const CMathMLNode* first = parent.GetFirstChild();
  while (first != nullptr && first != &child && (first->IsSpaceLike() || IsSpaceElement(*first))) {
    first = first->GetNext();
  }
  return first == &child;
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
        const int32_t before = Neighbour(opening.index, -1);
        if (opening.bar == bar.bar && EndsPart(ContentBefore(bar.index)) &&
            !(EndsPart(before) && BeginsPart(Neighbour(bar.index, 1))) &&
            !HoldsUnmatchedFence(Child(opening.index + 1), Child(bar.index))) {
          opening.role = EBarRole::kOpen;
          opening.place = EBarPlace::kOpening;
          bar.role = EBarRole::kClose;
          bar.place = EBarPlace::kClosing;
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
      const CMathMLNode* child = Unwrapped(m_children[i]);
      const int brace = BraceOf(child);
      if (brace > 0) {
        braces.push_back(false);
      } else if (brace < 0) {
        if (!braces.empty()) braces.pop_back();
      } else if (!braces.empty() && !braces.back() && IsSeparator(i, child)) {
        braces.back() = true;
      }
    }
  }

  /// The first colon or unpaired bar of a row that braces hold, outside braces in it.
  void MarkSeparatorOfHeldRow() {
    int depth = 0;
    for (size_t i = 0; i < m_children.size(); ++i) {
      const CMathMLNode* child = Unwrapped(m_children[i]);
      const int brace = BraceOf(child);
      depth += brace;
      if (brace == 0 && depth == 0 && IsSeparator(i, child)) return;
    }
  }

  /// The bars in no pair, in order: each sees where the ones before it stand.
  void PlaceLoneBars() {
    for (SRowBar& bar : m_bars) {
      if (bar.role == EBarRole::kAlone || bar.role == EBarRole::kSeparator) bar.place = LonePlace(bar);
    }
  }

  /// A bar embellished otherwise than by scripts as the first or last child fences that end.
  void AddEmbellishedEnds() {
    const size_t last = m_children.size() - 1;
    if (BarAt(0) == nullptr) AddEmbellished(0, true, m_bars.begin());
    if (BarAt(last) == nullptr) AddEmbellished(static_cast<int32_t>(last), false, m_bars.end());
  }

 private:
  const CMathMLNode* Child(int32_t i) const { return m_children[static_cast<size_t>(i)]; }

  /// The place of the nearest child before (`step` -1) or after (1) the child `i` that is no
  /// space; -1 for none.
  int32_t Neighbour(int32_t i, int32_t step) const {
    for (i += step; i >= 0 && static_cast<size_t>(i) < m_children.size(); i += step) {
      if (!IsSpaceElement(*Child(i))) return i;
    }
    return -1;
  }

  /// What a closing bar at the child `i` would close: its neighbour before it, through the
  /// invisible operators that some converters write between every two tokens, bars too (MathLive's
  /// ∣⁢A⁢∣), and that so say nothing of the bar.
  int32_t ContentBefore(int32_t i) const {
    int32_t before = Neighbour(i, -1);
    while (before >= 0 && IsInvisibleOperator(Unwrapped(Child(before)))) before = Neighbour(before, -1);
    return before;
  }

  /// The bar the child `i` holds; null for another child.
  SRowBar* BarAt(size_t i) {
    const auto found = std::lower_bound(m_bars.begin(), m_bars.end(), i, [](const SRowBar& bar, size_t index) {
      return static_cast<size_t>(bar.index) < index;
    });
    return found != m_bars.end() && static_cast<size_t>(found->index) == i ? &*found : nullptr;
  }

  /// A part ends at the child `i`: an operand, a closing fence, a postfix operator or a bar
  /// that closed a pair or a part.
  bool EndsPart(int32_t i) {
    if (i < 0) return false;
    if (const SRowBar* bar = BarAt(static_cast<size_t>(i))) return bar->place == EBarPlace::kClosing;
    const CMathMLNode* node = Unwrapped(Child(i));
    if (node->GetTag() != &TagKw::Mo) return true;
    return (FenceFlags(node) & COpKeyword::kClosingFence) != 0 || IsPostfix(node);
  }

  /// A part begins at the child `i`: an operand or an opening fence.
  bool BeginsPart(int32_t i) {
    if (i < 0) return false;
    if (BarAt(static_cast<size_t>(i)) != nullptr) return false;
    const CMathMLNode* node = Unwrapped(Child(i));
    return node->GetTag() != &TagKw::Mo || (FenceFlags(node) & COpKeyword::kOpeningFence) != 0;
  }

  /// The child `i` (`node` in its wrappers) may part a set: a colon, which takes the place, or
  /// an unpaired bar of a kind that does, which becomes the separator.
  bool IsSeparator(size_t i, const CMathMLNode* node) {
    if (IsInCharacterSet(OperatorChar(node), ECharacterSet::kColon)) return true;
    SRowBar* bar = BarAt(i);
    if (bar == nullptr || bar->role != EBarRole::kAlone || bar->scripted || !bar->bar->separatesSets) return false;
    bar->role = EBarRole::kSeparator;
    return true;
  }

  EBarPlace LonePlace(const SRowBar& bar) {
    if (bar.place == EBarPlace::kOrdinary) return EBarPlace::kOrdinary;
    const int32_t before = Neighbour(bar.index, -1);
    const int32_t after = Neighbour(bar.index, 1);
    if (before < 0 || after < 0) return GetEndBarPlace(*bar.bar, before < 0);
    if (bar.scripted || bar.bar->alone != SBarCharacter::kSpacedByNeighbours) return EBarPlace::kOwn;
    if (!EndsPart(before)) return EBarPlace::kOpening;
    return BeginsPart(after) ? EBarPlace::kInfix : EBarPlace::kClosing;
  }

  void AddEmbellished(int32_t i, bool atStart, std::vector<SRowBar>::iterator at) {
    const CMoNode* core = nullptr;
    if (const SBarCharacter* bar = EmbellishedBar(*Child(i), core)) {
      m_bars.insert(at, {core, bar, i, EBarRole::kAlone, GetEndBarPlace(*bar, atStart), false});
    }
  }

  std::vector<const CMathMLNode*>& m_children;
  std::vector<SRowBar>& m_bars;
};

/// A row of several children that braces hold alone, in its wrappers, in their row.
bool IsHeldByBraces(const CMathMLNode& row) {
  if (row.GetTag() != &TagKw::Mrow || row.GetFirstChild() == row.GetLastChild()) return false;
  const CMathMLNode& held = OutermostWrapper(row, kReader);
  const CMathMLNode* parent = held.GetParent();
  if (parent == nullptr || !IsBarRow(*parent)) return false;
  return BraceOf(Unwrapped(held.GetPrevious())) > 0 && BraceOf(Unwrapped(held.GetNext())) < 0;
}

}  // namespace

bool IsBarRow(const CMathMLNode& node) { return node.GetEffectiveTag(true) == &TagKw::Mrow; }

EBarPlace GetEndBarPlace(const SBarCharacter& bar, bool atStart) {
  if (bar.alone == SBarCharacter::kRelation) return EBarPlace::kOwn;
  return atStart ? EBarPlace::kOpening : EBarPlace::kClosing;
}

void FindRowBars(const CMathMLNode& row, std::vector<SRowBar>& bars) {
  bars.clear();
  const CMathMLNode* first = row.GetFirstChild();
  if (first == nullptr) return;
  int32_t index = 0;
  for (const CMathMLNode* child = first; child != nullptr; child = child->GetNext(), ++index) {
    const SBarCharacter* bar = nullptr;
    bool scripted = false;
    if (const CMathMLNode* token = BarTokenOf(child, bar, scripted)) {
      bars.push_back({token, bar, index, EBarRole::kAlone, WrittenPlace(*token), scripted});
    }
  }
  // Alone in its row, a bar is neither a pair's nor a set's, and fences nothing.
  if (first == row.GetLastChild()) return;
  const CMoNode* core = nullptr;
  // Most rows hold no bar: they are told apart before any list is made.
  if (bars.empty() && EmbellishedBar(*first, core) == nullptr && EmbellishedBar(*row.GetLastChild(), core) == nullptr) {
    return;
  }
  std::vector<const CMathMLNode*> children;
  children.reserve(static_cast<size_t>(index));
  for (const CMathMLNode* child = first; child != nullptr; child = child->GetNext()) children.push_back(child);
  CRowPairing pairing(children, bars);
  if (!bars.empty()) {
    pairing.PairBars();
    pairing.MarkSeparators();
    if (IsHeldByBraces(row)) pairing.MarkSeparatorOfHeldRow();
    pairing.PlaceLoneBars();
  }
  pairing.AddEmbellishedEnds();
}

EBarPlace GetFencedBarPlace(const CMathMLNode& fenced, char16_t code, bool atStart) {
  const SBarCharacter* bar = FindBarCharacter(code);
  if (bar == nullptr) return EBarPlace::kOwn;
  if (FindFencedBarPair(fenced) == nullptr) return GetEndBarPlace(*bar, atStart);
  return atStart ? EBarPlace::kOpening : EBarPlace::kClosing;
}

EBarPlace CRowBarPlaces::Find(const CMathMLNode& token) {
  const CTagKeyword* tag = token.GetTag();
  // Most tokens are no bar: they are told so before any row is read.
  const bool barTag = tag == &TagKw::Mo || tag == &TagKw::Mi || tag == &TagKw::Mtext;
  if (!barTag || FindBarCharacter(TokenChar(token)) == nullptr) return EBarPlace::kOwn;
  EBarPlace place = EBarPlace::kOwn;
  const CMathMLNode* below = &token;
  for (const CMathMLNode* above = token.GetParent(); above != nullptr; below = above, above = above->GetParent()) {
    if (IsBarRow(*above)) {
      const CPlaces& places = PlacesOf(*above);
      const auto found =
          std::lower_bound(places.begin(), places.end(), &token, [](const auto& entry, const CMathMLNode* key) {
            return std::less<const CMathMLNode*>()(entry.first, key);
          });
      if (found != places.end() && found->first == &token && found->second != EBarPlace::kOwn) place = found->second;
    }
    if (!HoldsFirst(*above, *below)) break;
  }
  return place;
}

const CRowBarPlaces::CPlaces& CRowBarPlaces::PlacesOf(const CMathMLNode& row) {
  auto [at, added] = m_rows.try_emplace(&row);
  if (!added) return at->second;
  FindRowBars(row, m_bars);
  CPlaces& places = at->second;
  places.reserve(m_bars.size());
  for (const SRowBar& bar : m_bars) places.emplace_back(bar.token, bar.place);
  std::sort(places.begin(), places.end(), [](const auto& a, const auto& b) {
    return std::less<const CMathMLNode*>()(a.first, b.first);
  });
  return places;
}

const SBarCharacter* FindFencedBarPair(const CMathMLNode& fenced) {
  const Ulvo::CStringAttrVal* open = nullptr;
  const Ulvo::CStringAttrVal* close = nullptr;
  fenced.LookupAttributeAs(&Ulvo::AttrKw::Open, open);
  fenced.LookupAttributeAs(&Ulvo::AttrKw::Close, close);
  if (open == nullptr || close == nullptr || open->GetText().IsEmpty() || close->GetText().IsEmpty()) return nullptr;
  const char16_t c = open->GetText()[0];
  if (close->GetText()[0] != c || HoldsUnmatchedFence(fenced.GetFirstChild(), nullptr)) return nullptr;
  return FindBarCharacter(c);
}
