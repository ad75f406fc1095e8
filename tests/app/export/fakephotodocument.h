/*
 * Stands in for the document behind the photo dialogs: it hands out a settable photo path and
 * turns the map calls it receives into text lines, in the order they arrive. Tests set
 * m_strPhotoPath before the dialog loads, then read the lines through Calls and clear m_calls
 * between photos.
 */
#pragma once
// A document for the photo dialogs that notes what they ask of it.

#include "app/export/photodocument.h"

#include <cstdio>
#include <string>
#include <vector>

class CFakePhotoDocument : public CPhotoDocument {
public:
    CString GetPhotoPath() const override { return m_strPhotoPath; }
    CString GetAreaCode() const override { return "JAPAN"; }
    void ShowViewMark(double latitude, double longitude) override { Note("show", latitude, longitude); }
    void MoveViewMark(double latitude, double longitude) override { Note("move", latitude, longitude); }
    void HideViewMark() override { m_calls.push_back("hide"); }
    void ShowPoint(double latitude, double longitude, int nMode, BOOL) override
    {
        // Mode 3 gets a name of its own; the other modes share "point".
        Note(nMode == 3 ? "point3" : "point", latitude, longitude);
    }
    void RefreshMapPosition() override { m_calls.push_back("refresh"); }
    void FocusView() override {}
    void FocusMap() override {}
    // Keeps the pointer without owning the window; a null pointer means no picture window.
    void SetExifWindow(CExifWindow* pWindow) override { m_pExifWindow = pWindow; }

    // The calls whose name starts with prefix.
    std::vector<std::string> Calls(const std::string& prefix) const
    {
        std::vector<std::string> found;
        // Searching from position 0 matches at the start alone. "point" therefore also finds
        // "point3".
        for (const std::string& call : m_calls)
            if (call.rfind(prefix, 0) == 0)
                found.push_back(call);
        return found;
    }

    CString m_strPhotoPath;
    CExifWindow* m_pExifWindow = nullptr;
    std::vector<std::string> m_calls;

private:
    void Note(const char* what, double latitude, double longitude)
    {
        char text[96];
        std::snprintf(text, sizeof text, "%s %.4f %.4f", what, latitude, longitude);
        m_calls.push_back(text);
    }
};
