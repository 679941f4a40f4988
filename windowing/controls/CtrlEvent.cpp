// windowing/controls/CtrlEvent.cpp: control events.

#include "windowing/controls/CtrlEvent.h"

#include "windowing/controls/Control.h"
#include "windowing/controls/ScrollBar.h"

namespace Ulvo {

// Builds control events, taking the identifier from the reporting control when there is one, and
// recovers a scroll event's scroll bar by a checked cast.
CCtrlEvent::CCtrlEvent(uint32_t eventId, CControl* control, int32_t id)
    : CEvent(eventId), m_control(control), m_id(control ? control->GetId() : id) {}

CScrollBarControl* CScrollCtrlEvent::GetScrollBar() const { return dynamic_cast<CScrollBarControl*>(GetControl()); }

}  // namespace Ulvo
