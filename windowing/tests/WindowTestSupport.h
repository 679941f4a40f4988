// windowing/tests/WindowTestSupport.h: what the toolkit's tests share: a window that records
// the events its event map receives (with the application-active flag at that moment), and a
// fixture that starts every test from an empty queue, no input and no test drivers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "windowing/controls/CtrlEvent.h"
#include "windowing/mouse/MouseEvent.h"
#include "windowing/windows/PaintCanvas.h"
#include "windowing/windows/Window.h"
#include "windowing/windows/WindowEvents.h"
#include "platform/Clipboard.h"
#include "platform/Dialog.h"
#include "platform/Menu.h"
#include "platform/MessageBox.h"
#include "platform/Ole.h"
#include "platform/WindowGeometry.h"
#include "platform/WindowInput.h"

namespace Ulvo::Testing {

struct SSeenEvent {
  uint32_t id;
  int32_t controlId;
  bool applicationActive;
};

/// Records every window and control event; a close can be vetoed.
class CRecordingWindow : public CWindow {
 public:
  const SEventMap* GetEventMap() const override {
    static const SEventMapEntry entries[] = {
        {kEventCreated, &EventThunk<&CRecordingWindow::Note>, nullptr, nullptr},
        {kEventClose, &EventThunk<&CRecordingWindow::Note>, nullptr, nullptr},
        {kEventDestroyed, &EventThunk<&CRecordingWindow::Note>, nullptr, nullptr},
        {kEventResized, &EventThunk<&CRecordingWindow::Note>, nullptr, nullptr},
        {kEventActivate, &EventThunk<&CRecordingWindow::Note>, nullptr, nullptr},
        {kEventDeactivated, &EventThunk<&CRecordingWindow::Note>, nullptr, nullptr},
        {kEventHelp, &EventThunk<&CRecordingWindow::Note>, nullptr, nullptr},
        {kCtrlEventClicked, &EventThunk<&CRecordingWindow::Note>, nullptr, nullptr},
        {kCtrlEventFocusGained, &EventThunk<&CRecordingWindow::Note>, nullptr, nullptr},
        {kCtrlEventScrolled, &EventThunk<&CRecordingWindow::Note>, nullptr, nullptr},
        {kCtrlEventSelectionChanged, &EventThunk<&CRecordingWindow::Note>, nullptr, nullptr},
        {0, nullptr, nullptr, nullptr},
    };
    static const SEventMap map = {CWindow::GetEventMap(), entries};
    return &map;
  }

  void Note(CEvent& event) {
    auto* control = dynamic_cast<CCtrlEvent*>(&event);
    seen.push_back({event.GetId(), control ? control->GetControlId() : 0, IsApplicationActive()});
    if (auto* close = dynamic_cast<CCloseEvent*>(&event); close && vetoClose) close->mayClose = false;
  }

  bool Saw(uint32_t id) const {
    for (const SSeenEvent& e : seen) {
      if (e.id == id) return true;
    }
    return false;
  }

  void OnPaint(COSPaintCanvas& canvas) override {
    ++paints;
    paintRect = canvas.GetPaintRect();
  }
  void OnMouseDown(CMouseEvent& event) override { mouse.push_back(event); }
  void OnMouseMove(CMouseEvent& event) override { mouse.push_back(event); }

  std::vector<SSeenEvent> seen;
  bool vetoClose = false;
  int paints = 0;
  CRect paintRect;
  std::vector<CMouseEvent> mouse;
};

class WindowingTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override {
    m_windows.clear();
    m_class.reset();
    Reset();
  }

  static void Reset() {
    Platform::ResetMessageQueue();
    Platform::ResetInput();
    Platform::ResetSystemMetrics();
    Platform::SetModalDriver(nullptr);
    Platform::SetFontDialogDriver(nullptr);
    Platform::SetMessageBoxDriver(nullptr);
    Platform::SetPopupMenuDriver(nullptr);
    Platform::SetDragDriver(nullptr);
    Platform::ResetOleClipboard();
  }

  /// A visible overlapped window whose client area is `width` x `height` at (x, y); its
  /// created event is checked and forgotten.
  template <class Window = CRecordingWindow>
  Window& MakeWindow(int x = 100, int y = 100, int width = 400, int height = 300, uint32_t flags = 0) {
    if (!m_class) m_class = std::make_unique<CWindowClass>("RecordingWindow", SWindowStyle{});
    auto made = std::make_unique<Window>();
    Window& window = *made;
    m_windows.push_back(std::move(made));
    SWindowPlacement placement{kPlacementShow | kPlacementClientPosition | kPlacementClientSize | flags};
    EXPECT_TRUE(window.Create(*m_class, placement, SWindowRect{x, y, width, height}, "Test"));
    // Tests look at what happens after the window exists.
    EXPECT_TRUE(window.Saw(kEventCreated));
    window.seen.clear();
    return window;
  }

  /// Sends a message as the system would, through the window procedure.
  static LRESULT Send(const CBaseWindow& window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(window.GetHandle(), message, wParam, lParam);
  }

  std::unique_ptr<CWindowClass> m_class;
  std::vector<std::unique_ptr<CRecordingWindow>> m_windows;
};

}  // namespace Ulvo::Testing
