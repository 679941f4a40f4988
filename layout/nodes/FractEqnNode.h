// layout/nodes/FractEqnNode.h: CFractEqnNode, the fraction. So far only its class: a row broken
// inside a fraction is reported by the node base.
#pragma once

#include "layout/base/EqnNode.h"

class CFractEqnNode : public CEqnNode {};
