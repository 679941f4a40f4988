// framework/files/OptionsFile.h: the programs' XML options files, one element per option
// inside an "options" element: "<options><dpi>96</dpi>...</options>". Values are escaped on
// writing and unescaped on reading, so that a saved "A&B <x>" reads back as it was.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/files/HTMLNode.h"

namespace Ulvo {

class CFSPath;
class CHTMLElementNode;
class CString;

/// An options file holds a few dozen short values; a larger file is refused unread, so that
/// a wrong path costs no memory beyond this.
inline constexpr uint32_t kMaxOptionsFileBytes = 1024 * 1024;

/// Where a -readoptions name leads: an absolute name as it is, a relative one below the current
/// folder. Unset, with `problem` saying why, for a name that holds a backslash: here that is a
/// byte of a file name, where the name surely meant a folder separator.
CFSPath ReadOptionsPath(const CString& name, CString* problem = nullptr);
/// The parsed file and its "options" element among the document's own children (local name,
/// ASCII case ignored); null when the file is missing, is larger than kMaxOptionsFileBytes,
/// does not parse or has no such element, with `problem` (when given) saying why in words for
/// a message: "no such file", "a folder", what a device or a pipe is (never opened, so that a
/// pipe nobody writes holds nothing up), the system's reason, that it is larger than 1 MiB,
/// that it holds binary data, that it holds no options element (or does not parse), or that it
/// is not well-formed: cut off inside a tag or a comment, or an element without its end tag.
std::unique_ptr<CHTMLDocumentNode> ParseOptionsFile(const CFSPath& path, CHTMLElementNode*& root,
                                                    CString* problem = nullptr);
/// An option element's value: its first child when that is text, trimmed and unescaped; false
/// when the element has no such child, or when the text holds a zero byte (no C text can carry
/// all of it): `zeroByte` is set then, so that the option can be warned of.
bool GetOptionValue(const CHTMLElementNode& element, CString& value, bool* zeroByte = nullptr);
/// Adds "<name>value</name>" to `parent`, the value trimmed and escaped; nothing when the
/// trimmed value is empty.
void AddOptionElement(CHTMLElementNode& parent, const char* name, CString value);

}  // namespace Ulvo
