// graphics/fonts/Encoding.h: what the codes of a font mean. Ulvo::CEncoding and its kinds (byte,
// word and bit tables, the identity encoding "ZRCode", "Unknown") and the process-wide registry
// in which every encoding is found by name.
//
// Codes and characters are 16-bit: a character is the program's own code, a UTF-16 unit in which
// plane-1 mathematical letters and some symbols are held at private-use code points. Every
// encoding registers itself at the front of the registry when it is built, so a later encoding
// of a name hides an earlier one. Built-in encodings (BuiltinEncodings.h) point at static tables
// and are never deleted by the registry; encodings made at run time own their data and live in
// the registry until Remove or the end of the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/text/String.h"

namespace Ulvo {

class CEncodingErrorContext;
class CStream;

class CEncoding {
 public:
  CEncoding(const CEncoding&) = delete;
  CEncoding& operator=(const CEncoding&) = delete;
  /// Does not unregister: only CEncodingList::Remove does.
  virtual ~CEncoding();

  /// The character that `code` shows; 0 when the code is no code of the encoding, U+FFFD when it
  /// is a code of the encoding's range without a known character.
  virtual char16_t ToUnicode(uint16_t code) const = 0;
  /// The n-th code (from 0, ascending) that shows `character`; 0 when there is none (code 0 is
  /// never an answer).
  virtual uint16_t FromUnicode(char16_t character, int32_t n) const = 0;
  /// Whether some character of [first, last] is shown; the range never wraps round.
  virtual bool HasAnyInRange(char16_t first, char16_t last) const = 0;
  /// True when codes are 16-bit values, false when they are single bytes.
  virtual bool HasWideCodes() const = 0;
  /// Replaces `out` by the code in hexadecimal, two digits when the maximum code is below 256.
  virtual void FormatCode(uint16_t code, CString& out) const;
  /// The n-th code (from 0, ascending) that maps to a character; 0 when n is out of range.
  virtual uint16_t NthCode(int32_t n) const = 0;
  /// Whether every character of `other` is also shown here, by the inclusion table of the
  /// built-in encodings; an encoding does not include itself.
  virtual bool Includes(const CEncoding& other) const;

  const char* GetName() const { return m_name; }
  /// Replaces the name by a copy; does nothing when the encoding does not own its data.
  void SetName(const char* name);
  uint32_t GetCharCount() const { return m_charCount; }
  void SetCharCount(uint32_t count) { m_charCount = count; }
  /// 255 for byte-coded encodings, 0xFFFF for 16-bit ones.
  uint16_t GetMaximumCode() const { return m_maxCode; }
  bool OwnsData() const { return m_ownsData; }

 protected:
  /// Stores the fields (copying the name when the encoding owns its data) and adds the encoding
  /// at the front of the registry.
  CEncoding(const char* name, bool ownsData, uint32_t charCount, uint16_t maxCode);

 private:
  const char* m_name;
  std::unique_ptr<char[]> m_ownedName;
  uint32_t m_charCount;
  uint16_t m_maxCode;
  bool m_ownsData;
};

/// The identity: every code is its own character ("ZRCode").
class CZRCodeEncoding : public CEncoding {
 public:
  explicit CZRCodeEncoding(const char* name = "ZRCode");
  char16_t ToUnicode(uint16_t code) const override;
  uint16_t FromUnicode(char16_t character, int32_t n) const override;
  bool HasAnyInRange(char16_t first, char16_t last) const override;
  bool HasWideCodes() const override;
  uint16_t NthCode(int32_t n) const override;
  bool Includes(const CEncoding& other) const override;
  virtual uint16_t GetMaxCode() const;
};

/// Raw byte codes of a font whose encoding is not known ("Unknown"): no code shows a character.
class CUnknownEncoding : public CEncoding {
 public:
  explicit CUnknownEncoding(const char* name = "Unknown");
  char16_t ToUnicode(uint16_t code) const override;
  uint16_t FromUnicode(char16_t character, int32_t n) const override;
  bool HasAnyInRange(char16_t first, char16_t last) const override;
  bool HasWideCodes() const override;
  uint16_t NthCode(int32_t n) const override;
  virtual uint16_t GetMaxCode() const;
};

/// Base of the table encodings; byte and word encodings can be read from font-encoding files
/// (EncodingFile.h).
class CFontEncoding : public CEncoding {
 public:
  virtual uint16_t GetMaxCode() const = 0;
  /// Reads one mapping line of a font-encoding file into the tables, reporting through the
  /// context; false (after the report) when the line is wrong. The default reads nothing.
  virtual bool ParseMapLine(char* line, CEncodingErrorContext& context);
  /// Reads the mapping lines of a font-encoding file up to its end; false after a report.
  bool ReadMapLines(CStream& stream, CEncodingErrorContext& context);

 protected:
  using CEncoding::CEncoding;
};

/// One code per table entry from the first to the last code; entry 0 means no character.
class CByteEncoding : public CFontEncoding {
 public:
  /// A built-in encoding over a static table of last - first + 1 entries (not owned).
  CByteEncoding(const char* name, uint32_t charCount, const char16_t* table, uint16_t firstCode,
                uint16_t lastCode);
  /// An owning encoding with 256 entries, all 0 (codes 0 to 0), filled by ParseMapLine.
  explicit CByteEncoding(const char* name);
  ~CByteEncoding() override;

