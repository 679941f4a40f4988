// platform/WinTypes.h: the Windows scalar types that the platform stand-ins share (BYTE, WORD,
// DWORD, LONG, BOOL, ...) and SIZE; colours, points and rectangles are in GdiTypes.h.
// Widths are Windows' own: LONG and DWORD are 32 bits here too, WCHAR is a UTF-16 unit.
#pragma once

#include <cstdint>

typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef int INT;
typedef unsigned int UINT;
typedef int BOOL;
typedef char CHAR;
typedef char16_t WCHAR;
typedef intptr_t LPARAM;

struct SIZE {
  LONG cx;
  LONG cy;
};
