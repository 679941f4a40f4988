// layout/tests/TableTestSupport.h: what the table tests share.
#pragma once

#include "layout/base/RenderAttrKeys.h"
#include "layout/tables/TableEqnNode.h"
#include "mathml/values/Distance.h"

namespace Ulvo::Testing {

/// Row and column paddings of 0 for the whole table, so that cells sit edge to edge.
inline void ClearTablePaddings(CTableEqnNode& table) {
  for (const CRenderAttrKey* key : {&RenderAttr::RowTopPadding, &RenderAttr::RowBottomPadding,
                                    &RenderAttr::ColLeftPadding, &RenderAttr::ColRightPadding}) {
    table.AddDistance(CTableAttrScope::WholeTable(), *key, CDistance(0, &CDistanceUnit::kPx));
  }
}

}  // namespace Ulvo::Testing
