#pragma once

#include <wx/dynlib.h>

// A library opened while the program runs, whose calls are looked up by name. One that cannot be opened has none.
class eSharedLibrary
{
public:
    eSharedLibrary(const wxString& name, int flags) : m_library{name, flags} {}

    bool isLoaded() const { return m_library.IsLoaded(); }

    template <class Function>
    bool resolve(Function*& function, const char* name) const
    {
        function = m_library.IsLoaded() ? reinterpret_cast<Function*>(m_library.RawGetSymbol(name)) : nullptr;
        return function != nullptr;
    }

private:
    wxDynamicLibrary m_library;
};
