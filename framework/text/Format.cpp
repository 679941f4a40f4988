// framework/text/Format.cpp: the printf engine behind every framework Format call. Strings and
// characters are converted here; numbers are rendered by the C library's snprintf.

#include "framework/text/Format.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "framework/text/CodePage.h"
#include "framework/text/WideChar.h"

namespace Ulvo {
namespace {

// Formats printf-style text into a fixed buffer, with one template engine serving narrow and wide
// units. FormatEngine walks the format, gathers each specification into an SSpec, takes the
// matching argument from the va_list and sends the result to a TOutput. Strings and characters go
// through PutPadded, while numbers have a format rebuilt for snprintf in PutNumber. TOutput holds
// the shared state, namely the length so far and the full mark that stops the loops, and its
// Finish must come last because it terminates the text.
constexpr int kMaxFieldWidth = 4096;  // a width or precision beyond this is clamped

// Bounded writer over the caller's buffer. One unit is kept back for the terminator, so a capacity
// of 4 takes at most 3 units. The first unit that does not fit sets m_full, which the loops here
// and in FormatEngine test to stop early.
template <class Ch>
class TOutput {
 public:
  TOutput(Ch* out, size_t capacity) : m_out(out), m_capacity(capacity) {}

  bool Full() const { return m_full; }

  void Put(Ch c) {
    if (m_len + 1 < m_capacity) {
      m_out[m_len++] = c;
    } else {
      m_full = true;
    }
  }

  void PutRepeat(Ch c, int count) {
    for (int i = 0; i < count && !m_full; ++i) Put(c);
  }

  // ASCII text rendered by snprintf.
  void PutAscii(const char* s, size_t n) {
    for (size_t i = 0; i < n && !m_full; ++i) Put(static_cast<Ch>(static_cast<unsigned char>(s[i])));
  }

  // A run of narrow (UTF-8) text, converted when the output is wide.
  void PutNarrow(const char* s, size_t n) {
    if constexpr (std::is_same_v<Ch, char>) {
      for (size_t i = 0; i < n && !m_full; ++i) Put(s[i]);
    } else {
      const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
      const unsigned char* end = p + n;
      while (p < end && !m_full) {
        int len;
        int32_t cp = DecodeUtf8(p, end, len);
        // A negative result from the decoder ends the run, and the rest of this text is dropped.
        if (cp < 0) break;
        PutCodePoint(static_cast<uint32_t>(cp));
        p += len;
      }
    }
  }

  // A run of wide (UTF-16) text, converted when the output is narrow.
  void PutWide(const char16_t* s, size_t n) {
    if constexpr (std::is_same_v<Ch, char16_t>) {
      for (size_t i = 0; i < n && !m_full; ++i) Put(s[i]);
    } else {
      const char16_t* end = s + n;
      while (s < end && !m_full) {
        uint32_t c = *s++;
        // A pair is joined only when both halves lie inside the run; a half standing alone becomes
        // kReplacementChar, since it has no UTF-8 form.
        if (IsHighSurrogate(c) && s < end && IsLowSurrogate(*s)) {
          c = CombineSurrogates(c, *s++);
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
          c = kReplacementChar;
        }
        PutCodePoint(c);
      }
    }
  }

  // Terminates the output; a character cut in two at the end is removed whole.
  int Finish() {
    if (m_capacity == 0) return 0;
    // Only a full output can end in a cut character, because Put copies narrow text byte by byte
    // and wide text unit by unit.
    if (m_full) {
      if constexpr (std::is_same_v<Ch, char>) {
        size_t i = m_len;
        size_t back = 0;
        // Steps back over the continuation bytes to the lead byte, then compares how many were
        // found with how many the lead calls for. With E2 82 left of E2 82 AC, back is 1 and need
        // is 2, so both bytes go; a complete character at the end stays.
        while (i > 0 && back < 4 && (static_cast<unsigned char>(m_out[i - 1]) & 0xC0) == 0x80) {
          --i;
          ++back;
        }
        if (i > 0) {
          unsigned char lead = static_cast<unsigned char>(m_out[i - 1]);
          size_t need = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
          if (lead >= 0xC0 && back < need) m_len = i - 1;
        }
      } else {
        // A high surrogate in last place has lost its partner, so it is dropped.
        if (m_len > 0 && IsHighSurrogate(m_out[m_len - 1])) --m_len;
      }
    }
    m_out[m_len] = 0;
    return static_cast<int>(m_len);
  }

