// platform/CrashSignals.cpp: the fatal-signal handlers and the crash report they write.
// Everything below the "signal context" line runs inside a handler: no allocation, no stdio,
// no locks; only calls that POSIX lists as async-signal-safe (and backtrace, primed before).

#include "platform/CrashSignals.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace Platform {
namespace {

// The length of this list also sizes oldActions in every SSignalSet, so a list handed to
// InstallSignalSet must not be longer than this one.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = static_cast<int>(std::size(kFatalSignals));
constexpr int kMaxCounter = 10000;
// InstallAltStack uses this floor when the system asks for less. The handlers keep their work on
// the stack, including two SFixedText objects of over 4 KB each in the report path.
constexpr size_t kAltStackMinimum = 128 * 1024;

/// The alternate stack and the signal actions a set of handlers replaced.
struct SSignalSet {
  // Kept as a pointer, not a copy, so the array must outlive the set; both callers pass constant
  // arrays of static lifetime.
  const int* signals = nullptr;
  // How many actions have been replaced so far, which is exactly how many RemoveSignalSet puts
  // back.
  int count = 0;
  void* altStack = nullptr;
  stack_t oldStack{};
  // Entry i is the former action of signals[i].
  struct sigaction oldActions[kSignalCount]{};
};

struct SInstalled {
  SCrashPlan plan;
  // Seconds to add to UTC, taken at installation because localtime_r is not async-signal-safe. A
  // later daylight-saving change is therefore not seen.
  int64_t utcOffset = 0;
  SSignalSet set;
};

SInstalled* g_installed = nullptr;
// Set on entry to OnFatalSignal, so that a different fatal signal raised while the report is being
// written ends the process instead of starting a second report.
volatile sig_atomic_t g_handling = 0;

constexpr int kAccessSignals[] = {SIGSEGV, SIGBUS};
constexpr int kAccessSignalCount = static_cast<int>(std::size(kAccessSignals));

struct SAccessHandler {
  std::string text;
  int64_t utcOffset = 0;
  SSignalSet set;
};

SAccessHandler* g_access = nullptr;
// Kept outside SAccessHandler so that the target can change without reinstalling; sig_atomic_t
// means the handler cannot see a half-written value.
volatile sig_atomic_t g_accessDescriptor = STDERR_FILENO;

// ---- signal context ----

/// The decimal digits of `value`, zero-padded to `minimumDigits` (at most 20); returns the count.
int FormatDecimal(uint64_t value, int minimumDigits, char (&out)[24]) {
  char reversed[24];
  int n = 0;
  // The loop runs at least once, so 0 gives "0". Digits come out lowest first: 7 with two digits
  // is collected as "70" and turned round to "07". No terminating zero is written, so callers must
  // use the count.
  do {
    reversed[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0 || n < minimumDigits);
  for (int i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
  return n;
}

/// Output through a small stack buffer, flushed with write(2).
class CSafeWriter {
 public:
  // The descriptor is borrowed: the destructor flushes but does not close it.
  explicit CSafeWriter(int fd) : m_fd(fd) {}
  ~CSafeWriter() { Flush(); }
  CSafeWriter(const CSafeWriter&) = delete;
  CSafeWriter& operator=(const CSafeWriter&) = delete;

  void Add(const char* text, size_t length) {
    while (length > 0) {
      // Text longer than the free space goes out in pieces: 600 bytes into an empty buffer fill
      // 512, flush, and leave 88 waiting.
      if (m_used == sizeof m_buffer) Flush();
      size_t n = std::min(length, sizeof m_buffer - m_used);
      std::memcpy(m_buffer + m_used, text, n);
      m_used += n;
      text += n;
      length -= n;
    }
  }
  void Add(const char* text) { Add(text, std::strlen(text)); }
  void Add(const std::string& text) { Add(text.data(), text.size()); }
  void AddDecimal(uint64_t value, int minimumDigits = 1) {
    char digits[24];
    Add(digits, static_cast<size_t>(FormatDecimal(value, minimumDigits, digits)));
  }
  void AddHex(uint64_t value, int digitCount) {
    static const char kHex[] = "0123456789ABCDEF";
    // Starts at the highest digit, so the width is fixed and leading zeros are kept; bits above
    // digitCount digits are dropped.
    for (int shift = (digitCount - 1) * 4; shift >= 0; shift -= 4) Add(&kHex[(value >> shift) & 0xF], 1);
  }
  void Flush() {
    const char* p = m_buffer;
    while (m_used > 0) {
      ssize_t written = write(m_fd, p, m_used);
      // A signal that interrupts write is no failure, so the same bytes are tried again; a short
      // write advances p and continues with the rest.
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) break;
      p += written;
      m_used -= static_cast<size_t>(written);
    }
    // After a write error the remaining bytes are discarded. Add relies on the buffer being empty
    // after a flush, otherwise its loop would make no progress.
    m_used = 0;
  }

 private:
  int m_fd;
  size_t m_used = 0;
  char m_buffer[512];
};

/// A text of bounded length on the stack.
struct SFixedText {
  char text[4096];
  size_t length = 0;
  bool overflow = false;

  void Add(const char* s, size_t n) {
    // The comparison keeps one byte for the terminating zero, so at most 4095 characters fit. A
    // piece that does not fit is left out whole, and overflow stays set.
    if (length + n >= sizeof text) {
      overflow = true;
      return;
    }
    std::memcpy(text + length, s, n);
    length += n;
    text[length] = 0;
  }
  void AddDecimal(uint64_t value, int minimumDigits) {
    char digits[24];
    Add(digits, static_cast<size_t>(FormatDecimal(value, minimumDigits, digits)));
  }
};

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
  }
}

