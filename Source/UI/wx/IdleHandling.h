// How much the toolkit does each time the event loop falls idle. It does so after every timer and every event, tens of
// times a second while connected, and by default it visits every window with an idle event and every shown window with
// a request to update its commands' states, which nothing of ours answers.
#pragma once

class wxWindow;

// Sends idle events only to the windows that ask for them, and no requests to update commands' states at all. Called
// once, before the first window.
void limitIdleHandling();

// Lets the window have idle events, for a handler of its own or of its toolkit class.
void receiveIdleEvents(wxWindow& window);
