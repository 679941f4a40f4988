// speech/input/SpeechInputTree.cpp: the speech input tree of a MathML tree and its extension
// data.

#include "speech/input/SpeechInputTree.h"

#include <algorithm>
#include <iterator>
#include <typeinfo>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/text/CodePage.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/AppliedFunction.h"
#include "mathml/tree/FullStops.h"
#include "mathml/tree/MathMLNode.h"
#include "mathml/tree/MoNode.h"
#include "mathml/tree/NeutralWrapper.h"
#include "mathml/tree/RowBars.h"
#include "mathml/values/ScalarAttrVal.h"
#include "renderer/equation/SpeechServices.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/tree/RuleEngineTree.h"
#include "rules/tree/SharedNames.h"
#include "speech/input/SpokenDashes.h"

using Ulvo::CAttrTreeNode;
using Ulvo::CWString;

namespace {

// The tag a marker names: the content conversion makes a row of a semantics element; speech
// says only what it annotates, so the row keeps the name.
const char16_t* MarkerTag(const CMathMLNode& element) {
  const CMathMLNode* source = element.GetContentLink();
  const char16_t* name = source && source->GetTag() == &TagKw::Semantics ? source->GetTagName() : element.GetTagName();
  return name ? name : u"";
}

// A wrapper that changes nothing of what its element says leaves no markers, nor does an empty
// space: speech reads the element alone. A row made of a semantics element is named as that and
// kept.
bool LeavesMarkers(const CMathMLNode& element) {
  if (IsEmptySpace(element)) return false;
  // An alignment mark in a token only marks a place in its characters, which are read as one.
  const CMathMLNode* parent = element.GetParent();
  if (element.GetTag() == &TagKw::Malignmark && parent != nullptr && parent->GetTag() != nullptr &&
      parent->GetTag()->IsPresentationToken())
    return false;
  if (!IsNeutralWrapper(element, EWrapperReader::kSpeech)) return true;
  const CMathMLNode* source = element.GetContentLink();
  return source != nullptr && source->GetTag() == &TagKw::Semantics;
}

// "b_" or "e_" and the tag, built in place when short.
class CMarkerName {
 public:
  CMarkerName(const char16_t* prefix, const char16_t* name) {
    const std::u16string_view tag = name;
    const std::u16string_view start = prefix;
    if (start.size() + tag.size() < std::size(m_inline)) {
      start.copy(m_inline, start.size());
      tag.copy(m_inline + start.size(), tag.size());
      m_inline[start.size() + tag.size()] = 0;
      return;
    }
    m_long = prefix;
    m_long.Append(tag.data(), static_cast<int>(tag.size()));
    m_text = m_long.GetText();
  }
  CMarkerName(const CMarkerName&) = delete;
  CMarkerName& operator=(const CMarkerName&) = delete;
  const char16_t* GetText() const { return m_text; }

