// windowing/transfer/TransferStatus.cpp: the data-transfer status names and the translation
// between drop results and OLE drop effects.

#include "windowing/transfer/TransferStatus.h"

#include "platform/Ole.h"

namespace Ulvo {

// Registers the data-transfer status names on the first call only, and translates between drop
// results, which name one outcome, and OLE effects, which are a bit mask.
void RegisterTransferStatusModule() {
  static constexpr SStatusEntry kEntries[] = {
      {S_DropNothing, "S_DropNothing"}, {S_DropCopied, "S_DropCopied"},     {S_DropMoved, "S_DropMoved"},
      {S_DropScrolled, "S_DropScrolled"}, {S_DragCancelled, "S_DragCancelled"}, {E_NoDataObject, "E_NoDataObject"},
  };
  static SStatusModule module;
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterStatusModule(module, "DataTransfer", kModuleDataTransfer, static_cast<int>(std::size(kEntries)), kEntries);
}

uint32_t DropResultToEffect(RStatus result) {
  if (result == S_DropCopied) return DROPEFFECT_COPY;
  if (result == S_DropMoved) return DROPEFFECT_MOVE;
  if (result == S_DropScrolled) return DROPEFFECT_SCROLL;
  // Failures and S_DragCancelled also end here.
  return DROPEFFECT_NONE;
}

RStatus EffectToDropResult(uint32_t effect) {
  // The mask may hold several bits and the first one tested wins: DROPEFFECT_COPY |
  // DROPEFFECT_MOVE gives S_DropCopied.
  if (effect & DROPEFFECT_COPY) return S_DropCopied;
  if (effect & DROPEFFECT_MOVE) return S_DropMoved;
  if (effect & DROPEFFECT_SCROLL) return S_DropScrolled;
  return S_DropNothing;
}

}  // namespace Ulvo
