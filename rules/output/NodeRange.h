// rules/output/NodeRange.h: ranges of nodes: "*" (all the rest), a single node, or
// "[start, end]" with an end node or a length. Top-down outputs read a range among siblings
// of the input tree; bottom-up node creators read it among their matched nodes.
#pragma once

#include "rules/program/OwningPointers.h"

namespace Ulvo {

class CAttrTreeNode;
class CEvalContext;
class CStream;
class CValueExpr;

class CNodeRange {
 public:
  /// Takes ownership of the expressions; a null start is "*", a null end reaches to the last node.
  CNodeRange(bool single, CValueExpr* start, CValueExpr* end);
  ~CNodeRange();
  CNodeRange(const CNodeRange&) = delete;
  CNodeRange& operator=(const CNodeRange&) = delete;

  bool IsSingle() const { return m_single; }
  const CValueExpr* GetStart() const { return m_start.Get(); }
  const CValueExpr* GetEnd() const { return m_end.Get(); }
  void Print(CStream& stream) const;
  int GetDepth() const;

 private:
  bool m_single;
  TOwnedChild<CValueExpr> m_start;
  TOwnedChild<CValueExpr> m_end;
};

/// The range as a top-down output sees it: returns the parent whose children [start, start +
/// count) it covers; "*" starts at `position` among the match node's children; `position`
/// moves past the range.
CAttrTreeNode* EvaluateOutputRange(const CNodeRange& range, CEvalContext& context, int& position, int& start,
                                   int& count);
/// The range as a node creator sees it: `position` and `count` are places in the match list.
void EvaluateCreatorRange(const CNodeRange& range, CEvalContext& context, int& position, int& count);

}  // namespace Ulvo
