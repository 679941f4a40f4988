// platform/Metafile.h: stand-in for GDI's memory metafiles. A metafile is a list of records in
// the layout of the Windows metafile format: each record is its size in 16-bit words (32-bit,
// the three header words included), a function number (16-bit) and its parameter words. A
// metafile device context records what its writer puts into it: comments through Escape, and
// any record the writer composes through RecordMetaFile (the picture canvas records its
// drawing operations so, and plays them back itself). GetMetaFileBitsEx gives the bytes of a
// memory metafile: the 18-byte header, the records and the end record.
//
// Left out on purpose: disk metafiles, GDI drawing calls on a metafile device context (none is
// recorded) and playing records through GDI, enhanced metafiles. Regions are kept as region
// objects beside the records, not as region records.
#pragma once

#include <cstddef>

#include "platform/Gdi.h"
#include "platform/WinTypes.h"

struct HMETAFILE__;
typedef HMETAFILE__* HMETAFILE;

/// A record as the enumeration hands it out (aligned); parameter words follow rdFunction. Read
/// words past the first through Platform::GetMetaRecordWord, which checks rdSize.
struct METARECORD {
  DWORD rdSize;
  WORD rdFunction;
  WORD rdParm[1];
};

/// A metafile with its mapping mode and extents (the clipboard's picture format): 24 bytes.
struct METAFILEPICT {
  LONG mm;
  LONG xExt;
  LONG yExt;
  HMETAFILE hMF;
};

// Mapping modes.
inline constexpr LONG MM_TEXT = 1;
inline constexpr LONG MM_LOMETRIC = 2;
inline constexpr LONG MM_HIMETRIC = 3;
inline constexpr LONG MM_LOENGLISH = 4;
inline constexpr LONG MM_HIENGLISH = 5;
inline constexpr LONG MM_TWIPS = 6;
inline constexpr LONG MM_ISOTROPIC = 7;
inline constexpr LONG MM_ANISOTROPIC = 8;

/// The escape number of metafile comments.
inline constexpr int MFCOMMENT = 15;

// Record functions.
inline constexpr WORD META_EOF = 0x0000;
inline constexpr WORD META_SETTEXTCOLOR = 0x0209;
inline constexpr WORD META_CREATEPENINDIRECT = 0x02FA;
inline constexpr WORD META_CREATEBRUSHINDIRECT = 0x02FC;
inline constexpr WORD META_ESCAPE = 0x0626;

/// A memory metafile device context (`fileName` must be null: disk metafiles are refused).
HDC CreateMetaFileA(const char* fileName);
/// Ends the recording, frees the device context and answers the metafile (null for a device
/// context that does not record).
HMETAFILE CloseMetaFile(HDC hdc);
/// False for a handle that names no metafile.
BOOL DeleteMetaFile(HMETAFILE metafile);
/// A new handle to the same records (`fileName` must be null); null for a bad handle.
HMETAFILE CopyMetaFileA(HMETAFILE metafile, const char* fileName);
/// The metafile's bytes: the size needed when `data` is null, else the count copied (0 when
/// `size` is too small or the handle is bad).
UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, void* data);
/// On a metafile device context, MFCOMMENT records a META_ESCAPE with the `count` input bytes
/// and answers 1; every other escape and device context answers 0.
int Escape(HDC hdc, int escape, int count, const char* input, void* output);

namespace Platform {

/// Appends a record of `function` with `count` parameter words; false for a device context
/// that does not record, or a record too long for its size field.
bool RecordMetaFile(HDC hdc, WORD function, const WORD* parameters, size_t count);
/// The device context records a metafile.
bool IsMetaFileDC(HDC hdc);
/// Hands a region to the metafile being recorded, which deletes it when its last handle goes
/// (records name regions by this index); -1, the region deleted, for a device context that does
/// not record.
int RecordMetaFileRegion(HDC hdc, HRGN region);
/// A region the metafile keeps, lent for as long as the metafile lives; null for a bad index.
HRGN GetMetaFileRegion(HMETAFILE metafile, int index);
/// Calls `visit` with each record in order, the end record excluded, until it answers false;
/// false for a bad handle.
using FMetaRecordVisitor = bool (*)(const METARECORD& record, void* data);
bool EnumMetaFileRecords(HMETAFILE metafile, FMetaRecordVisitor visit, void* data);
/// Word `index` of a record (0 and 1 the size, 2 the function, parameters from 3); 0 for an
/// index at or past the record's size.
WORD GetMetaRecordWord(const METARECORD& record, size_t index);
/// How many metafiles exist (leak checks in tests).
size_t GetLiveMetaFileCount();

}  // namespace Platform
