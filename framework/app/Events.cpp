// framework/app/Events.cpp: event dispatch through the chained event maps, commands and focus.

#include "framework/app/Events.h"

#include <cstring>

#include "framework/app/SystemUtils.h"

namespace Ulvo {
namespace {

// Routes events and commands to handlers found in static maps that are chained from a class to its
// base. DoCommand resolves a command through the process-wide list and passes a command event to
// the target, whose DispatchCommand either runs the handler or, when an update object is attached,
// only queries the state. Focus is one shared pointer, and SetFocusTarget tells both sides when it
// moves.
CEventTarget* g_focus = nullptr;

CCommand*& CommandListHead() {
  static CCommand* head = nullptr;
  return head;
}

// Event id 0 ends an entry list, so every map needs such a last entry.
constexpr SEventMapEntry kNoEntries[] = {{0, nullptr, nullptr, nullptr}};

}  // namespace

CEvent::CEvent(uint32_t id, uint32_t time) : m_id(id), m_time(time ? time : GetTickCountMs()) {}

void CCommandUpdate::Reset() {
  enabled = true;
  checked = false;
  state = 0;
  text.Clear();
  secondText.Clear();
  index = -1;
}

CCommand::CCommand(const char* name, uint32_t first, int32_t last)
    : m_name(name ? name : ""), m_first(first), m_last(last < 1 ? first : static_cast<uint32_t>(last)) {
  if (first < 10000) RegisterCommand(this);
}

void RegisterCommand(CCommand* command) {
  if (!command) return;
  // The link is inside the command, so register each one only once; a second time would turn the
  // list into a loop. The constructor already registers ids below 10000.
  command->m_next = CommandListHead();
  CommandListHead() = command;
}

CCommand* FindCommand(uint32_t id) {
  // The newest registration comes first and wins where ranges overlap.
  for (CCommand* c = CommandListHead(); c; c = c->m_next) {
    if (c->Covers(id)) return c;
  }
  return nullptr;
}

CCommand* FindCommandByName(const char* name) {
  if (!name) return nullptr;
  for (CCommand* c = CommandListHead(); c; c = c->m_next) {
    if (std::strcmp(c->m_name, name) == 0) return c;
  }
  return nullptr;
}

const SEventMap CEventTarget::s_eventMap = {nullptr, kNoEntries};

const SEventMap* CEventTarget::GetEventMap() const { return &s_eventMap; }

CEventTarget::~CEventTarget() {
  // Derived parts are already gone here, so the lost event sees only the base map and no derived
  // handler runs.
  if (g_focus == this) SetFocusTarget(nullptr);
}

void CEventTarget::DispatchEvent(CEvent& event) {
  for (const SEventMap* map = GetEventMap(); map; map = map->base) {
    for (const SEventMapEntry* e = map->entries; e && e->eventId; ++e) {
      // The search goes on after a match, so base class handlers run as well, after the derived
      // ones.
      if (e->eventId == event.GetId() && e->handler) e->handler(*this, event, *e);
    }
  }
}

bool CEventTarget::DispatchCommand(CCommandEvent& event) {
  for (const SEventMap* map = GetEventMap(); map; map = map->base) {
    for (const SEventMapEntry* e = map->entries; e && e->eventId; ++e) {
      if (!e->command || !e->command->Covers(event.GetCommandId())) continue;
      if (CCommandUpdate* update = event.GetUpdate()) {
        update->enabled = true;
        if (e->update) e->update(*this, event, *e);
      } else if (e->handler) {
        e->handler(*this, event, *e);
      }
      // The first covering entry ends the search, even when it has no handler.
      return true;
    }
  }
  return false;
}

CEventTarget* CEventTarget::SetFocusTarget(CEventTarget* target) {
  CEventTarget* previous = g_focus;
  if (target == previous) return previous;
  if (previous) {
    CFocusEvent lost(kEventFocusLost, target);
    previous->DispatchEvent(lost);
  }
  // The old target is told while it still holds the focus, the new one once it has it.
  g_focus = target;
  if (target) {
    CFocusEvent gained(kEventFocusGained, previous);
    target->DispatchEvent(gained);
  }
  return previous;
}

CEventTarget* GetFocusTarget() { return g_focus; }

bool DoCommand(CEventTarget* target, uint32_t commandId, CCommand* command, CCommandUpdate* update) {
  if (!command) command = FindCommand(commandId);
  if (!command || !target) return false;
  // Id 0 stands for the command's first id, replaced only after the lookup.
  if (commandId == 0) commandId = command->GetFirstId();
  CCommandEvent event(commandId, command, update);
  return target->DispatchCommand(event);
}

}  // namespace Ulvo