 private:
  char16_t m_inline[48];
  CWString m_long;
  const char16_t* m_text = m_inline;
};

// The names the input tree gives every node of their kind, looked up once.
struct SInputNames {
  const CWString* character = Ulvo::FindSharedName(u"char");
  const CWString* unicode = Ulvo::FindSharedName(u"unicode");
  const CWString* dfs = Ulvo::FindSharedName(u"dfs");
};

const SInputNames& InputNames() {
  static const SInputNames names;
  return names;
}

// Names of static keyword objects, whose texts never move, to the shared copies of names made
// from them: each marker and attribute name is looked up once, not for every node.
template <class FMake>
const CWString* SharedNameFor(std::unordered_map<const void*, const CWString*>& found, const void* key, FMake make) {
  auto [entry, added] = found.try_emplace(key, nullptr);
  if (added) entry->second = make();
  return entry->second;
}

CAttrTreeNode* NewMarker(bool begin, const CMathMLNode& element) {
  thread_local std::unordered_map<const void*, const CWString*> s_begins;
  thread_local std::unordered_map<const void*, const CWString*> s_ends;
  const char16_t* tag = MarkerTag(element);
  const char16_t* prefix = begin ? u"b_" : u"e_";
  const CWString* shared = SharedNameFor(begin ? s_begins : s_ends, tag,
                                         [&] { return Ulvo::FindSharedName(CMarkerName(prefix, tag).GetText()); });
  if (shared) return new CAttrTreeNode(CAttrTreeNode::SSharedName{*shared});
  return new CAttrTreeNode(CMarkerName(prefix, tag).GetText());
}

// As SetNumberAttribute(name, number), by the shared name when there is one.
void SetNumber(CAttrTreeNode& node, const CWString* shared, const char16_t* name, int32_t number) {
  (shared ? node.FindOrAddSharedAttribute(*shared) : node.FindOrAddAttribute(name))->SetNumber(number);
}

// What the bars of the rows entered on the way are there (RowBars.h), kept until the markers of
// their tokens take them as "fence_role": "open", "close", "separator", or "ordinary" for an
// identifier or text bar alone; an mfenced whose fences pair takes "pair".
class CBarRoles {
 public:
  void Enter(const CMathMLNode& node) {
    if (!IsBarRow(node)) return;
    FindRowBars(node, m_bars);
    for (const SRowBar& bar : m_bars) {
      if (const char16_t* role = RoleName(bar)) m_pending.emplace(bar.token, role);
    }
  }
  /// The node's role, a kept one taken out; null when it has none.
  const char16_t* Take(const CMathMLNode& node) {
    if (node.GetTag() == &TagKw::Mfenced) return FindFencedBarPair(node) != nullptr ? u"pair" : nullptr;
    if (m_pending.empty()) return nullptr;
    const auto found = m_pending.find(&node);
    if (found == m_pending.end()) return nullptr;
    const char16_t* role = found->second;
    m_pending.erase(found);
    return role;
  }

 private:
  static const char16_t* RoleName(const SRowBar& bar) {
    switch (bar.role) {
      case EBarRole::kOpen: return u"open";
      case EBarRole::kClose: return u"close";
      case EBarRole::kSeparator: return u"separator";
      case EBarRole::kAlone: return bar.place == EBarPlace::kOrdinary ? u"ordinary" : nullptr;
    }
    return nullptr;
  }

  std::vector<SRowBar> m_bars;
  std::unordered_map<const CMathMLNode*, const char16_t*> m_pending;
};

// What the function applications met apply (AppliedFunction.h): an application with nothing to
// apply to takes "applies_to" "nothing", one that applies a base with scripts or limits
// "applies" "scripts", and the element one applies to, when its marker comes,
// "function_argument".
class CApplications {
 public:
  void Mark(const CMathMLNode& element, CAttrTreeNode& marker) {
    if (const auto it = std::find(m_arguments.begin(), m_arguments.end(), &element); it != m_arguments.end()) {
      marker.SetStringAttribute(u"function_argument", u"true");
      m_arguments.erase(it);
    }
    if (!IsFunctionApplication(element)) return;
    const SAppliedFunction applied = FindAppliedFunction(element, EWrapperReader::kSpeech);
    if (applied.argument == nullptr) {
      marker.SetStringAttribute(u"applies_to", u"nothing");
    } else {
      m_arguments.push_back(applied.argument);
    }
    if (applied.scripted) marker.SetStringAttribute(u"applies", u"scripts");
  }

