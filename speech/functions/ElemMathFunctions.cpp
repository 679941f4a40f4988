// speech/functions/ElemMathFunctions.cpp: the two functions that restructure the tree:
// compute_compute_elem_math_attrs_and_normalize (rows of an elementary-math layout with
// absolute positions) and convert_mfenced_to_mrow (a fenced list as a row with separators).

#include <memory>
#include <vector>

#include "speech/functions/SpeechFunctionFamilies.h"

#include "rules/functions/RuleEngineFunction.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/values/RuleValue.h"

using SpeechFunctions::IsNamed;
using Ulvo::CAttrTreeNode;
using Ulvo::CRuleValue;
using Ulvo::CWString;

namespace {

constexpr uint32_t kNode[] = {CRuleValue::kNodeRef};
constexpr uint32_t kNodeString[] = {CRuleValue::kNodeRef, CRuleValue::kString};

// Matches "b_msrow" and "e_mrow" by their first two characters; the length test comes first so
// that name[1] exists.
bool IsBookmark(const CWString& name) {
  return name.GetLength() >= 2 && (name[0] == u'b' || name[0] == u'e') && name[1] == u'_';
}

}  // namespace

// Gives the rows below a stack or long division positions counted from one origin, dissolves their
// groups and wraps loose children in rows. The tree is changed in place; the result only says
// whether the node was of one of the two kinds.
class CFunction_compute_elem_math_attrs_and_normalize : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_compute_elem_math_attrs_and_normalize()
      : CSimpleRuleEngineFunction(u"compute_compute_elem_math_attrs_and_normalize", 1, kNode) {}

  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    CAttrTreeNode* node = values[0].GetNode();
    int start = 0;
    if (IsNamed(node, u"mstack_node")) start = 1;
    else if (IsNamed(node, u"mlongdiv_node")) start = 3;  // after the bookmark, the divisor and the result
    result.SetBoolean(start != 0);
    if (!start) return true;
    // The child count is read again on each pass because dissolving a group changes it; the last
    // child, the closing bookmark, is left out.
    for (int i = start; i < node->GetChildCount() - 1;) i = NormalizeElemMathRow(*node, i, 0, 0) + 1;
    return true;
  }

 private:
  // Groups nest no deeper than trees are walked elsewhere.
  static int NormalizeElemMathRow(CAttrTreeNode& parent, int a, int32_t base, int depth) {
    // Works on the child at `a` and returns the index of the last child that now stands in its
    // place, so that callers go on at the next one.
    CAttrTreeNode* c = parent.GetChild(a);
    if (!c) return a;
    const int32_t position = c->GetNumberAttributeOr(u"position", 0);
    const CWString& name = c->GetName();
    if (name == u"msrow_node" || name == u"msline_node" || name == u"mscarries_node") {
      c->SetNumberAttribute(u"position", base + position);
    } else if (name == u"msgroup_node") {
      const int count = c->GetChildCount();
      // A group without both bookmarks, or nested too deep, is left as it stands.
      if (count < 2 || depth >= Ulvo::kMaxTreeDepth) return a;
      const int32_t shift = c->GetNumberAttributeOr(u"shift", 0);
      // The last child goes first, while count - 1 is still its index. Detach takes the node out
      // of the tree, and it is then deleted here.
      delete c->GetChild(count - 1)->Detach();
      delete c->GetChild(0)->Detach();
      // `j` counts the group's original children and sets the shift, while `i` follows the
      // indexes, which jump when a nested group unfolds. With base 0, position 1 and shift 2,
      // three plain rows of position 0 land at 1, 3 and 5.
      for (int j = 0, i = 0; j <= count - 3; ++j) {
        i = NormalizeElemMathRow(*c, i, position + shift * j + base, depth + 1) + 1;
      }
      const int moved = c->GetChildCount();
      parent.UnwrapChild(c);
      // A group at index 2 with three rows leaves them at 2 to 4, so 4 is returned. An emptied
      // group gives a - 1, and the caller goes on with the child that moved into its place.
      a += moved - 1;
    } else if (!IsBookmark(name)) {
      auto* row = new CAttrTreeNode(u"msrow_node");
      row->SetNumberAttribute(u"position", base);
      CWString dfs;
      c->GetStringAttribute(u"dfs", dfs);
      row->SetStringAttribute(u"dfs", dfs);
      // Wraps just the one child, so `a` is now the index of the new row. The bookmarks are added
      // afterwards, around the child inside it.
      parent.WrapChildren(row, a, 1);
      row->InsertChild(new CAttrTreeNode(u"b_msrow"), 0);
      row->InsertChild(new CAttrTreeNode(u"e_msrow"));
    }
    return a;
  }
};

