/*
 * Keeps types by name and turns one pair of access paths into a pair for each field of a type. The
 * pairs are appended to an entry of the caller's, which can then be registered as a type itself.
 * Nested types come out flat that way, provided the inner type was registered before the outer one
 * is built.
 */
#include "Application/CodeGenerators/FieldPaths.h"

#include "Common/Trace.h"

void eFieldPathMap::defineType(const eFieldPathEntry& entry)
{
    // Replaces an earlier definition of the same name.
    m_types[entry.name.utf8_string()] = entry;
}

void eFieldPathMap::appendPaths(eFieldPathEntry& target, const eFieldPathEntry& type, const wxString& first,
                                const wxString& second)
{
    if (type.pairs.empty())
    {
        target.pairs.emplace_back(first, second);
        return;
    }
    for (const auto& [x, y] : type.pairs)
        target.pairs.emplace_back(first + "." + x, second + "." + y);
}

void eFieldPathMap::addPaths(eFieldPathEntry& target, const wxString& typeName, const wxString& first,
                             const wxString& second)
{
    // Copied, because the target may be the type's own entry.
    const eFieldPathEntry type = entry(typeName);
    appendPaths(target, type, first, second);
}

uint16_t eFieldPathMap::addArrayPaths(eFieldPathEntry& target, const wxString& typeName, const wxString& first,
                                      const wxString& second, uint16_t count)
{
    // A copy for the same reason as in addPaths: appending to the vector being walked could
    // invalidate the loop. With count 2, "a" becomes "a[0]" and "a[1]".
    const eFieldPathEntry type = entry(typeName);
    for (unsigned i = 0; i < count; ++i)
        appendPaths(target, type, wxString::Format("%s[%u]", first, i), wxString::Format("%s[%u]", second, i));
    return count;
}

void traceFieldPaths(const wxString& prefix, const eFieldPathEntry& entry)
{
    for (const auto& [x, y] : entry.pairs)
        debugTrace("%s|%s\n", prefix + "." + x, prefix + "." + y);
}