 private:
  std::vector<const CMathMLNode*> m_arguments;
};

// The mathvariant of a style that leaves no markers goes to the element it holds, as
// "inner_variant", for phase I to hand down as the drawing does; an inner style's outranks an
// outer one's.
class CHandedVariants {
 public:
  /// A node without markers: a wrapper hands its variant on; any other node, nothing.
  void PassOver(const CMathMLNode& wrapper) {
    const CMathMLNode* inner = WrappedElement(wrapper, EWrapperReader::kSpeech);
    if (inner == nullptr) return;
    CWString variant = Take(wrapper);
    const Ulvo::CAttrValue* own =
        wrapper.GetTag() == &TagKw::Mstyle ? wrapper.GetOwnAttributes().Find(&Ulvo::AttrKw::Mathvariant) : nullptr;
    if (own != nullptr) own->ToText(variant);
    if (!variant.IsEmpty()) m_pending.emplace_back(inner, std::move(variant));
  }
  /// The variant handed to the node, taken out; empty when it has none.
  CWString Take(const CMathMLNode& node) {
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
      if (it->first != &node) continue;
      CWString variant = std::move(it->second);
      m_pending.erase(it);
      return variant;
    }
    return CWString();
  }

 private:
  std::vector<std::pair<const CMathMLNode*, CWString>> m_pending;
};

// What the full stops of a token are there for (FullStops.h), one word a character: "Decimal",
// "Dot", "Period", "Stop", or "-" for a character that is none; empty when no point has a role.
CWString PointRoles(const CMathMLNode& element) {
  CWString roles;
  const CWString& text = element.GetText();
  if (text.FindChar(u'.') < 0) return roles;
  const auto* mo = typeid(element) == typeid(CMoNode) ? static_cast<const CMoNode*>(&element) : nullptr;
  if (mo != nullptr && !mo->IsTextTheOperator()) return roles;
  bool any = false;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (Ulvo::IsLowSurrogate(text[i]) && i > 0 && Ulvo::IsHighSurrogate(text[i - 1])) continue;
    const char16_t* word = u"-";
    switch (FindPointRole(element, i)) {
      case EPointRole::kNone: break;
      case EPointRole::kDecimal: word = u"Decimal"; break;
      case EPointRole::kDot: word = u"Dot"; break;
      case EPointRole::kPeriod: word = u"Period"; break;
      case EPointRole::kStop: word = u"Stop"; break;
    }
    any = any || word[0] != u'-';
    if (!roles.IsEmpty()) roles += u' ';
    roles += word;
  }
  if (!any) roles.Clear();
  return roles;
}

// A number after a decimal point written as a token of its own: the rules say its digits one by
// one, as after a number's own leading point. Found here once, where a rule would walk the row.
bool FollowsDecimalPoint(const CMathMLNode& element) {
  if (element.GetTag() != &TagKw::Mn) return false;
  const CMathMLNode* before = ThroughWrappers(RowNeighbour(&element, false), EWrapperReader::kSpeech);
  return before != nullptr && before->GetText() == u"." && FindPointRole(*before, 0) == EPointRole::kDecimal;
}

bool IsMissingPart(const CMathMLNode& element) {
  const CMathMLNode* parent = element.GetParent();
  if (element.GetOrigin() != CMathMLNode::kFromRepair || element.GetFirstChild() != nullptr || parent == nullptr) {
    return false;
  }
  const CTagKeyword* tag = parent->GetTag();
  return tag != nullptr && tag->minChildren > 0 && !tag->HasInferredRow();
}

CAttrTreeNode* AppendBeginMarker(const CMathMLNode& element, int32_t index, const char16_t* fenceRole, CAttrTreeNode& parent) {
  thread_local std::unordered_map<const void*, const CWString*> s_attributeNames;
  CAttrTreeNode* marker = NewMarker(true, element);
  SetNumber(*marker, InputNames().dfs, u"dfs", index);
  CWString text;  // one buffer for every attribute
  for (const Ulvo::CAttributeEntry& entry : element.GetOwnAttributes().GetEntries()) {
    text.Clear();
    entry.value->ToText(text);
    const char16_t* name = entry.keyword->GetName();
    const CWString* shared =
        SharedNameFor(s_attributeNames, entry.keyword, [name] { return Ulvo::FindSharedName(name ? name : u""); });
    if (shared) {
      marker->FindOrAddSharedAttribute(*shared)->SetText(text.GetText());
    } else {
      marker->SetStringAttribute(name, text.GetText());
    }
  }
  if (fenceRole != nullptr) marker->SetStringAttribute(u"fence_role", fenceRole);
  // A part the markup lacked, which the repair put in empty where an element needs one: speech
  // says it is missing.
  if (IsMissingPart(element)) {
    marker->SetStringAttribute(u"missing_part", u"true");
  }
  if (const CWString roles = PointRoles(element); !roles.IsEmpty()) {
    marker->SetStringAttribute(u"point_roles", roles.GetText());
  }
  if (FollowsDecimalPoint(element)) marker->SetStringAttribute(u"after_point", u"true");
  AttachExtensionText(element, *marker);
  parent.InsertChild(marker);
  return marker;
}