 private:
  // Writes a converted character whole or not at all. A three-byte character with two free units
  // sets m_full and leaves the buffer as it was, so Finish has nothing to trim from it.
  void PutCodePoint(uint32_t cp) {
    if constexpr (std::is_same_v<Ch, char>) {
      char bytes[4];
      int len = EncodeUtf8(cp, bytes);
      if (m_len + static_cast<size_t>(len) < m_capacity) {
        std::memcpy(m_out + m_len, bytes, static_cast<size_t>(len));
        m_len += static_cast<size_t>(len);
      } else {
        m_full = true;
      }
    } else {
      if (cp >= 0x10000) {
        if (m_len + 2 < m_capacity) {
          m_out[m_len++] = HighSurrogateOf(cp);
          m_out[m_len++] = LowSurrogateOf(cp);
        } else {
          m_full = true;
        }
      } else {
        Put(static_cast<char16_t>(cp));
      }
    }
  }

  Ch* m_out;
  size_t m_capacity;
  size_t m_len = 0;
  bool m_full = false;
};

enum class ESize { None, Char, Short, Long, LongLong, IntMax, SizeT, PtrDiff, LongDouble, Int32, Wide };

// One parsed conversion. A width or precision of -1 means that none was given, which differs from
// a precision of 0. Left alignment is held apart from the other flags because a negative "*" width
// can also switch it on.
struct SSpec {
  std::string flags;
  bool leftAlign = false;
  int width = -1;
  int precision = -1;
  ESize size = ESize::None;
};

// Length of a narrow string, at most `limit` bytes (the precision), cut back to a UTF-8 boundary.
size_t NarrowSpan(const char* s, int limit) {
  if (limit < 0) return std::strlen(s);
  size_t n = 0;
  while (n < static_cast<size_t>(limit) && s[n]) ++n;
  // Text remains after the limit, so the cut may fall inside a character. With limit 1 and the
  // bytes C3 A9, s[1] is a continuation byte and n goes back to 0.
  if (s[n]) {
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  }
  return n;
}

size_t WideSpan(const char16_t* s, int limit) {
  if (limit < 0) return WcsLen(s);
  size_t n = 0;
  while (n < static_cast<size_t>(limit) && s[n]) ++n;
  // When text remains and the last unit taken is a high surrogate, it is left out rather than
  // parted from its low half.
  if (n > 0 && s[n] && IsHighSurrogate(s[n - 1])) --n;
  return n;
}

// Pads with blanks to the field width, before or after the body. The caller supplies the visible
// length, since the units finally written may differ once the text is converted. The "0" flag has
// no effect here, and a body wider than the field is not cut.
template <class Ch>
void PutPadded(TOutput<Ch>& out, const SSpec& spec, size_t visible, auto&& putBody) {
  int pad = spec.width > static_cast<int>(visible) ? spec.width - static_cast<int>(visible) : 0;
  if (!spec.leftAlign) out.PutRepeat(static_cast<Ch>(' '), pad);
  putBody();
  if (spec.leftAlign) out.PutRepeat(static_cast<Ch>(' '), pad);
}

const char* LengthModifier(ESize size) {
  switch (size) {
    case ESize::Char: return "hh";
    case ESize::Short: return "h";
    case ESize::Long: return "l";
    case ESize::LongLong: return "ll";
    case ESize::IntMax: return "j";
    case ESize::SizeT: return "z";
    case ESize::PtrDiff: return "t";
    default: return "";
  }
}

// Renders one numeric conversion through snprintf and writes it out.
template <class Ch, class T>
void PutNumber(TOutput<Ch>& out, const SSpec& spec, const char* length, char conv, T value) {
  // Rebuilds a plain C specification from the parsed parts, so that "*" values become digits:
  // "%*d" with -8 yields "%-8d". T must be the type that length and conv describe, because
  // snprintf takes the value as a variadic argument.
  std::string f = "%";
  f += spec.flags;
  if (spec.leftAlign) f += '-';
  if (spec.width >= 0) f += std::to_string(spec.width);
  if (spec.precision >= 0) {
    f += '.';
    f += std::to_string(spec.precision);
  }
  f += length;
  f += conv;
  char small[128];
  int n = std::snprintf(small, sizeof small, f.c_str(), value);
  if (n < 0) return;
  // snprintf returns the full length even when it had to cut. Printing 1e300 with "%f" needs 308
  // characters, more than small holds, so the number is rendered again into a string of exactly
  // that length plus the terminator.
  if (static_cast<size_t>(n) < sizeof small) {
    out.PutAscii(small, static_cast<size_t>(n));
    return;
  }
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), f.c_str(), value);
  out.PutAscii(big.data(), static_cast<size_t>(n));
}

