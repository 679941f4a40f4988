// rules/match/MatchExpr.h: match expressions, the patterns of bottom-up rules and named
// patterns.
//
// Design: a pattern is matched against a run of siblings, the children of one parent from one
// child position on, and reports how many consecutive children it consumed. Matching is
// greedy and never backtracks: each construct takes the first way it finds, and its caller
// never asks for another, so "x* x" never matches. Every attempt of every sub-expression goes
// through MatchAt, which counts one step at the run (the time limit). Plain node types offered
// as alternatives are absorbed into one sorted name list that a binary search answers.
// Repetitions end when an iteration consumes nothing, so a sub-pattern that matches empty
// cannot spin. Sub-expressions are owned; a named-pattern reference is not.
#pragma once

#include "rules/program/OwningPointers.h"
#include "rules/program/SyntaxArena.h"
#include "rules/values/FixedText.h"

#include "framework/text/String.h"

#include <string>
#include <vector>

namespace Ulvo {

class CAttrTreeNode;
class CEvalContext;
class CNamedPattern;
class CRuleRunContext;
class CStream;
class CValueExpr;

/// Node-type names of an alternative; sorted (by code units, equal names allowed) on first use.
class CNodeTypeList : private TPointerArray<CFixedText, kSyntaxListCapacity> {
 public:
  CNodeTypeList() = default;
  ~CNodeTypeList() = default;
  using TPointerArray::Get;
  using TPointerArray::GetCount;
  using TPointerArray::IsEmpty;
  /// Adds a copy and clears the sorted flag.
  void Add(std::u16string_view name);
  bool IsSorted() const { return m_sorted; }
  /// Sorts when needed, then searches.
  bool Contains(std::u16string_view name);
  /// Contains for a node's name: a short list of names that all have shared copies
  /// (SharedNames.h) compares addresses.
  bool ContainsNodeName(const CWString& name);

 private:
  void Sort();

  bool m_sorted = false;
  /// The shared copies, when every name has one and the list is short; else empty.
  std::vector<const CWString*> m_shared;
};

/// A set of node names that can also be every name but a few. The names are read where they lie,
/// in the match expressions that gave them.
class CNodeNameSet {
 public:
  static CNodeNameSet None() { return {}; }
  static CNodeNameSet All() { return AllBut({}); }
  static CNodeNameSet Of(std::vector<std::u16string_view> names);
  static CNodeNameSet AllBut(std::vector<std::u16string_view> names);

  bool IsAllBut() const { return m_allBut; }
  /// The names in the set, or those out of it when IsAllBut; sorted.
  const std::vector<std::u16string_view>& GetNames() const { return m_names; }
  CNodeNameSet Complement() const;
  CNodeNameSet Union(const CNodeNameSet& other) const;
  CNodeNameSet Intersect(const CNodeNameSet& other) const;

 private:
  bool m_allBut = false;
  std::vector<std::u16string_view> m_names;
};

/// What matching at a child position is bound to do, told by nothing but the name of the child
/// there: each member is the set of names for which it holds. Quietly: no condition evaluated,
/// no tag set, nothing thrown, and no child looked at but that one.
struct SStartNames {
  CNodeNameSet fails;
  /// Quietly, and consuming nothing when it succeeds.
  CNodeNameSet consumesNothing;
  CNodeNameSet quiet;
  CNodeNameSet succeeds;
};

class CMatchExpr : public CSyntaxObject {
 public:
  virtual ~CMatchExpr() = default;
  CMatchExpr(const CMatchExpr&) = delete;
  CMatchExpr& operator=(const CMatchExpr&) = delete;

  /// Offered when an alternative is built: a plain node type (or an alternative of nothing
  /// but node types) adds its names and answers true, and is then deleted by the caller.
  virtual bool CollectStartTypes(CNodeTypeList& list);
  /// Whether the pattern can succeed consuming no node.
  virtual bool CanMatchEmpty() const;
  /// Whether the outcome depends on nothing but the names and own attributes of the siblings
  /// its steps look at (and the tags it sets), so that a failed attempt fails again while
  /// those siblings are unchanged.
  virtual bool LooksOnlyAtSiblings() const { return false; }
  /// Nothing known unless a kind says more.
  virtual SStartNames DescribeStart() const { return {}; }
  virtual void Print(CStream& stream) const = 0;
  virtual void Dump(CStream& log) const = 0;
  /// Matches at child `start` of `parent`; `count` receives the children consumed.
  virtual bool Match(CRuleRunContext& run, CEvalContext& context, CAttrTreeNode* parent, int start,
                     int& count) const = 0;

