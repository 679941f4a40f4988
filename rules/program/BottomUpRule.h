// rules/program/BottomUpRule.h: bottom-up rules, which rewrite runs of siblings of the input
// tree in place. When a rule's pattern matches at a child position, its node creators wrap
// consecutive pieces of the matched run into new nodes; the rules are then tried again from
// the first rule at position 0, until a whole pass applies none (the run's time limit ends
// rewritings that never come to rest).
#pragma once

#include <vector>

#include "rules/program/OwningPointers.h"
#include "rules/program/Statements.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/values/FixedText.h"

#include "framework/text/String.h"

namespace Ulvo {

class CBottomUpRule;
class CEvalContext;
class CMatchExpr;
class CNodeRange;
class CRuleRunContext;
class CStream;

/// One node creator: wraps `count` matched nodes from the creator position into a new node.
class CBUNodeCreator {
 public:
  /// Takes ownership of the range (null: all the nodes left).
  CBUNodeCreator(CBottomUpRule* rule, const char16_t* name, CNodeRange* range);
  ~CBUNodeCreator();
  CBUNodeCreator(const CBUNodeCreator&) = delete;
  CBUNodeCreator& operator=(const CBUNodeCreator&) = delete;

  CBottomUpRule* GetRule() const { return m_rule; }
  const CFixedText& GetName() const { return m_name; }
  const CNodeRange* GetRange() const { return m_range.Get(); }
  CStatementList& GetStatements() { return m_statements; }
  const CStatementList& GetStatements() const { return m_statements; }

  /// Creates and places the node; `position` (in the match list) moves past what it took,
  /// `childIndex` (where the node is expected among the children) past the node.
  void Run(CRuleRunContext& run, CEvalContext& context, CAttrTreeNode* parent, int& position, int& childIndex) const;
  void Dump(CStream& log, int flags) const;

 private:
  CBottomUpRule* m_rule;
  CFixedText m_name;
  /// FindSharedName of the name (null: none): every node made is named by it.
  const CWString* m_sharedName;
  TOwnedChild<CNodeRange> m_range;
  CStatementList m_statements;
};

class CBUNodeCreatorList : private TPointerArray<CBUNodeCreator, kSyntaxListCapacity> {
 public:
  CBUNodeCreatorList() = default;
  ~CBUNodeCreatorList() = default;
  using TPointerArray::Add;
  using TPointerArray::Get;
  using TPointerArray::GetCount;
  using TPointerArray::IsEmpty;
};

class CBottomUpRule : public CRuleEngineStatement {
 public:
  /// Takes the next process-wide bottom-up rule number (from 0) and ownership of the pattern;
  /// makes the rule's tag holder "_tag_holder".
  CBottomUpRule(const CSourcePosition& position, CMatchExpr* pattern);
  ~CBottomUpRule() override;

  int GetRuleNumber() const { return m_number; }
  const CMatchExpr* GetPattern() const { return m_pattern.Get(); }
  /// The pattern's tags are its attributes; cleared before every attempt.
  CAttrTreeNode& GetTagHolder() { return m_tagHolder; }
  CBUNodeCreatorList& GetCreators() { return m_creators; }
  const CBUNodeCreatorList& GetCreators() const { return m_creators; }

  /// Matches at child `position` of `parent` and rewrites; false when it does not match.
  /// Errors get "while executing bu_rule #<n>" and the parent appended.
  bool ApplyAt(CRuleRunContext& run, CAttrTreeNode* parent, int position);
  void Dump(CStream& log, int flags) const;

 private:
  void RunCreators(CRuleRunContext& run, CEvalContext& context, CAttrTreeNode* parent, int position, int count);
  /// Whether the pattern is bound to fail quietly at a child of this name.
  bool FailsQuietlyAt(const CWString& name) const;

  int m_number;
  TOwnedChild<CMatchExpr> m_pattern;
  /// The names at which the pattern fails quietly, as shared copies: these, or every name but
  /// these when m_failsAllBut.
  std::vector<const CWString*> m_failNames;
  bool m_failsAllBut = false;
  CAttrTreeNode m_tagHolder{u"_tag_holder"};
  CBUNodeCreatorList m_creators;
};

class CBottomUpRuleList : private TPointerArray<CBottomUpRule> {
 public:
  CBottomUpRuleList() = default;
  virtual ~CBottomUpRuleList() = default;
  using TPointerArray::Add;
  using TPointerArray::Get;
  using TPointerArray::GetCount;
  using TPointerArray::IsEmpty;

  /// Rewrites the parent's children until no rule applies anywhere.
  void Apply(CRuleRunContext& run, CAttrTreeNode* parent) const;
  /// "rules {", each rule one level in, "}", a blank line.
  void Dump(CStream& log, int flags) const;
};

}  // namespace Ulvo
