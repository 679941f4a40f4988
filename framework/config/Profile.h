// framework/config/Profile.h: Ulvo::CProfile, INI-style settings: named sections of "key=value"
// lines, comment lines kept as they are. The whole profile is read when it is opened and
// written back when it is closed; the source is a text file (with an optional signature line),
// a registry key (a sub-key per section, a string value per key), a global memory block, or
// the program's string resources (read only). Names of sections and keys compare without ASCII
// case.
//
// A file opened for writing is read first and rewritten at Close through a temporary file that
// replaces it, so that opening never empties it and a failed write leaves it as it was.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/app/Status.h"
#include "framework/files/FSPath.h"
#include "framework/text/String.h"
#include "platform/GlobalMemory.h"

namespace Ulvo {

class CProfile {
 public:
  enum ESource : int32_t { kFile = 0, kRegistry = 1, kMemory = 2, kResources = 3 };
  static constexpr int kMaxSections = 100;
  /// Characters of the longest line a profile may hold.
  static constexpr int kMaxLineLength = 2256;
  static constexpr int kMaxKeyLength = 255;
  static constexpr int kMaxValueLength = 2000;

  struct SPoint {
    int32_t x = 0, y = 0;
  };
  struct SRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
  };

  CProfile() = default;
  /// Writes back what is still open.
  ~CProfile();
  CProfile(const CProfile&) = delete;
  CProfile& operator=(const CProfile&) = delete;

  /// "REG*" and a root name ("HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
  /// "HKEY_USERS") with a sub-key path after '\', or a file path. A writable file profile on a
  /// missing file starts empty; a read-only one fails. A first line equal to `signature` is not
  /// a line of the profile. False (nothing open) for a line longer than kMaxLineLength, more
  /// than kMaxSections sections or a source that cannot be read.
  bool Open(const char* location, bool readOnly, const char* signature);
  /// Over a global memory block (not owned), which Close resizes and fills unless read only.
  bool OpenMemory(HGLOBAL block, bool readOnly);
  /// One line per string resource from `firstNumber` on, up to a missing one or "!END!"; read
  /// only.
  bool OpenResources(int32_t firstNumber);
  /// Writes back unless read only, then forgets the sections. False when writing failed.
  bool Close();
  bool IsOpen() const { return m_open; }
  RStatus GetLastStatus() const { return m_status; }

  /// Makes the first such section current; with `create` a missing one is appended (unless
  /// kMaxSections exist).
  bool FindSection(const char* name, bool create);
  /// Enumerates the sections whose name begins with `prefix` (all with null); false at the end.
  bool NextSection(bool restart, const char* prefix, CString* name);
  void DeleteSection(const char* name);
  /// Replaces the current section's header.
  void RenameSection(const char* newName);
  /// Replaces a section's text (found or created) by a block's text and frees the block.
  bool SetSectionBlock(const char* name, HGLOBAL block);
  /// A new block with the current section's text (null without one); the caller frees it.
  HGLOBAL CopySectionBlock() const;

  // Keys of the current section; without one, reads give false or their default and writes
  // do nothing.
  bool NextKey(bool restart, const char* prefix, CString& key, CString* value);
  bool GetString(const char* key, CString& value) const;
  void GetString(const char* key, const char* defaultValue, CString& value) const;
  /// The default (empty when null), then the value when the key exists, cut to size - 1.
  void GetString(const char* key, const char* defaultValue, char* buffer, int size) const;
  bool GetString(const char* key, char* buffer, int size) const;
  void SetString(const char* key, const char* value);
  /// Appends a line even when the key exists.
  void AddString(const char* key, const char* value);
  void DeleteKey(const char* key);
  bool GetUInt(const char* key, uint32_t& value) const;
  uint32_t GetUIntOr(const char* key, uint32_t defaultValue) const;
  bool GetShort(const char* key, int16_t& value) const;
  int16_t GetShortOr(const char* key, int16_t defaultValue) const;
  bool GetByte(const char* key, uint8_t& value) const;
  uint8_t GetByteOr(const char* key, uint8_t defaultValue) const;
  void SetUInt(const char* key, uint32_t value);
  void SetShort(const char* key, int16_t value);
  /// `flags` with the `mask` bits set when the stored number is above 0 (when absent: when
  /// `flags` had one of them), cleared otherwise.
  uint32_t GetFlags(const char* key, uint32_t flags, uint32_t mask) const;
  /// "x,y"; true whenever the key exists.
  bool GetPoint(const char* key, SPoint& point) const;
  void SetPoint(const char* key, const SPoint& point);
  /// "top,left,bottom,right".
  bool GetRect(const char* key, SRect& rect) const;
  void SetRect(const char* key, const SRect& rect);

 private:
  struct SSection {
    /// The lines, header first; the closing empty line is not kept.
    std::vector<CString> lines;
    bool modified = false;
    bool deleted = false;
    /// The sub-key a registry profile read the section from.
    CString storedName;
    bool HasHeader() const;
    CString GetName() const;
  };

  void Reset();
  /// Closes what is open and starts an empty profile over the source.
  void Begin(ESource source, bool readOnly);
  bool AddLine(const char* text, int length);
  bool FinishLoad();
  RStatus LoadFile();
  RStatus LoadRegistry();
  RStatus LoadText(const char* text, size_t length);
  RStatus WriteBack();
  RStatus WriteFile() const;
  RStatus WriteRegistry() const;
  RStatus WriteMemory() const;
  /// Index of the current section's line holding `key`; -1 when none.
  int FindKeyLine(const char* key) const;
  SSection* Current();
  const SSection* Current() const;
  void SetLine(const char* key, const CString& line, bool append);

  bool m_open = false;
  ESource m_source = kFile;
  bool m_readOnly = true;
  CFSPath m_path;
  CString m_signature;
  CString m_registryLocation;
  HGLOBAL m_block = nullptr;
  std::vector<SSection> m_sections;
  int m_current = -1;
  int m_nextSection = 0;
  int m_nextKey = 0;
  RStatus m_status = Ok;
};

/// Opens read only and closes again.
bool ProfileExists(const char* location, const char* signature);

}  // namespace Ulvo
