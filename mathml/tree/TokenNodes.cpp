// mathml/tree/TokenNodes.cpp: the presentation tokens but mo.

#include "mathml/tree/TokenNodes.h"

#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/values/ScalarAttrVal.h"

// Splits a number's text into columns around its decimal point, and declares mtext and mspace
// space-like, which lets a row holding them beside one operator remain embellished.
void CMnNode::GetDigitExtents(int32_t& left, int32_t& right) const {
  const Ulvo::CCharAttrVal* point = nullptr;
  LookupAttributeAs(&Ulvo::AttrKw::Decimalpoint, point);
  const char16_t mark = point != nullptr && point->IsSet() ? point->GetValue() : u'.';
  const Ulvo::CWString& text = GetText();
  const int32_t length = text.GetLength();
  left = length;
  for (int32_t i = 0; i < length; ++i) {
    if (text[i] == mark) {
      left = i;
      break;
    }
  }
  // The mark counts on the right: 12.5 gives left 2, right 2.
  right = length - left;
}

bool CMtextNode::IsSpaceLike() const { return true; }

bool CMspaceNode::IsSpaceLike() const { return true; }
