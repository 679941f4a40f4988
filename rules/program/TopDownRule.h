// rules/program/TopDownRule.h: top-down rules, which translate the input tree into the output
// tree. For each input node the first rule whose node type and condition fit writes its
// outputs; a node that no rule takes leaves no trace, and its children are translated in its
// place.
#pragma once

#include "rules/output/OutputExpr.h"
#include "rules/program/OwningPointers.h"
#include "rules/program/Statements.h"
#include "rules/values/FixedText.h"

#include "framework/text/String.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Ulvo {

class CAttrTreeNode;
class CConstantValueExpr;
class CIdRefValueExpr;
class CRuleRunContext;
class CStream;
class CTopDownRuleList;
class CValueExpr;

class CTopDownRule : public CRuleEngineStatement {
 public:
  /// Takes the next process-wide top-down rule number (from 0) and ownership of the condition.
  CTopDownRule(const CSourcePosition& position, const char16_t* nodeType, CValueExpr* condition);
  ~CTopDownRule() override;

  int GetRuleNumber() const { return m_number; }
  /// The node type the rule takes; "any" takes every node.
  const CFixedText& GetName() const { return m_nodeType; }
  const CValueExpr* GetCondition() const { return m_condition.Get(); }
  const COutputExprList& GetOutputs() const { return m_outputs; }
  /// Takes ownership (the parser adds the outputs in order).
  void AddOutput(COutputExpr* output) { m_outputs.Add(output); }

  /// The node type fits and the condition holds (silently: an unknown name makes it false).
  bool Test(CRuleRunContext& run, CAttrTreeNode* input) const;
  /// Looks up the shared copy of the type once, so that Test compares it by address; the list
  /// does so when it first searches the rules for a type, as most rules never run.
  void FindSharedType() const;
  /// For a condition that writes nothing and reads only the match node and whose first test
  /// is "name == constant" (a string or a number): those two; otherwise false. The rule then
  /// fails without a look at the rest whenever the attribute holds another value of that kind.
  bool GetGuard(const CIdRefValueExpr*& name, const CConstantValueExpr*& constant) const;
  /// Logs the firing, marks the input node "_td_matched" and runs the outputs.
  void Apply(CRuleRunContext& run, const CTopDownRuleList& rules, CAttrTreeNode* input, CAttrTreeNode* outputParent) const;
  /// "<type>?<condition> => <outputs>;\n" in rule-language notation.
  virtual void Print(CStream& stream, int flags) const;

 private:
  int m_number;
  CFixedText m_nodeType;
  /// Null (types compared by text) until FindSharedType.
  mutable const CWString* m_sharedType = nullptr;
  mutable bool m_sharedTypeFound = false;
  bool m_anyType;
  TOwnedChild<CValueExpr> m_condition;
  COutputExprList m_outputs;
};

class CTopDownRuleList : private TPointerArray<CTopDownRule>, public ITopDownTranslator {
 public:
  CTopDownRuleList() = default;
  virtual ~CTopDownRuleList() = default;
  /// Takes ownership; the rules are tried in the order they were added.
  void Add(CTopDownRule* rule);
  using TPointerArray::Get;
  using TPointerArray::GetCount;
  using TPointerArray::IsEmpty;

  /// The first rule whose test holds, or null.
  const CTopDownRule* FindRule(CRuleRunContext& run, CAttrTreeNode* input) const;
  /// The translation of one input node (and, through ranges, of its descendants). Errors get
  /// "while executing td_rule #<n>" and the matched node appended.
  void Apply(CRuleRunContext& run, CAttrTreeNode* input, CAttrTreeNode* outputParent) const override;
  /// "outputs {", one line "td_rule #<n>: <rule>" per rule one level in, "}", a blank line.
  void Dump(CStream& log, int flags) const;

 private:
  // The rules a node of each named type may take, in order, "any" rules among them, and those
  // of a type no rule names: the "any" rules alone. A node is tested against these only, as
  // a rule of another type fails before its condition is looked at.
  //
  // Runs of consecutive candidates guarded by the same attribute (GetGuard) are indexed by
  // their constants when first tested: once the node's value is read, only the rules of that
  // constant are tested, in order.
  struct SGuardRun {
    int32_t end;
    const CIdRefValueExpr* name;
    uint32_t kind;
    std::unordered_map<int32_t, std::vector<int32_t>> numbers;
    std::unordered_map<std::u16string_view, std::vector<int32_t>> strings;
  };
  struct SCandidates {
    std::vector<int32_t> rules;
    mutable bool indexed = false;
    /// Per position: the run that starts there, or -1.
    mutable std::vector<int32_t> runAt;
    mutable std::vector<SGuardRun> runs;
  };
  void IndexGuards(const SCandidates& candidates) const;
  const CTopDownRule* TestRule(CRuleRunContext& run, int32_t index, CAttrTreeNode* input) const;

  std::unordered_map<std::u16string_view, SCandidates> m_byType;
  SCandidates m_anyType;
};

}  // namespace Ulvo
