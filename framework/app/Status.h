// framework/app/Status.h: Ulvo::RStatus, the framework's 32-bit status code, its modules and
// their names, and the mapping of operating-system errors onto it.
//
// Layout: bit 31 set for a failure (the code is negative); bits 7-15 hold the module number
// plus 4; bits 0-6 the number within the module (0 for the module's generic success and
// failure). Test a status by sign only: every non-negative code is a success, and the generic
// success Ok is 0x200, not 0.
#pragma once

#include <cstdint>

namespace Ulvo {

class [[nodiscard]] RStatus {
 public:
  constexpr RStatus() noexcept : m_code(0x200) {}
  constexpr explicit RStatus(int32_t code) noexcept : m_code(code) {}
  /// From the unsigned spelling of a code (0x80000202).
  static constexpr RStatus FromBits(uint32_t bits) noexcept { return RStatus(static_cast<int32_t>(bits)); }

  constexpr int32_t Code() const noexcept { return m_code; }
  constexpr uint32_t Bits() const noexcept { return static_cast<uint32_t>(m_code); }
  constexpr bool Succeeded() const noexcept { return m_code >= 0; }
  constexpr bool Failed() const noexcept { return m_code < 0; }

  friend constexpr bool operator==(RStatus, RStatus) = default;

 private:
  int32_t m_code;
};

constexpr bool IsSuccess(RStatus s) noexcept { return s.Succeeded(); }
constexpr bool IsFailure(RStatus s) noexcept { return s.Failed(); }

/// Status codes of a module: successes 0x80 * (module + 4) + n, failures with bit 31 set.
constexpr RStatus MakeSuccess(int module, int n) noexcept {
  return RStatus(static_cast<int32_t>(0x80u * static_cast<uint32_t>(module + 4) + static_cast<uint32_t>(n)));
}
constexpr RStatus MakeFailure(int module, int n) noexcept {
  return RStatus::FromBits(0x80000000u + 0x80u * static_cast<uint32_t>(module + 4) + static_cast<uint32_t>(n));
}

// Module numbers.
inline constexpr int kModuleGen = 0;
inline constexpr int kModuleFileSystem = 4;
inline constexpr int kModuleReg = 6;
inline constexpr int kModuleHTMLParser = 10;

// ORDER STATUS: the names below and the module tables in Status.cpp.
// Module "Gen".
inline constexpr RStatus Ok = MakeSuccess(kModuleGen, 0);
inline constexpr RStatus S_End = MakeSuccess(kModuleGen, 1);
inline constexpr RStatus S_Busy = MakeSuccess(kModuleGen, 2);
inline constexpr RStatus Failure = MakeFailure(kModuleGen, 0);
inline constexpr RStatus E_AlreadyExists = MakeFailure(kModuleGen, 1);
inline constexpr RStatus E_NotFound = MakeFailure(kModuleGen, 2);
inline constexpr RStatus E_NoAccess = MakeFailure(kModuleGen, 3);
inline constexpr RStatus E_BadArgument = MakeFailure(kModuleGen, 4);
inline constexpr RStatus E_BadName = MakeFailure(kModuleGen, 5);
inline constexpr RStatus E_AlreadyOpen = MakeFailure(kModuleGen, 6);
inline constexpr RStatus E_NotOpen = MakeFailure(kModuleGen, 7);
inline constexpr RStatus E_BadSyntax = MakeFailure(kModuleGen, 8);
inline constexpr RStatus E_Read = MakeFailure(kModuleGen, 9);
inline constexpr RStatus E_Write = MakeFailure(kModuleGen, 10);
inline constexpr RStatus E_Alloc = MakeFailure(kModuleGen, 11);
inline constexpr RStatus E_Version = MakeFailure(kModuleGen, 12);
inline constexpr RStatus E_BadData = MakeFailure(kModuleGen, 13);
/// Returned by file-system operations that a file system does not provide; it has no name.
inline constexpr RStatus E_NotImplemented = MakeFailure(kModuleGen, 14);
inline constexpr RStatus E_UnexpectedEOF = MakeFailure(kModuleGen, 15);
inline constexpr RStatus E_Timeout = MakeFailure(kModuleGen, 16);
inline constexpr RStatus E_BadLogonName = MakeFailure(kModuleGen, 17);
inline constexpr RStatus E_BadLogonPassword = MakeFailure(kModuleGen, 18);
inline constexpr RStatus E_UserCancel = MakeFailure(kModuleGen, 19);
inline constexpr RStatus E_Memory = MakeFailure(kModuleGen, 20);
inline constexpr RStatus E_TooMuchData = MakeFailure(kModuleGen, 21);
// Module "FileSystem".
inline constexpr RStatus S_FSIsDirectory = MakeSuccess(kModuleFileSystem, 1);
inline constexpr RStatus S_FSIsFile = MakeSuccess(kModuleFileSystem, 2);
inline constexpr RStatus E_DirNotEmpty = MakeFailure(kModuleFileSystem, 1);
inline constexpr RStatus E_DiskFull = MakeFailure(kModuleFileSystem, 2);
inline constexpr RStatus E_FSNotDirectory = MakeFailure(kModuleFileSystem, 3);
inline constexpr RStatus E_FSNotFile = MakeFailure(kModuleFileSystem, 4);
inline constexpr RStatus E_BadUserId = MakeFailure(kModuleFileSystem, 5);
inline constexpr RStatus E_BadPassword = MakeFailure(kModuleFileSystem, 6);
inline constexpr RStatus E_BadHostName = MakeFailure(kModuleFileSystem, 7);
inline constexpr RStatus E_NotConnected = MakeFailure(kModuleFileSystem, 8);
// Module "Reg".
inline constexpr RStatus S_RegIsDirectory = MakeSuccess(kModuleReg, 1);
inline constexpr RStatus S_RegIsValue = MakeSuccess(kModuleReg, 2);
// Module "HTMLParser".
inline constexpr RStatus E_HTMLUnexpectedEndTag = MakeFailure(kModuleHTMLParser, 1);

/// One code of a module's name table.
struct SStatusEntry {
  RStatus code;
  const char* name;
};

/// A module's record in the process-wide list (static, never removed).
struct SStatusModule {
  const char* name = nullptr;
  int number = 0;
  int entryCount = 0;
  const SStatusEntry* entries = nullptr;
  SStatusModule* next = nullptr;
};

/// Fills `record` and puts it at the front of the module list. The framework's own four modules
/// are in the list before the first lookup.
void RegisterStatusModule(SStatusModule& record, const char* name, int number, int entryCount,
                          const SStatusEntry* entries);
/// ((code >> 7) & 0x1FF) - 4: the same for a module's successes and failures.
int GetStatusModuleNumber(RStatus code);
const SStatusModule* FindStatusModule(int number);
const SStatusModule* FindStatusModuleByName(const char* name);
/// The module's name, or "(no module)".
const char* GetStatusModuleName(int number);
/// The code's symbolic name, or "(unknown error)".
const char* GetStatusText(RStatus code);

/// Maps a Win32 error number: 0 gives Ok, a number of the mapping table its code, any other
/// number Failure.
RStatus StatusFromOSError(uint32_t error);
/// StatusFromOSError of the calling thread's last error (errno, translated by the platform).
RStatus StatusFromLastError();
/// StatusFromOSError of an errno value.
RStatus StatusFromErrno(int err);
/// The system's text for a Win32 error number, in one process-wide buffer of 200 characters
/// that the next call overwrites; empty when there is none.
const char* GetOSErrorText(uint32_t error);

}  // namespace Ulvo
