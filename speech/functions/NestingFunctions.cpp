// speech/functions/NestingFunctions.cpp: how fractions and radicals nest:
// fraction_nesting_level, radical_nesting_level and is_continued_fraction.

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "speech/functions/SpeechFunctionFamilies.h"

#include "rules/functions/RuleEngineFunction.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/values/RuleValue.h"

namespace SpeechFunctions {

/// Counts nested fractions; the radical variant derives from it.
class CFunction_fraction_nesting_level : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_fraction_nesting_level() : CFunction_fraction_nesting_level(u"fraction_nesting_level") {}

  // A null node answers 0 instead of failing. For a real node the call also changes the tree,
  // since ComputeLevel stores a level attribute on the nodes it visits.
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    CAttrTreeNode* node = values[0].GetNode();
    result.SetNumber(node ? ComputeLevel(node) : 0);
    return true;
  }
  virtual bool IsCountedElement(const CWString& name) const { return name == u"mfrac"; }
  // Each variant needs its own attribute name, or computing one kind of level would overwrite the
  // other on the same nodes.
  virtual const char16_t* GetLevelAttrName() const { return u"fnl"; }
  // Elements named here get level 0 at once, and their children are neither visited nor given the
  // attribute.
  virtual bool IsTokenElement(const CWString& name) const {
    const std::u16string_view view = name.View();
    for (std::u16string_view token : {u"mi", u"mo", u"mn", u"mtext", u"ms", u"mspace", u"mglyph"}) {
      if (view == token) return true;
    }
    return false;
  }
  /// Post-order, without recursion: every visited node gets its level. A node's level is
  /// passed up to its parent as it is stored, rather than read back from the child.
  virtual int32_t ComputeLevel(CAttrTreeNode* node) {
    const char16_t* attr = GetLevelAttrName();
    struct SFrame {
      CAttrTreeNode* node;
      // Number of children already opened, and so also the index of the one to open next.
      int next;
      int32_t level;
      bool firstChildOnly;  // a script element takes the level of its base
    };
    std::vector<SFrame> pending;
    int32_t finished = 0;
    // Stores a level and hands it to the frame on top of the stack, which must be the parent by
    // then: a node's own frame has to be popped before this is called. The parent's next was
    // already advanced when the child was opened, so a value of 1 there identifies the first
    // child.
    auto finish = [&](CAttrTreeNode* at, int32_t level) {
      at->SetNumberAttribute(attr, level);
      finished = level;
      if (pending.empty()) return;
      SFrame& parent = pending.back();
      if (!parent.firstChildOnly) parent.level = std::max(parent.level, level);
      else if (parent.next == 1) parent.level = level;
    };
    auto open = [&](CAttrTreeNode* at) {
      const CWString& name = at->GetName();
      if (IsTokenElement(name)) {
        finish(at, 0);
        return;
      }
      pending.push_back({at, 0, 0, IsScript(at)});
    };
    open(node);
    while (!pending.empty()) {
      SFrame& top = pending.back();
      if (top.next < top.node->GetChildCount()) {
        // next is advanced before open runs, because open may push a frame and move the vector's
        // storage, leaving top dangling. The loop then fetches top afresh.
        open(top.node->GetChild(top.next++));
        continue;
      }
      // Copied because the pop ends the life of the frame that top refers to.
      const SFrame done = top;
      pending.pop_back();
      int32_t level = done.level;
      // A script element never adds a level of its own. For a fraction whose numerator is a
      // fraction of tokens, the inner one gets 0 + 1 = 1 and the outer one max(1, 0) + 1 = 2.
      if (!done.firstChildOnly && IsCountedElement(done.node->GetName())) ++level;
      finish(done.node, level);
    }
    // The starting node is finished last, so this holds its level.
    return finished;
  }

 protected:
  explicit CFunction_fraction_nesting_level(const char16_t* name) : CSimpleRuleEngineFunction(name, 1, kNode) {}
};

// Reuses the inherited walk and changes only what is counted and where it is stored. A fraction
// between two radicals adds nothing but passes the inner level up, so the outer radical still gets
// 2.
class CFunction_root_nesting_level : public CFunction_fraction_nesting_level {
 public:
  CFunction_root_nesting_level() : CFunction_fraction_nesting_level(u"radical_nesting_level") {}
  bool IsCountedElement(const CWString& name) const override { return name == u"mroot" || name == u"msqrt"; }
  const char16_t* GetLevelAttrName() const override { return u"rnl"; }
};

/// a / (b + a / (b + ...)): each denominator a row of three whose last term is the next
/// fraction, the chain ending in an ellipsis.
class CFunction_is_continued_fraction : public CNodeTest {
 public:
  CFunction_is_continued_fraction() : CNodeTest(u"is_continued_fraction", Test) {}

 private:
  static bool Test(const CAttrTreeNode* node) {
    // Each round goes one denominator deeper, so the loop ends with the tree. The numerators and
    // the first term of each row are not examined.
    while (true) {
      if (!IsNamed(node, u"mfrac") || node->GetChildCount() != 2) return false;
      const CAttrTreeNode* row = node->GetChild(1);
      if (!IsNamed(row, u"mrow") || row->GetChildCount() != 3) return false;
      const CAttrTreeNode* op = row->GetChild(1);
      // Any single-character operator is accepted here, not just a plus.
      if (!IsNamed(op, u"mo") || op->GetChildCount() != 1) return false;
      const CAttrTreeNode* last = row->GetChild(2);
      if (IsNamed(last, u"mfrac")) {
        node = last;
        continue;
      }
      int32_t code = 0;
      // The last term must hold exactly one character, the horizontal ellipsis U+2026; its element
      // name is not checked. One fraction over a row such as b + … is already enough, while a
      // chain ending in a number is rejected.
      return last->GetChildCount() == 1 && GetUnicode(last->GetChild(0), code) && code == 0x2026;
    }
  }
};

void RegisterNestingFunctions(std::vector<Ulvo::IRuleEngineFunction*>& functions) {
  static CFunction_fraction_nesting_level fractionNestingLevel;
  static CFunction_root_nesting_level rootNestingLevel;
  static CFunction_is_continued_fraction isContinuedFraction;
  functions.insert(functions.end(), {&fractionNestingLevel, &rootNestingLevel, &isContinuedFraction});
}

}  // namespace SpeechFunctions
