// platform/Metafile.cpp: memory metafiles as word arrays. A closed metafile's records never
// change, so copies share them.

#include "platform/Metafile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_set>
#include <vector>

namespace {

// The record words and region objects of one recording. The device context fills it, then
// CloseMetaFile hands the same object to the metafile, and copied handles share it through
// shared_ptr. Copying is disabled because two copies would each delete the same regions; as it
// stands they go once, with the last holder.
struct SRecords {
  SRecords() = default;
  SRecords(const SRecords&) = delete;
  SRecords& operator=(const SRecords&) = delete;
  ~SRecords() {
    for (HRGN region : regions) DeleteObject(region);
  }

  // Only the recorded records, end to end. GetMetaFileBitsEx adds the header and end record, so
  // neither is stored here.
  std::vector<WORD> words;
  DWORD largestRecord = 3;  // the end record
  // Only ever appended to, so an index handed out by RecordMetaFileRegion keeps naming the same
  // region.
  std::vector<HRGN> regions;
};

// Derives from HDC__ so that it can travel as a plain HDC; AsMetaFileDC turns it back.
struct CMetaFileDC final : HDC__ {
  std::shared_ptr<SRecords> records = std::make_shared<SRecords>();
};

}  // namespace

// The records are const here: once closed, a recording is only read, which is what lets several
// handles share it.
struct HMETAFILE__ {
  std::shared_ptr<const SRecords> records;
};

namespace {

constexpr size_t kHeaderWords = 9;
constexpr size_t kRecordHeaderWords = 3;
constexpr DWORD kMaxRecordWords = 0x7FFFFFFF;

// The handles that exist at the moment. A handle is looked up here by address before it is
// dereferenced, so an unknown one is refused without being read.
struct SLive {
  std::mutex lock;
  std::unordered_set<const HDC__*> dcs;
  std::unordered_set<const HMETAFILE__*> metafiles;
};

SLive& Live() {
  static SLive live;
  return live;
}

// The downcast holds because CreateMetaFileA alone adds to the set, and it adds a CMetaFileDC. The
// lock covers just the lookup, so the context must stay open while a caller uses the pointer.
CMetaFileDC* AsMetaFileDC(HDC hdc) {
  SLive& live = Live();
  std::lock_guard<std::mutex> guard(live.lock);
  return hdc && live.dcs.count(hdc) ? static_cast<CMetaFileDC*>(hdc) : nullptr;
}

// Copies the shared pointer under the lock, so the caller's records stay alive even if the handle
// is deleted meanwhile.
std::shared_ptr<const SRecords> RecordsOf(HMETAFILE metafile) {
  SLive& live = Live();
  std::lock_guard<std::mutex> guard(live.lock);
  return metafile && live.metafiles.count(metafile) ? metafile->records : nullptr;
}

HMETAFILE NewMetaFile(std::shared_ptr<const SRecords> records) {
  auto* metafile = new HMETAFILE__{std::move(records)};
  SLive& live = Live();
  std::lock_guard<std::mutex> guard(live.lock);
  live.metafiles.insert(metafile);
  return metafile;
}

// Low word first: the words 5, 0 give 5. Both words must lie inside the vector, which the caller's
// loop condition ensures.
DWORD RecordSize(const std::vector<WORD>& words, size_t at) {
  return static_cast<DWORD>(words[at]) | static_cast<DWORD>(words[at + 1]) << 16;
}

void PutWordLE(unsigned char*& out, WORD value) {
  *out++ = static_cast<unsigned char>(value);
  *out++ = static_cast<unsigned char>(value >> 8);
}

}  // namespace

HDC CreateMetaFileA(const char* fileName) {
  if (fileName) return nullptr;
  auto* dc = new CMetaFileDC;
  SLive& live = Live();
  std::lock_guard<std::mutex> guard(live.lock);
  live.dcs.insert(dc);
  return dc;
}

