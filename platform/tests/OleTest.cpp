// Tests of the OLE transfer stand-in: media release, the OLE clipboard over the native one, drop
// target registration, and the scripted drag loop.

#include "platform/Ole.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Clipboard.h"

namespace {

template <class Interface>
class TCountedFake : public Interface {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }
  ULONG references = 1;
};

class CRecordingTarget : public TCountedFake<IDropTarget> {
 public:
  HRESULT DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override {
    log.push_back("enter");
    *effect &= DROPEFFECT_COPY;
    return S_OK;
  }
  HRESULT DragOver(DWORD, POINTL p, DWORD* effect) override {
    log.push_back("over " + std::to_string(p.x));
    *effect &= DROPEFFECT_COPY;
    return S_OK;
  }
  HRESULT DragLeave() override {
    log.push_back("leave");
    return S_OK;
  }
  HRESULT Drop(IDataObject*, DWORD, POINTL, DWORD* effect) override {
    log.push_back("drop");
    *effect &= DROPEFFECT_COPY;
    return S_OK;
  }
  std::vector<std::string> log;
};

/// Drops when the left button is let go, cancels on escape.
class CButtonSource : public TCountedFake<IDropSource> {
 public:
  HRESULT QueryContinueDrag(BOOL escape, DWORD keys) override {
    if (escape) return DRAGDROP_S_CANCEL;
    return (keys & 1) ? S_OK : DRAGDROP_S_DROP;
  }
  HRESULT GiveFeedback(DWORD effect) override {
    feedback.push_back(effect);
    return S_OK;
  }
  std::vector<DWORD> feedback;
};

/// A data object nobody reads.
class CNoData : public TCountedFake<IDataObject> {
 public:
  HRESULT GetData(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC*) override { return E_NOTIMPL; }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  HRESULT DUnadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
};

LRESULT Plain(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

class OleStandInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::ResetOleClipboard();
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &Plain;
    windowClass.hInstance = &m_instance;
    windowClass.lpszClassName = "OleWindow";
    RegisterClassA(&windowClass);
    m_window = CreateWindowExA(0, "OleWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, &m_instance, nullptr);
    m_child = CreateWindowExA(0, "OleWindow", "", WS_CHILD, 0, 0, 5, 5, m_window, nullptr, &m_instance, nullptr);
  }
  void TearDown() override {
    Platform::SetDragDriver(nullptr);
    DestroyWindow(m_window);
    UnregisterClassA("OleWindow", &m_instance);
    Platform::ResetOleClipboard();
  }
  int m_instance = 0;
  HWND m_window = nullptr;
  HWND m_child = nullptr;
};

TEST_F(OleStandInTest, TheOleClipboardShowsCopiesOfTheNativeBlocks) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  HGLOBAL block = Platform::GlobalAlloc(GMEM_MOVEABLE, 4);
  std::memcpy(Platform::GlobalLock(block), "abc", 4);
  Platform::GlobalUnlock(block);
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
  IDataObject* data = nullptr;
  ASSERT_EQ(OleGetClipboard(&data), S_OK);
  FORMATETC format{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  ASSERT_EQ(data->GetData(&format, &medium), S_OK);
  EXPECT_NE(medium.hGlobal, block);
  EXPECT_STREQ(static_cast<const char*>(Platform::GlobalLock(medium.hGlobal)), "abc");
  Platform::GlobalUnlock(medium.hGlobal);
  ReleaseStgMedium(&medium);
  EXPECT_EQ(medium.tymed, TYMED_NULL);
  format.tymed = TYMED_ISTREAM;
  EXPECT_EQ(data->QueryGetData(&format), DV_E_FORMATETC);
  EXPECT_EQ(OleIsCurrentClipboard(data), S_FALSE);
  data->Release();
}

TEST_F(OleStandInTest, AReleaseObjectIsReleasedInsteadOfTheMedium) {
  TCountedFake<IUnknown> owner;
  STGMEDIUM medium{};
  medium.tymed = TYMED_HGLOBAL;
  medium.hGlobal = reinterpret_cast<HGLOBAL>(0x1234);
  medium.pUnkForRelease = &owner;
  owner.AddRef();
  ReleaseStgMedium(&medium);
  EXPECT_EQ(owner.references, 1u);
  EXPECT_EQ(medium.pUnkForRelease, nullptr);
}

TEST_F(OleStandInTest, DropTargetsRegisterOncePerWindow) {
  CRecordingTarget target;
  EXPECT_EQ(RegisterDragDrop(nullptr, &target), DRAGDROP_E_INVALIDHWND);
  EXPECT_EQ(RegisterDragDrop(m_window, &target), S_OK);
  EXPECT_EQ(target.references, 2u);
  EXPECT_EQ(RegisterDragDrop(m_window, &target), DRAGDROP_E_ALREADYREGISTERED);
  EXPECT_EQ(RevokeDragDrop(m_window), S_OK);
  EXPECT_EQ(RevokeDragDrop(m_window), DRAGDROP_E_NOTREGISTERED);
  EXPECT_EQ(target.references, 1u);
}

TEST_F(OleStandInTest, TheDragLoopFollowsTheScriptToTheTargetOfTheWindowOrItsParent) {
  CRecordingTarget target;
  CButtonSource source;
  ASSERT_EQ(RegisterDragDrop(m_window, &target), S_OK);
  std::vector<Platform::SDragStep> steps = {{m_child, {1, 1}, 1, false}, {m_child, {2, 2}, 1, false},
                                            {nullptr, {3, 3}, 1, false}, {m_child, {4, 4}, 1, false},
                                            {m_child, {4, 4}, 0, false}};
  size_t next = 0;
  Platform::SetDragDriver([&](Platform::SDragStep& step) {
    if (next == steps.size()) return false;
    step = steps[next++];
    return true;
  });
  DWORD effect = 0;
  CNoData none;
  EXPECT_EQ(DoDragDrop(&none, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect), DRAGDROP_S_DROP);
  EXPECT_EQ(effect, DROPEFFECT_COPY);
  EXPECT_EQ(target.log, (std::vector<std::string>{"enter", "over 2", "leave", "enter", "drop"}));
  EXPECT_EQ(source.feedback, (std::vector<DWORD>{DROPEFFECT_COPY, DROPEFFECT_COPY, DROPEFFECT_NONE, DROPEFFECT_COPY}));

  next = 0;
  steps = {{m_window, {1, 1}, 1, false}, {m_window, {1, 1}, 1, true}};
  target.log.clear();
  EXPECT_EQ(DoDragDrop(&none, &source, DROPEFFECT_COPY, &effect), DRAGDROP_S_CANCEL);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  EXPECT_EQ(target.log, (std::vector<std::string>{"enter", "leave"}));
  RevokeDragDrop(m_window);
}

}  // namespace
