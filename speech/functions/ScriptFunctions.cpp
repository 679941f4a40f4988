// speech/functions/ScriptFunctions.cpp: what a script is and where it stands: is_blank,
// is_mark_script, is_script_base, is_prescript, slanted_fraction, script_kind, script_place,
// create_script_string and compute_script_position.

#include <cstdint>
#include <string>
#include <vector>

#include "speech/functions/SpeechFunctionFamilies.h"
#include "speech/functions/SpeechRuleEngineFunction.h"

#include "mathml/dictionaries/CharacterSets.h"
#include "mathml/dictionaries/OpDictionary.h"
#include "mathml/dictionaries/ScriptElements.h"
#include "rules/functions/RuleEngineFunction.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/values/RuleValue.h"

namespace SpeechFunctions {

namespace {

constexpr uint32_t kScriptKinds[] = {CRuleValue::kNodeRef, CRuleValue::kString, CRuleValue::kString,
                                     CRuleValue::kString, CRuleValue::kString, CRuleValue::kString};

/// The character set of a char node's character (kNone for a node without one).
ECharacterSet SetOf(const CAttrTreeNode* node) {
  int32_t code = 0;
  return GetUnicode(node, code) && code > 0 ? FindCharacterSet(static_cast<char32_t>(code)) : ECharacterSet::kNone;
}

/// Calls `visit` on the node and its descendants in pre-order.
template <class Visit>
void PreOrder(CAttrTreeNode* node, Visit visit) {
  WalkTree(*node, 0, [&visit](CAttrTreeNode& at, int, auto enter) {
    visit(&at);
    for (int i = 0; i < at.GetChildCount(); ++i) enter(at.GetChild(i), 0);
  });
}

/// A blank of a width: mspace, or a text of spaces, as converters write \, between parts.
bool IsSpaceElement(const CAttrTreeNode* node) {
  if (IsNamed(node, u"mspace")) return true;
  if (!IsNamed(node, u"mtext") || node->GetChildCount() == 0) return false;
  for (int i = 0; i < node->GetChildCount(); ++i) {
    if (SetOf(node->GetChild(i)) != ECharacterSet::kSpace) return false;
  }
  return true;
}

/// A script element of one script on an empty base.
bool IsEmptyBaseScript(const CAttrTreeNode* node, const char16_t* name) {
  return IsNamed(node, name) && node->GetChildCount() == 2 && IsEmptyBase(node->GetChild(0));
}

/// A slash of one character, as an operator or as an identifier.
bool IsSlash(const CAttrTreeNode* node) {
  int32_t code = 0;
  return (IsNamed(node, u"mo") || IsNamed(node, u"mi")) && GetUnicode(OnlyChar(node), code) && code > 0 &&
         IsInCharacterSet(static_cast<char32_t>(code), ECharacterSet::kSlash);
}

/// The part `steps` parts after the node (before it for a negative count), the spaces between
/// passed over: MathJax sets a negative space on each side of a hand-made fraction's slash.
CAttrTreeNode* PartAway(const CAttrTreeNode* node, int steps) {
  CAttrTreeNode* at = const_cast<CAttrTreeNode*>(node);
  const int step = steps < 0 ? -1 : 1;
  for (int left = steps < 0 ? -steps : steps; at != nullptr && left > 0; --left) {
    do {
      at = at->GetSibling(step);
    } while (at != nullptr && IsSpaceElement(at));
  }
  return at;
}

}  // namespace

const CAttrTreeNode* SlantedFractionStart(const CAttrTreeNode* node) {
  const int part = IsEmptyBaseScript(node, u"msup") ? 0 : IsSlash(node) ? 1 : IsEmptyBaseScript(node, u"msub") ? 2 : -1;
  if (part < 0) return nullptr;
  const CAttrTreeNode* start = PartAway(node, -part);
  const bool slanted = start && IsEmptyBaseScript(start, u"msup") && IsSlash(PartAway(start, 1)) &&
                       IsEmptyBaseScript(PartAway(start, 2), u"msub");
  return slanted ? start : nullptr;
}

const CAttrTreeNode* SlantedFractionDenominator(const CAttrTreeNode* start) {
  return PartAway(start, 2)->GetChild(1);
}

const CAttrTreeNode* PartBefore(const CAttrTreeNode* node) { return PartAway(node, -1); }

bool IsMarkScript(const CAttrTreeNode* node) {
  if (!node || node->GetChildCount() == 0) return false;
  if (IsNamed(node, u"mo") || IsNamed(node, u"mi")) {
    const ECharacterSet set = SetOf(node->GetChild(0));
    return set == ECharacterSet::kPrime || (node->GetChildCount() == 1 && set == ECharacterSet::kStar);
  }
  if (!IsNamed(node, u"mrow") || node->GetChildCount() > 3) return false;
  int primes = 0;
  int stars = 0;
  int others = 0;
  for (int i = 0; i < node->GetChildCount(); ++i) {
    const CAttrTreeNode* token = node->GetChild(i);
    if (i == 0 && token->GetChildCount() == 0) return false;
    for (int j = 0; j < token->GetChildCount(); ++j) {
      const ECharacterSet set = SetOf(token->GetChild(j));
      primes += set == ECharacterSet::kPrime;
      stars += set == ECharacterSet::kStar;
      others += set != ECharacterSet::kPrime && set != ECharacterSet::kStar;
    }
  }
  return others == 0 && (stars == 0 ? primes > 0 : stars == 1 && primes == 0);
}

/// is_script_base(node): the base of a script or of an under or over script, whose element
/// frames what it says.
class CFunction_is_script_base : public CNodeTest {
 public:
  CFunction_is_script_base() : CNodeTest(u"is_script_base", Test) {}

