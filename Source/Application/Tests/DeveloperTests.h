// Developer aids kept with the sources and started by no menu or command: a cross-test of the two hardware CAN
// adapters, a stress test of the growable text array, and a trace of the toolkit's events.
#pragma once

#include "Common/Array.h"

#include <wx/event.h>
#include <wx/string.h>

class UsbInterface;

// Each adapter sends 2560 numbered frames and 160 markers to the other, `repeats` times each way; the receiver must
// buffer them all. False at the first failed check, which is traced, with both adapters closed.
bool crossTestAdapters(UsbInterface& brannoc, UsbInterface& peak, int repeats = 10);
// With adapters of its own; ends the process, with 0 when every check held.
[[noreturn]] void test_canbusAdapters();

// Adds "a_lbWm" 100 times, tracing "now\n" before the add that grows the storage from 35 to 140.
eArray<wxString> fillStringArray();

// The toolkit's name of a core event type, or "custom=<number>".
wxString eventTypeName(wxEventType type);
// Traces "filterEvent: eventType=<name>" for every event but the frequent ones (paint, idle, timers and the like).
void printEvent(const wxEvent& event);