/// Year, month and day of a day count since 1970-01-01 (proleptic Gregorian calendar).
void CivilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day) {
  // Moves day 0 to 1 March of year 0. With years starting in March the leap day comes last and
  // does not disturb the month arithmetic.
  days += 719468;
  // An era is 400 years, or 146097 days. Division truncates toward zero, so negative counts are
  // lowered first to round down.
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
  // Takes out the leap days before dividing by 365. For 1970-01-01, days is 719468, era 4,
  // dayOfEra 135080 and yearOfEra 369.
  const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months counted from March as 0. Continuing the example, dayOfYear 306 gives mp 10, so day 1
  // and month 1; January and February belong to the next calendar year, hence 369 + 1600 + 1 =
  // 1970.
  const unsigned mp = (5 * dayOfYear + 2) / 153;
  day = dayOfYear - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

int64_t CurrentUnixTime() {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec;
}

/// Expands the file-name template for one counter.
void BuildFileName(const std::string& pattern, int64_t localTime, int counter, SFixedText& out) {
  out.length = 0;
  out.text[0] = 0;
  // Rounds down for times before 1970 too: -1 gives day -1, which is 1969-12-31, not day 0.
  int64_t days = localTime >= 0 ? localTime / 86400 : (localTime - 86399) / 86400;
  int64_t year;
  unsigned month, day;
  CivilFromDays(days, year, month, day);
  for (char c : pattern) {
    // For 7 March 2024 and counter 2, a template of date marker, "-", counter marker and ".txt"
    // becomes "240307-2.txt".
    if (c == kCrashMarkDate) {
      out.AddDecimal(static_cast<uint64_t>(year % 100), 2);
      out.AddDecimal(month, 2);
      out.AddDecimal(day, 2);
    } else if (c == kCrashMarkCounter) {
      out.AddDecimal(static_cast<uint64_t>(counter), 1);
    } else {
      out.Add(&c, 1);
    }
  }
}

/// Opens a new report file in the plan's folder; -1 when none can be made. `path` receives its
/// full native path.
int CreateReportFile(const SInstalled& installed, SFixedText& path) {
  const SCrashPlan& plan = installed.plan;
  // The result is ignored because the folder usually exists already; the open that follows decides
  // whether it can be used.
  mkdir(plan.folder.c_str(), 0700);
  // The checks and the file creation both go through this descriptor, so they concern the same
  // folder even if the path is renamed or replaced meanwhile.
  int folder = open(plan.folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return -1;
  // A folder of another user, or one that others may write to, could hold planted links.
  struct stat info {};
  if (fstat(folder, &info) != 0 || info.st_uid != geteuid() || (info.st_mode & 022) != 0) {
    close(folder);
    return -1;
  }
  int64_t localTime = CurrentUnixTime() + installed.utcOffset;
  SFixedText name;
  int fd = -1;
  // The time is read once before the loop, so only the counter differs between attempts.
  for (int counter = 0; counter < kMaxCounter; ++counter) {
    BuildFileName(plan.fileName, localTime, counter, name);
    if (name.overflow) break;
    // O_EXCL makes the existence test and the creation one step. Only EEXIST moves on to the next
    // counter; any other error would recur, so it ends the search.
    fd = openat(folder, name.text, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) break;
  }
  close(folder);
  if (fd < 0) return -1;
  path.length = 0;
  path.Add(plan.folder.data(), plan.folder.size());
  path.Add("/", 1);
  path.Add(name.text, name.length);
  return fd;
}

// The values come from the context saved when the signal arrived, so they describe the interrupted
// code and not the handler. On other processors nothing is written.
void WriteRegisters(CSafeWriter& out, const void* context) {
#if defined(__x86_64__)
  const auto* uc = static_cast<const ucontext_t*>(context);
  out.Add("Instruction pointer: 0x");
  out.AddHex(static_cast<uint64_t>(uc->uc_mcontext.gregs[REG_RIP]), 16);
  out.Add("\nStack pointer: 0x");
  out.AddHex(static_cast<uint64_t>(uc->uc_mcontext.gregs[REG_RSP]), 16);
  out.Add("\n");
#elif defined(__aarch64__)
  const auto* uc = static_cast<const ucontext_t*>(context);
  out.Add("Instruction pointer: 0x");
  out.AddHex(uc->uc_mcontext.pc, 16);
  out.Add("\nStack pointer: 0x");
  out.AddHex(uc->uc_mcontext.sp, 16);
  out.Add("\n");
#else
  (void)out;
  (void)context;
#endif
}

// Reads until end of file without asking for a size, which suits /proc files. If the file cannot
// be opened, nothing is added.
void CopyFileInto(CSafeWriter& out, const char* path) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  char buffer[1024];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.Add(buffer, static_cast<size_t>(n));
  }
  close(fd);
}

