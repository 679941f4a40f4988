// rules/expr/EvalContext.h: Ulvo::CEvalContext, what one evaluation of a value expression sees:
// the run, the node "this" names, the tag holder whose attributes plain names also see, the
// node "match" names, the match elements ($i, match[i]) and whether unknown names abort
// silently. Built on the stack by whoever evaluates; owns nothing.
#pragma once

#include <cstdint>

#include "framework/text/String.h"

namespace Ulvo {

class CAttrTreeNode;
class CRuleRunContext;

class CEvalContext {
 public:
  /// Thrown by an identifier that is not found while the silent flag is set; caught where the
  /// flag was set (conditions of top-down rules and patterns), passed on untouched elsewhere.
  enum ExceptionId : int { kSilentAbort = 0 };

  /// The matched nodes of a bottom-up rule application.
  struct SMatchList {
    int count;
    CAttrTreeNode* const* nodes;
  };

  CEvalContext(CRuleRunContext* run, CAttrTreeNode* thisNode, CAttrTreeNode* tagNode, CAttrTreeNode* matchNode,
               bool silent)
      : m_run(run), m_this(thisNode), m_tag(tagNode), m_match(matchNode), m_silent(silent) {}

  CRuleRunContext* GetRun() const { return m_run; }
  CAttrTreeNode* GetThisNode() const { return m_this; }
  void SetThisNode(CAttrTreeNode* node) { m_this = node; }
  CAttrTreeNode* GetTagNode() const { return m_tag; }
  CAttrTreeNode* GetMatchNode() const { return m_match; }
  const SMatchList* GetMatchList() const { return m_list; }
  bool IsSilent() const { return m_silent; }
  /// The match node and an explicit list of match elements (null: the match node's children).
  void SetMatch(CAttrTreeNode* matchNode, const SMatchList* list);

  /// The number of match elements.
  int GetMatchCount() const;
  /// Element `index` (negative counts from the end); null outside the elements.
  CAttrTreeNode* GetMatchElement(int64_t index) const;
  /// The node's place among the match elements, -1 when it is none of them.
  int GetMatchIndex(const CAttrTreeNode* node) const;

  /// Hands a message to the run's error report (the built-in error function); nothing
  /// happens without a run.
  void ReportRunError(const CWString& message);

 private:
  CRuleRunContext* m_run;
  CAttrTreeNode* m_this;
  CAttrTreeNode* m_tag;
  CAttrTreeNode* m_match;
  const SMatchList* m_list = nullptr;
  bool m_silent;
};

}  // namespace Ulvo
