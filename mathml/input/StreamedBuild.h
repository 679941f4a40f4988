// mathml/input/StreamedBuild.h: the MathML tree built while the text is parsed
// (CStreamedMathBuild): the parse hands each container's children over as they end, so that
// only the open elements and the token being read are held as elements, never the whole
// expression beside its tree. The tree is the one CMathTreeBuilder::Build makes of the same
// element. Given the outputs it is for, it stops keeping the tree once each of them can only
// be refused (CBuildBoundCount), and reads on to the element's end, counting, so that the
// parse still meets every fault of the text.
#pragma once

#include <memory>
#include <vector>

#include "mathml/input/BuildBound.h"
#include "mathml/input/KvContentHandler.h"
#include "mathml/input/MathTreeBuilder.h"
#include "platform/ComWrappers.h"

namespace Ulvo {
class CAttributeCollection;
struct IElementBehaviorSite;
}  // namespace Ulvo

class CStreamedMathBuild final : public Ulvo::IMathContentSink {
 public:
  /// The equation takes the flags and the node count as the build goes: the caller's own record
  /// when a failed parse must leave its equation alone.
  /// `bound` (may be null: the tree is always kept) is copied.
  CStreamedMathBuild(IMathTreeEquation& equation, const Ulvo::CAttributeCollection& environment,
                     std::shared_ptr<const COpDictFileTable> fileEntries, const SBuildBound* bound = nullptr);
  ~CStreamedMathBuild();
  CStreamedMathBuild(const CStreamedMathBuild&) = delete;
  CStreamedMathBuild& operator=(const CStreamedMathBuild&) = delete;

  bool BeginMath(Ulvo::IHTMLElement* math) override;
  bool BeginContainer(Ulvo::IHTMLElement* element) override;
  void AddChild(Ulvo::IHTMLElement* child) override;
  void EndContainer() override;

  /// Whether the content of that math element came here: the element tree holds none of it,
  /// so its tree is TakeRoot's or none.
  bool Took(const Ulvo::IHTMLElement* math) const { return m_math != nullptr && m_math == math; }
  /// The tree, with a behaviour site around the math element, once that has ended; null before,
  /// or when the build failed (no memory).
  std::unique_ptr<CMainMathMLNode> TakeRoot();
  /// The tree was dropped as each output asked is refused: GetRefusal says why, TakeRoot gives none.
  bool Refused() const { return m_stopped && m_count->Holds(); }
  /// The tree was dropped, and what came after undid the refusal: only a build without a bound
  /// can make the tree.
  bool MustReadAgain() const { return m_stopped && !m_count->Holds(); }
  SBuildRefusal GetRefusal() const { return m_count ? m_count->GetRefusal() : SBuildRefusal(); }

 private:
  void Fail();
  // Counts what the builder placed after `last` (null: from the first child) in `parent`.
  void CountAdded(const CMathMLNode& parent, const CMathMLNode* last);
  void StopIfRefused(bool atEnd = false);

  CMathTreeBuilder m_builder;
  const Ulvo::CAttributeCollection& m_environment;
  std::shared_ptr<const COpDictFileTable> m_fileEntries;
  Ulvo::IHTMLElement* m_math = nullptr;
  CComPtr<Ulvo::IElementBehaviorSite> m_site;
  // The open containers, the math element's target first.
  std::vector<CMathTreeBuilder::SOpenContainer> m_open;
  std::unique_ptr<CMainMathMLNode> m_root;
  // Out of memory once: the rest is read and left alone.
  bool m_failed = false;
  std::unique_ptr<CBuildBoundCount> m_count;
  // Refused: each element is built apart into the scratch node, counted and dropped; the depth
  // is that of the open containers.
  bool m_stopped = false;
  std::unique_ptr<CMathMLNode> m_scratch;
  size_t m_depth = 0;
};