void WriteReport(int fd, const SInstalled& installed, int sig, const siginfo_t* info, const void* context) {
  CSafeWriter out(fd);
  out.Add(installed.plan.reportHeader);
  out.Add("Signal: ");
  out.AddDecimal(static_cast<uint64_t>(sig));
  out.Add(" (");
  out.Add(SignalName(sig));
  out.Add("), code ");
  if (info) {
    // Negative codes are normal, for example -6 (SI_TKILL) after abort. The sign is written
    // separately because AddDecimal takes unsigned values, and widening to 64 bits first keeps the
    // negation from overflowing.
    if (info->si_code < 0) {
      out.Add("-");
      out.AddDecimal(static_cast<uint64_t>(-static_cast<int64_t>(info->si_code)));
    } else {
      out.AddDecimal(static_cast<uint64_t>(info->si_code));
    }
    out.Add(", address 0x");
    out.AddHex(reinterpret_cast<uintptr_t>(info->si_addr), 16);
  } else {
    out.Add("unknown");
  }
  out.Add("\nProcess: ");
  out.AddDecimal(static_cast<uint64_t>(getpid()));
  out.Add("\nThread: ");
  out.AddDecimal(static_cast<uint64_t>(syscall(SYS_gettid)));
  out.Add("\nTime: ");
  out.AddDecimal(static_cast<uint64_t>(CurrentUnixTime()));
  out.Add(" seconds since 1970 (UTC)\n");
  if (context) WriteRegisters(out, context);
  out.Add("\nBacktrace:\n");
  // backtrace_symbols_fd writes straight to fd, past this buffer. Without the flush, the header
  // would land after the frames.
  out.Flush();
  void* frames[64];
  int count = backtrace(frames, static_cast<int>(std::size(frames)));
  backtrace_symbols_fd(frames, count, fd);
  out.Add("\nMemory map:\n");
  // The mappings let a reader turn the raw frame addresses into offsets within a module.
  CopyFileInto(out, "/proc/self/maps");
}

