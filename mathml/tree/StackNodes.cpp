// mathml/tree/StackNodes.cpp: elementary math stacks, long division and their parts.

#include "mathml/tree/StackNodes.h"

#include <algorithm>

#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/values/ScalarAttrVal.h"

// Measures the parts of elementary math in columns left and right of the alignment point, so that
// rows can line up. A row adds up what its children answer to GetDigitExtents, carries count their
// children, and a line uses its length attribute cut to the column limit.
int32_t ClampStackColumns(int64_t columns) {
  return static_cast<int32_t>(std::clamp<int64_t>(columns, -kMaxStackColumns, kMaxStackColumns));
}

bool CMstackNode::IsLayoutSchema() const { return true; }

int32_t CMstackNode::GetHighlightGroup() const { return kHighlightTable; }

int32_t CMslineNode::GetHighlightGroup() const { return kHighlightToken; }

void CMslineNode::GetDigitExtents(int32_t& left, int32_t& right) const {
  left = GetLength();
  right = 0;
}

int32_t CMslineNode::GetLength() const {
  const Ulvo::CPosIntAttrVal* length = nullptr;
  if (!FindOwnAttributeAs(&Ulvo::AttrKw::Length, length) || !length->IsSet()) return 0;
  return std::clamp(length->GetValue(), 0, kMaxStackColumns);
}

void CMscarriesNode::GetDigitExtents(int32_t& left, int32_t& right) const {
  int32_t count = 0;
  for (const CMathMLNode* child = GetFirstChild(); child != nullptr; child = child->GetNext()) ++count;
  left = count;
  right = 0;
}

void CMsrowNode::GetDigitExtents(int32_t& left, int32_t& right) const {
  left = 0;
  right = 0;
  int32_t firstNumber = 0;
  for (const CMathMLNode* child = GetFirstChild(); child != nullptr; child = child->GetNext()) {
    int32_t l = 0;
    int32_t r = 0;
    child->GetDigitExtents(l, r);
    if (right < 1) {
      left += l;
      right = r;
      // The width up to and including the first mn, so columns of children before it count too.
      if (firstNumber == 0 && child->GetTag() == &TagKw::Mn) firstNumber = left;
    } else {
      // Past the point, a child's left columns also lie on the right.
      right += l + r;
    }
  }
  // No child had a right part: the numbers 12 and 345 sum to left 5 with firstNumber 2, which
  // becomes left 2, right 3.
  if (right == 0 && firstNumber >= 1) {
    right = left - firstNumber;
    left = firstNumber;
  }
}
