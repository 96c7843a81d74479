#pragma once

#include "Protocol/ScopeLayout.h"

class eScopeData;

// Has the connected unit record a capture and reads it into `scope`, behind a progress dialog. Cancelling keeps what
// was recorded until then. False, with `scope` as it was, when the unit fails. The exchanges run on a thread of their
// own under the adapter lock, while the GUI thread turns its event loop: on the GUI thread.
bool collectScope(eScopeData& scope, eScopeMode mode);
