// platform/Clipboard.cpp: the in-process clipboard and the registered clipboard formats.

#include "platform/Clipboard.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Metafile.h"
#include "platform/internal/AsciiCase.h"

namespace {

// Keeps one clipboard for the whole process, with a mutex held only for the length of a single
// call. What lasts between calls is the open flag and the id of the thread that opened it. A
// caller opens, then empties, sets, reads or enumerates, then closes; those middle calls fail on
// other threads. Availability, counting and format registration need no open clipboard, and the
// blocks stay in the list after closing.
struct SClipboard {
  std::mutex lock;
  bool open = false;
  std::thread::id opener;
  std::vector<std::pair<UINT, HGLOBAL>> formats;
  std::vector<std::string> registered;
  int registrations = 0;
};

SClipboard& Board() {
  static SClipboard board;
  return board;
}

bool OpenedHere(const SClipboard& board) { return board.open && board.opener == std::this_thread::get_id(); }

// A metafile picture block names its metafile only by handle, so the metafile is deleted first;
// once the block is freed the handle is gone.
void FreeData(UINT format, HGLOBAL data) {
  if (format == CF_METAFILEPICT) {
    if (auto* picture = static_cast<METAFILEPICT*>(Platform::GlobalLock(data))) {
      DeleteMetaFile(picture->hMF);
      Platform::GlobalUnlock(data);
    }
  }
  Platform::GlobalFree(data);
}

void FreeAll(SClipboard& board) {
  for (auto& entry : board.formats) FreeData(entry.first, entry.second);
  board.formats.clear();
}

}  // namespace

BOOL OpenClipboard(HWND) {
  SClipboard& board = Board();
  std::lock_guard<std::mutex> guard(board.lock);
  if (board.open) return 0;
  board.open = true;
  board.opener = std::this_thread::get_id();
  return 1;
}

BOOL CloseClipboard() {
  SClipboard& board = Board();
  std::lock_guard<std::mutex> guard(board.lock);
  if (!OpenedHere(board)) return 0;
  board.open = false;
  return 1;
}

BOOL EmptyClipboard() {
  SClipboard& board = Board();
  std::lock_guard<std::mutex> guard(board.lock);
  if (!OpenedHere(board)) return 0;
  FreeAll(board);
  return 1;
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL data) {
  SClipboard& board = Board();
  std::lock_guard<std::mutex> guard(board.lock);
  // Format 0 is refused because EnumClipboardFormats uses 0 both to start and to report the end.
  if (!OpenedHere(board) || !data || format == 0) return nullptr;
  auto it = std::find_if(board.formats.begin(), board.formats.end(), [&](const auto& e) { return e.first == format; });
  if (it != board.formats.end()) {
    // Setting the same handle again must not free it, or the list would keep a dead block. A
    // replaced format also keeps its place in the enumeration order.
    if (it->second != data) FreeData(format, it->second);
    it->second = data;
  } else {
    board.formats.emplace_back(format, data);
  }
  return data;
}

HGLOBAL GetClipboardData(UINT format) {
  SClipboard& board = Board();
  std::lock_guard<std::mutex> guard(board.lock);
  if (!OpenedHere(board)) return nullptr;
  for (const auto& entry : board.formats) {
    if (entry.first == format) return entry.second;
  }
  return nullptr;
}

UINT EnumClipboardFormats(UINT format) {
  SClipboard& board = Board();
  std::lock_guard<std::mutex> guard(board.lock);
  if (!OpenedHere(board)) return 0;
  if (format == 0) return board.formats.empty() ? 0 : board.formats.front().first;
  // With formats 13 and 1 set in that order, 0 gives 13, 13 gives 1 and 1 gives 0. An unknown
  // format also ends at 0.
  for (size_t i = 0; i + 1 < board.formats.size(); ++i) {
    if (board.formats[i].first == format) return board.formats[i + 1].first;
  }
  return 0;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  SClipboard& board = Board();
  std::lock_guard<std::mutex> guard(board.lock);
  return std::any_of(board.formats.begin(), board.formats.end(), [&](const auto& e) { return e.first == format; });
}

int CountClipboardFormats() {
  SClipboard& board = Board();
  std::lock_guard<std::mutex> guard(board.lock);
  return static_cast<int>(board.formats.size());
}

UINT RegisterClipboardFormatA(const char* name) {
  if (!name || !*name) return 0;
  SClipboard& board = Board();
  std::lock_guard<std::mutex> guard(board.lock);
  for (size_t i = 0; i < board.registered.size(); ++i) {
    // The number is the index plus 0xC000, so entries must not be removed or reordered: the second
    // name is 0xC001 for good.
    if (Platform::EqualsNoCase(board.registered[i], name)) return static_cast<UINT>(0xC000 + i);
  }
  board.registered.emplace_back(name);
  ++board.registrations;
  return static_cast<UINT>(0xC000 + board.registered.size() - 1);
}

namespace Platform {

// Works whichever thread holds the clipboard open, unlike EmptyClipboard and CloseClipboard.
void ResetClipboard() {
  SClipboard& board = Board();
  std::lock_guard<std::mutex> guard(board.lock);
  FreeAll(board);
  board.open = false;
}

int GetClipboardRegistrationCount() {
  SClipboard& board = Board();
  std::lock_guard<std::mutex> guard(board.lock);
  return board.registrations;
}

}  // namespace Platform