// Signal 11 replaces the code marker with "0000000B". A null reportPath means no report was made,
// and the plan's notWritten text takes its place.
void WriteMessage(const SCrashPlan& plan, int sig, const SFixedText* reportPath) {
  CSafeWriter out(STDERR_FILENO);
  for (char c : plan.message) {
    if (c == kCrashMarkCode) {
      out.AddHex(static_cast<uint64_t>(sig), 8);
    } else if (c == kCrashMarkReport) {
      if (reportPath) {
        out.Add(reportPath->text, reportPath->length);
      } else {
        out.Add(plan.notWritten);
      }
    } else {
      out.Add(&c, 1);
    }
  }
}

// Restores the default action, unblocks the signal and raises it again, so the parent process sees
// a death by that signal. The unblocking is needed because a signal is blocked while its own
// handler runs, and raise would only leave it pending.
[[noreturn]] void EndBySignal(int sig) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  // Only reached when the default action does not end the process.
  _exit(128 + sig);
}

void OnFatalSignal(int sig, siginfo_t* info, void* context) {
  SInstalled* installed = g_installed;
  // g_installed is null while handlers are being installed or removed; a signal in that window
  // ends the process without a report.
  if (g_handling || !installed) EndBySignal(sig);
  g_handling = 1;
  SFixedText path;
  int fd = CreateReportFile(*installed, path);
  if (fd >= 0) {
    WriteReport(fd, *installed, sig, info, context);
    close(fd);
  }
  // Written even when the report failed, so standard error still tells of the crash.
  WriteMessage(installed->plan, sig, fd >= 0 ? &path : nullptr);
  EndBySignal(sig);
}

void OnAccessViolation(int sig, siginfo_t*, void*) {
  const SAccessHandler* handler = g_access;
  if (!handler) EndBySignal(sig);
  int64_t local = CurrentUnixTime() + handler->utcOffset;
  int64_t days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
  // Because days is rounded down, this stays within 0 to 86399: a local time of -1 gives 86399, or
  // 23:59:59.
  int64_t seconds = local - days * 86400;
  int64_t year;
  unsigned month, day;
  CivilFromDays(days, year, month, day);
  CSafeWriter out(g_accessDescriptor);
  out.AddDecimal(month, 2);
  out.Add("/");
  out.AddDecimal(day, 2);
  out.Add("/");
  out.AddDecimal(static_cast<uint64_t>(year < 0 ? 0 : year), 4);
  out.Add(" ");
  out.AddDecimal(static_cast<uint64_t>(seconds / 3600), 2);
  out.Add(":");
  out.AddDecimal(static_cast<uint64_t>(seconds / 60 % 60), 2);
  out.Add(":");
  out.AddDecimal(static_cast<uint64_t>(seconds % 60), 2);
  out.Add("  ");
  out.Add(handler->text);
  out.Add("\n");
  // _exit runs no destructors, so the line would be lost without this explicit flush.
  out.Flush();
  _exit(1);
}

// ---- end of signal context ----

int64_t CurrentUtcOffset() {
  // Called only while installing, outside any handler. If the local time cannot be determined, the
  // offset is 0 and times appear in UTC.
  time_t now = time(nullptr);
  struct tm local {};
  return localtime_r(&now, &local) ? local.tm_gmtoff : 0;
}

void RemoveSignalSet(SSignalSet& set) {
  // Handlers go first, then the stack, then its memory, so no handler of this set is left pointing
  // at a freed stack. sigaltstack affects only the calling thread, so call this on the thread that
  // installed the set. Sets that overlap must be removed in reverse order, since each one restores
  // what it found.
  for (int i = 0; i < set.count; ++i) sigaction(set.signals[i], &set.oldActions[i], nullptr);
  set.count = 0;
  // The old stack record of a thread without an alternate stack says "disabled".
  if (set.altStack) sigaltstack(&set.oldStack, nullptr);
  std::free(set.altStack);
  set.altStack = nullptr;
}

// An alternate stack for the calling thread, big enough for the handlers; `previous` (when
// given) gets the one it replaces. Null, with nothing installed, when it cannot be set.
void* InstallAltStack(stack_t* previous) {
  // sysconf returns -1 when it has no answer; the fixed minimum then applies.
  long minimum = sysconf(_SC_SIGSTKSZ);
  size_t size = std::max(kAltStackMinimum, minimum > 0 ? static_cast<size_t>(minimum) : size_t{0});
  void* memory = std::malloc(size);
  stack_t stack{};
  stack.ss_sp = memory;
  stack.ss_size = size;
  if (!memory || sigaltstack(&stack, previous) != 0) {
    std::free(memory);
    return nullptr;
  }
  return memory;
}

