// platform/OleDragDrop.cpp: drop-target registration and the scripted drag loop.

#include <map>
#include <mutex>
#include <utility>

#include "platform/Ole.h"

namespace {

struct SDragDrop {
  std::mutex lock;
  std::map<HWND, IDropTarget*> targets;
  Platform::FDragDriver driver;
};

SDragDrop& Drag() {
  static SDragDrop drag;
  return drag;
}

/// The target registered for the window or its nearest parent, with a new reference.
IDropTarget* TargetFor(HWND window) {
  for (HWND w = window; w; w = (GetWindowLongA(w, GWL_STYLE) & WS_CHILD) ? GetParent(w) : nullptr) {
    SDragDrop& drag = Drag();
    std::lock_guard<std::mutex> guard(drag.lock);
    auto it = drag.targets.find(w);
    if (it != drag.targets.end()) {
      it->second->AddRef();
      return it->second;
    }
  }
  return nullptr;
}

POINTL ToPointL(POINT p) { return POINTL{p.x, p.y}; }

/// The drag in progress: which target the cursor is over and what it would do.
struct SDragState {
  IDataObject* data;
  IDropTarget* target = nullptr;
  DWORD effect = DROPEFFECT_NONE;

  void Leave() {
    if (!target) return;
    target->DragLeave();
    target->Release();
    target = nullptr;
  }
  void MoveTo(const Platform::SDragStep& step, DWORD allowed) {
    IDropTarget* over = TargetFor(step.window);
    if (over != target) {
      Leave();
      target = over;
      effect = DROPEFFECT_NONE;
      if (target) {
        effect = allowed;
        if (FAILED(target->DragEnter(data, step.keyState, ToPointL(step.point), &effect))) effect = DROPEFFECT_NONE;
      }
    } else {
      if (over) over->Release();
      if (target) {
        effect = allowed;
        if (FAILED(target->DragOver(step.keyState, ToPointL(step.point), &effect))) effect = DROPEFFECT_NONE;
      }
    }
    effect &= allowed;
  }
};

}  // namespace

HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD allowed, DWORD* effect) {
  if (!data || !source || !effect) return E_INVALIDARG;
  *effect = DROPEFFECT_NONE;
  Platform::FDragDriver driver;
  {
    SDragDrop& drag = Drag();
    std::lock_guard<std::mutex> guard(drag.lock);
    driver = drag.driver;
  }
  SDragState state{data};
  Platform::SDragStep step;
  for (;;) {
    bool scripted = driver && driver(step);
    if (!scripted) step.escape = true;
    HRESULT answer = source->QueryContinueDrag(step.escape ? 1 : 0, step.keyState);
    if (answer == DRAGDROP_S_DROP) {
      if (state.target && state.effect != DROPEFFECT_NONE) {
        DWORD dropped = state.effect;
        if (FAILED(state.target->Drop(data, step.keyState, ToPointL(step.point), &dropped))) dropped = DROPEFFECT_NONE;
        state.target->Release();
        state.target = nullptr;
        *effect = dropped & allowed;
      } else {
        state.Leave();
      }
      return DRAGDROP_S_DROP;
    }
    // Without more input nobody can finish the drag: a source that goes on is cancelled.
    if (answer == DRAGDROP_S_CANCEL || (answer == S_OK && !scripted)) {
      state.Leave();
      return DRAGDROP_S_CANCEL;
    }
    if (FAILED(answer)) {
      state.Leave();
      return answer;
    }
    state.MoveTo(step, allowed);
    source->GiveFeedback(state.effect);
  }
}

HRESULT RegisterDragDrop(HWND window, IDropTarget* target) {
  if (!target) return E_INVALIDARG;
  if (!IsWindow(window)) return DRAGDROP_E_INVALIDHWND;
  SDragDrop& drag = Drag();
  std::lock_guard<std::mutex> guard(drag.lock);
  if (drag.targets.count(window)) return DRAGDROP_E_ALREADYREGISTERED;
  target->AddRef();
  drag.targets[window] = target;
  return S_OK;
}

HRESULT RevokeDragDrop(HWND window) {
  IDropTarget* target = nullptr;
  {
    SDragDrop& drag = Drag();
    std::lock_guard<std::mutex> guard(drag.lock);
    auto it = drag.targets.find(window);
    if (it == drag.targets.end()) return DRAGDROP_E_NOTREGISTERED;
    target = it->second;
    drag.targets.erase(it);
  }
  target->Release();
  return S_OK;
}

namespace Platform {

void SetDragDriver(FDragDriver driver) {
  SDragDrop& drag = Drag();
  std::lock_guard<std::mutex> guard(drag.lock);
  drag.driver = std::move(driver);
}

}  // namespace Platform
