// rules/output/OutputExpr.h: what a top-down rule writes into the output tree for the input
// node it matched: new nodes (with options, statements and nested outputs), ranges of input
// nodes handed back to the top-down rules, nodes returned by functions, or statements alone.
#pragma once

#include "rules/expr/ValueExpr.h"
#include "rules/program/OwningPointers.h"
#include "rules/program/SyntaxArena.h"
#include "rules/program/Statements.h"
#include "rules/values/FixedText.h"

#include "framework/text/String.h"

namespace Ulvo {

class CAttrTreeNode;
class CNodeRange;
class CRuleRunContext;
class CStream;
class IRuleEngineFunction;

/// The top-down translation of one input node into an output parent, as range outputs call it
/// (the program's top-down rule list).
class ITopDownTranslator {
 public:
  virtual void Apply(CRuleRunContext& run, CAttrTreeNode* input, CAttrTreeNode* outputParent) const = 0;

 protected:
  ~ITopDownTranslator() = default;
};

class COutputExpr : public CSyntaxObject {
 public:
  virtual ~COutputExpr() = default;
  COutputExpr(const COutputExpr&) = delete;
  COutputExpr& operator=(const COutputExpr&) = delete;

  /// Writes under `outputParent` for the matched `input` node.
  virtual void Execute(CRuleRunContext& run, const ITopDownTranslator& rules, CAttrTreeNode* input,
                       CAttrTreeNode* outputParent) const = 0;
  /// The source form, as rule dumps show it.
  virtual void Print(CStream& stream, int flags) const = 0;
  /// Whether the output prints over several lines.
  virtual bool HasBody() const { return false; }
  /// The name of the node a node output creates; null for other outputs.
  virtual const CFixedText* GetNodeName() const { return nullptr; }
  /// Levels of this syntax tree; the parser bounds it.
  int GetDepth() const { return m_depth; }

 protected:
  COutputExpr() = default;
  void TakeDepth(int childDepth) {
    if (childDepth + 1 > m_depth) m_depth = childDepth + 1;
  }

 private:
  int m_depth = 1;
};

class COutputExprList : private TPointerArray<COutputExpr, kSyntaxListCapacity> {
 public:
  COutputExprList() = default;
  ~COutputExprList() = default;
  using TPointerArray::Add;
  using TPointerArray::Get;
  using TPointerArray::GetCount;
  using TPointerArray::IsEmpty;
  /// Every element in order with the same arguments.
  void Execute(CRuleRunContext& run, const ITopDownTranslator& rules, CAttrTreeNode* input,
               CAttrTreeNode* outputParent) const;
  bool AnyHasBody() const;
  int GetDepth() const;
};

/// name/options(nested outputs) { statements }: a new last child of the output parent.
class CNodeOutputExpr : public COutputExpr {
 public:
  CNodeOutputExpr(const char16_t* name, const char16_t* options);
  void Execute(CRuleRunContext& run, const ITopDownTranslator& rules, CAttrTreeNode* input,
               CAttrTreeNode* outputParent) const override;
  void Print(CStream& stream, int flags) const override;
  bool HasBody() const override { return m_outputs.AnyHasBody() || !m_statements.IsEmpty(); }
  const CFixedText* GetNodeName() const override { return &m_name; }

  const CFixedText& GetOptions() const { return m_options; }
  /// Takes ownership (the parser fills these).
  void AddOutput(COutputExpr* output);
  void AddStatement(CImperativeStatement* statement);
  const COutputExprList& GetOutputs() const { return m_outputs; }
  const CStatementList& GetStatements() const { return m_statements; }

 private:
  CFixedText m_name;
  /// FindSharedName of the name (null: none), looked up when the first node is made (most
  /// outputs of a rule file never run): every node made is named by it.
  mutable const CWString* m_sharedName = nullptr;
  mutable bool m_sharedNameFound = false;
  CFixedText m_options;
  COutputExprList m_outputs;
  CStatementList m_statements;
};

/// A range of the matched node's children (or of other siblings) handed to the top-down rules.
class CNodeRangeOutputExpr : public COutputExpr {
 public:
  /// Takes ownership of the range.
  explicit CNodeRangeOutputExpr(CNodeRange* range);
  ~CNodeRangeOutputExpr() override;
  void Execute(CRuleRunContext& run, const ITopDownTranslator& rules, CAttrTreeNode* input,
               CAttrTreeNode* outputParent) const override;
  void Print(CStream& stream, int flags) const override;
  const CNodeRange* GetRange() const { return m_range.Get(); }

 private:
  TOwnedChild<CNodeRange> m_range;
};

/// call name(arguments): the node the function returns becomes the output parent's last child.
class CFuncCallOutputExpr : public COutputExpr {
 public:
  explicit CFuncCallOutputExpr(IRuleEngineFunction* function) : m_function(function) {}
  void Execute(CRuleRunContext& run, const ITopDownTranslator& rules, CAttrTreeNode* input,
               CAttrTreeNode* outputParent) const override;
  void Print(CStream& stream, int flags) const override;
  void Dump(CStream& log) const;
  void AddArgument(CValueExpr* argument);
  CValueExprList& GetArguments() { return m_arguments; }
  IRuleEngineFunction* GetFunction() const { return m_function; }

 private:
  IRuleEngineFunction* m_function;
  CValueExprList m_arguments;
};

/// { statements }: run with the output parent as "this".
class CStatementListOutputExpr : public COutputExpr {
 public:
  CStatementListOutputExpr() = default;
  void Execute(CRuleRunContext& run, const ITopDownTranslator& rules, CAttrTreeNode* input,
               CAttrTreeNode* outputParent) const override;
  void Print(CStream& stream, int flags) const override;
  bool HasBody() const override { return !m_statements.IsEmpty(); }
  void AddStatement(CImperativeStatement* statement);
  const CStatementList& GetStatements() const { return m_statements; }

 private:
  CStatementList m_statements;
};

}  // namespace Ulvo
