// layout/builders/TokenText.cpp: a token text's clusters, made at once or as its row is laid out.

#include "layout/builders/TokenText.h"

#include "graphics/fonts/SystemFontList.h"
#include "layout/base/RenderAttrKeys.h"

namespace {

// Turns a token's text into cluster nodes one call at a time, so a row can grow while it is laid
// out. The row pulls from its source until it gets null, then drops it; the source's iterator
// keeps the position between calls.
constexpr char16_t kVariationSelector1 = 0xFE00;

}  // namespace

CTokenTextSource::CTokenTextSource(const CRenderTreeCharBuilder& builder, const Ulvo::CWString& text,
                                   uint32_t lookupFlags, uint32_t factoryFlags, int32_t rowSpacingClass,
                                   const STokenCharOptions& options)
    : m_builder(builder),
      m_clusters(text, true, true),
      m_lookupFlags(lookupFlags),
      m_factoryFlags(factoryFlags),
      m_rowSpacingClass(rowSpacingClass),
      m_options(options) {}

CEqnNode* CTokenTextSource::Next() {
  if (m_failed || m_clusters.GetLength() == 0) return nullptr;
  std::unique_ptr<CEqnNode> cluster(
      m_builder.BuildCluster(m_clusters, m_lookupFlags, m_factoryFlags, m_rowSpacingClass, m_options));
  if (cluster == nullptr) {
    // Text may remain here, so the length test alone would not stop later calls.
    m_failed = true;
    return nullptr;
  }
  // BuildCluster has moved the iterator on, so "x" followed by U+FE00 gives one node.
  if (m_clusters.GetLength() > 0 && m_clusters.GetText()[m_clusters.GetStart()] == kVariationSelector1) {
    if (Ulvo::CSystemFont* font = Ulvo::GetSystemFontList().GetFontForClass(4)) {
      cluster->SetPointer(RenderAttr::Font, font);
    }
    // Skipped even when no font was found, or the selector would start the next cluster.
    m_clusters.Next();
  }
  return cluster.release();
}

CEqnNode* CTokenTextRowEqnNode::AppendPendingChild() {
  if (!m_source) return nullptr;
  CEqnNode* made = m_source->Next();
  if (made == nullptr) {
    m_source.reset();
    return nullptr;
  }
  // The row already holds the child when the caller receives it.
  AppendChild(made);
  return made;
}

void CTokenTextRowEqnNode::AppendAllPending() {
  while (AppendPendingChild() != nullptr) {
  }
}
