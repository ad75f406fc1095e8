#pragma once
// COleControlModule: the application object of a control module, one
// static object of the module. Its module state knows it while it lives, so
// that the module's controls find it (AfxGetControlModule) and find none
// once it is gone. InitInstance runs as the module loads, after the object
// is built, and ExitInstance as the module unloads, before the object goes
// (CControlModuleLifetime). User-interface thread only.

#include "olemodule.h"

class COleControlModule {
public:
    explicit COleControlModule(COleModuleState& module = AfxGetOleModuleState());
    virtual ~COleControlModule();
    COleControlModule(const COleControlModule&) = delete;
    COleControlModule& operator=(const COleControlModule&) = delete;

    // The base has nothing to set up or end: the module's string table,
    // run-time classes and factories are built with its static objects.
    virtual BOOL InitInstance();
    virtual int ExitInstance();

private:
    COleModuleState& m_module;
};

// The application object of the calling module, or null.
COleControlModule* AfxGetControlModule(COleModuleState& module = AfxGetOleModuleState());

// Runs the application object's InitInstance when it is built and its
// ExitInstance when it ends. Defined right after the application object, in
// the same file, so that the two are built in that order and end in the
// other, whether the module is unloaded or the process ends:
//   CMyModule theModule;
//   CControlModuleLifetime theLifetime(theModule);
class CControlModuleLifetime {
public:
    explicit CControlModuleLifetime(COleControlModule& app) : m_app(app) { m_app.InitInstance(); }
    ~CControlModuleLifetime() { m_app.ExitInstance(); }
    CControlModuleLifetime(const CControlModuleLifetime&) = delete;
    CControlModuleLifetime& operator=(const CControlModuleLifetime&) = delete;

private:
    COleControlModule& m_app;
};
