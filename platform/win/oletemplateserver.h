#pragma once
// COleTemplateServer: the program as the server of its document to other
// programs. It registers the document's class under the template's ProgID,
// and serves the document's automation interface on the session bus (at
// "/Document", under the bus name made from the ProgID), so that any D-Bus
// client can drive the running program. The application owns it.
// User-interface thread only.

#include "platform/com/idispatch.h"
#include "platform/core/cstring.h"

#include <functional>
#include <memory>

class CDBusDispatchBridge;
class CDocTemplate;

class COleTemplateServer {
public:
    COleTemplateServer();
    ~COleTemplateServer();
    COleTemplateServer(const COleTemplateServer&) = delete;
    COleTemplateServer& operator=(const COleTemplateServer&) = delete;

    // The document class and the template whose ProgID and type name
    // (regFileTypeId, regFileTypeName) name it. Several instances of the
    // program may run; only the first owns the bus name.
    void ConnectTemplate(REFCLSID clsid, CDocTemplate* pDocTemplate, BOOL bMultiInstance);
    // Below HKEY_CLASSES_ROOT: "<ProgID>" (the type name) with "CLSID", and
    // "CLSID\{clsid}" (the type name) with "ProgID" and "LocalServer32",
    // the program's file. FALSE when a write failed.
    BOOL UpdateRegistry();
    // Serves the document at "/Document". Without a session bus, FALSE,
    // told once on standard error; another instance owning the bus name
    // leaves this one unnamed but serving.
    BOOL ServeDocument(IDispatch* pDocument);
    // Stops serving: clients' calls go no further from here.
    void StopServing();
    // For the documents served from now on: called, from the event loop,
    // once the last client that called the document has given it back
    // ("Release") or left the bus, or when no client has called it within
    // firstClientWaitMs of its serving.
    void SetClientsGoneHandler(std::function<void()> handler, int firstClientWaitMs)
    {
        m_onClientsGone = std::move(handler);
        m_nFirstClientWaitMs = firstClientWaitMs;
    }

private:
    CLSID m_clsid{};
    CDocTemplate* m_pDocTemplate = nullptr;
    CString m_strProgID;
    std::unique_ptr<CDBusDispatchBridge> m_pBridge;
    std::function<void()> m_onClientsGone;
    int m_nFirstClientWaitMs = 0;
};
