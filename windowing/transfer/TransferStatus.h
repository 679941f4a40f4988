// windowing/transfer/TransferStatus.h: the framework statuses of data transfer: the drop
// results and the failure of an operation that has no data object.
#pragma once

#include "framework/app/Status.h"

namespace Ulvo {

inline constexpr int kModuleDataTransfer = 12;

// ORDER STATUS: the names below and the table in TransferStatus.cpp.
inline constexpr RStatus S_DropNothing = MakeSuccess(kModuleDataTransfer, 1);
inline constexpr RStatus S_DropCopied = MakeSuccess(kModuleDataTransfer, 2);
inline constexpr RStatus S_DropMoved = MakeSuccess(kModuleDataTransfer, 3);
inline constexpr RStatus S_DropScrolled = MakeSuccess(kModuleDataTransfer, 4);
inline constexpr RStatus S_DragCancelled = MakeSuccess(kModuleDataTransfer, 5);
inline constexpr RStatus E_NoDataObject = MakeFailure(kModuleDataTransfer, 4);

static_assert(S_DropNothing.Bits() == 0x801 && S_DragCancelled.Bits() == 0x805);
static_assert(E_NoDataObject.Bits() == 0x80000804u);

/// Puts the module's names in the framework's status list (once).
void RegisterTransferStatusModule();

/// The OLE drop effect of a drop result: copied, moved and scrolled have theirs, all else none.
uint32_t DropResultToEffect(RStatus result);
/// Copy is tested first, then move, then scroll; nothing else gives "nothing dropped".
RStatus EffectToDropResult(uint32_t effect);

}  // namespace Ulvo
