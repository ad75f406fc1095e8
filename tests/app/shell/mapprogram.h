#pragma once
// The program with the fake map control in its view, made there by the
// document at the start; the control's calls are recorded
// (fakemap.h). MapMachine installs two books, "KIV900" and "KIV910", in
// that order on the shelf.

#include "startedprogram.h"

#include "app/fakemap/fakemap.h"
#include "app/shell/kivdoc.h"
#include "platform/com/cocreate.h"
#include "platform/win/view.h"
#include "support/controlmodule.h"
#include "support/testbook.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class MapMachine : public ProgramMachine {
public:
    explicit MapMachine(const std::string& environ = "") : ProgramMachine(environ)
    {
        WriteTestBook(*this, "C:\\BOOK90", "Tokyo", "Kiv.ini");
        WriteTestBook(*this, "C:\\BOOK91", "Chiba", "Kiv.ini");
        SetRegistry("[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV30]\r\n" + RegValue("inifile", "C:\\KIV\\Kiv.ini") +
                    "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV30\\KV90-Tokyo\\Directories]\r\n" +
                    RegValue("inifile", "C:\\BOOK90\\Kiv.ini") +
                    "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV30\\KV91-Chiba\\Directories]\r\n" +
                    RegValue("inifile", "C:\\BOOK91\\Kiv.ini"));
        EXPECT_EQ(CallEntry(kFakeMapModule, "DllRegisterServer"), S_OK);
    }
};

class MapProgram {
public:
    MapProgram()
    {
        if (!m_run.Start())
            return;
        m_frame = m_run.Frame();
        m_doc = dynamic_cast<CKivDoc*>(m_frame->GetActiveDocument());
        m_ready = m_doc && m_doc->m_map.GetSafeHwnd() != 0;
    }
    ~MapProgram() { Close(); }
    MapProgram(const MapProgram&) = delete;
    MapProgram& operator=(const MapProgram&) = delete;

    bool Ready() const { return m_ready; }
    // As the user closes it: what the program keeps is saved, with the
    // control still there to ask.
    void Close()
    {
        m_run.Close();
        CoFreeUnusedLibraries();
    }
    // The calls the action makes on the main map, and only those, with
    // the control answering as the script says.
    std::vector<std::string> MainCallsOf(const char* script, const std::function<void()>& action) const
    {
        FakeReset(m_doc->m_map);
        FakeScript(m_doc->m_map, script);
        action();
        return FakeCalls(m_doc->m_map);
    }

    ProgramRun m_run;
    CMainFrame* m_frame = nullptr;
    CKivDoc* m_doc = nullptr;

private:
    bool m_ready = false;
};
