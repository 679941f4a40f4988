// framework/app/ResSource.cpp: the default resource source.

#include "framework/app/ResSource.h"

namespace Ulvo {
namespace {
CResSource* g_defaultSource = nullptr;
}  // namespace

CResSource* GetDefaultResSource() { return g_defaultSource; }
void SetDefaultResSource(CResSource* source) { g_defaultSource = source; }

}  // namespace Ulvo
