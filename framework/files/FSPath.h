// framework/files/FSPath.h: Ulvo::CFSPath, the path value every file operation takes, and the
// path definitions that know a native syntax (root, separator, extension mark, limits).
// A path's text is "[" definition-name "]" native-text; local paths begin with "[]". Paths are
// never normalised beyond their root and a trailing separator.
#pragma once

#include "framework/app/Status.h"
#include "framework/text/String.h"

namespace Ulvo {

class CFSPath;

/// The syntax of one kind of native path. Definitions are process-wide objects; paths point at
/// them without owning them.
class CFSPathDefinition {
 public:
  virtual ~CFSPathDefinition() = default;

  /// Length of the root at the start of `native`, or -1 when it has none; `root` (optional)
  /// receives the root text.
  virtual int GetRoot(const char* native, CString* root) const = 0;
  /// The native text of a set path; Failure otherwise.
  virtual RStatus GetNativeText(const CFSPath& path, CString& text) const;
  /// Makes `path` a local path holding `native` (CFSPath::AssignNative).
  virtual RStatus MakePath(const char* native, CFSPath& path) const;
  virtual char GetSeparator() const = 0;
  virtual char GetExtensionMark() const = 0;
  virtual int GetMaxPathLength() const = 0;
  virtual int GetMaxNameLength() const = 0;
};

/// The local (POSIX) syntax: separator "/", extension mark ".", the root is a leading "/".
class CLocalFSPathDefinition : public CFSPathDefinition {
 public:
  int GetRoot(const char* native, CString* root) const override;
  char GetSeparator() const override { return '/'; }
  char GetExtensionMark() const override { return '.'; }
  int GetMaxPathLength() const override { return 4095; }
  int GetMaxNameLength() const override { return 255; }
};

/// The one process-wide local path definition.
const CLocalFSPathDefinition& GetLocalFSPathDefinition();

/// Kinds of GetPart and GetPartText.
enum EPathPart : int {
  kPartRoot = 0,
  kPartDirectory = 1,     // the directory without the root; "/" for a file right in the root
  kPartWithoutRoot = 2,
  kPartFolder = 3,        // root and directory
  kPartFileName = 4,
  kPartBaseName = 5,      // the file name before its first extension mark
  kPartExtension = 6,     // the file name after its first extension mark
};

class CFSPath {
 public:
  /// An unset path.
  CFSPath() = default;
  /// A local path of the native text.
  explicit CFSPath(const char* native) { AssignNative(native); }
  /// A copy of `base` with the "/"-separated `relative` text appended (AppendRelative); the
  /// status is dropped.
  CFSPath(const CFSPath& base, const char* relative);
  CFSPath(const CFSPath&) = default;
  CFSPath(CFSPath&&) noexcept = default;
  CFSPath& operator=(const CFSPath&) = default;
  CFSPath& operator=(CFSPath&&) noexcept = default;

  /// Becomes the local path "[]" + native text, normalised: a bare root gets its separator, a
  /// trailing separator behind a name is removed. Null or empty text gives "[]".
  void AssignNative(const char* native);
  /// AssignNative through the local definition's MakePath.
  RStatus SetFromNative(const char* native);
  /// Back to unset.
  void Clear();

  /// The whole text, definition prefix included.
  const CString& GetText() const { return m_text; }
  /// The text is not empty, begins with "[" and a definition is set.
  bool IsBracketForm() const;
  bool IsSet() const { return IsBracketForm(); }
  /// The native text behind the first "]" (the whole text when there is none); never null.
  const char* GetTextAfterPrefix() const;
  /// The definition's GetNativeText; Failure for an unset path (text unchanged).
  RStatus CopyTextAfterPrefix(CString& text) const;
  const CFSPathDefinition* GetDefinition() const { return m_definition; }
  bool HasSameDefinition(const CFSPath& other) const { return m_definition == other.m_definition; }
  /// The text between "[" and the first "]".
  RStatus GetPrefixName(CString& name) const;
  void SetPrefixName(const char* name);

  /// The native text has a root.
  bool IsAbsolute() const;
  /// The native text is its root and nothing else.
  bool IsRoot() const;

  /// Appends one name. E_BadArgument for an unset path, a null or empty name, a rooted name or a
  /// name holding the separator.
  RStatus AppendComponent(const char* name);
  /// Appends each non-empty "/"-separated piece with AppendComponent; stops at and returns the
  /// first failure (the pieces before it stay).
  RStatus AppendRelative(const char* text);
  /// Appends the pieces of another relative path. E_BadArgument when either path is unset or
  /// the other is rooted.
  RStatus AppendPath(const CFSPath& other);

  /// A mark behind the last separator, not first in the name and not its last character.
  bool HasExtension() const;
  /// The text behind the last extension mark; Failure and an empty text without extension.
  RStatus GetExtension(CString& extension) const;
  /// Cuts the extension off and, when `extension` is not null, appends the mark and it.
  void SetExtension(const char* extension);

  /// One part of the path as a path (EPathPart). E_BadArgument (and `out` unset) for an unset
  /// or empty path; parts the path lacks give "[]".
  RStatus GetPart(int kind, CFSPath& out) const;
  /// The text of the file name, base name or extension (kinds 4 to 6 only, else E_BadArgument).
  RStatus GetPartText(int kind, CString& out) const;

  /// The native text for display. With `other` in the same folder the file name alone; with
  /// `maximum` above 0 folders behind the root are elided ("/.../c/name.txt"), then the file
  /// name alone, then its start and " ...", until the text fits.
  RStatus GetDisplayText(CString& out, int maximum, const CFSPath* other) const;
  RStatus GetDisplayTextW(CWString& out, int maximum, const CFSPath* other) const;

  /// "file://" and the native text with every byte that RFC 3986 does not allow in a path
  /// percent-encoded; an absolute path gives "file:///...". E_BadArgument for an unset path.
  RStatus GetFileURL(CString& url) const;
  /// The local path of a "file:" URL (host empty or "localhost", percent-decoded).
  /// E_BadArgument for another scheme or host, a relative path, or an encoded zero byte.
  RStatus SetFromFileURL(const char* url);

  friend bool operator==(const CFSPath& a, const CFSPath& b) {
    return a.m_definition == b.m_definition && a.m_text == b.m_text;
  }

 private:
  int PrefixLength() const;
  int NativeRootLength() const;
  void Normalize();

  CString m_text;
  const CFSPathDefinition* m_definition = nullptr;
};

}  // namespace Ulvo
