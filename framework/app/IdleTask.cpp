// framework/app/IdleTask.cpp: idle passes.

#include "framework/app/IdleTask.h"

#include <algorithm>

namespace Ulvo {

bool CIdleTask::Step(uint32_t pass, uint32_t idleMs) {
  if (!m_active) {
    if (idleMs < m_minimumIdleMs) return false;
    m_active = true;
    m_startPass = pass;
  }
  m_active = RunPass(pass - m_startPass, idleMs);
  return m_active;
}

CIdleTaskList::~CIdleTaskList() {
  std::sort(m_tasks.begin(), m_tasks.end());
  m_tasks.erase(std::unique(m_tasks.begin(), m_tasks.end()), m_tasks.end());
  for (CIdleTask* t : m_tasks) delete t;
}

void CIdleTaskList::AddIdleTask(CIdleTask* task) {
  if (task) m_tasks.push_back(task);
}

void CIdleTaskList::RemoveIdleTask(CIdleTask* task) {
  auto it = std::find(m_tasks.begin(), m_tasks.end(), task);
  if (it == m_tasks.end()) return;
  m_tasks.erase(std::remove(m_tasks.begin(), m_tasks.end(), task), m_tasks.end());
  delete task;
}

void CIdleTaskList::RunIdleTasks(uint32_t idleMs) {
  // A task that finishes waits for the next idle period, so it is not restarted in this one.
  std::vector<CIdleTask*> finished;
  for (uint32_t pass = 0;; ++pass) {
    bool more = false;
    // Every task is stepped in a pass, also after one has asked for more; a task removed by
    // another during the pass is not stepped again.
    std::vector<CIdleTask*> snapshot = m_tasks;
    for (CIdleTask* t : snapshot) {
      if (std::find(m_tasks.begin(), m_tasks.end(), t) == m_tasks.end()) continue;
      if (std::find(finished.begin(), finished.end(), t) != finished.end()) continue;
      if (t->Step(pass, idleMs)) {
        more = true;
      } else {
        finished.push_back(t);
      }
    }
    if (!more) break;
  }
}

}  // namespace Ulvo
