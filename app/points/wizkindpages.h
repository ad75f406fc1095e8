#pragma once
// The first pages of the map-server wizard: whether a new script is made
// or a file edited, the kind of the next object (with its picture), and a
// point with its title and the side its title stands on. Owned by the
// wizard; user-interface thread only.

#include "wizpage.h"

// Page 0, dialog 364.
class CWizScriptModePage : public CWizPage {
public:
    enum { IDD = 364, IDC_NEW = 1023, IDC_EDIT = 1024 };
    explicit CWizScriptModePage(CMPSWizard* pWizard);

    int GetChoice() const override { return m_nMode; }
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int m_nMode = 0;
};

// Page 1, dialog 210.
class CWizDataKindPage : public CWizPage {
    DECLARE_COMMAND_MAP()
public:
    enum { IDD = 210, IDC_POINT = 1023, IDC_LINE, IDC_AREA, IDC_CIRCLE, IDC_RECT, IDC_PICTURE = 1154 };
    explicit CWizDataKindPage(CMPSWizard* pWizard);

    int GetChoice() const override { return m_nKind; }
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // The picture of a kind: 249 for points, 1017 to 1020 for the others.
    static UINT PictureOf(int nKind);

private:
    void OnKind();
    void ShowPicture();

    int m_nKind = 0;
};

// Page 2, dialog 211.
class CWizPointPage : public CWizPage {
    DECLARE_COMMAND_MAP()
public:
    enum { IDD = 211, IDC_NEXT = 1026, IDC_TITLE = 1028, IDC_LEFT = 1207, IDC_RIGHT = 1208 };
    explicit CWizPointPage(CMPSWizard* pWizard);

    void Reset() override;
    // Places the mark there, when there is a title.
    void OnMapPosition(const CLatLong& position) override;

private:
    void OnTitleChange();
    void OnPlacement();
    int Placement() const;

};