// An alternate stack and `handler` for the signals; false, with everything put back, when
// either cannot be set.
bool InstallSignalSet(SSignalSet& set, const int* signals, int count, void (*handler)(int, siginfo_t*, void*)) {
  // The stack comes before the handlers, since SA_ONSTACK has an effect only where an alternate
  // stack is set.
  set.altStack = InstallAltStack(&set.oldStack);
  if (!set.altStack) return false;
  struct sigaction action {};
  action.sa_sigaction = handler;
  // SA_ONSTACK lets a handler run after a stack overflow, when the normal stack has no room.
  // SA_RESETHAND returns the signal to its default action on entry, so the same fault inside the
  // handler ends the process.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  set.signals = signals;
  // set.count is the loop counter so that it is right at every exit: if the third signal fails, it
  // is 2, and RemoveSignalSet restores just the first two.
  for (set.count = 0; set.count < count; ++set.count) {
    if (sigaction(signals[set.count], &action, &set.oldActions[set.count]) != 0) {
      RemoveSignalSet(set);
      return false;
    }
  }
  return true;
}

}  // namespace

bool InstallCrashHandlers(const SCrashPlan& plan) {
  // Removing first makes the saved actions those of the program and not our own handler. It also
  // means that a failed reinstallation leaves the earlier plan gone.
  RemoveCrashHandlers();
  auto* installed = new SInstalled;
  installed->plan = plan;
  installed->utcOffset = CurrentUtcOffset();
  // The first backtrace loads the unwinder; after that it allocates nothing.
  void* frames[2];
  backtrace(frames, 2);

  if (!InstallSignalSet(installed->set, kFatalSignals, kSignalCount, &OnFatalSignal)) {
    delete installed;
    return false;
  }
  g_handling = 0;
  // Published last, when the plan is complete and every handler is set.
  g_installed = installed;
  return true;
}

void RemoveCrashHandlers() {
  SInstalled* installed = g_installed;
  if (!installed) return;
  // Cleared before the actions are restored and the object deleted, so a signal arriving in
  // between does not use a plan that is going away.
  g_installed = nullptr;
  RemoveSignalSet(installed->set);
  delete installed;
}

bool AreCrashHandlersInstalled() { return g_installed != nullptr; }

CThreadSignalStack::CThreadSignalStack() : m_stack(InstallAltStack(nullptr)) {}

// Must run on the thread that constructed the object, because it disables the calling thread's
// stack. It does so before freeing the memory, and does not bring back a stack set earlier, which
// the constructor did not save.
CThreadSignalStack::~CThreadSignalStack() {
  if (!m_stack) return;
  stack_t off{};
  off.ss_flags = SS_DISABLE;
  sigaltstack(&off, nullptr);
  std::free(m_stack);
}

bool InstallAccessViolationHandler(const std::string& text, int descriptor) {
  RemoveAccessViolationHandler();
  auto* handler = new SAccessHandler;
  handler->text = text;
  handler->utcOffset = CurrentUtcOffset();
  if (!InstallSignalSet(handler->set, kAccessSignals, kAccessSignalCount, &OnAccessViolation)) {
    delete handler;
    return false;
  }
  // Set before g_access, so the handler has its target by the time it can write a line.
  g_accessDescriptor = descriptor;
  g_access = handler;
  return true;
}

void SetAccessViolationDescriptor(int descriptor) { g_accessDescriptor = descriptor; }

void RemoveAccessViolationHandler() {
  SAccessHandler* handler = g_access;
  if (!handler) return;
  g_access = nullptr;
  RemoveSignalSet(handler->set);
  delete handler;
}

bool IsAccessViolationHandlerInstalled() { return g_access != nullptr; }

bool IsDebuggerAttached() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The prefix is 10 characters long, hence the + 10; strtol skips the tab that follows.
    // "TracerPid:" with 1234 gives true, with 0 false. If the file cannot be read, the answer is
    // false.
    if (line.rfind("TracerPid:", 0) == 0) return std::strtol(line.c_str() + 10, nullptr, 10) != 0;
  }
  return false;
}

}  // namespace Platform