// Moves the items of a fenced list into one new row with an operator node between neighbours, and
// returns the row's child count.
class CFunction_convert_mfenced_to_mrow : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_convert_mfenced_to_mrow() : CSimpleRuleEngineFunction(u"convert_mfenced_to_mrow", 2, kNodeString) {}

  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    CAttrTreeNode* node = values[0].GetNode();
    // The tree stays untouched here; 3 is also the count that a list of one item gives.
    if (!IsNamed(node, u"mfenced_node") || node->GetChildCount() < 2) {
      result.SetNumber(3);
      return true;
    }
    const CWString& given = values[1].GetText();
    // MathML's default separator where the text names none.
    const CWString separators = given.IsEmpty() ? CWString(u",") : given;
    const int32_t dfs = node->GetNumberAttributeOr(u"dfs", -1);
    auto* row = new CAttrTreeNode(u"mrow_node");
    row->SetNumberAttribute(u"dfs", dfs);
    node->InsertChild(row, 1);
    // Leaves out the two bookmarks and the row just inserted: a list of three items has 6 children
    // by now, so n is 3.
    const int n = node->GetChildCount() - 3;
    row->InsertChild(new CAttrTreeNode(u"b_mrow"));
    for (int k = 0; k < n; ++k) {
      // The index stays 2 because each detached item lets the next one move up to it.
      row->InsertChild(node->GetChild(2)->Detach());
      if (k == n - 1) continue;
      // The last separator repeats when the text is too short: ";," between four items gives ";",
      // "," and ",".
      const char16_t unit = separators[k < separators.GetLength() ? k : separators.GetLength() - 1];
      // The offsets run 3, 5, 7, one more than the separator's index in the row.
      row->InsertChild(MakeSeparatorNode(unit, dfs, 3 + 2 * k));
    }
    row->InsertChild(new CAttrTreeNode(u"e_mrow"));
    result.SetNumber(row->GetChildCount());
    return true;
  }

 private:
  // Builds a separator with the same bookmarks and character child as a parsed operator would need
  // here; the node belongs to the caller until it is inserted.
  static CAttrTreeNode* MakeSeparatorNode(char16_t unit, int32_t dfs, int32_t offset) {
    auto* op = new CAttrTreeNode(u"mo_node");
    op->SetNumberAttribute(u"dfs", dfs);
    op->SetNumberAttribute(u"offset", offset);
    op->InsertChild(new CAttrTreeNode(u"b_mo"));
    auto* character = new CAttrTreeNode(u"char");
    character->SetNumberAttribute(u"dfs", dfs);
    CRuleValue flag;
    flag.SetBoolean(true);
    character->SetAttributeValue(u"mathMode", flag);
    character->SetNumberAttribute(u"unicode", unit);
    op->InsertChild(character);
    op->InsertChild(new CAttrTreeNode(u"e_mo"));
    return op;
  }
};

void AppendElemMathFunctions(std::vector<Ulvo::IRuleEngineFunction*>& functions) {
  // Made when first asked for, on the thread that compiles the rules, not before main.
  static CFunction_compute_elem_math_attrs_and_normalize computeElemMathAttrsAndNormalize;
  static CFunction_convert_mfenced_to_mrow convertMfencedToMrow;
  // The vector gets pointers to static objects, so whoever holds it must not delete them.
  functions.insert(functions.end(), {&computeElemMathAttrsAndNormalize, &convertMfencedToMrow});
}
