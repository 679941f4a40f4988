// renderer/equation/ReadBound.cpp: the reader's bound and the boxes of lone tokens.

#include "renderer/equation/ReadBound.h"

#include <string>

#include "layout/base/LayoutContext.h"
#include "layout/base/LayoutDriver.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/base/MainEqnNode.h"
#include "layout/builders/RenderTreeBuilder.h"
#include "layout/nodes/CharEqnNode.h"
#include "mathml/dictionaries/TagDictionary.h"
#include "mathml/input/MathMLBuild.h"
#include "mathml/input/MathTreeEquation.h"
#include "mathml/tree/MathNode.h"
#include "mathml/values/Distance.h"
#include "renderer/equation/SpeechServices.h"
#include "renderer/equation/Supersampling.h"
#include "renderer/internal/EquationTrees.h"
#include "renderer/records/AmbientEnvironment.h"

namespace {

// The first character node in document order; null when there is none.
const CCharEqnNode* FindFirstCharacter(const CEqnNode& top, int& characters) {
  // Reset here, so the caller's earlier value does not matter.
  characters = 0;
  const CCharEqnNode* first = nullptr;
  // The walk starts at the top node itself and goes on after the first hit, because MeasureToken
  // needs the full count to tell one character from several.
  for (const CEqnNode* node = &top; node != nullptr; node = node->GetNextWithin(&top)) {
    if (const auto* character = dynamic_cast<const CCharEqnNode*>(node)) {
      ++characters;
      if (first == nullptr) first = character;
    }
  }
  return first;
}

}  // namespace

// Builds and lays out a small equation around the content, lets `read` look at it and takes it
// down again. The tree is gone on return, so `read` must copy out numbers and keep no pointers.
// False means that nothing was built or that `read` declined.
bool CTokenBoxes::Measure(std::u16string_view body, const std::function<bool(const CMainEqnNode&)>& read) {
  const std::u16string text = u"<math>" + std::u16string(body) + u"</math>";
  CMathTreeEquationRecord record;
  CMathMLBuildResult built = BuildMathMLFromText(Ulvo::CWString(std::u16string_view(text)), record, m_environment,
                                                 m_environment.GetOpDictTable());
  if (!built.root) return false;
  std::unique_ptr<CMainEqnNode> tree = BuildEquationLayoutTree(*built.root, false);
  bool found = false;
  if (tree) {
    LayoutRenderTree(*tree, Ulvo::CDistance(0, &Ulvo::CDistanceUnit::kPx), static_cast<uint32_t>(m_dpi));
    // Lengths in ex are read inside a run.
    const CLayoutContext context(static_cast<uint32_t>(m_dpi), tree->GetRenderAttr(RenderAttr::MainFont).GetFont(),
                                 tree->GetRenderAttr(RenderAttr::MathFont).GetFont());
    found = read(*tree);
  }
  // The links are cleared while the layout tree still stands, so the MathML nodes are not left
  // pointing at freed layout nodes.
  CRenderTreeBuilder::ClearLayoutLinks(*built.root);
  tree.reset();
  return found;
}

// The character is put into markup as it is, so a less-than sign or an ampersand would be read as
// syntax and is refused. The box is written only on success.
bool CTokenBoxes::MeasureToken(const CTagKeyword* tag, char16_t character, SBuildBox& box) {
  if (tag == nullptr || character == u'<' || character == u'&') return false;
  const std::u16string name = tag->name;
  const std::u16string body = u"<" + name + u">" + character + u"</" + name + u">";
  return Measure(body, [&box](const CMainEqnNode& tree) {
    // The token must be one character, as in a row.
    int characters = 0;
    const CCharEqnNode* only = FindFirstCharacter(tree, characters);
    if (characters != 1) return false;
    // Widened before subtracting, so the difference cannot overflow 32 bits. With top 4, bottom 14
    // and originY 11, the height is 10 and the depth 3.
    box.width = int64_t{only->right} - only->left;
    box.height = int64_t{only->bottom} - only->top;
    box.depth = int64_t{only->bottom} - only->originY;
    return true;
  });
}

// Two letters in a row give a character with a parent to take the line spacing from. The parent is
// tested before it is dereferenced, and the count is not needed here.
bool CTokenBoxes::MeasureLines(int64_t& font, int64_t& leading) {
  return Measure(u"<mrow><mi>x</mi><mi>x</mi></mrow>", [&](const CMainEqnNode& tree) {
    int characters = 0;
    const CCharEqnNode* first = FindFirstCharacter(tree, characters);
    return first != nullptr && first->GetParent() != nullptr &&
           GetLeastLineSpacing(*first->GetParent(), font, leading);
  });
}

std::optional<SBuildBound> MakeReadBound(uint32_t outputs, bool reportsFaults, const CAmbientEnvironment& environment,
                                         IBuildBoundSource& boxes) {
  if (outputs == 0 || environment.GetOpDictTable()) return std::nullopt;
  SBuildBound bound;
  bound.outputs = outputs;
  // At the resolution asked: a supersampled bitmap only needs more.
  bound.areaLimit = kMaxBitmapPixels;
  bound.sideLimit = kMaxBitmapSide;
  const SSpeechServices& speech = GetSpeechServices();
  // Both speech functions must be present; otherwise the bound keeps its default speech node
  // limit.
  if ((outputs & kBuildForSpeech) != 0 && speech.computeSpeechString != nullptr && speech.speechInputNodeLimit != nullptr)
    bound.speechNodeLimit = speech.speechInputNodeLimit();
  // Only the address is kept, so the box source must outlive the returned bound.
  bound.source = &boxes;
  // A speech without an image reports them; the refused image's layout would not.
  bound.keepsFaults = reportsFaults && (outputs & kBuildForSpeech) != 0;
  return bound;
}
