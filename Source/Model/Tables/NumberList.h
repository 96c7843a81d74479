// The lists of raw values in which files hold a table's bins and cells: decimal numbers with white space between.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <vector>

struct eNumberList
{
    // Makes it exactly `count` long; missing values are 0 and make the list faulty.
    void fitTo(size_t count);

    std::vector<int32_t> values;
    bool faulty = false; // A word was no number, and counts as 0.
};

eNumberList parseNumberList(const wxString& text);
wxString formatNumberList(const std::vector<int32_t>& values);
