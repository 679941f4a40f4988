// framework/app/ComHelpers.h: small helpers over COM interfaces (platform/Com.h). The text
// helpers for BSTRs, class identifiers and variants are in framework/text/BStr.h, the class
// registrations and their registry scripts in framework/app/COMSupport.h.
#pragma once

#include "platform/Com.h"

namespace Ulvo {

/// True when the two interface pointers are equal or belong to one object (their IUnknown
/// identities are equal); the identities asked for are released again. Two null pointers are
/// the same object; a null and a non-null one are not.
bool IsSameObject(IUnknown* a, IUnknown* b);

}  // namespace Ulvo
