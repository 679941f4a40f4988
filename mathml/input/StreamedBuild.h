// mathml/input/StreamedBuild.h: the MathML tree built while the text is parsed
// (CStreamedMathBuild): the parse hands each container's children over as they end, so that
// only the open elements and the token being read are held as elements, never the whole
// expression beside its tree. The tree is the one CMathTreeBuilder::Build makes of the same
// element.
#pragma once

#include <memory>
#include <vector>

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
  CStreamedMathBuild(IMathTreeEquation& equation, const Ulvo::CAttributeCollection& environment,
                     std::shared_ptr<const COpDictFileTable> fileEntries);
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

 private:
  void Fail();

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
};
