// layout/nodes/RootEqnNode.h: CRootEqnNode, the radical. So far only its class: a row broken
// inside a radical is reported by the node base.
#pragma once

#include "layout/base/EqnNode.h"

class CRootEqnNode : public CEqnNode {};
