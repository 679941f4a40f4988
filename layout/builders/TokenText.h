// layout/builders/TokenText.h: the characters of a token's text as the token builder makes
// them, one cluster node at a time (CTokenTextSource), and the token row that makes a long text's
// characters only as it is laid out (CTokenTextRowEqnNode), so that the ink bound of the layout
// stops the making of a token no image could hold, with its real advances.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/text/CharClusterIterator.h"
#include "layout/builders/TokenBuilders.h"
#include "layout/nodes/HRowEqnNode.h"

class CTokenTextSource {
 public:
  /// Copies the text.
  CTokenTextSource(const CRenderTreeCharBuilder& builder, const Ulvo::CWString& text, uint32_t lookupFlags,
                   uint32_t factoryFlags, int32_t rowSpacingClass, const STokenCharOptions& options);

  /// The next cluster's node, with the font of a variation selector that follows it; null
  /// after the last, and from a failure of the factory on (the rest is never made).
  CEqnNode* Next();

 private:
  const CRenderTreeCharBuilder& m_builder;
  Ulvo::CCharClusterIterator m_clusters;
  uint32_t m_lookupFlags;
  uint32_t m_factoryFlags;
  int32_t m_rowSpacingClass;
  STokenCharOptions m_options;
  bool m_failed = false;
};

/// The row of a token text of at least kDeferredLength code units, read left to right, made
/// while a token bound holds (a bitmap is the target). Its children are the text's clusters
/// alone, appended as the row is laid out.
class CTokenTextRowEqnNode final : public CHRowEqnNode {
 public:
  static constexpr int32_t kDeferredLength = 1024;

  explicit CTokenTextRowEqnNode(std::unique_ptr<CTokenTextSource> source)
      : CHRowEqnNode(false), m_source(std::move(source)) {}

  CEqnNode* AppendPendingChild() override;
  /// Makes every character still pending, for a reader of the row before its layout.
  void AppendAllPending();

 private:
  std::unique_ptr<CTokenTextSource> m_source;
};