  /// Levels of this syntax tree, named patterns counted through; the parser bounds it.
  int GetDepth() const { return m_depth; }

 protected:
  CMatchExpr() = default;
  void TakeDepth(int childDepth) {
    if (childDepth + 1 > m_depth) m_depth = childDepth + 1;
  }

 private:
  int m_depth = 1;
};

/// The one entry point of every match: counts a step at the run, then matches.
bool MatchAt(const CMatchExpr& expression, CRuleRunContext& run, CEvalContext& context, CAttrTreeNode* parent,
             int start, int& count);

/// A node name, or "any" for every node.
class CNodeTypeMatchExpr : public CMatchExpr {
 public:
  explicit CNodeTypeMatchExpr(const char16_t* name);
  bool CollectStartTypes(CNodeTypeList& list) override;
  bool CanMatchEmpty() const override { return false; }
  bool LooksOnlyAtSiblings() const override { return true; }
  SStartNames DescribeStart() const override;
  void Print(CStream& stream) const override;
  void Dump(CStream& log) const override;
  bool Match(CRuleRunContext& run, CEvalContext& context, CAttrTreeNode* parent, int start, int& count) const override;
  const CFixedText& GetType() const { return m_type; }

 private:
  CFixedText m_type;
  /// FindSharedName of the type, the very name of every node of that type; null: none.
  const CWString* m_sharedType;
  bool m_any;
};

/// left | right: the left alternative, then the absorbed names, then the right alternative.
class COrMatchExpr : public CMatchExpr {
 public:
  /// Takes ownership of both; absorbed sides are deleted at once.
  COrMatchExpr(CMatchExpr* left, CMatchExpr* right);
  bool CollectStartTypes(CNodeTypeList& list) override;
  bool CanMatchEmpty() const override;
  bool LooksOnlyAtSiblings() const override;
  SStartNames DescribeStart() const override;
  void Print(CStream& stream) const override;
  void Dump(CStream& log) const override;
  bool Match(CRuleRunContext& run, CEvalContext& context, CAttrTreeNode* parent, int start, int& count) const override;
  const char16_t* ClassName() const { return u"COrMatchExpr"; }
  const CMatchExpr* GetLeft() const { return m_left.Get(); }
  const CMatchExpr* GetRight() const { return m_right.Get(); }
  const CNodeTypeList& GetTypes() const { return m_types; }

 private:
  TOwnedChild<CMatchExpr> m_left;
  TOwnedChild<CMatchExpr> m_right;
  mutable CNodeTypeList m_types;
};

class COneSubExprMatchExpr : public CMatchExpr {
 public:
  explicit COneSubExprMatchExpr(CMatchExpr* sub);
  bool CanMatchEmpty() const override;
  bool LooksOnlyAtSiblings() const override { return m_sub && m_sub->LooksOnlyAtSiblings(); }
  void Dump(CStream& log) const override;
  virtual const char16_t* ClassName() const = 0;
  const CMatchExpr* GetSub() const { return m_sub.Get(); }

 protected:
  TOwnedChild<CMatchExpr> m_sub;
};

class CTwoSubExprMatchExpr : public CMatchExpr {
 public:
  CTwoSubExprMatchExpr(CMatchExpr* first, CMatchExpr* second);
  bool LooksOnlyAtSiblings() const override {
    return m_first && m_second && m_first->LooksOnlyAtSiblings() && m_second->LooksOnlyAtSiblings();
  }
  void Dump(CStream& log) const override;
  virtual const char16_t* ClassName() const = 0;

