#pragma once
// A host window that notes every event of the controls it holds, as its
// sink maps would get them: one line per event, "<dispid> <argument> ...",
// each argument as it arrived (support/dispatcharguments.h: "I2:1",
// "I4:-5", "BOOL:0", "R8:12.5", "BSTR:text", the line in UTF-8), and the
// child identifier of the control that fired it; and, where a test asks,
// acts inside the event as hosts do.

#include "platform/com/eventsinkmap.h"
#include "platform/text/cp932.h"
#include "platform/win/wnd.h"
#include "support/dispatcharguments.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

class CEventHostWnd : public CWnd {
public:
    std::vector<std::string> m_events;
    std::vector<UINT> m_controls;  // the identifier of each event's control
    // What the host does inside an event once it has noted it, as hosts
    // close or change things from their handlers.
    std::function<void(DISPID)> m_onEvent;

    // The events of one dispatch identifier, in order.
    std::vector<std::string> Of(DISPID dispid) const
    {
        const std::string prefix = std::to_string(dispid);
        std::vector<std::string> found;
        std::copy_if(m_events.begin(), m_events.end(), std::back_inserter(found), [&](const std::string& line) {
            return line == prefix || line.rfind(prefix + " ", 0) == 0;
        });
        return found;
    }
    void Clear()
    {
        m_events.clear();
        m_controls.clear();
    }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nCode != CN_EVENT || pHandlerInfo)
            return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
        const AFX_EVENT& event = *static_cast<const AFX_EVENT*>(pExtra);
        m_events.push_back(platform::text::Cp932ToUtf8(std::to_string(event.m_dispid) +
                                                       dispatchtest::DescribeArguments(event.m_pDispParams)));
        m_controls.push_back(nID);
        if (const std::function<void(DISPID)> handler = m_onEvent)
            handler(event.m_dispid);
        return TRUE;
    }
};
