/*
 * Routes messages to the prompter if there is one, and otherwise to stderr with an answer chosen
 * from the buttons. The functions here work without a prompter, so errors can be reported early.
 */
#include "Common/Prompter.h"

#include "Common/Product.h"
#include "Common/Trace.h"
#include "Platform/Desktop.h"

namespace
{
int show(const eMessage& message)
{
    if (thePrompter)
        return thePrompter->showMessage(message);
    std::fprintf(stderr, "%s\n", message.text.utf8_str().data());
    // Yes, No and Cancel give wxCANCEL, Yes and No give wxNO. Without a prompter the browser
    // question is thus answered with Cancel and opens nothing.
    return message.style & wxCANCEL ? wxCANCEL : message.style & wxNO ? wxNO : wxOK;
}
}

int showMessageBox(const wxString& text, long style, const wxString& caption)
{
    return show({text, style, caption});
}

void showErrorBox(const wxString& text)
{
    showMessageBox(text, wxOK | wxICON_ERROR);
}

void showMessageWithBrowserButton(const wxString& text, const wxString& cancelLabel)
{
    if (show({.text = text, .style = wxOK | wxCANCEL | wxICON_ERROR, .labels = {"Launch browser", cancelLabel}}) ==
        wxOK)
        openInBrowser(getWebAddress());
}

void quitProgram(int exitCode)
{
    if (thePrompter)
        thePrompter->quit(exitCode);
    // Reached without a prompter, as its quit does not return. No destructors or exit handlers
    // run.
    std::_Exit(exitCode);
}

void fatalError(const wxString& message)
{
    debugTrace("ERROR: %s\n", message);
    const wxString advice = "Please download the latest client software from " + getWebAddress();
    show({.text = "FATAL ERROR\n" + message + "\n\n" + advice, .style = wxOK | wxICON_ERROR, .labels = {"Quit"}});
    quitProgram(EXIT_FAILURE);
}
