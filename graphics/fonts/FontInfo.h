// graphics/fonts/FontInfo.h: font-information entries. An entry says, for the faces whose names
// match its pattern, which encoding their codes are in and which PostScript names their four
// styles have. The process-wide list holds the 102 built-in entries from before main on and the
// entries read from the font-information file, which are put in front and so take precedence.
//
// Also the names of the styles ("P", "B", "I", "BI") and of the token types of character
// definitions, which the font-information file uses.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "framework/text/String.h"

namespace Ulvo {

class CEncoding;

class CFontInfo {
 public:
  /// A built-in entry over static texts; `encodingName` and `postScriptNames` (four names by
  /// style, each may be null) may be null.
  CFontInfo(const char* pattern, const char* encodingName, const char* const* postScriptNames);
  /// An empty entry read from the font-information file (from-file and owns-data set).
  CFontInfo();
  CFontInfo(const CFontInfo&) = delete;
  CFontInfo& operator=(const CFontInfo&) = delete;

  /// A pattern without '#' matches the equal face name (case-sensitive). With '#', the face name
  /// must begin with the text before the first '#' and go on with decimal digits only (or end).
  bool Matches(const char* faceName) const;
  /// The encoding of the entry's encoding name, looked up on first use and then kept; null when
  /// the entry has no encoding name or none is registered yet (asked again next time).
  CEncoding* GetEncoding();
  /// Stores a copy of the name of a style 0-3; false when the style already has a name.
  bool SetPostScriptName(int style, const char* name);
  /// False (and an empty text) when the style has no name.
  bool GetPostScriptName(int style, CString& out) const;

  const char* GetPattern() const { return m_pattern.GetText(); }
  void SetPattern(const char* pattern) { m_pattern = pattern; }
  /// Null when the entry has no encoding name.
  const char* GetEncodingName() const { return m_hasEncodingName ? m_encodingName.GetText() : nullptr; }
  void SetEncodingName(const char* name);
  bool IsFromFile() const { return m_fromFile; }
  /// Only entries read from the file own their data; the built-in ones are static.
  bool OwnsData() const { return m_fromFile; }

 private:
  CString m_pattern;
  CString m_encodingName;
  bool m_hasEncodingName = false;
  CEncoding* m_encoding = nullptr;
  /// Made on first need; an empty name is no name.
  std::unique_ptr<std::array<CString, 4>> m_postScriptNames;
  bool m_fromFile;
};

/// The process-wide list, searched from the front.
class CFontInfoList {
 public:
  CFontInfoList() = default;
  /// Deletes the owning entries.
  ~CFontInfoList();
  CFontInfoList(const CFontInfoList&) = delete;
  CFontInfoList& operator=(const CFontInfoList&) = delete;

  /// Puts an entry at the front; the list takes an owning entry over.
  void InsertFront(CFontInfo* entry);
  /// The first entry that matches the face; null when none does.
  CFontInfo* Find(const char* faceName) const;
  /// The name of the style from the first matching entry that has one.
  bool FindPostScriptName(const char* faceName, int style, CString& out) const;
  /// Takes out the first matching entry, deleting it when it owns its data.
  void RemoveByName(const char* faceName);
  /// Takes out the entry at `index` (0 is the front), deleting it when it owns its data.
  void RemoveAt(size_t index);

  size_t GetCount() const { return m_entries.size(); }
  CFontInfo* GetAt(size_t index) const { return m_entries[index].entry; }

 private:
  struct SEntry {
    CFontInfo* entry;
    bool owned;
  };
  std::vector<SEntry> m_entries;
};

/// The list, holding the built-in entries from the first call on.
CFontInfoList& GetFontInfoList();

/// "P" 0, "B" 1, "I" 2, "BI" 3 (case-sensitive); any other text 5.
int StyleFromName(const char* name);
/// The name of styles 0-3; null otherwise.
const char* StyleName(int style);

/// Index of a token-type name of character definitions ("none" 0 ... "space" 13), ASCII case
/// ignored; -1 when absent.
int TokenTypeFromName(const char* name);
/// False for indexes outside 0-13.
bool TokenTypeName(int index, CString& out);

}  // namespace Ulvo