// Throws SSpeechTooLarge when `parent` would hold more than `maxNodes` (0: any number) with
// `more` nodes added.
void CheckRoom(const CAttrTreeNode& parent, size_t more, uint32_t maxNodes) {
  if (maxNodes != 0 && static_cast<size_t>(parent.GetChildCount()) + more > maxNodes)
    throw SSpeechTooLarge{maxNodes};
}

void AppendCharacters(const CMathMLNode& element, CAttrTreeNode& parent, uint32_t maxNodes) {
  // An operator is read as the one it names, as it is drawn (a negation composed: ≢).
  const auto* mo = typeid(element) == typeid(CMoNode) ? static_cast<const CMoNode*>(&element) : nullptr;
  const bool other = mo != nullptr && !mo->IsTextTheOperator();
  CWString operatorText;
  if (other) operatorText = mo->GetOperatorText();
  // Its dashes as a listener hears them (SpokenDashes.h).
  const CWString text = SpokenDashes(element, other ? operatorText : element.GetText());
  CheckRoom(parent, static_cast<size_t>(text.GetLength()), maxNodes);
  const SInputNames& names = InputNames();
  for (int i = 0; i < text.GetLength(); ++i) {
    auto* unit = names.character ? new CAttrTreeNode(CAttrTreeNode::SSharedName{*names.character})
                                 : new CAttrTreeNode(u"char");
    SetNumber(*unit, names.unicode, u"unicode", text.GetText()[i]);
    parent.InsertChild(unit);
  }
}

}  // namespace

bool AttachExtensionText(const CMathMLNode& element, CAttrTreeNode& marker) {
  const CMathMLNode* annotation = element.GetParent();
  if (element.GetTag() != &TagKw::Placeholder || !annotation || annotation->GetTag() != &TagKw::Annotation) return false;
  const Ulvo::CStringAttrVal* encoding = nullptr;
  annotation->LookupAttributeAs(&Ulvo::AttrKw::Encoding, encoding);
  if (!encoding || annotation->GetText().IsEmpty()) return false;
  CWString name;
  encoding->ToText(name);
  if (!(name == u"QXIPairs")) return false;
  marker.SetStringAttribute(u"ext_data", annotation->GetText().GetText());
  return true;
}

