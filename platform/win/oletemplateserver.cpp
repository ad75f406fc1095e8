/*
 * Puts the document class into the registry and on the session bus. ConnectTemplate comes first:
 * it takes the ProgID from the template, and both UpdateRegistry and ServeDocument work from that
 * ProgID. The bridge exists only while a document is served; making it connects to the bus, and
 * dropping it ends the serving.
 */
#include "oletemplateserver.h"

#include "doctemplate.h"

#include "platform/com/classesroot.h"
#include "platform/com/dbusdispatchbridge.h"
#include "platform/text/qtext.h"

#include <QtCore/QCoreApplication>

#include <cstdio>
#include <utility>

COleTemplateServer::COleTemplateServer() = default;

COleTemplateServer::~COleTemplateServer() = default;

void COleTemplateServer::ConnectTemplate(REFCLSID clsid, CDocTemplate* pDocTemplate, BOOL)
{
    m_clsid = clsid;
    m_pDocTemplate = pDocTemplate;
    m_strProgID.Empty();
    if (pDocTemplate)
        pDocTemplate->GetDocString(m_strProgID, CDocTemplate::regFileTypeId);
}

BOOL COleTemplateServer::UpdateRegistry()
{
    // Without a template or a ProgID nothing is written, as every key hangs on one of them.
    if (!m_pDocTemplate || m_strProgID.IsEmpty())
        return FALSE;
    CString typeName;
    m_pDocTemplate->GetDocString(typeName, CDocTemplate::regFileTypeName);
    const std::string progId = m_strProgID.str();
    const std::string clsid = platform::com::GuidToString(m_clsid);
    const std::string classKey = "CLSID\\" + clsid;
    const std::string program = platform::text::FromQString(QCoreApplication::applicationFilePath());
    using platform::com::SetClassesString;
    // The chain stops at the first write that fails; the keys written before it stay.
    return SetClassesString(progId, nullptr, typeName.str()) && SetClassesString(progId + "\\CLSID", nullptr, clsid) &&
           SetClassesString(classKey, nullptr, typeName.str()) &&
           SetClassesString(classKey + "\\ProgID", nullptr, progId) &&
           SetClassesString(classKey + "\\LocalServer32", nullptr, program);
}

BOOL COleTemplateServer::ServeDocument(IDispatch* pDocument)
{
    // The old bridge goes before a new one is asked for, so one document at most is served.
    StopServing();
    m_pBridge = CDBusDispatchBridge::OnSessionBus();
    if (!m_pBridge) {
        static bool told = false;
        if (!std::exchange(told, true))
            std::fprintf(stderr, "vstrn98: no session bus; automation by other programs is off\n");
        return FALSE;
    }
    m_pBridge->RequestName(m_strProgID);
    // Set before the export, so that the handler is in place when the first client can call.
    if (m_onClientsGone)
        m_pBridge->SetClientsGoneHandler(m_onClientsGone, m_nFirstClientWaitMs);
    return m_pBridge->Export("/Document", pDocument, m_strProgID) ? TRUE : FALSE;
}

void COleTemplateServer::StopServing() { m_pBridge.reset(); }
