// framework/app/Events.h: event targets with static event maps, events, commands and the focus.
//
// Each class that reacts to events declares a static SEventMap whose entries bind an event
// identifier (or, with a command, a range of command identifiers) to a handler; the map names
// its base class's map. Handlers are bound with EventThunk<&CClass::Method>, which casts the
// target to the handler's class (the cast does what an object offset did).
#pragma once

#include <cstdint>
#include <type_traits>

#include "framework/files/FSPath.h"
#include "framework/text/String.h"

namespace Ulvo {

class CCommand;
class CCommandEvent;
class CCommandUpdate;
class CEvent;
class CEventTarget;
struct SEventMapEntry;

// Event identifiers used by the framework.
enum : uint32_t {
  kEventCommand = 1,
  kEventFocusGained = 15,
  kEventFocusLost = 16,
  kEventOpenFile = 22,
  kEventOpenNoFiles = 23,
  kEventPrintFile = 24,
};

using FEventHandler = void (*)(CEventTarget& target, CEvent& event, const SEventMapEntry& entry);
using FUpdateHandler = void (*)(CEventTarget& target, CCommandEvent& event, const SEventMapEntry& entry);

struct SEventMapEntry {
  uint32_t eventId;            // 0 ends the array
  FEventHandler handler;
  CCommand* command;           // null for a plain event entry
  FUpdateHandler update;       // may be null
};

struct SEventMap {
  const SEventMap* base;
  const SEventMapEntry* entries;
};

class CEvent {
 public:
  /// A time of 0 is replaced by the current tick count.
  explicit CEvent(uint32_t id, uint32_t time = 0);
  virtual ~CEvent() = default;

  uint32_t GetId() const { return m_id; }
  uint32_t GetTime() const { return m_time; }

 private:
  uint32_t m_id;
  uint32_t m_time;
};

class CFocusEvent : public CEvent {
 public:
  /// `other` loses the focus for a focus-gained event and gains it for a focus-lost one.
  CFocusEvent(uint32_t id, CEventTarget* other) : CEvent(id), m_other(other) {}
  CEventTarget* GetOther() const { return m_other; }

 private:
  CEventTarget* m_other;
};

class CCommandUpdate {
 public:
  CCommandUpdate() { Reset(); }
  /// Enabled, not checked, state 0, both texts empty, index -1.
  void Reset();

  bool enabled = true;
  bool checked = false;
  uint32_t state = 0;
  CString text;
  CString secondText;
  int32_t index = -1;
};

class CCommandEvent : public CEvent {
 public:
  /// Without an update record the command is to be carried out.
  CCommandEvent(uint32_t commandId, CCommand* command, CCommandUpdate* update)
      : CEvent(kEventCommand), m_commandId(commandId), m_command(command), m_update(update) {}

  uint32_t GetCommandId() const { return m_commandId; }
  CCommand* GetCommand() const { return m_command; }
  CCommandUpdate* GetUpdate() const { return m_update; }

 private:
  uint32_t m_commandId;
  CCommand* m_command;
  CCommandUpdate* m_update;
};

class COpenFileEvent : public CEvent {
 public:
  explicit COpenFileEvent(const CFSPath& path) : CEvent(kEventOpenFile), m_path(path) {}
  const CFSPath& GetPath() const { return m_path; }

 private:
  CFSPath m_path;
};

class CPrintFileEvent : public CEvent {
 public:
  explicit CPrintFileEvent(const CFSPath& path) : CEvent(kEventPrintFile), m_path(path) {}
  const CFSPath& GetPath() const { return m_path; }

 private:
  CFSPath m_path;
};

/// A named, numbered command. Commands with a first identifier below 10000 join the
/// process-wide command list (newest first) when built; they are static objects and are never
/// removed.
class CCommand {
 public:
  /// A last identifier below 1 means the range of the first identifier alone.
  CCommand(const char* name, uint32_t first, int32_t last = 0);
  virtual ~CCommand() = default;
  virtual bool IsEnabled() const { return true; }

  const char* GetName() const { return m_name; }
  uint32_t GetFirstId() const { return m_first; }
  uint32_t GetLastId() const { return m_last; }
  bool Covers(uint32_t id) const { return id >= m_first && id <= m_last; }

 private:
  friend void RegisterCommand(CCommand* command);
  friend CCommand* FindCommand(uint32_t id);
  friend CCommand* FindCommandByName(const char* name);
  const char* m_name;
  uint32_t m_first;
  uint32_t m_last;
  CCommand* m_next = nullptr;
};

void RegisterCommand(CCommand* command);
/// The first registered command whose range holds `id`, or null.
CCommand* FindCommand(uint32_t id);
CCommand* FindCommandByName(const char* name);

class CEventTarget {
 public:
  CEventTarget() = default;
  CEventTarget(const CEventTarget&) = delete;
  CEventTarget& operator=(const CEventTarget&) = delete;

  virtual const SEventMap* GetEventMap() const;
  /// A target that holds the focus gives it up first (and so receives focus-lost).
  virtual ~CEventTarget();
  /// Calls every entry for the event's identifier, the most derived map first.
  virtual void DispatchEvent(CEvent& event);
  /// The first entry whose command range holds the event's command identifier decides; false
  /// when there is none.
  virtual bool DispatchCommand(CCommandEvent& event);

  /// Moves the focus (16 to the old holder naming the new, then 15 to the new naming the old);
  /// returns the previous holder.
  static CEventTarget* SetFocusTarget(CEventTarget* target);

 private:
  static const SEventMap s_eventMap;
};

CEventTarget* GetFocusTarget();

/// Builds a command event and dispatches it; without a command, it is looked up by identifier
/// (identifier 0: the command's first identifier). False when there is no command.
bool DoCommand(CEventTarget* target, uint32_t commandId, CCommand* command, CCommandUpdate* update);

namespace internal {
template <class>
struct TMemberClass;
template <class C, class R, class... A>
struct TMemberClass<R (C::*)(A...)> {
  using Type = C;
};
}  // namespace internal

/// Adapts a member function to an event map handler. Accepted signatures:
/// (CEvent&), (CEvent&, const SEventMapEntry&), (CCommandEvent&, const SEventMapEntry&).
template <auto Method>
void EventThunk(CEventTarget& target, CEvent& event, const SEventMapEntry& entry) {
  using C = typename internal::TMemberClass<decltype(Method)>::Type;
  C& object = static_cast<C&>(target);
  if constexpr (std::is_invocable_v<decltype(Method), C&, CCommandEvent&, const SEventMapEntry&> &&
                !std::is_invocable_v<decltype(Method), C&, CEvent&, const SEventMapEntry&>) {
    (object.*Method)(static_cast<CCommandEvent&>(event), entry);
  } else if constexpr (std::is_invocable_v<decltype(Method), C&, CEvent&, const SEventMapEntry&>) {
    (object.*Method)(event, entry);
  } else {
    (object.*Method)(event);
    (void)entry;
  }
}

/// Adapts a member function (CCommandEvent&, const SEventMapEntry&) to an update handler.
template <auto Method>
void UpdateThunk(CEventTarget& target, CCommandEvent& event, const SEventMapEntry& entry) {
  using C = typename internal::TMemberClass<decltype(Method)>::Type;
  (static_cast<C&>(target).*Method)(event, entry);
}

}  // namespace Ulvo