HMETAFILE CloseMetaFile(HDC hdc) {
  CMetaFileDC* dc = AsMetaFileDC(hdc);
  if (!dc) return nullptr;
  {
    SLive& live = Live();
    std::lock_guard<std::mutex> guard(live.lock);
    // Taken off the list before it is deleted, so the handle stops resolving while the object is
    // still whole.
    live.dcs.erase(dc);
  }
  HMETAFILE metafile = NewMetaFile(std::move(dc->records));
  delete dc;
  return metafile;
}

BOOL DeleteMetaFile(HMETAFILE metafile) {
  {
    SLive& live = Live();
    std::lock_guard<std::mutex> guard(live.lock);
    // Lookup and removal are one step under the lock, so a second delete of the same handle finds
    // nothing and answers 0.
    if (!metafile || !live.metafiles.erase(metafile)) return 0;
  }
  delete metafile;
  return 1;
}

HMETAFILE CopyMetaFileA(HMETAFILE metafile, const char* fileName) {
  if (fileName) return nullptr;
  // No words are copied: the new handle holds another reference to the same records, and either
  // handle can be deleted first.
  std::shared_ptr<const SRecords> records = RecordsOf(metafile);
  return records ? NewMetaFile(std::move(records)) : nullptr;
}

UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, void* data) {
  std::shared_ptr<const SRecords> records = RecordsOf(metafile);
  if (!records) return 0;
  // A single 5-word record gives 9 + 5 + 3 = 17 words, so 34 bytes.
  size_t totalWords = kHeaderWords + records->words.size() + kRecordHeaderWords;
  // The byte count must fit the UINT that is returned.
  if (totalWords * 2 > 0xFFFFFFFFu) return 0;
  UINT needed = static_cast<UINT>(totalWords * 2);
  if (!data) return needed;
  if (size < needed) return 0;
  auto* out = static_cast<unsigned char*>(data);
  // The header of a memory metafile: type 1, 9 header words, version 3.0.
  PutWordLE(out, 1);
  PutWordLE(out, kHeaderWords);
  PutWordLE(out, 0x0300);
  PutWordLE(out, static_cast<WORD>(totalWords));
  PutWordLE(out, static_cast<WORD>(totalWords >> 16));
  PutWordLE(out, 0);
  PutWordLE(out, static_cast<WORD>(records->largestRecord));
  PutWordLE(out, static_cast<WORD>(records->largestRecord >> 16));
  PutWordLE(out, 0);
  for (WORD word : records->words) PutWordLE(out, word);
  PutWordLE(out, kRecordHeaderWords);
  PutWordLE(out, 0);
  PutWordLE(out, META_EOF);
  return needed;
}

int Escape(HDC hdc, int escape, int count, const char* input, void* /*output*/) {
  // The byte count is stored in one 16-bit word, hence the upper limit. Null input is accepted
  // only with a count of 0.
  if (escape != MFCOMMENT || count < 0 || count > 0xFFFF || (count > 0 && !input) || !Platform::IsMetaFileDC(hdc)) {
    return 0;
  }
  // Two leading words, then the bytes rounded up to whole words: 3 bytes need 2 + 2 = 4 words. The
  // zero fill pads an odd last byte.
  std::vector<WORD> parameters(2 + (static_cast<size_t>(count) + 1) / 2, 0);
  parameters[0] = static_cast<WORD>(escape);
  parameters[1] = static_cast<WORD>(count);
  for (int i = 0; i < count; ++i) {
    // Going through unsigned char keeps a byte of 0x80 or above from being sign-extended over its
    // neighbour.
    WORD byte = static_cast<unsigned char>(input[i]);
    // Even bytes go into the low half and odd ones into the high half: "abc" becomes 0x6261,
    // 0x0063.
    parameters[2 + i / 2] |= static_cast<WORD>(i % 2 ? byte << 8 : byte);
  }
  return Platform::RecordMetaFile(hdc, META_ESCAPE, parameters.data(), parameters.size()) ? 1 : 0;
}