 private:
  static bool Test(const CAttrTreeNode* node) {
    const CAttrTreeNode* parent = node ? node->GetParent() : nullptr;
    if (!parent || parent->GetChild(0) != node) return false;
    return IsScriptElement(parent->GetName().View(), EScriptKind::kFixed);
  }
};

/// is_prescript(node): a script element on an empty base that stands first in its row, after an
/// operator that takes an operand after it, after a number or after a space, with something after
/// it: its scripts prefix what follows ("{}^{3}He"), as the prescripts of mmultiscripts do. The
/// parts of a slanted fraction are none, and a prime, a star or a degree sign marks what stands
/// before it ("5\,{}^\circ C").
class CFunction_is_prescript : public CNodeTest {
 public:
  CFunction_is_prescript() : CNodeTest(u"is_prescript", Test) {}

 private:
  static bool Test(const CAttrTreeNode* node) {
    if (!IsScript(node) || !IsEmptyBase(node->GetChild(0))) return false;
    CAttrTreeNode* at = const_cast<CAttrTreeNode*>(node);
    if (!at->GetSibling(1) || SlantedFractionStart(node) || IsMark(node->GetChild(node->GetChildCount() - 1)))
      return false;
    const CAttrTreeNode* previous = at->GetSibling(-1);
    return !previous || IsNamed(previous, u"mn") || IsSpaceElement(previous) ||
           (IsNamed(previous, u"mo") && !IsScriptedOperator(previous));
  }
  static bool IsMark(const CAttrTreeNode* script) {
    return IsMarkScript(script) || ((IsNamed(script, u"mo") || IsNamed(script, u"mi")) &&
                                    SetOf(OnlyChar(script)) == ECharacterSet::kDegree);
  }
  /// An operator that a script after it raises, as it raises a closing fence: a postfix one (n!),
  /// a large one (its limit) and the differential operators, which stand for an operand ("∇²").
  static bool IsScriptedOperator(const CAttrTreeNode* node) {
    if (IsClosingFence(node) || IsLargeOperator(node)) return true;
    const std::u16string text = OperatorText(node);
    if (text.empty()) return false;
    if (text.size() == 1 && IsInCharacterSet(text[0], ECharacterSet::kDifferential)) return true;
    // Without an infix or a prefix record, both forms fall back on the postfix one.
    return CMathMLOpDictionary::GetForm(kMathMLOpDictionary.Find(EOpForm::kInfix, text)) == EOpForm::kPostfix &&
           CMathMLOpDictionary::GetForm(kMathMLOpDictionary.Find(EOpForm::kPrefix, text)) == EOpForm::kPostfix;
  }
};

/// slanted_fraction(node): for each part of a slanted fraction written by hand (see
/// SlantedFractionStart), "Number" when its two scripts are whole numbers, "Parts" otherwise; ""
/// for any other node.
class CFunction_slanted_fraction : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_slanted_fraction() : CSimpleRuleEngineFunction(u"slanted_fraction", 1, kNode) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    CAttrTreeNode* start = const_cast<CAttrTreeNode*>(SlantedFractionStart(values[0].GetNode()));
    if (!start) {
      result.SetString(u"");
    } else {
      const bool numbers =
          IsWholeNumber(start->GetChild(1), false) && IsWholeNumber(SlantedFractionDenominator(start), false);
      result.SetString(numbers ? u"Number" : u"Parts");
    }
    return true;
  }
};