  char16_t ToUnicode(uint16_t code) const override;
  uint16_t FromUnicode(char16_t character, int32_t n) const override;
  bool HasAnyInRange(char16_t first, char16_t last) const override;
  bool HasWideCodes() const override;
  uint16_t NthCode(int32_t n) const override;
  uint16_t GetMaxCode() const override;
  bool ParseMapLine(char* line, CEncodingErrorContext& context) override;

  uint16_t GetFirstCode() const { return m_firstCode; }
  uint16_t GetLastCode() const { return m_lastCode; }
  /// Owning encodings only: stores the character of `code`, which becomes the last code.
  void StoreMapping(uint8_t code, char16_t character);
  /// Sets the character count to the number of entries that are not 0.
  void CountCharacters();

 private:
  const char16_t* m_table;
  std::unique_ptr<char16_t[]> m_ownedTable;
  uint16_t m_firstCode;
  uint16_t m_lastCode;
};

/// A pair of a word encoding.
struct SCodeChar {
  uint16_t code;
  char16_t character;
};

/// Pairs {code, character} in ascending code order, with a copy in character order; always owned.
class CWordEncoding : public CFontEncoding {
 public:
  /// An owning encoding without pairs, filled by ParseMapLine and finished by FinishPairs.
  explicit CWordEncoding(const char* name);

  char16_t ToUnicode(uint16_t code) const override;
  /// Only n = 0 and n = 1 can answer, both with the same code.
  uint16_t FromUnicode(char16_t character, int32_t n) const override;
  bool HasAnyInRange(char16_t first, char16_t last) const override;
  bool HasWideCodes() const override;
  uint16_t NthCode(int32_t n) const override;
  /// The code of the last pair; 0 when there is none.
  uint16_t GetMaxCode() const override;
  bool ParseMapLine(char* line, CEncodingErrorContext& context) override;

  /// Appends a pair; the caller keeps the codes ascending.
  void AppendPair(uint16_t code, char16_t character) { m_byCode.push_back({code, character}); }
  /// The code of the last pair appended; 0 when there is none.
  uint16_t GetLastPairCode() const { return m_byCode.empty() ? 0 : m_byCode.back().code; }
  /// Sets the character count to the number of pairs and builds the character-ordered copy.
  void FinishPairs();
  size_t GetPairCount() const { return m_byCode.size(); }

 private:
  std::vector<SCodeChar> m_byCode;
  std::vector<SCodeChar> m_byChar;
};

/// 128 codes of a bit encoding: bit k of mask[w] stands for code base + 32 w + k.
struct SEncodingPage {
  uint16_t base;     ///< a multiple of 128
  uint16_t bitsSet;  ///< number of bits set in the mask
  uint32_t mask[4];
};
static_assert(sizeof(SEncodingPage) == 20);

/// A character repertoire: codes are standard BMP characters, held in 128-code pages.
class CBitEncoding : public CFontEncoding {
 public:
  /// A built-in encoding over static pages in ascending base order (not owned).
  CBitEncoding(const char* name, const SEncodingPage* pages, uint32_t pageCount, uint32_t charCount);
  /// An empty owning encoding: empty name, no pages; fill it with SetPages.
  CBitEncoding();
  ~CBitEncoding() override;

  char16_t ToUnicode(uint16_t code) const override;
  /// Only n = 0 can answer.
  uint16_t FromUnicode(char16_t character, int32_t n) const override;
  bool HasAnyInRange(char16_t first, char16_t last) const override;
  bool HasWideCodes() const override;
  uint16_t NthCode(int32_t n) const override;
  uint16_t GetMaxCode() const override;

  /// Owning encodings only (otherwise nothing happens): copies the pages and sets the character
  /// count to the sum of their bit counts.
  void SetPages(uint32_t pageCount, const SEncodingPage* pages);
  bool HasPages() const { return m_pageCount > 0; }
  uint32_t GetPageCount() const { return m_pageCount; }
  const SEncodingPage* GetPages() const { return m_pages; }
  /// Whether the bit of a standard character is set.
  bool HasCode(uint16_t code) const;

 private:
  const SEncodingPage* m_pages;
  std::unique_ptr<SEncodingPage[]> m_ownedPages;
  uint32_t m_pageCount;
};

/// The process-wide registry, searched from the front.
class CEncodingList {
 public:
  CEncodingList() = default;
  /// Deletes the owning encodings still registered.
  ~CEncodingList();
  CEncodingList(const CEncodingList&) = delete;
  CEncodingList& operator=(const CEncodingList&) = delete;

  /// Inserts at the front; every CEncoding constructor does this.
  void Add(CEncoding* encoding);
  /// The first encoding whose name equals `name` exactly; null when none does.
  CEncoding* FindByName(const char* name) const;
  /// Takes out the first encoding named like `encoding` and deletes it when it owns its data.
  void Remove(const CEncoding* encoding);

  size_t GetCount() const { return m_entries.size(); }
  /// The encoding at `index` in registry order (0 is the front).
  CEncoding* GetAt(size_t index) const { return m_entries[index].encoding; }

 private:
  struct SEntry {
    CEncoding* encoding;
    bool owned;  ///< taken when added, so that exit never reads an encoding destroyed before
  };
  std::vector<SEntry> m_entries;
};

/// The registry, holding the built-in encodings from the first call on (they are in place before
/// main runs).
CEncodingList& GetEncodingList();

}  // namespace Ulvo
