#pragma once

#include <wx/string.h>

#include <map>

class wxXmlNode;

// The view state of one pane on one desktop: texts by key, kept by the pane's tile and stored in the
// layout file. A getter returns its fallback when the key is absent or its value is empty.
class ePaneSettings
{
public:
    wxString lookup(const wxString& key) const;
    wxString getString(const wxString& key, const wxString& fallback) const;
    // The leading decimal integer of the value, 0 when it starts with none.
    int getInt(const wxString& key, int fallback) const;
    bool getBool(const wxString& key, bool fallback) const;
    double getDouble(const wxString& key, double fallback) const;
    float getFloat(const wxString& key, float fallback) const;

    void set(const wxString& key, const wxString& value);
    void erase(const wxString& key) { m_values.erase(key); }
    void setString(const wxString& key, const wxString& value) { set(key, value); }
    void setInt(const wxString& key, int value);
    void setBool(const wxString& key, bool value);
    void setDouble(const wxString& key, double value, int decimals);
    void setFloat(const wxString& key, float value, int decimals);

    // Each entry is an attribute named "s." and the key.
    void readXmlAttributes(const wxXmlNode& node);
    void writeXmlAttributes(wxXmlNode& node) const;

private:
    std::map<wxString, wxString> m_values;
};
