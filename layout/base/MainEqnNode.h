// layout/base/MainEqnNode.h: CMainEqnNode, the root of every layout tree. It holds the content
// as its one child with a minimum gap above and below, and collects the status messages that
// nodes post during a layout, for the renderer to read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "layout/base/EqnNode.h"
#include "framework/text/String.h"
#include "platform/Com.h"

class CMainEqnNode : public CEqnNode {
 public:
  /// Message codes posted by the layout itself.
  enum : int32_t {
    kBreakInFraction = 4099,
    kBreakInScriptBase = 4100,
    kBreakInRadical = 4101,
    kMissingChar = 4102,      ///< no font has a character: a red question mark stands for it
    kSubstitutedChar = 4103,  ///< a character was drawn as an interchangeable one
    kTooWide = -4608,
  };

  /// Builds the process-wide render attribute defaults on the first call. The child may be null
  /// (a builder appends it later).
  CMainEqnNode(CEqnNode* child, bool collectMessages);
  ~CMainEqnNode() override;

  /// Places the child with its left edge at 0 and its top at MinGap; the root's box is the
  /// child's grown by MinGap above and below.
  bool Layout(int32_t width) override;
  bool IsLineContainer() const override { return true; }
  /// Kept when collecting; otherwise the text is dropped.
  void ReportMessage(int32_t code, std::unique_ptr<Ulvo::CWString> text) override;
  bool SetMessageCollection(bool on) override;

  /// Writes the number of collected messages to `count` (when given). With `codes` null answers
  /// true at once; else copies the first min(count, capacity) codes, with a new BSTR of each text
  /// (null for none) that the caller frees. True when every message fitted.
  bool GetMessages(int32_t* codes, BSTR* texts, size_t capacity, size_t* count) const;
  size_t GetMessageCount() const { return m_codes.size(); }
  int32_t GetMessageCode(size_t index) const { return m_codes[index]; }
  /// Null for a message without text.
  const Ulvo::CWString* GetMessageText(size_t index) const { return m_texts[index].get(); }
  /// Replaces the text of a collected message (null for none); an index past the end is ignored.
  void SetMessageText(size_t index, std::unique_ptr<Ulvo::CWString> text) {
    if (index < m_texts.size()) m_texts[index] = std::move(text);
  }
  void ClearMessages();
  bool IsCollectingMessages() const { return m_collect; }

  /// The smallest font size in pixels of the last layout; -1 when none was computed.
  int32_t GetSmallestFontSize() const { return m_smallestFontSize; }
  void SetSmallestFontSize(int32_t size) { m_smallestFontSize = size; }

 private:
  int32_t m_smallestFontSize = 0;
  bool m_collect;
  std::vector<int32_t> m_codes;
  std::vector<std::unique_ptr<Ulvo::CWString>> m_texts;
};
