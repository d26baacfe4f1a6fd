// Internal: the controls hand the messages the hints follow to the installed hook
// (SetHintMessageHook, Controls.h).
#pragma once

#include "vcl/Controls.h"

void CallHintMessageHook(TControl* Control, const TMessage& Message);
