// framework/app/IdleTask.h: jobs that run in passes while the application waits (the windowed
// message loop drives them; the renderer runs the passes directly with an idle time of 0).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Ulvo {

class CIdleTask {
 public:
  /// Inactive until an idle period reaches `minimumIdleMs`.
  explicit CIdleTask(uint32_t minimumIdleMs) : m_minimumIdleMs(minimumIdleMs) {}
  virtual ~CIdleTask() = default;

  /// One step of work; true when there is more.
  virtual bool RunPass(uint32_t pass, uint32_t idleMs) = 0;

  /// Activates the task once the idle time reaches its minimum, then runs its pass relative to
  /// the pass it became active in; the result becomes its active flag.
  bool Step(uint32_t pass, uint32_t idleMs);

  bool IsActive() const { return m_active; }

 private:
  bool m_active = false;
  uint32_t m_minimumIdleMs;
  uint32_t m_startPass = 0;
};

/// Idle tasks in insertion order; owns them.
class CIdleTaskList {
 public:
  CIdleTaskList() = default;
  CIdleTaskList(const CIdleTaskList&) = delete;
  CIdleTaskList& operator=(const CIdleTaskList&) = delete;
  ~CIdleTaskList();

  /// Takes ownership.
  void AddIdleTask(CIdleTask* task);
  /// Frees the task and removes every entry of it.
  void RemoveIdleTask(CIdleTask* task);
  /// Passes 0, 1, 2, ... over all tasks while any task of a pass asked for more.
  void RunIdleTasks(uint32_t idleMs);

  size_t GetIdleTaskCount() const { return m_tasks.size(); }

 private:
  std::vector<CIdleTask*> m_tasks;
};

}  // namespace Ulvo
