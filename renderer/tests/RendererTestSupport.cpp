// renderer/tests/RendererTestSupport.cpp: the renderer interface tests' fixture.

#include "renderer/tests/RendererTestSupport.h"

#include "renderer/equation/MathMLRender.h"
#include "renderer/records/RenderOptions.h"
#include "graphics/fonts/FontSetup.h"
#include "graphics/fonts/SystemFontList.h"
#include "platform/tests/TestFonts.h"

#include <atomic>

namespace Ulvo::Testing {

std::u16string Text(BSTR text) { return text ? std::u16string(text, SysStringLen(text)) : std::u16string(); }

std::vector<uint8_t> ArrayBytes(const VARIANT& data) {
  std::vector<uint8_t> bytes;
  if (data.vt != (VT_ARRAY | VT_UI1)) return bytes;
  void* elements = nullptr;
  LONG upper = -1;
  SafeArrayGetUBound(data.parray, 1, &upper);
  SafeArrayAccessData(data.parray, &elements);
  bytes.assign(static_cast<uint8_t*>(elements), static_cast<uint8_t*>(elements) + upper + 1);
  SafeArrayUnaccessData(data.parray);
  return bytes;
}

std::vector<uint8_t> GetImageBytes(IEqnLibEquation& renderer, const char16_t* format, uint16_t flags,
                                   CEquationMetrics& metrics) {
  CComBSTR name(format);
  CComVariant data;
  EXPECT_EQ(renderer.GetImageData(name, &data, &metrics, flags), S_OK);
  SysFreeString(metrics.text);
  metrics.text = nullptr;
  return ArrayBytes(data);
}

std::vector<SStatusEntry> ReadStatus(IEqnLibEquation& renderer, HRESULT* countAnswer) {
  int32_t count = -1;
  const HRESULT answer = renderer.GetErrors(nullptr, nullptr, 0, &count);
  if (countAnswer) *countAnswer = answer;
  std::vector<SStatusEntry> entries;
  if (count <= 0) return entries;
  std::vector<int32_t> codes(count);
  std::vector<BSTR> messages(count, nullptr);
  EXPECT_EQ(renderer.GetErrors(codes.data(), messages.data(), count, nullptr), S_OK);
  for (int32_t i = 0; i < count; ++i) {
    entries.push_back({codes[i], Text(messages[i]), messages[i] != nullptr});
    SysFreeString(messages[i]);
  }
  return entries;
}

void RendererTest::SetUp() {
  Platform::Testing::UseTestFonts();
  Ulvo::InitFontsDefault(Ulvo::GetSystemFontList(), 0x18);
  m_liveBstrs = Platform::GetLiveBstrCount();
}

void RendererTest::TearDown() {
  if (m_renderer) m_renderer->Release();
  m_renderer = nullptr;
  EXPECT_EQ(Platform::GetLiveBstrCount(), m_liveBstrs) << "a BSTR was not freed";
  if (!m_scratch.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(m_scratch, ignored);
  }
}

IEqnLibEquation& RendererTest::Renderer(bool withOptions) {
  if (m_renderer) m_renderer->Release();
  m_renderer = CreateMathMLRender();
  if (withOptions) {
    CRenderOptions options(u"serif", 12, 96, u"0px");
    EXPECT_EQ(m_renderer->SetOptions(&options), S_OK);
  }
  return *m_renderer;
}

CMathMLRender& RendererTest::Render() {
  if (!m_renderer) Renderer();
  return static_cast<CMathMLRender&>(*m_renderer);
}

HRESULT RendererTest::Load(const char16_t* mathml) {
  if (!m_renderer) Renderer();
  BSTR text = SysAllocString(mathml);
  const HRESULT hr = m_renderer->SetMathML(text);
  SysFreeString(text);
  return hr;
}

ImageTestSupport::SPixels RendererTest::DrawPNG(const std::u16string& body, double points, uint16_t flags,
                                                const std::u16string& mathAttributes, const char16_t* breakWidth) {
  IEqnLibEquation& renderer = Renderer(false);
  CRenderOptions options(u"serif", points, 96, breakWidth);
  EXPECT_EQ(renderer.SetOptions(&options), S_OK);
  EXPECT_EQ(renderer.SetCollectErrors(true), S_OK);
  const std::u16string text = u"<math" + mathAttributes + u">" + body + u"</math>";
  EXPECT_EQ(Load(text.c_str()), S_OK);
  CEquationMetrics metrics;
  ImageTestSupport::SPixels pixels = ImageTestSupport::DecodePNG(GetImageBytes(renderer, u"PNG", flags, metrics));
  EXPECT_EQ(pixels.error, "");
  return pixels;
}

const std::filesystem::path& RendererTest::Scratch() {
  if (m_scratch.empty()) {
    static std::atomic<int> serial{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_scratch = std::filesystem::path(::testing::TempDir()) /
                ("renderer-" + std::string(info ? info->name() : "test") + "-" + std::to_string(serial++));
    std::filesystem::remove_all(m_scratch);
    std::filesystem::create_directories(m_scratch);
  }
  return m_scratch;
}

}  // namespace Ulvo::Testing