namespace Platform {

bool RecordMetaFile(HDC hdc, WORD function, const WORD* parameters, size_t count) {
  CMetaFileDC* dc = AsMetaFileDC(hdc);
  // Subtracting from the limit, rather than adding to `count`, keeps a huge count from wrapping
  // around past the check.
  if (!dc || (count > 0 && !parameters) || count > kMaxRecordWords - kRecordHeaderWords) return false;
  DWORD size = static_cast<DWORD>(kRecordHeaderWords + count);
  std::vector<WORD>& words = dc->records->words;
  // The size includes its own three header words: two parameters are stored as 5, 0, function, p0,
  // p1.
  words.push_back(static_cast<WORD>(size));
  words.push_back(static_cast<WORD>(size >> 16));
  words.push_back(function);
  words.insert(words.end(), parameters, parameters + count);
  if (size > dc->records->largestRecord) dc->records->largestRecord = size;
  return true;
}

bool IsMetaFileDC(HDC hdc) { return AsMetaFileDC(hdc) != nullptr; }

// Takes ownership of the region on every path: kept on success, deleted on failure. The caller
// must not delete it after either.
int RecordMetaFileRegion(HDC hdc, HRGN region) {
  CMetaFileDC* dc = AsMetaFileDC(hdc);
  if (!dc || !region) {
    if (region) DeleteObject(region);
    return -1;
  }
  dc->records->regions.push_back(region);
  return static_cast<int>(dc->records->regions.size() - 1);
}

HRGN GetMetaFileRegion(HMETAFILE metafile, int index) {
  std::shared_ptr<const SRecords> records = RecordsOf(metafile);
  if (!records || index < 0 || static_cast<size_t>(index) >= records->regions.size()) return nullptr;
  return records->regions[static_cast<size_t>(index)];
}

// A visitor that stops early still gives true. The local reference keeps the records alive
// throughout, even if the visitor deletes the metafile. The record passed to it lies in a reused
// buffer and is valid only during that call.
bool EnumMetaFileRecords(HMETAFILE metafile, FMetaRecordVisitor visit, void* data) {
  std::shared_ptr<const SRecords> records = RecordsOf(metafile);
  if (!records || !visit) return false;
  const std::vector<WORD>& words = records->words;
  std::vector<std::byte> scratch;
  for (size_t at = 0; at + kRecordHeaderWords <= words.size();) {
    DWORD size = RecordSize(words, at);
    // The writer never makes such a record; stop rather than read past the end.
    if (size < kRecordHeaderWords || size > words.size() - at) break;
    // Records start at any word; the visitor gets an aligned copy.
    scratch.assign(std::max(sizeof(METARECORD), size_t{size} * 2), std::byte{0});
    // A record without parameters is 6 bytes but METARECORD is 8, so the buffer is at least that
    // large and rdParm[0] then reads as 0.
    std::memcpy(scratch.data(), &words[at], size_t{size} * 2);
    auto* record = std::launder(reinterpret_cast<const METARECORD*>(scratch.data()));
    if (!visit(*record, data)) break;
    at += size;
  }
  return true;
}

// Reads at byte offset index * 2 from the record's start, so index 3 is the first parameter. The
// whole record must follow in memory, as it does in the enumeration's buffer; a bare METARECORD
// copy holds just one parameter.
WORD GetMetaRecordWord(const METARECORD& record, size_t index) {
  if (index >= record.rdSize) return 0;
  WORD word;
  std::memcpy(&word, reinterpret_cast<const unsigned char*>(&record) + index * 2, sizeof word);
  return word;
}

// Counts handles, not recordings: a copy adds one, while a device context still recording adds
// none.
size_t GetLiveMetaFileCount() {
  SLive& live = Live();
  std::lock_guard<std::mutex> guard(live.lock);
  return live.metafiles.size();
}

}  // namespace Platform