/// slanted_fraction_start(node): the superscript's element of the slanted fraction written by
/// hand that the node is a part of (see SlantedFractionStart), or no node.
class CFunction_slanted_fraction_start : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_slanted_fraction_start() : CSimpleRuleEngineFunction(u"slanted_fraction_start", 1, kNode) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    result.SetNode(const_cast<CAttrTreeNode*>(SlantedFractionStart(values[0].GetNode())));
    return true;
  }
};

/// is_quantity(node): a row of several parts that a script raises whole, though the drawing
/// shows the script on its last part only ("{a+b}^2", a + b²): a listener hears where it ends. A
/// row that a pair of fences holds whole shows it already, and a number written in pieces
/// ("0", ".", "015") is one.
class CFunction_is_quantity : public CNodeTest {
 public:
  CFunction_is_quantity() : CNodeTest(u"is_quantity", Test) {}

 private:
  static bool IsNumberInPieces(const std::vector<const CAttrTreeNode*>& parts) {
    for (const CAttrTreeNode* part : parts) {
      int32_t code = 0;
      const bool point = (IsNamed(part, u"mo") || IsNamed(part, u"mi")) && GetUnicode(OnlyChar(part), code) && code == u'.';
      if (!IsNamed(part, u"mn") && !point) return false;
    }
    return true;
  }
  static bool Test(const CAttrTreeNode* node) {
    if (!IsNamed(node, u"mrow")) return false;
    std::vector<const CAttrTreeNode*> parts;
    for (int i = 0; i < node->GetChildCount(); ++i) {
      if (!IsSpaceElement(node->GetChild(i))) parts.push_back(node->GetChild(i));
    }
    if (parts.size() < 2 || IsNumberInPieces(parts)) return false;
    const CAttrTreeNode* first = parts.front();
    return !(IsNamed(first, u"mo") && !IsClosingFence(first) && IsClosingFence(parts.back()));
  }
};

/// script_kind(node): "Script" for an element of scripts beside its base, "Limit" for one of
/// limits under and over it, "" for any other node.
class CFunction_script_kind : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_script_kind() : CSimpleRuleEngineFunction(u"script_kind", 1, kNode) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    const CAttrTreeNode* node = values[0].GetNode();
    const SScriptElement* element = node ? FindScriptElement(node->GetName().View()) : nullptr;
    result.SetString(element == nullptr ? u"" : element->limits ? u"Limit" : u"Script");
    return true;
  }
};

/// script_place(node): where the node stands in the script element around it: "Base", "Sub",
/// "Super", "Under" or "Over"; "" outside one (and for mprescripts).
class CFunction_script_place : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_script_place() : CSimpleRuleEngineFunction(u"script_place", 1, kNode) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    result.SetString(Name(Place(values[0].GetNode())));
    return true;
  }

 private:
  static EScriptPlace Place(const CAttrTreeNode* node) {
    const CAttrTreeNode* parent = node ? node->GetParent() : nullptr;
    const SScriptElement* element = parent ? FindScriptElement(parent->GetName().View()) : nullptr;
    if (element == nullptr) return EScriptPlace::kNone;
    const int index = node->GetIndex();
    if (index == 0) return EScriptPlace::kBase;
    // The scripts after mprescripts are counted from it.
    int from = 0;
    for (int i = 1; element->pairs && i <= index; ++i) {
      if (!IsNamed(parent->GetChild(i), u"mprescripts")) continue;
      if (i == index) return EScriptPlace::kNone;
      from = i;
    }
    return element->PlaceAt(index - from);
  }
  static const char16_t* Name(EScriptPlace place) {
    switch (place) {
      case EScriptPlace::kBase: return u"Base";
      case EScriptPlace::kSub: return u"Sub";
      case EScriptPlace::kSuper: return u"Super";
      case EScriptPlace::kUnder: return u"Under";
      case EScriptPlace::kOver: return u"Over";
      case EScriptPlace::kNone: break;
    }
    return u"";
  }
};

/// Names the script position of every node below: "script_string", and the next sibling's
/// as "ssnt".
class CFunction_script_string : public CSpeechRuleEngineFunction {
 public:
  CFunction_script_string() : CSpeechRuleEngineFunction(u"create_script_string", 6, kScriptKinds) {}

  bool Compute(uint32_t, std::vector<CRuleValue> values, CRuleValue& result, CWString&) override {
    m_base = values[1].GetText();
    m_sub = values[2].GetText();
    m_subNested = values[3].GetText();
    m_sup = values[4].GetText();
    m_supNested = values[5].GetText();
    result.SetString(m_base);
    CAttrTreeNode* node = values[0].GetNode();
    if (!node) return true;
    ComputeScriptStrings(node);
    ComputeNextScriptStrings(node);
    return true;
  }

