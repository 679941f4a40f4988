// renderer/equation/ReadBound.h: what an equation tells the MathML reader of the outputs it is
// asked for (MakeReadBound), so that an expression each of them would refuse is not kept whole,
// and the box of a lone token it measures for that (CTokenBoxes).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "mathml/input/BuildBound.h"

class CAmbientEnvironment;
class CMainEqnNode;

/// Measures tokens as the layout sets them in the environment at that resolution.
class CTokenBoxes final : public IBuildBoundSource {
 public:
  CTokenBoxes(const CAmbientEnvironment& environment, int32_t dpi) : m_environment(environment), m_dpi(dpi) {}
  bool MeasureToken(const CTagKeyword* tag, char16_t character, SBuildBox& box) override;
  bool MeasureLines(int64_t& font, int64_t& leading) override;

 private:
  // Lays out the math element of that content and answers what `read` finds in its tree.
  bool Measure(std::u16string_view body, const std::function<bool(const CMainEqnNode&)>& read);

  const CAmbientEnvironment& m_environment;
  int32_t m_dpi;
};

/// The bound for `outputs` (EBuildOutputs): the largest bitmap, the speech input's bound and
/// the boxes; none when nothing is asked, or when a dictionary file may give an operator
/// negative space.
/// With `reportsFaults`, the MathML's faults are reported beside the speech: a tree with one is kept.
std::optional<SBuildBound> MakeReadBound(uint32_t outputs, bool reportsFaults, const CAmbientEnvironment& environment,
                                         IBuildBoundSource& boxes);
