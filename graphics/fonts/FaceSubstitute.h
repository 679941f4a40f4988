// graphics/fonts/FaceSubstitute.h: the installed font that a face name stands for, also when the
// name is not installed itself but the font mapper has a substitute for it ("Times New Roman"
// served by its metric twin). The programs' base-font check uses it.
#pragma once

#include "framework/text/String.h"

namespace Ulvo {

class CSystemFont;
class CSystemFontList;

/// The face the font mapper chooses for a request naming `faceName` (any style, any character
/// set); empty when it chooses none. An empty or null name asks for the mapper's default face.
CString GetMapperFaceName(const char* faceName);

/// The list's font of that name (ASCII case ignored); else the list's font of the face the
/// mapper substitutes, unless the mapper only answers with its default face, as it does for
/// any name it knows nothing of. Null when neither is in the list, and for an empty name.
CSystemFont* FindFontForFace(const CSystemFontList& list, const char* faceName);

}  // namespace Ulvo
