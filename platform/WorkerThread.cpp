// platform/WorkerThread.cpp: processor sets over sched_getaffinity and pthread_setaffinity_np.

#include "platform/WorkerThread.h"

#include <pthread.h>
#include <sched.h>

#include <cstring>

namespace Platform {

static_assert(sizeof(cpu_set_t) <= sizeof(uint64_t) * 16, "the processor set holds a cpu_set_t");

namespace {

cpu_set_t ToCpuSet(const uint64_t* words) {
  cpu_set_t set;
  std::memcpy(&set, words, sizeof set);
  return set;
}

}  // namespace

CProcessorSet CProcessorSet::OfThisThread() {
  CProcessorSet out;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) std::memcpy(out.m_words, &set, sizeof set);
  return out;
}

bool CProcessorSet::ApplyToThisThread() const {
  if (Count() == 0) return false;
  cpu_set_t set = ToCpuSet(m_words);
  return ::sched_setaffinity(0, sizeof set, &set) == 0;
}

void CProcessorSet::ApplyElsewhere(std::thread& thread) const {
  if (!thread.joinable()) return;
  cpu_set_t set = ToCpuSet(m_words);
  int here = ::sched_getcpu();
  if (here < 0 || here >= CPU_SETSIZE || !CPU_ISSET(here, &set) || CPU_COUNT(&set) < 2) return;
  CPU_CLR(here, &set);
  (void)::pthread_setaffinity_np(thread.native_handle(), sizeof set, &set);
}

int CProcessorSet::Count() const {
  cpu_set_t set = ToCpuSet(m_words);
  return CPU_COUNT(&set);
}

}  // namespace Platform
