// What the toolkit's libraries complain of fails the test that made them complain.
#include "Support/Test.h"
#include "Support/Windows/Display.h"

#include <glib.h>
#include <gtest/gtest-spi.h>

TEST(ToolkitMessages, ACriticalOrAWarningOfTheToolkitFailsTheTest)
{
    startToolkit();
    // GLib checks the argument, logs a critical and returns, so the statement ends normally and
    // the macro can catch the failure raised by the message.
    EXPECT_NONFATAL_FAILURE(g_string_free(nullptr, true), "GLib-CRITICAL: g_string_free: assertion");
    // The expected text is the formatted message, "a warning", not "a %s".
    EXPECT_NONFATAL_FAILURE(g_log_structured("Gdk", G_LOG_LEVEL_WARNING, "MESSAGE", "a %s", "warning"),
                            "Gdk-WARNING: a warning");
}

TEST(ToolkitMessages, NoticesAndDebugTextsPass)
{
    startToolkit();
    g_log_structured("Gtk", G_LOG_LEVEL_MESSAGE, "MESSAGE", "only a message");
    g_log_structured("Gtk", G_LOG_LEVEL_DEBUG, "MESSAGE", "only debugging");
}