 private:
  static CWString ScriptString(const CAttrTreeNode* node) {
    CWString text;
    if (node) node->GetStringAttribute(u"script_string", text);
    return text;
  }

  CWString Compose(const CWString& s, const CWString& word) const {
    if (s == m_base) return word;
    CWString text = s;
    // Replacing an empty text would never end.
    if (!m_sup.IsEmpty()) text.Replace(m_sup, m_supNested);
    if (!m_sub.IsEmpty()) text.Replace(m_sub, m_subNested);
    text.AppendChar(u' ');
    text += word;
    return text;
  }

  static void Set(CAttrTreeNode* node, const CWString& text) {
    if (node) node->SetStringAttribute(u"script_string", text);
  }

  void AssignScriptStrings(CAttrTreeNode& parent, const CWString& s) const {
    const CWString& name = parent.GetName();
    if (name == u"msub" || name == u"msup") {
      Set(parent.GetChild(0), s);
      Set(parent.GetChild(1), Compose(s, name == u"msub" ? m_sub : m_sup));
    } else if (name == u"msubsup") {
      Set(parent.GetChild(0), s);
      Set(parent.GetChild(2), Compose(s, m_sup));
      Set(parent.GetChild(1), Compose(s, m_sub));
    } else if (name == u"mmultiscripts") {
      Set(parent.GetChild(0), s);
      for (int i = 1; i < parent.GetChildCount();) {
        if (IsNamed(parent.GetChild(i), u"mprescripts")) {
          ++i;
          continue;
        }
        Set(parent.GetChild(i), Compose(s, m_sub));
        Set(parent.GetChild(i + 1), Compose(s, m_sup));
        i += 2;
      }
    }
  }

  void ComputeScriptStrings(CAttrTreeNode* node) const {
    PreOrder(node, [this](CAttrTreeNode* at) {
      if (at->GetName() == u"math") {
        Set(at, m_base);
        return;
      }
      CAttrTreeNode* parent = at->GetParent();
      if (!parent || at->FindAttribute(u"script_string")) return;
      const CWString s = ScriptString(parent);
      AssignScriptStrings(*parent, s);
      Set(at, s);
    });
  }

  static void ComputeNextScriptStrings(CAttrTreeNode* node) {
    PreOrder(node, [](CAttrTreeNode* at) {
      CAttrTreeNode* next = at->GetName() == u"mtd" ? nullptr : at->GetSibling(1);
      at->SetStringAttribute(u"ssnt", next ? ScriptString(next).GetText() : u"");
    });
  }

  CWString m_base;
  CWString m_sub;
  CWString m_subNested;
  CWString m_sup;
  CWString m_supNested;
};

class CFunction_compute_script_position : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_compute_script_position() : CSimpleRuleEngineFunction(u"compute_script_position", 1, kNode) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    result.SetBoolean(false);
    CAttrTreeNode* node = values[0].GetNode();
    if (!node) return true;
    bool sub = true;
    CRuleValue flag;
    int sideStart = 1;
    for (int i = 1; i < node->GetChildCount(); ++i) {
      CAttrTreeNode* child = node->GetChild(i);
      if (child->GetName() == u"mprescripts") {
        // The rules speak the scripts before the base first, and reach them by this index.
        if (sideStart == 1) node->SetNumberAttribute(u"prescripts_at", i);
        sideStart = i + 1;
        sub = true;
        continue;
      }
      flag.SetBoolean(sub);
      child->SetAttributeValue(u"script_is_sub", flag);
      if (sideStart > 1) child->SetFlagAttribute(u"script_is_pre", true);
      sub = !sub;
    }
    return true;
  }
};

void RegisterScriptFunctions(std::vector<Ulvo::IRuleEngineFunction*>& functions) {
  // None, or a row without children, as converters write an empty script.
  static CNodeTest isBlank(u"is_blank", IsBlank);
  // Primes or a star (see IsMarkScript).
  static CNodeTest isMarkScript(u"is_mark_script", IsMarkScript);
  static CFunction_is_script_base isScriptBase;
  static CFunction_is_prescript isPrescript;
  static CFunction_slanted_fraction slantedFraction;
  static CFunction_slanted_fraction_start slantedFractionStart;
  static CFunction_is_quantity isQuantity;
  static CFunction_script_kind scriptKind;
  static CFunction_script_place scriptPlace;
  static CFunction_script_string scriptString;
  static CFunction_compute_script_position computeScriptPosition;
  functions.insert(functions.end(), {&isBlank, &isMarkScript, &isScriptBase, &isPrescript, &slantedFraction, &slantedFractionStart, &isQuantity,
                                     &scriptKind, &scriptPlace, &scriptString, &computeScriptPosition});
}

}  // namespace SpeechFunctions
