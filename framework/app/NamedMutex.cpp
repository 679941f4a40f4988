// framework/app/NamedMutex.cpp: the named mutex holder.

#include "framework/app/NamedMutex.h"

#include "platform/NamedMutex.h"

namespace Ulvo {

CNamedMutex::CNamedMutex(const char* name) : m_handle(Platform::CreateNamedMutex(name, m_error)) {}

CNamedMutex::~CNamedMutex() { Platform::CloseNamedMutex(m_handle); }

}  // namespace Ulvo
