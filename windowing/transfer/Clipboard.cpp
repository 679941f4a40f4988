// windowing/transfer/Clipboard.cpp: the MathML clipboard formats and clipboard access.

#include "windowing/transfer/Clipboard.h"

#include <cstring>

#include "graphics/canvas/PictureCanvas.h"
#include "framework/app/GlobalMem.h"
#include "platform/Clipboard.h"
#include "platform/Metafile.h"

namespace Ulvo {
namespace {

// Windows gives the same number to every program that registers the same name, so the cached value
// can be compared with formats other programs put on the clipboard.
uint32_t Registered(uint32_t& cached, const char* name) {
  if (cached == 0) cached = RegisterClipboardFormatA(name);
  return cached;
}

uint32_t g_mathML = 0;
uint32_t g_presentation = 0;
uint32_t g_content = 0;
uint32_t g_richText = 0;

// Shared by every access object.
bool g_open = false;
int g_users = 0;
// The format the last walk step reached, 0 at the end. All objects share it, so one can resume a
// walk another began.
UINT g_cursor = 0;

}  // namespace

uint32_t GetMathMLClipboardFormat() { return Registered(g_mathML, "MathML"); }
uint32_t GetMathMLPresentationClipboardFormat() { return Registered(g_presentation, "MathML Presentation"); }
uint32_t GetMathMLContentClipboardFormat() { return Registered(g_content, "MathML Content"); }
uint32_t GetRichTextClipboardFormat() { return Registered(g_richText, "Rich Text Format"); }

CClipboard::CClipboard() {
  GetRichTextClipboardFormat();
  // After a failed opening g_open stays false and the next object made tries again; this one never
  // becomes a user.
  if (!g_open) g_open = OpenClipboard(nullptr) != 0;
  if (g_open) {
    m_user = true;
    ++g_users;
  }
}

CClipboard::~CClipboard() {
  // A non-user returns before the decrement, which keeps the count right. With two users, the
  // first to go takes it from 2 to 1 and the clipboard stays open; the second takes it to 0 and
  // closes it.
  if (!m_user || --g_users > 0) return;
  CloseClipboard();
  g_open = false;
}

bool CClipboard::Empty() { return EmptyClipboard() != 0; }

int CClipboard::NextFormat(bool resume) {
  UINT previous = resume ? g_cursor : 0;
  for (;;) {
    UINT format = EnumClipboardFormats(previous);
    // Stored before the tests so that a resumed call goes on after the format just answered. If
    // text, a bitmap and a metafile picture are enumerated, the calls answer kText, then kPicture,
    // then kNone, which leaves 0 here.
    g_cursor = format;
    if (format == 0) return kNone;
    if (format == CF_TEXT) return kText;
    if (format == GetRichTextClipboardFormat()) return kRichText;
    if (format == CF_METAFILEPICT) return kPicture;
    previous = format;
  }
}

bool CClipboard::GetString(uint32_t format, CString& text) {
  text.Clear();
  HGLOBAL block = GetClipboardData(format);
  if (!block) return false;
  CGlobalLock lock(block);
  auto* bytes = static_cast<const char*>(lock.Get());
  if (!bytes) return false;
  // A block without a NUL ends where the block ends.
  size_t size = Platform::GlobalSize(block);
  const void* end = std::memchr(bytes, 0, size);
  size_t length = end ? static_cast<size_t>(static_cast<const char*>(end) - bytes) : size;
  text = CString(bytes, static_cast<int>(length));
  return true;
}

bool CClipboard::SetString(uint32_t format, const char* text) {
  size_t length = text ? std::strlen(text) : 0;
  CGlobalMem block(length + 1);
  block.Write(text ? text : "", length + 1, 0);
  if (!SetClipboardData(format, block.GetHandle())) return false;
  // After a successful SetClipboardData the system owns the block, so the wrapper must let go of
  // it.
  block.Detach();
  return true;
}

bool CClipboard::GetText(CString& text) const { return GetString(CF_TEXT, text); }
bool CClipboard::GetRichText(CString& text) const { return GetString(GetRichTextClipboardFormat(), text); }
bool CClipboard::SetText(const char* text) { return SetString(CF_TEXT, text); }
bool CClipboard::SetRichText(const char* text) { return SetString(GetRichTextClipboardFormat(), text); }

bool CClipboard::GetPicture(CPicture& picture) const {
  HGLOBAL block = GetClipboardData(CF_METAFILEPICT);
  return block && MetafilePictFromGlobal(picture, block);
}

HGLOBAL CClipboard::SetPicture(const CPicture& picture) {
  HGLOBAL block = MetafilePictToGlobal(picture);
  if (!block) return nullptr;
  if (SetClipboardData(CF_METAFILEPICT, block)) return block;
  // The block only holds a handle to the metafile, so freeing the block alone would leak the
  // metafile.
  if (auto* record = static_cast<METAFILEPICT*>(Platform::GlobalLock(block))) {
    DeleteMetaFile(record->hMF);
    Platform::GlobalUnlock(block);
  }
  Platform::GlobalFree(block);
  return nullptr;
}

}  // namespace Ulvo
