// framework/text/CharClusterIterator.cpp: cluster iteration over a wide text.

#include "framework/text/CharClusterIterator.h"

#include "framework/text/CodePage.h"
#include "framework/text/CombiningMarks.h"

namespace Ulvo {

namespace {

bool IsDoubleMark(int cls) { return cls == kDoubleBelowMark || cls == kDoubleAboveMark; }

}  // namespace

CCharClusterIterator::CCharClusterIterator(const CWString& text, bool decompose, bool splitDoubleMarks)
    : m_splitDoubleMarks(splitDoubleMarks ? 1 : 0) {
  if (decompose) {
    DecomposeAndReorder(text, m_text);
  } else {
    m_text = text;
  }
  Next();
}

int CCharClusterIterator::Next() {
  const int textLength = m_text.GetLength();
  m_start += m_length;
  m_length = textLength - m_start;
  // The first character belongs to the cluster whatever its class, so a double mark that starts
  // the rest keeps the marks after it.
  bool splitting = m_splitDoubleMarks && m_length >= 2 && !IsDoubleMark(GetCombiningClass(m_text[m_start]));
  int i = m_start + 1;
  for (; i < textLength; ++i) {
    // The two units of a character beyond the first plane are one character.
    if (IsLowSurrogate(m_text[i]) && IsHighSurrogate(m_text[i - 1])) continue;
    int cls = GetCombiningClass(m_text[i]);
    if (cls < 0 || (splitting && IsDoubleMark(cls))) break;
  }
  if (i < textLength) m_length = i - m_start;
  return m_length == 0 ? -1 : m_start;
}

bool HasClass7Mark(const CCharClusterIterator& iterator) {
  const CWString& text = iterator.GetText();
  for (int i = 0; i < text.GetLength(); ++i) {
    if (GetCombiningClass(text[i]) == kOtherMark) return true;
  }
  return false;
}

}  // namespace Ulvo
