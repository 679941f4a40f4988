// framework/config/UsageStat.h: usage counters, named statistics a program keeps about its own
// use. Each counter joins one process-wide list when it is built (newest first), so that the
// code that stores or loads the statistics walks them without knowing them.
#pragma once

#include <cstdint>

#include "framework/text/String.h"

namespace Ulvo {

class CVarList;

class CUsageStat {
 public:
  class CVisitor {
   public:
    virtual ~CVisitor() = default;
    /// False ends the walk.
    virtual bool Visit(CUsageStat& counter) = 0;
  };

  /// `name` is not copied (normally a literal). The counter goes to the head of the list.
  explicit CUsageStat(const char* name);
  /// Leaves the list, so that a counter that is not static cannot be walked after its end.
  virtual ~CUsageStat();
  CUsageStat(const CUsageStat&) = delete;
  CUsageStat& operator=(const CUsageStat&) = delete;

  virtual void Reset() = 0;
  virtual void GetValueText(CString& text) const = 0;
  virtual void SetValueText(const char* text) = 0;

  const char* GetName() const { return m_name; }

  /// Visits every counter from the newest; false as soon as a visit answers false.
  static bool VisitAll(CVisitor& visitor);
  static void ResetAll();
  /// The newest counter of that name (exact case); false and null when none.
  static bool Find(const char* name, CUsageStat*& counter);
  /// Sets prefix + name to each counter's value text in `list` (not fixed).
  static void WriteToList(CVarList& list, const char* prefix = nullptr);

 private:
  const char* m_name;
  CUsageStat* m_next = nullptr;
};

/// An unsigned 32-bit count, written "%u".
class CCountUsageStat : public CUsageStat {
 public:
  explicit CCountUsageStat(const char* name) : CUsageStat(name) {}
  void Reset() override { m_count = 0; }
  void GetValueText(CString& text) const override;
  /// The leading decimal digits (strtoul rules: "12abc" gives 12, "x" gives 0).
  void SetValueText(const char* text) override;

  uint32_t GetCount() const { return m_count; }
  void SetCount(uint32_t count) { m_count = count; }
  void Add(uint32_t n) { m_count += n; }

 private:
  uint32_t m_count = 0;
};

/// Counts per key in one text of entries "\key:count" ("\abc:3\de_f:1").
class CNamedCountUsageStat : public CUsageStat {
 public:
  explicit CNamedCountUsageStat(const char* name) : CUsageStat(name) {}
  void Reset() override { m_text.Clear(); }
  void GetValueText(CString& text) const override { text = m_text; }
  void SetValueText(const char* text) override { m_text = text; }

  /// Adds 1 to the key's count and moves its entry to the end; '\' and ':' in the key become
  /// '_'. A new key starts at 1.
  void Increment(const char* key);

 private:
  CString m_text;
};

}  // namespace Ulvo
