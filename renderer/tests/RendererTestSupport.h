// renderer/tests/RendererTestSupport.h: what the renderer interface tests share: a renderer with
// the options both programs use, reading its status entries back, a scratch folder, and the
// count of BSTRs alive (each test ends with none of its own left).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/tests/ImageTestSupport.h"
#include "renderer/equation/EquationMetrics.h"
#include "renderer/equation/IEqnLibEquation.h"
#include "platform/ComWrappers.h"

#include <gtest/gtest.h>

class CMathMLRender;

namespace Ulvo::Testing {

struct SStatusEntry {
  int32_t code = 0;
  /// Empty for an entry without message.
  std::u16string message;
  bool hasMessage = false;
};

/// GetErrors as both programs call it: the count, then arrays of that size (the BSTRs freed).
/// `countAnswer` receives the count query's result.
std::vector<SStatusEntry> ReadStatus(IEqnLibEquation& renderer, HRESULT* countAnswer = nullptr);

std::u16string Text(BSTR text);

/// The bytes of a VT_ARRAY | VT_UI1 variant (GetImageData's answer); empty for another variant.
std::vector<uint8_t> ArrayBytes(const VARIANT& data);
/// The image bytes of GetImageData in `format` with `flags`; the metrics' text is freed.
std::vector<uint8_t> GetImageBytes(IEqnLibEquation& renderer, const char16_t* format, uint16_t flags,
                                   CEquationMetrics& metrics);

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// A new renderer; SetOptions("serif", 12 pt, 96 dpi, "0px") unless `withOptions` is false.
  IEqnLibEquation& Renderer(bool withOptions = true);
  CMathMLRender& Render();
  /// SetMathML with a BSTR that is freed right after the call.
  HRESULT Load(const char16_t* mathml);
  /// `body` inside a math element with `mathAttributes` (such as u" display='block'"), drawn at
  /// `points` and 96 dpi with the antialias `flags` (by default 24 pt without supersampling),
  /// broken into lines at `breakWidth`, and decoded from the PNG that GetImageData answers: the
  /// image the drawing tests measure. The renderer collects
  /// its messages, as Ostrevel's does.
  ImageTestSupport::SPixels DrawPNG(const std::u16string& body, double points = 24, uint16_t flags = 2,
                                    const std::u16string& mathAttributes = u"", const char16_t* breakWidth = u"0px");
  /// A folder of its own for the test, removed afterwards.
  const std::filesystem::path& Scratch();

 private:
  IEqnLibEquation* m_renderer = nullptr;
  std::filesystem::path m_scratch;
  size_t m_liveBstrs = 0;
};

}  // namespace Ulvo::Testing
