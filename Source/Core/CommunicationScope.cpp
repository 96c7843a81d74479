// The communication object and its one capture of the trigger scope.
#include "Common/Product.h"
#include "Core/Communication.h"
#include "Core/LogFiles/LogFile.h"
#include "Core/Scope/ScopeData.h"

void eCommunication::clearScope()
{
    m_scope->clear();
}

bool eCommunication::loadScope(const wxString& path)
{
    return m_scope->readFile(path);
}

bool eCommunication::saveScope(const wxString& path)
{
    return m_scope->writeFile(path);
}

void eCommunication::markScopeDownloaded()
{
    // Works on a copy of the header, changes the three fields that name the client, and assigns it
    // back. The samples are copied too, because `assign` replaces the capture that they are read
    // from.
    eScopeHeader header = m_scope->header();
    header[scopeHeader::platform] = logHeader::thisPlatform;
    storeU16(&header[scopeHeader::clientVersion], clientVersion);
    header[scopeHeader::clientRevision] = 0;
    m_scope->assign(header, {m_scope->samples().begin(), m_scope->samples().end()});
}
