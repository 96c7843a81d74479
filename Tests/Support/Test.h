// The base of every fixture.
#pragma once

#include "Support/Sandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// A failed assertion of the toolkit fails the test.
class eTest : public testing::Test, public eSandbox
{
protected:
    eTest();
};

inline void PrintTo(const wxString& text, std::ostream* out)
{
    *out << '"' << text.utf8_string() << '"';
}

// hexBytes("E7 01 00")
eBytes hexBytes(std::string_view text);