 protected:
  TOwnedChild<CMatchExpr> m_first;
  TOwnedChild<CMatchExpr> m_second;
};

/// first & second: a sequence.
class CAndMatchExpr : public CTwoSubExprMatchExpr {
 public:
  using CTwoSubExprMatchExpr::CTwoSubExprMatchExpr;
  bool CanMatchEmpty() const override;
  SStartNames DescribeStart() const override;
  void Print(CStream& stream) const override;
  bool Match(CRuleRunContext& run, CEvalContext& context, CAttrTreeNode* parent, int start, int& count) const override;
  const char16_t* ClassName() const override { return u"CAndMatchExpr"; }
};

/// (! sub): succeeds, consuming nothing, where the sub-expression fails.
class CNotMatchExpr : public COneSubExprMatchExpr {
 public:
  using COneSubExprMatchExpr::COneSubExprMatchExpr;
  bool CanMatchEmpty() const override { return true; }
  SStartNames DescribeStart() const override;
  void Print(CStream& stream) const override;
  bool Match(CRuleRunContext& run, CEvalContext& context, CAttrTreeNode* parent, int start, int& count) const override;
  const char16_t* ClassName() const override { return u"CNotMatchExpr"; }
};

/// [sub]
class COptionalMatchExpr : public COneSubExprMatchExpr {
 public:
  using COneSubExprMatchExpr::COneSubExprMatchExpr;
  bool CanMatchEmpty() const override { return true; }
  SStartNames DescribeStart() const override;
  void Print(CStream& stream) const override;
  bool Match(CRuleRunContext& run, CEvalContext& context, CAttrTreeNode* parent, int start, int& count) const override;
  const char16_t* ClassName() const override { return u"COptionalMatchExpr"; }
};

/// sub* (at least once for sub+): as many times as it matches and consumes.
class CZeroOrMoreMatchExpr : public COneSubExprMatchExpr {
 public:
  using COneSubExprMatchExpr::COneSubExprMatchExpr;
  bool CanMatchEmpty() const override { return true; }
  SStartNames DescribeStart() const override;
  void Print(CStream& stream) const override;
  bool Match(CRuleRunContext& run, CEvalContext& context, CAttrTreeNode* parent, int start, int& count) const override;
  const char16_t* ClassName() const override { return u"CZeroOrMoreMatchExpr"; }
};

class COneOrMoreMatchExpr : public COneSubExprMatchExpr {
 public:
  using COneSubExprMatchExpr::COneSubExprMatchExpr;
  SStartNames DescribeStart() const override;
  void Print(CStream& stream) const override;
  bool Match(CRuleRunContext& run, CEvalContext& context, CAttrTreeNode* parent, int start, int& count) const override;
  const char16_t* ClassName() const override { return u"COneOrMoreMatchExpr"; }
};

/// sub ? condition: the condition must hold for every node consumed (silently: an unknown
/// name makes it fail).
class CConditionMatchExpr : public CMatchExpr {
 public:
  CConditionMatchExpr(CMatchExpr* sub, CValueExpr* condition);
  ~CConditionMatchExpr() override;
  bool CanMatchEmpty() const override { return m_sub->CanMatchEmpty(); }
  bool LooksOnlyAtSiblings() const override;
  SStartNames DescribeStart() const override;
  void Print(CStream& stream) const override;
  void Dump(CStream& log) const override;
  bool Match(CRuleRunContext& run, CEvalContext& context, CAttrTreeNode* parent, int start, int& count) const override;

 private:
  TOwnedChild<CMatchExpr> m_sub;
  TOwnedChild<CValueExpr> m_condition;
};

/// sub @ name: the tag holder's attribute `name` refers to the child at the start.
class CTagAssignMatchExpr : public CMatchExpr {
 public:
  CTagAssignMatchExpr(CMatchExpr* sub, const char16_t* name);
  bool CanMatchEmpty() const override { return m_sub->CanMatchEmpty(); }
  bool LooksOnlyAtSiblings() const override { return m_sub && m_sub->LooksOnlyAtSiblings(); }
  SStartNames DescribeStart() const override;
  void Print(CStream& stream) const override;
  void Dump(CStream& log) const override;
  bool Match(CRuleRunContext& run, CEvalContext& context, CAttrTreeNode* parent, int start, int& count) const override;

 private:
  TOwnedChild<CMatchExpr> m_sub;
  CFixedText m_name;
};

/// A reference to a pattern defined earlier (owned by the program).
class CNamedPatternMatchExpr : public CMatchExpr {
 public:
  explicit CNamedPatternMatchExpr(const CNamedPattern* pattern);
  bool CanMatchEmpty() const override;
  bool LooksOnlyAtSiblings() const override;
  SStartNames DescribeStart() const override;
  void Print(CStream& stream) const override;
  void Dump(CStream& log) const override;
  bool Match(CRuleRunContext& run, CEvalContext& context, CAttrTreeNode* parent, int start, int& count) const override;

 private:
  const CNamedPattern* m_pattern;
};

}  // namespace Ulvo
