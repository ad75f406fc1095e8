#pragma once
// A host that has only one module's registration: it loads the module by
// the map control's class identifier and reaches the module object through
// the module probe (moduleprobe_ids.h), over the sample atlas installed as
// its registry file installs it, on drive K: (the checkout's data folder,
// only read). When the test ends everything it made is let go of: then the
// module unloads, and its shared data with it.

#include "controlcore/module/mapmodules.h"
#include "controlcore/module/moduleprobe_ids.h"

#include "platform/com/cocreate.h"
#include "platform/com/dispatchdriver.h"
#include "support/controlmodule.h"
#include "support/sampleatlasmachine.h"

#include <gtest/gtest.h>

#include <string>

class ModuleProbeTest : public ::testing::Test {
public:
    // The registry subkey KV90-Sample of Sample.reg files the sample book under this code.
    static constexpr const char* kSampleArea = "KIV900";

protected:
    explicit ModuleProbeTest(const MapModule& module) : m_module(module)
    {
        EXPECT_EQ(CallEntry(m_module.file, "DllRegisterServer"), S_OK);
    }
    ~ModuleProbeTest() override
    {
        m_probe.ReleaseDispatch();
        if (m_pFactory)
            m_pFactory->Release();
        CoFreeUnusedLibraries();
        EXPECT_FALSE(IsLoaded(m_module.file)) << "the module is still loaded";
    }

    // Loads the module as a host does, by the class identifier of the map
    // control, and asks the loaded module for its probe.
    void SetUp() override
    {
        IDispatch* probe = nullptr;
        LoadModuleProbe(m_module.mapClass, &m_pFactory, &probe);
        m_probe.AttachDispatch(probe);
    }

    // A method of the probe without arguments, or on an area or a name.
    template <class T>
    T Call(DISPID dispid, VARTYPE vt)
    {
        T answer{};
        m_probe.InvokeHelper(dispid, DISPATCH_METHOD, vt, vt == VT_EMPTY ? nullptr : &answer, VTS_NONE);
        return answer;
    }
    template <class T>
    T Ask(DISPID dispid, VARTYPE vt, const char* text)
    {
        T answer{};
        m_probe.InvokeHelper(dispid, DISPATCH_METHOD, vt, vt == VT_EMPTY ? nullptr : &answer, VTS_BSTR, text);
        return answer;
    }
    BOOL InitSharedData() { return Call<BOOL>(dispidInitSharedData, VT_BOOL); }
    LONG OpenBook(const char* area) { return Ask<LONG>(dispidOpenBook, VT_I4, area); }
    BOOL ReleaseBook(const char* area) { return Ask<BOOL>(dispidReleaseBook, VT_BOOL, area); }
    LONG BookOpenings(const char* area) { return Ask<LONG>(dispidBookOpenings, VT_I4, area); }
    BOOL BookLoaded(const char* area) { return Ask<BOOL>(dispidBookLoaded, VT_BOOL, area); }

    const MapModule& m_module;
    SampleAtlasMachine m_machine;
    IClassFactory* m_pFactory = nullptr;
    COleDispatchDriver m_probe;
};
