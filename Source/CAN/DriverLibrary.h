#pragma once

#include <wx/dynlib.h>

// An adapter's driver library, loaded from the installation. One that is missing is no error to tell the user of.
class eDriverLibrary
{
public:
    explicit eDriverLibrary(const wxString& name);

    template <class Function>
    bool resolve(Function*& function, const char* name) const
    {
        function = m_library.IsLoaded() ? reinterpret_cast<Function*>(m_library.RawGetSymbol(name)) : nullptr;
        return function != nullptr;
    }

private:
    wxDynamicLibrary m_library;
};
