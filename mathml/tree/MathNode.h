// mathml/tree/MathNode.h: the top of a MathML tree: the root, which carries the renderer's
// ambient attributes, the operator-dictionary-file entries and the behaviour site of the element
// tree the MathML tree was built from, and the node of the math element, its only child.
#pragma once

#include <memory>
#include <vector>

#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/ElementNode.h"
#include "mathml/tree/ErrorNode.h"

namespace Ulvo {
struct IElementBehaviorSite;
}  // namespace Ulvo

class COpDictFileTable;

/// The node of the math element.
class CMathNode final : public TElementNode<CMathNode, TagKw::Math> {
 public:
  using TElementNode::TElementNode;

  int32_t GetHighlightGroup() const override;
};

/// The root of a MathML tree (tag "math", origin 0). Its attributes are a copy of the ambient
/// ones, so every look-up reaches them before a keyword's default.
class CMainMathMLNode final : public CMathMLNode {
 public:
  /// Makes the keywords' defaults when they do not exist yet, copies the ambient attributes
  /// (cloning the values), shares the file entries (may be null) and holds a reference on the
  /// site (may be null).
  CMainMathMLNode(const CTagKeyword* tag, const Ulvo::CAttributeCollection& ambient,
                  std::shared_ptr<const COpDictFileTable> fileEntries, Ulvo::IElementBehaviorSite* site);
  /// The CMathMLNode part only: no file entries, no site.
  CMainMathMLNode(const CMainMathMLNode& other);
  /// Releases the site.
  ~CMainMathMLNode() override;

  CMathMLNode* Clone() const override;
  bool IsLayoutSchema() const override;
  /// Hands every event unchanged to the first child.
  void HandleEvent(CSdEvent& event, IEqnLibMouseHost* host, uint32_t keys) override;

  /// The entries of the operator dictionary file the renderer read; null without one.
  const COpDictFileTable* GetFileEntries() const override { return m_fileEntries.get(); }
  /// Not a new reference; null without a site.
  Ulvo::IElementBehaviorSite* GetBehaviorSite() const { return m_site; }
  /// Releases the site: its element tree is freed when nobody else holds it, and the nodes no
  /// longer map back to elements.
  void ReleaseBehaviorSite();

  /// Records a repair that leaves no merror behind (the tree is drawn and spoken as mended):
  /// no mark shows it, so the renderer reports it with the marked errors. A copy has none. The
  /// same repair met again at once is counted, not kept again: a long row may repeat one a
  /// million times.
  void AddRepair(uint32_t code, const char16_t* detail) {
    if (!m_repairs.empty() && m_repairs.back().GetCode() == code &&
        m_repairs.back().GetDetail().View() == std::u16string_view(detail != nullptr ? detail : u"")) {
      ++m_repairPlaces.back();
      return;
    }
    m_repairs.emplace_back(code, detail);
    m_repairPlaces.push_back(1);
  }
  /// In the order they were first made.
  const std::vector<CMathMLError>& GetRepairs() const { return m_repairs; }
  /// The places each repair of GetRepairs stands for, in the same order.
  const std::vector<uint32_t>& GetRepairPlaces() const { return m_repairPlaces; }

 private:
  std::shared_ptr<const COpDictFileTable> m_fileEntries;
  std::vector<CMathMLError> m_repairs;
  std::vector<uint32_t> m_repairPlaces;
  Ulvo::IElementBehaviorSite* m_site = nullptr;
};
