// Helpers of the MathML tree tests: a tree root over an empty environment, a mouse host and a
// layout-node link that record what the nodes ask of them.
#pragma once

#include "mathml/tree/IEqnLibMouseHost.h"
#include "mathml/tree/IEqnNodeLink.h"
#include "mathml/tree/MathNode.h"

#include "framework/text/String.h"

#include <memory>
#include <string>
#include <vector>

namespace TreeTesting {

/// A root without ambient attributes, file entries or site.
inline std::unique_ptr<CMainMathMLNode> MakeRoot() {
  return std::make_unique<CMainMathMLNode>(&TagKw::Math, Ulvo::CAttributeCollection(), nullptr, nullptr);
}

/// Appends `child` to `parent` and answers it.
template <class T>
T* Add(CMathMLNode* parent, T* child) {
  parent->InsertBefore(child, nullptr);
  return child;
}

inline std::string Narrow(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

/// Writes every call as one line: "Update 2", "Navigate http://x 0", "ShowTip ID = a" ...
class CRecordingHost final : public IEqnLibMouseHost {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }

  HRESULT Update(LONG code) override { return Record("Update " + std::to_string(code)); }
  HRESULT Navigate(BSTR link, LONG flags) override {
    return Record("Navigate " + Text(link) + " " + std::to_string(flags));
  }
  HRESULT SetPressed(LONG pressed) override { return Record("SetPressed " + std::to_string(pressed)); }
  HRESULT ShowTip(BSTR text) override { return Record("ShowTip " + Text(text)); }
  HRESULT QueryTip(LONG* answer) override {
    *answer = tipAnswer;
    return Record("QueryTip");
  }
  HRESULT ShowStatus(BSTR text) override { return Record("ShowStatus " + Text(text)); }
  HRESULT QueryStatus(LONG* answer) override {
    *answer = statusAnswer;
    return Record("QueryStatus");
  }

  /// The calls since the last Take, and forgets them.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }

  LONG tipAnswer = 0;
  LONG statusAnswer = 0;
  std::vector<std::string> calls;

 private:
  static std::string Text(BSTR text) { return Narrow(text ? std::u16string_view(text) : std::u16string_view()); }
  HRESULT Record(std::string call) {
    calls.push_back(std::move(call));
    return S_OK;
  }
};

/// A layout node stand-in: keeps its owner and the messages it is given.
class CRecordingEqnNode final : public IEqnNodeLink {
 public:
  CEqnNode* GetEqnNode() override { return reinterpret_cast<CEqnNode*>(this); }
  void ReportMessage(int32_t code, std::unique_ptr<Ulvo::CWString> text) override {
    messages.push_back(std::to_string(code) + (text ? " " + Narrow(text->View()) : std::string()));
  }
  void SetOwner(CMathMLNode* node, CSdEventTarget* eventTarget) override {
    owner = node;
    target = eventTarget;
  }

  CMathMLNode* owner = nullptr;
  CSdEventTarget* target = nullptr;
  std::vector<std::string> messages;
};

}  // namespace TreeTesting
