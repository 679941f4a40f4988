// layout/base/RenderAttrDefaults.h: the process-wide default lists that a render attribute
// lookup ends in: one entry for each of the 100 node keys, and one table-wide entry for each of
// the 23 table keys. Both are built on first use and live until the process ends.
#pragma once

#include "layout/base/RenderAttrList.h"
#include "layout/base/TableAttrList.h"

/// The node defaults. Their eight font entries name records of the process-wide font list; after
/// a rebuild of that list (which deletes its records) they are chosen again on the next call.
const CRenderAttrList& GetGlobalRenderAttrDefaults();
/// The node default entry of a key, as GetGlobalRenderAttrDefaults().Find(key) answers it, from a
/// hash table: every inherited lookup that no node answers ends here.
const CRenderAttrValue* FindGlobalRenderAttrDefault(const CRenderAttrKey& key);
/// Builds the node defaults when they are not built yet. The root layout node calls it.
void InitGlobalRenderAttrDefaults();

/// The table defaults, all at whole-table scope.
const CTableAttrList& GetTableRenderAttrDefaults();
/// The table node calls it.
void InitTableRenderAttrDefaults();

/// The default entry of a key in either list; null for a key without one.
const CRenderAttrData* FindRenderAttrDefault(const CRenderAttrKey& key);
