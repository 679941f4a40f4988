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

  /// The math element the build was made of, once it has ended without a failure; else null.
  Ulvo::IHTMLElement* GetMath() const { return m_root ? m_math : nullptr; }
  /// The tree, with a behaviour site around the math element; null unless GetMath.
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
