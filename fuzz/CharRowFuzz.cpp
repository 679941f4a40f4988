// fuzz/CharRowFuzz.cpp: character codes and factory flags through the character factories into a
// row, with scripts, limits and marks, laid out and drawn into a small bitmap. The input's first
// four bytes choose the lookup flags, the factory flags, the font size and the row's spacing;
// every further pair of bytes is one UTF-16 code unit, whose low bits also choose how the node
// joins the row (alone, as a script or limit of the previous node, or as a run of marks).

#include "layout/base/LayoutDriver.h"
#include "layout/base/MainEqnNode.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/nodes/AdornEqnNode.h"
#include "layout/nodes/CharFactory.h"
#include "layout/nodes/HRowEqnNode.h"
#include "graphics/canvas/BitmapCanvas.h"
#include "graphics/fonts/FontSetup.h"
#include "graphics/fonts/SystemFontList.h"
#include "graphics/images/Bitmap.h"
#include "framework/app/ErrorHandler.h"
#include "framework/files/FSPath.h"
#include "mathml/values/Distance.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

using namespace Ulvo;

// Enough for every path of the factories; longer rows only repeat them more slowly.
constexpr size_t kMaxCodes = 48;
// Scripts on scripts: every level lays its changed base out again, so stretchy parts that obey
// an adornment further up cost twice as much per level (left to the builders, which set levels).
constexpr int kMaxNesting = 6;

void SetUpFonts() {
  static const bool done = [] {
    CFSPath folder(ULVO_DATA_DIR);
    CFSPath info(folder, "fontinfo.ini");
    CFSPath config(folder, "fontconfig.txt");
    CIgnoreErrorHandler handler;
    InitFonts(GetSystemFontList(), &handler, &info, &folder, &config, kInitFaceList | kInitCMapCoverage);
    return true;
  }();
  (void)done;
}

CEqnNode* MakeNode(char16_t code, uint32_t lookupFlags, uint32_t factoryFlags) {
  return CreateCharNodeForCode(code, lookupFlags, factoryFlags, static_cast<int32_t>(code & 3), 70 + (code & 0x3F));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetUpFonts();
  if (size < 4) return 0;
  const uint32_t lookupFlags = data[0];
  const uint32_t factoryFlags = data[1];
  const double fontSize = 4 + data[2] % 120;
  const bool spacing = (data[3] & 1) != 0;
  const int32_t adornKind = (data[3] >> 1) & 3;
  const uint32_t antialias = (data[3] >> 3) & 3;
  data += 4;
  size -= 4;

  char16_t codes[kMaxCodes];
  size_t count = 0;
  for (size_t i = 0; i + 1 < size && count < kMaxCodes; i += 2) {
    codes[count++] = static_cast<char16_t>(data[i] | data[i + 1] << 8);
  }

  auto root = std::make_unique<CMainEqnNode>(nullptr, true);
  root->SetLength(RenderAttr::FontSize, fontSize, CDistanceUnit::kPx);
  auto* row = new CHRowEqnNode(spacing);
  root->AppendChild(row);
  CEqnNode* last = nullptr;
  int nesting = 0;
  for (size_t i = 0; i < count; ++i) {
    const char16_t code = codes[i];
    switch ((data[2 * i] >> 5) & 3) {
      case 1:
        // A script or limit on the previous node.
        if (last != nullptr && nesting < kMaxNesting) {
          CEqnNode* script = MakeNode(code, lookupFlags, factoryFlags);
          if (script == nullptr) break;
          last->Detach();
          auto* adorn = new CAdornEqnNode(last, adornKind);
          adorn->Attach(static_cast<int32_t>(code % 12), script, (code >> 4) & 7);
          row->AppendChild(adorn);
          last = adorn;
          ++nesting;
          continue;
        }
        break;
      case 2: {
        // The code and what follows as one composed character with its marks.
        const size_t run = 1 + (code & 3) < count - i ? 1 + (code & 3) : count - i;
        if (CEqnNode* node = CreateComposedCharNode(codes + i, run, lookupFlags, factoryFlags, 0, 100)) {
          row->AppendChild(node);
          last = node;
          nesting = 0;
        }
        i += run - 1;
        continue;
      }
      default: break;
    }
    if (CEqnNode* node = MakeNode(code, lookupFlags, factoryFlags)) {
      row->AppendChild(node);
      last = node;
      nesting = 0;
    }
  }

  LayoutRenderTree(*root, CDistance(), 96);
  CRGBBitmap bitmap(160, 80);
  const CPoint origin(root->left, root->top);
  CBitmapCanvas canvas(bitmap, &origin);
  const CRect clip(root->left, root->top, root->left + 160, root->top + 80);
  root->DrawBackgrounds(canvas, clip);
  root->DrawSubtree(canvas, clip, antialias);
  return 0;
}
