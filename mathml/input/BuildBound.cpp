// mathml/input/BuildBound.cpp: the count that refuses an output before the tree is laid out.

#include "mathml/input/BuildBound.h"

#include <algorithm>

#include "mathml/dictionaries/TagDictionary.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/MathMLNode.h"

namespace {

const CTagKeyword* const kCountedTags[] = {&TagKw::Mi, &TagKw::Mn, &TagKw::Mo};

int TagIndex(const CTagKeyword* tag) {
  for (int i = 0; i < static_cast<int>(std::size(kCountedTags)); ++i)
    if (kCountedTags[i] == tag) return i;
  return -1;
}

// Its children stand side by side as a row does, at its own size.
bool IsRowLike(const CMathMLNode& node) {
  const CTagKeyword* tag = node.GetTag();
  return tag == &TagKw::Math || tag == &TagKw::Mrow || tag == &TagKw::Mstyle;
}

// The first measure waits for this many tokens: an expression that small costs little to lay
// out, and the layout refuses it as well.
constexpr int64_t kCheckEvery = 4096;

}  // namespace

CBuildBoundCount::CBuildBoundCount(const SBuildBound& bound) : m_bound(bound), m_nextCheck(kCheckEvery) {
  for (auto& boxes : m_boxes)
    for (SBuildBox& box : boxes) box.width = -1;
  if ((m_bound.outputs & kBuildForBitmap) == 0 || m_bound.source == nullptr || m_bound.areaLimit <= 0 ||
      m_bound.sideLimit <= 0)
    m_imageEnded = true;
}

void CBuildBoundCount::CountRoot(const CMathMLNode& root) {
  ++m_elements;
  m_characters += root.GetText().GetLength();
}

bool CBuildBoundCount::EndsImageCount(const CMathMLNode& node) const {
  // Spaces and padding may be negative, an attribute may change a size, a spacing or the
  // leading of lines, and prescripts reach before their base.
  const CTagKeyword* tag = node.GetTag();
  return tag == &TagKw::Mspace || tag == &TagKw::Mpadded || tag == &TagKw::Mglyph ||
         tag == &TagKw::Mmultiscripts || !node.GetOwnAttributes().GetEntries().empty();
}

void CBuildBoundCount::CountNode(const CMathMLNode& node, bool inRow) {
  ++m_elements;
  const Ulvo::CWString& text = node.GetText();
  m_characters += text.GetLength();
  if (!m_imageEnded && EndsImageCount(node)) m_imageEnded = true;
  if (!inRow) return;
  const int tag = TagIndex(node.GetTag());
  if (tag < 0 || text.IsEmpty()) return;
  // A begin and an end marker, and the characters of all but an operator, which may be read
  // as another it composes.
  m_speechNodes += 2 + (tag == 2 ? 0 : text.GetLength());
  if (m_imageEnded || text.GetLength() != 1 || node.GetFirstChild() != nullptr) return;
  const int c = text[0] - kFirst;
  if (c < 0 || c >= kCharacters) return;
  ++m_tokens[tag][c];
  ++m_counted;
}

void CBuildBoundCount::Open(const CMathMLNode& container) {
  const bool inRow = m_rows.empty() || m_rows.back();
  CountNode(container, inRow);
  // Its children go into a row of their own at its end.
  if (container.GetTag() != nullptr && container.GetTag()->HasInferredRow()) ++m_elements;
  m_rows.push_back(inRow && IsRowLike(container));
}

void CBuildBoundCount::Close() {
  if (!m_rows.empty()) m_rows.pop_back();
}

void CBuildBoundCount::Add(const CMathMLNode& child) {
  // Depth first without recursion: a child is as deep as its markup.
  struct SLevel {
    const CMathMLNode* node;
    bool inRow;
  };
  std::vector<SLevel> pending{{&child, m_rows.empty() || m_rows.back()}};
  while (!pending.empty()) {
    const SLevel level = pending.back();
    pending.pop_back();
    CountNode(*level.node, level.inRow);
    const bool inner = level.inRow && IsRowLike(*level.node);
    for (const CMathMLNode* c = level.node->GetLastChild(); c != nullptr; c = c->GetPrevious())
      pending.push_back({c, inner});
  }
}

bool CBuildBoundCount::ImageRefused(bool atEnd) {
  if (m_imageEnded) return false;
  if (m_refusedImage) return true;
  if (m_counted < (atEnd ? kCheckEvery : m_nextCheck)) return false;
  m_nextCheck = m_counted + kCheckEvery;
  // Side by side the characters cover their boxes; the same bound as the layout's.
  int64_t area = 0;
  int64_t width = 0;
  int64_t raised = 0;
  for (int t = 0; t < kTagCount; ++t) {
    for (int c = 0; c < kCharacters; ++c) {
      const int64_t count = m_tokens[t][c];
      if (count == 0) continue;
      SBuildBox& box = m_boxes[t][c];
      if (box.width < 0) {
        if (!m_bound.source->MeasureToken(kCountedTags[t], static_cast<char16_t>(kFirst + c), box) ||
            box.width < 0 || box.height < 0)
          box = SBuildBox();
      }
      area += count * box.width * box.height;
      width += count * box.width;
      const int64_t below = std::min<int64_t>(box.depth, 0);
      raised += count * box.width * below;
    }
  }
  if (area > m_bound.areaLimit) {
    m_area = area;
    return m_refusedImage = true;
  }
  if (width <= m_bound.sideLimit) return false;
  if (m_lineFont < 0 && !m_bound.source->MeasureLines(m_lineFont, m_leading)) m_lineFont = 0;
  if (m_lineFont <= 0) return false;
  // No wider than the longest side, the lines are more than one, each as tall as the font
  // above its baseline, its lowest character below it and the leading under all but the last.
  // (Lines too tall for the side alone would cover more than its square, and the area holds less.)
  const int64_t linesArea = raised + (m_lineFont + m_leading) * width - m_leading * m_bound.sideLimit;
  if (linesArea > m_bound.areaLimit) {
    m_area = linesArea;
    return m_refusedImage = true;
  }
  return false;
}

void CBuildBoundCount::NoteFault() {
  if (m_bound.keepsFaults) m_faultKept = true;
}

bool CBuildBoundCount::Refuses(bool atEnd) {
  const uint32_t asked = m_bound.outputs;
  if (asked == 0 || (asked & kBuildForOther) != 0 || m_faultKept) return false;
  if ((asked & kBuildForSpeech) != 0 && m_bound.speechNodeLimit > 0 && m_speechNodes > m_bound.speechNodeLimit)
    m_refusedSpeech = true;
  if ((asked & kBuildForSpeech) != 0 && !m_refusedSpeech) return false;
  return (asked & kBuildForBitmap) == 0 || ImageRefused(atEnd);
}

SBuildRefusal CBuildBoundCount::GetRefusal() const {
  SBuildRefusal refusal;
  refusal.image = m_refusedImage;
  refusal.pixels = m_area;
  refusal.speech = m_refusedSpeech;
  refusal.speechLimit = m_bound.speechNodeLimit;
  refusal.elements = m_elements;
  refusal.characters = m_characters;
  return refusal;
}