CAttrTreeNode& AppendSpeechNodes(const CMathMLNode& element, CAttrTreeNode& parent, uint32_t maxNodes) {
  // Document indexes follow pre-order: counting source nodes on the way gives each node's index
  // without asking the tree again (GetDocumentIndex walks the tree each time).
  int32_t seen = element.GetDocumentIndex() + 1;
  auto indexOf = [&seen](const CMathMLNode& node, bool first) {
    if (!first && node.GetOrigin() == CMathMLNode::kFromSource) ++seen;
    return seen - 1;
  };
  // A function application at the end of a script's base is read after the script element, as
  // the flat form writes it; the row it leaves with the name alone has no markers.
  struct SMoved {
    const CMathMLNode* script;
    SApplicationInBase found;
  };
  std::vector<SMoved> moved;
  auto movedFor = [&moved](const CMathMLNode& node, bool row) -> const SMoved* {
    for (const SMoved& m : moved)
      if ((row ? m.found.row : m.found.application) == &node) return &m;
    return nullptr;
  };
  std::vector<int32_t> open;  // the indexes of the elements entered and not yet left
  CBarRoles roles;
  CApplications applications;
  CHandedVariants variants;
  const CMathMLNode* node = &element;
  bool first = true;
  for (;;) {
    // A step adds a begin marker and the end markers of the elements it closes.
    CheckRoom(parent, 0, maxNodes);
    const int32_t index = indexOf(*node, first);
    bool leaf = node->GetFirstChild() == nullptr;
    if (!first && movedFor(*node, false) != nullptr) {
      // Passed over here, its source nodes counted, and spoken after the script.
      seen += static_cast<int32_t>(node->CountSourceNodes()) - (node->GetOrigin() == CMathMLNode::kFromSource ? 1 : 0);
      open.push_back(-1);
      leaf = true;
    } else {
      if (const SApplicationInBase found = FindApplicationInBase(*node, EWrapperReader::kSpeech); found.row != nullptr) {
        moved.push_back({node, found});
      }
      // 0 for an element without markers: the root, the wrappers and the row of a moved application.
      const bool marked = index != 0 && LeavesMarkers(*node) && movedFor(*node, true) == nullptr;
      open.push_back(marked ? index : 0);
      if (marked) {
        CAttrTreeNode* marker = AppendBeginMarker(*node, index, roles.Take(*node), parent);
        applications.Mark(*node, *marker);
        if (const CWString variant = variants.Take(*node); !variant.IsEmpty()) {
          marker->SetStringAttribute(u"inner_variant", variant.GetText());
        }
      } else if (index != 0) {
        variants.PassOver(*node);
      }
    }
    first = false;
    if (!leaf) {
      // A token's characters come before the glyphs it holds beside them.
      if (open.back() != -1 && node->GetTag() != nullptr && node->GetTag()->IsPresentationToken())
        AppendCharacters(*node, parent, maxNodes);
      roles.Enter(*node);
      node = node->GetFirstChild();
      continue;
    }
    if (open.back() != -1) AppendCharacters(*node, parent, maxNodes);
    for (;;) {
      if (open.back() > 0) parent.InsertChild(NewMarker(false, *node));
      open.pop_back();
      if (!moved.empty() && moved.back().script == node) {
        const CMathMLNode& application = *ThroughWrappers(moved.back().found.application, EWrapperReader::kSpeech);
        moved.pop_back();
        CAttrTreeNode* marker = AppendBeginMarker(application, application.GetDocumentIndex(), nullptr, parent);
        applications.Mark(application, *marker);
        AppendCharacters(application, parent, maxNodes);
        parent.InsertChild(NewMarker(false, application));
      }
      if (node == &element) {
        CheckRoom(parent, 0, maxNodes);  // the last end markers count too
        return parent;
      }
      if (const CMathMLNode* next = node->GetNext()) {
        node = next;
        break;
      }
      node = node->GetParent();
    }
  }
}

std::unique_ptr<Ulvo::CRuleEngineTree> ConvertMathMLToSpeechTree(const CMathMLNode* root, bool extension,
                                                                 uint32_t maxNodes) {
  auto* top = new CAttrTreeNode(u"root");
  auto tree = std::make_unique<Ulvo::CRuleEngineTree>(top, true);
  if (root) AppendSpeechNodes(*root, *top, maxNodes);
  if (extension) ApplyExtensionData(*tree);
  return tree;
}

bool ApplyExtensionData(Ulvo::CRuleEngineTree& tree) {
  CAttrTreeNode* top = tree.GetTopNode();
  if (!top) return false;
  bool taken = false;
  for (int i = 0; CAttrTreeNode* child = top->GetChild(i); ++i) {
    if (child->GetName() != u"b_placeholder") continue;
    if (const Ulvo::CAttrTreeAttribute* text = child->FindAttribute(u"ext_data")) {
      taken = tree.SetExtensionData(text->GetText().GetText()) || taken;
    }
  }
  tree.ResolveExtensionReferences();
  return taken;
}