template <class Ch>
int FormatEngine(Ch* buffer, size_t capacity, const Ch* format, va_list args) {
  TOutput<Ch> out(buffer, capacity);
  // Without room for a terminator nothing can be written; a null format, by contrast, still leaves
  // an empty terminated text.
  if (!buffer || capacity == 0) return 0;
  if (!format) return out.Finish();
  const Ch* p = format;
  while (*p && !out.Full()) {
    if (*p != '%') {
      out.Put(*p++);
      continue;
    }
    // Remembers the percent sign so that an unknown conversion can be copied out as it was
    // written.
    const Ch* start = p++;
    if (*p == '%') {
      out.Put(static_cast<Ch>('%'));
      ++p;
      continue;
    }
    SSpec spec;
    // Flags may come in any order and be repeated; "!" is passed over without being stored, so it
    // never reaches snprintf.
    for (;; ++p) {
      if (*p == '-') {
        spec.leftAlign = true;
      } else if (*p == '+' || *p == ' ' || *p == '#' || *p == '0') {
        spec.flags += static_cast<char>(*p);
      } else if (*p != '!') {
        break;
      }
    }
    if (*p == '*') {
      int w = va_arg(args, int);
      // As in C, a negative width means left alignment with its absolute value. INT32_MIN has no
      // positive counterpart in an int, so it goes straight to the maximum.
      if (w < 0) {
        spec.leftAlign = true;
        w = w == INT32_MIN ? kMaxFieldWidth : -w;
      }
      spec.width = w > kMaxFieldWidth ? kMaxFieldWidth : w;
      ++p;
    } else if (*p >= '0' && *p <= '9') {
      int w = 0;
      while (*p >= '0' && *p <= '9') {
        // Digits stop being added once the value passes the maximum, but are still consumed. The
        // value therefore peaks at 40969 and cannot overflow: "%99999d" stops at 9999 and is
        // clamped to 4096.
        if (w <= kMaxFieldWidth) w = w * 10 + (*p - '0');
        ++p;
      }
      spec.width = w > kMaxFieldWidth ? kMaxFieldWidth : w;
    }
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        int pr = va_arg(args, int);
        // A negative precision from an argument counts as not given, as in C.
        spec.precision = pr < 0 ? -1 : (pr > kMaxFieldWidth ? kMaxFieldWidth : pr);
        ++p;
      } else {
        // A point without digits means precision 0, so "%.s" writes no text.
        int pr = 0;
        while (*p >= '0' && *p <= '9') {
          if (pr <= kMaxFieldWidth) pr = pr * 10 + (*p - '0');
          ++p;
        }
        spec.precision = pr > kMaxFieldWidth ? kMaxFieldWidth : pr;
      }
    }
    // Set for both "h" and "hh", since either makes "S" and "C" narrow.
    bool hShort = false;
    switch (*p) {
      case 'h':
        ++p;
        hShort = true;
        spec.size = ESize::Short;
        if (*p == 'h') {
          spec.size = ESize::Char;
          ++p;
        }
        break;
      case 'l':
        ++p;
        spec.size = ESize::Long;
        if (*p == 'l') {
          spec.size = ESize::LongLong;
          ++p;
        }
        break;
      case 'w': ++p; spec.size = ESize::Wide; break;
      case 'q': ++p; spec.size = ESize::LongLong; break;
      case 'L': ++p; spec.size = ESize::LongDouble; break;
      case 'j': ++p; spec.size = ESize::IntMax; break;
      case 'z': ++p; spec.size = ESize::SizeT; break;
      case 't': ++p; spec.size = ESize::PtrDiff; break;
      case 'I':
        // The tests run left to right, so a format ending after "I" is not read past its
        // terminator. A lone "I" means a pointer-sized integer.
        if (p[1] == '6' && p[2] == '4') {
          p += 3;
          spec.size = ESize::LongLong;
        } else if (p[1] == '3' && p[2] == '2') {
          p += 3;
          spec.size = ESize::Int32;
        } else {
          ++p;
          spec.size = ESize::PtrDiff;
        }
        break;
      default: break;
    }
    Ch conv = *p;
    // The format ended inside a specification: the unfinished part is dropped, so "ab%5" gives
    // "ab".
    if (!conv) break;
    ++p;
    bool wideArg = spec.size == ESize::Long || spec.size == ESize::Wide;
    switch (conv) {
      case 's':
      case 'S': {
        // Lowercase is narrow unless "l" or "w" was given; uppercase is wide unless "h" was given.
        // The choice must match the pointer type that the caller passed.
        bool wide = conv == 's' ? wideArg : !hShort;
        if (wide) {
          const char16_t* s = va_arg(args, const char16_t*);
          if (!s) s = u"(null)";
          size_t n = WideSpan(s, spec.precision);
          PutPadded(out, spec, n, [&] { out.PutWide(s, n); });
        } else {
          const char* s = va_arg(args, const char*);
          if (!s) s = "(null)";
          size_t n = NarrowSpan(s, spec.precision);
          // The precision limits bytes, but the padding is reckoned with Utf16LengthOfUtf8 rather
          // than the byte count n.
          PutPadded(out, spec, Utf16LengthOfUtf8(s, n), [&] { out.PutNarrow(s, n); });
        }
        break;
      }
      case 'c':
      case 'C': {
        bool wide = conv == 'c' ? wideArg : !hShort;
        // Character arguments arrive promoted to int, whichever width is then chosen.
        int v = va_arg(args, int);
        if (wide) {
          char16_t c = static_cast<char16_t>(v);
          PutPadded(out, spec, 1, [&] { out.PutWide(&c, 1); });
        } else {
          char c = static_cast<char>(v);
          PutPadded(out, spec, 1, [&] { out.PutNarrow(&c, 1); });
        }
        break;
      }
      case 'd':
      case 'i':
      case 'u':
      case 'o':
      case 'x':
      case 'X': {
        bool isSigned = conv == 'd' || conv == 'i';
        char c = static_cast<char>(conv);
        switch (spec.size) {
          case ESize::Long:
            if (isSigned) PutNumber(out, spec, "l", c, va_arg(args, long));
            else PutNumber(out, spec, "l", c, va_arg(args, unsigned long));
            break;
          case ESize::LongLong:
            if (isSigned) PutNumber(out, spec, "ll", c, va_arg(args, long long));
            else PutNumber(out, spec, "ll", c, va_arg(args, unsigned long long));
            break;
          case ESize::IntMax:
          case ESize::SizeT:
          case ESize::PtrDiff:
            // Fetched at pointer width, then widened to long long, so that the one modifier "ll"
            // fits the value for all three sizes.
            if (isSigned) PutNumber(out, spec, "ll", c, static_cast<long long>(va_arg(args, intptr_t)));
            else PutNumber(out, spec, "ll", c, static_cast<unsigned long long>(va_arg(args, uintptr_t)));
            break;
          default: {
            // Arguments narrower than int are promoted when passed, so an int is fetched here.
            // Keeping "hh" or "h" makes snprintf narrow it again: "%hhx" with 0x1ff prints ff.
            const char* len = LengthModifier(spec.size == ESize::Char || spec.size == ESize::Short ? spec.size : ESize::None);
            if (isSigned) PutNumber(out, spec, len, c, va_arg(args, int));
            else PutNumber(out, spec, len, c, va_arg(args, unsigned int));
            break;
          }
        }
        break;
      }
      case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A': {
        char c = static_cast<char>(conv);
        if (spec.size == ESize::LongDouble) {
          PutNumber(out, spec, "L", c, va_arg(args, long double));
        } else {
          PutNumber(out, spec, "", c, va_arg(args, double));
        }
        break;
      }
      case 'p': {
        // Only width and alignment are carried over, because C leaves the other flags and a
        // precision undefined for "p".
        SSpec plain;
        plain.width = spec.width;
        plain.leftAlign = spec.leftAlign;
        PutNumber(out, plain, "", 'p', va_arg(args, void*));
        break;
      }
      // The pointer is still taken from the list, otherwise the next conversion would read it as
      // its own argument.
      case 'n':
        (void)va_arg(args, void*);
        break;
      // No argument is taken for the unknown letter itself, though a "*" before it has already
      // used up its own.
      default:
        // Not a conversion: the text stands as written.
        for (const Ch* q = start; q < p; ++q) out.Put(*q);
        break;
    }
  }
  return out.Finish();
}

}  // namespace

int FormatTextV(char* out, size_t capacity, const char* format, va_list args) {
  return FormatEngine(out, capacity, format, args);
}

int FormatTextV(char16_t* out, size_t capacity, const char16_t* format, va_list args) {
  return FormatEngine(out, capacity, format, args);
}

int FormatToBuffer(char* buffer, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = FormatTextV(buffer, size, format, args);
  va_end(args);
  return n;
}

int FormatToBufferW(char16_t* buffer, size_t size, const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  int n = FormatTextV(buffer, size, format, args);
  va_end(args);
  return n;
}

int FormatWide(char16_t* buffer, size_t size, const char16_t* format, va_list args) {
  if (!format || !*format) {
    // Handled before the engine so that an empty format needs no parsing; a null buffer or a zero
    // size is left untouched.
    if (buffer && size > 0) buffer[0] = 0;
    return 0;
  }
  return FormatTextV(buffer, size, format, args);
}

}  // namespace Ulvo
