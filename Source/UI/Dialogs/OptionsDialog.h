// The user's options.
#pragma once

class wxWindow;

// OK applies them; they are saved with the other settings.
void showOptionsDialog(wxWindow* parent);
