/*
 * Runs the settings sheet as three pages that work on their own copies of the values.
 * LoadFromSettings fills the pages' fields before the sheet opens, each page's OnInitDialog turns
 * its fields into control contents, and the handlers keep the fields current while the user works.
 * SaveToSettings then reads the fields alone, so it needs no window. A page that was never opened
 * hands back what was loaded. The combo boxes carry each value as item data, so the stored numbers
 * do not depend on the order of the lines.
 */
#include "atisinfosheet.h"

#include "accesspointdlgs.h"
#include "accesspointlist.h"
#include "modemchoice.h"

#include "platform/text/cp932.h"
#include "platform/win/dataexchange.h"
#include "platform/win/dlgtemplate.h"

#include <span>

using platform::text::Cp932Literal;

namespace {

// A choice of a combo box: its text and the value it stands for.
struct CChoice {
    const char* text;  // UTF-8
    int value;
};
// UpdateControls and StoreEdits test for these values: 1 uses the ATIS id and password, 2 the
// Nifty ones together with an access point, and 0 neither.
constexpr CChoice kDialMethods[] = {
    {"ﾀﾞｲｱﾙＱ２で接続", 0}, {"ATISのIDとﾊﾟｽﾜｰﾄﾞで接続", 1}, {"ﾆﾌﾃｨｻｰﾌﾞ経由で接続", 2}};
// The value is not the line's index here: the first line stands for 1 and the second for 0.
constexpr CChoice kIconSizes[] = {{"大きいアイコン", 1}, {"小さいアイコン", 0}};
// Widths start at 2, so the line at index 1 stores 3.
constexpr CChoice kLineWidths[] = {{"細", 2}, {"中", 3}, {"太", 4}, {"極太", 5}};
constexpr CChoice kFixedPalettes[] = {{"標準", 0}, {"ｸﾞﾚｰｽｹｰﾙ", 1}, {"ﾊｰﾌﾄｰﾝ", 2}};

// The map's palettes are offered as the menu commands that choose them.
constexpr int kFirstPaletteCommand = 40980;
// The settings read back at most 255 bytes a value, and a password is kept
// as two digits a byte: what is longer would come back empty.
constexpr int kIdBytes = 255;
// 255 / 2 gives 127 bytes, kept as 254 digits; one byte more would need 256 digits and pass the
// limit.
constexpr int kPasswordBytes = kIdBytes / 2;

// Chooses the line whose item data equals the value. When no line carries it, the selection stays
// as it was, which in a newly filled box means none.
void SelectValue(CComboBox& combo, int value)
{
    for (int index = 0; index < combo.GetCount(); ++index)
        if (static_cast<int>(combo.GetItemData(index)) == value) {
            combo.SetCurSel(index);
            return;
        }
}

void FillChoices(CComboBox& combo, std::span<const CChoice> choices, int selected)
{
    // The value is attached at the index AddString returns, so it stays with its text wherever the
    // box puts the line.
    for (const CChoice& choice : choices)
        combo.SetItemData(combo.AddString(Cp932Literal(choice.text).c_str()), static_cast<DWORD_PTR>(choice.value));
    SelectValue(combo, selected);
}

// The value of the chosen line; the one given when none is chosen.
int ChosenValue(const CComboBox& combo, int value)
{
    const int chosen = combo.GetCurSel();
    return chosen >= 0 ? static_cast<int>(combo.GetItemData(chosen)) : value;
}

// These items sit inside the group box of kCommItems, which refers to this table, so it has to be
// defined first.
const CDlgItem kAccessItems[] = {
    {CAtisCommPage::IDC_ACCESS_POINT, CDlgItem::ComboBox, "", CBS_DROPDOWNLIST | WS_GROUP, 0, 0, 1, 2},
    {CAtisCommPage::IDC_ADD, CDlgItem::PushButton, "追加(&A)...", WS_GROUP, 1, 0, 1, 1, CDlgItem::Right},
    {CAtisCommPage::IDC_DELETE, CDlgItem::PushButton, "削除(&D)...", WS_GROUP, 1, 1, 1, 1, CDlgItem::Left},
};
const CDlgItem kCommItems[] = {
    {IDC_STATIC, CDlgItem::Static, "接続方法:", 0, 0, 0},
    {CAtisCommPage::IDC_CONNECT, CDlgItem::ComboBox, "", CBS_DROPDOWNLIST | WS_GROUP, 0, 1},
    {CAtisCommPage::IDC_ID_LABEL, CDlgItem::Static, "ID:", 0, 1, 0},
    {CAtisCommPage::IDC_ID, CDlgItem::Edit, "", WS_GROUP, 1, 1},
    {CAtisCommPage::IDC_PASSWORD_LABEL, CDlgItem::Static, "ﾊﾟｽﾜｰﾄﾞ:", 0, 2, 0},
    {CAtisCommPage::IDC_PASSWORD, CDlgItem::Edit, "", ES_PASSWORD | WS_GROUP, 2, 1},
    {CAtisCommPage::IDC_ACCESS_GROUP, CDlgItem::GroupBox, "ｱｸｾｽﾎﾟｲﾝﾄ", 0, 3, 0, 1, 2, CDlgItem::Fill, kAccessItems},
};
const CDlgTemplate kCommTemplate{CAtisCommPage::IDD, "通信設定", kCommItems, {320, 0}};

const CDlgItem kDisplayItems[] = {
    {IDC_STATIC, CDlgItem::Static, "アイコン:", 0, 0, 0},
    {CAtisDisplayPage::IDC_ICON, CDlgItem::ComboBox, "", CBS_DROPDOWNLIST | WS_GROUP, 0, 1},
    {IDC_STATIC, CDlgItem::Static, "線の太さ:", 0, 1, 0},
    {CAtisDisplayPage::IDC_LINE_WIDTH, CDlgItem::ComboBox, "", CBS_DROPDOWNLIST | WS_GROUP, 1, 1},
    {CAtisDisplayPage::IDC_PALETTE_CHANGE, CDlgItem::CheckBox, "ＡＴＩＳ表示時、地図の色を自動的に切替える。", WS_GROUP,
     2, 0, 1, 2},
    {IDC_STATIC, CDlgItem::Static, "地図の色:", 0, 3, 0},
    {CAtisDisplayPage::IDC_PALETTE, CDlgItem::ComboBox, "", CBS_DROPDOWNLIST | WS_GROUP, 3, 1},
    {CAtisDisplayPage::IDC_DATA_LOAD, CDlgItem::CheckBox, "  ATIS交通情報実行時に前回のデータを表示する", WS_GROUP, 4,
     0, 1, 2},
};
const CDlgTemplate kDisplayTemplate{CAtisDisplayPage::IDD, "表示設定", kDisplayItems};

const CDlgItem kModemItems[] = {
    {IDC_STATIC, CDlgItem::Static, "モデム:", 0, 0, 0},
    {CAtisModemPage::IDC_MODEM, CDlgItem::ComboBox, "", CBS_DROPDOWNLIST | WS_GROUP, 0, 1},
    {CAtisModemPage::IDC_MODEM_PROPERTIES, CDlgItem::PushButton, "ﾓﾃﾞﾑのﾌﾟﾛﾊﾟﾃｨ(&M)...", WS_GROUP, 1, 1, 1, 1,
     CDlgItem::Right},
    {IDC_STATIC, CDlgItem::Static, "所在地:", 0, 2, 0},
    {CAtisModemPage::IDC_LOCATION, CDlgItem::Edit, "", ES_READONLY | WS_GROUP, 2, 1},
    {CAtisModemPage::IDC_DIALING_PROPERTIES, CDlgItem::PushButton, "ﾀﾞｲｱﾙのﾌﾟﾛﾊﾟﾃｨ(&D)...", WS_GROUP, 3, 1, 1, 1,
     CDlgItem::Right},
};
const CDlgTemplate kModemTemplate{CAtisModemPage::IDD, "モデム設定", kModemItems};

} // namespace

// ---------------------------------------------------------------------------
// Communication

BEGIN_COMMAND_MAP(CAtisCommPage, CPropertyPage)
    ON_CBN_SELCHANGE(IDC_CONNECT, OnSelChangeConnect)
    ON_CBN_SELCHANGE(IDC_ACCESS_POINT, OnSelChangeAccessPoint)
    ON_BN_CLICKED(IDC_ADD, OnAdd)
    ON_BN_CLICKED(IDC_DELETE, OnDelete)
END_COMMAND_MAP()

CAtisCommPage::CAtisCommPage() : CPropertyPage(kCommTemplate) {}

void CAtisCommPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CONNECT, m_connect);
    DDX_Control(pDX, IDC_ACCESS_POINT, m_access);
    DDX_Control(pDX, IDC_ID, m_id);
    DDX_Control(pDX, IDC_PASSWORD, m_password);
}

// Fills the page from the fields that LoadFromSettings set. The base call comes first because the
// lines below use the controls that DoDataExchange binds to the members.
BOOL CAtisCommPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_id.LimitText(kIdBytes);
    m_password.LimitText(kPasswordBytes);
    FillChoices(m_connect, kDialMethods, m_nConnectCode);
    std::vector<CString> lines;
    ReadAccessPointList(m_strAccessPointList, lines);  // a missing list leaves the box empty
    for (const CString& line : lines) {
        const int index = m_access.AddString(line);
        // The setting keeps only the number, so the line to choose is found by the number within
        // its text. If several lines have that number, the last one ends up chosen; if none has
        // it, the box shows no choice and m_strAccessPoint keeps its value.
        if (AccessPointNumber(line).CompareNoCase(m_strAccessPoint) == 0)
            m_access.SetCurSel(index);
    }
    // Both copies start equal. WriteAccessPoints later compares them to tell whether the list was
    // edited.
    m_readAccessPoints = lines;
    m_accessPoints = lines;
    UpdateControls();
    return TRUE;
}

// Overwrites both edits from the fields of the current method, so anything typed must go through
// StoreEdits first. Method 0 empties and disables them, method 1 enables the edits but not the
// access points, and method 2 enables everything.
void CAtisCommPage::UpdateControls()
{
    const bool own = m_nConnectCode == 1;
    const bool gateway = m_nConnectCode == 2;
    SetDlgItemText(IDC_ID, own ? m_strAtisId : gateway ? m_strNiftyId : "");
    SetDlgItemText(IDC_PASSWORD, own ? m_strAtisPassword : gateway ? m_strNiftyPassword : "");
    for (int nID : {IDC_ID, IDC_PASSWORD, IDC_ID_LABEL, IDC_PASSWORD_LABEL})
        GetDlgItem(nID)->EnableWindow(own || gateway);
    for (int nID : {IDC_ACCESS_GROUP, IDC_ACCESS_POINT, IDC_ADD, IDC_DELETE})
        GetDlgItem(nID)->EnableWindow(gateway);
}

// Relies on m_nConnectCode still naming the method whose text is in the edits. For method 0 it
// stores nothing, so the blanks shown then do not wipe either account.
void CAtisCommPage::StoreEdits()
{
    if (m_nConnectCode == 1) {
        GetDlgItemText(IDC_ID, m_strAtisId);
        GetDlgItemText(IDC_PASSWORD, m_strAtisPassword);
    } else if (m_nConnectCode == 2) {
        GetDlgItemText(IDC_ID, m_strNiftyId);
        GetDlgItemText(IDC_PASSWORD, m_strNiftyPassword);
    }
}

void CAtisCommPage::OnSelChangeConnect()
{
    // What was typed belongs to the method shown until now.
    StoreEdits();
    // The code changes only after StoreEdits has run and before UpdateControls reads it. In
    // another order, one account's text would land in the other's fields or the old account would
    // stay on show.
    m_nConnectCode = ChosenValue(m_connect, m_nConnectCode);
    UpdateControls();
}

void CAtisCommPage::OnSelChangeAccessPoint()
{
    const int chosen = m_access.GetCurSel();
    if (chosen < 0)
        return;
    CString line;
    m_access.GetLBText(chosen, line);
    m_strAccessPoint = AccessPointNumber(line);
}

// Cancel, or an entry that yields no number, leaves the box and the chosen access point alone. The
// new line exists only in the box until CollectAccessPoints next reads it.
void CAtisCommPage::OnAdd()
{
    CAccessPointAddDlg dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    const CString number = TypedAccessPointNumber(dialog.m_strNumber);
    if (number.IsEmpty())
        return;
    m_access.SetCurSel(m_access.AddString(AccessPointLine(number, dialog.m_strComment)));
    // Set by hand, because choosing a line from code sends no selection-change message and
    // OnSelChangeAccessPoint does not run.
    m_strAccessPoint = number;
}

void CAtisCommPage::OnDelete()
{
    // Picks up lines added since the last collection, so that the delete dialog offers them as
    // well.
    CollectAccessPoints();
    // The dialog works on this copy. Only OK carries the result into the box and m_accessPoints.
    std::vector<CString> lines = m_accessPoints;
    CAccessPointDeleteDlg dialog(lines, this);
    if (dialog.DoModal() != IDOK)
        return;
    m_access.ResetContent();
    int current = -1;
    for (const CString& line : lines) {
        const int index = m_access.AddString(line);
        // Testing for current < 0 keeps the first line with the number when there are duplicates.
        if (current < 0 && AccessPointNumber(line) == m_strAccessPoint)
            current = index;
    }
    // The line shown chosen is the one dialled: with the current access
    // point deleted, that is the first line left, or none.
    m_access.SetCurSel(current >= 0 ? current : 0);
    if (current < 0)
        m_strAccessPoint = lines.empty() ? CString() : AccessPointNumber(lines.front());
    m_accessPoints = lines;
}

// Rebuilds m_accessPoints from the box, in the order of its lines. The list is cleared first, so
// repeated calls do not add lines twice.
void CAtisCommPage::CollectAccessPoints()
{
    m_accessPoints.clear();
    for (int index = 0; index < m_access.GetCount(); ++index) {
        CString line;
        m_access.GetLBText(index, line);
        m_accessPoints.push_back(line);
    }
}

// Called when the user moves to another page and when OK is pressed with this page in front. It is
// the last point at which the edits and the box are read, since SaveToSettings looks only at the
// fields.
BOOL CAtisCommPage::OnKillActive()
{
    StoreEdits();
    CollectAccessPoints();
    return CPropertyPage::OnKillActive();
}

BOOL CAtisCommPage::WriteAccessPoints() const
{
    // The comparison covers text and order: removing a line and adding it again at the end counts
    // as a change. If the page was never opened, both lists are empty and the file is not touched.
    if (m_accessPoints == m_readAccessPoints)
        return TRUE;
    // A changed list with no file path to write to is reported as a failure.
    return !m_strAccessPointList.IsEmpty() && WriteAccessPointList(m_strAccessPointList, m_accessPoints);
}

// ---------------------------------------------------------------------------
// Display

BEGIN_COMMAND_MAP(CAtisDisplayPage, CPropertyPage)
    ON_CBN_SELCHANGE(IDC_ICON, OnSelChangeIcon)
    ON_CBN_SELCHANGE(IDC_PALETTE, OnSelChangePalette)
    ON_CBN_SELCHANGE(IDC_LINE_WIDTH, OnSelChangeLineWidth)
    ON_BN_CLICKED(IDC_PALETTE_CHANGE, OnPaletteChange)
    ON_BN_CLICKED(IDC_DATA_LOAD, OnDataLoad)
END_COMMAND_MAP()

CAtisDisplayPage::CAtisDisplayPage() : CPropertyPage(kDisplayTemplate) {}

void CAtisDisplayPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ICON, m_icon);
    DDX_Control(pDX, IDC_PALETTE, m_palette);
    DDX_Control(pDX, IDC_LINE_WIDTH, m_lineWidth);
}

// With palette titles from the map, the choices stand for menu commands; without them, for the
// three fixed values.
BOOL CAtisDisplayPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    FillChoices(m_icon, kIconSizes, m_nIconSize);
    FillChoices(m_lineWidth, kLineWidths, m_nLineWidth);
    if (m_pPaletteTitles) {
        for (size_t i = 0; i < m_pPaletteTitles->size(); ++i)
            m_palette.SetItemData(m_palette.AddString((*m_pPaletteTitles)[i]),
                                  static_cast<DWORD_PTR>(kFirstPaletteCommand + static_cast<int>(i)));
        // A smaller value is taken as an index into the titles: 2 becomes 40982, the item data of
        // the third line. A value that is already a command stays as it is. The converted number
        // remains in the field, so OK saves the command.
        if (m_nPalette < kFirstPaletteCommand)
            m_nPalette += kFirstPaletteCommand;
        SelectValue(m_palette, m_nPalette);
    } else {
        FillChoices(m_palette, kFixedPalettes, m_nPalette);
    }
    CheckDlgButton(IDC_PALETTE_CHANGE, m_nPaletteChange ? 1 : 0);
    // The palette can be chosen only while automatic switching is on; its value is kept either
    // way.
    m_palette.EnableWindow(m_nPaletteChange != 0);
    CheckDlgButton(IDC_DATA_LOAD, m_bDataLoad ? 1 : 0);
    return TRUE;
}

void CAtisDisplayPage::OnSelChangeIcon() { m_nIconSize = ChosenValue(m_icon, m_nIconSize); }

void CAtisDisplayPage::OnSelChangePalette() { m_nPalette = ChosenValue(m_palette, m_nPalette); }

void CAtisDisplayPage::OnSelChangeLineWidth() { m_nLineWidth = ChosenValue(m_lineWidth, m_nLineWidth); }

// The field decides the state and the box is set from it, so the two agree. Any nonzero setting
// counts as on and turns to 0; the next click makes it 1.
void CAtisDisplayPage::OnPaletteChange()
{
    m_nPaletteChange = m_nPaletteChange ? 0 : 1;
    CheckDlgButton(IDC_PALETTE_CHANGE, m_nPaletteChange ? 1 : 0);
    m_palette.EnableWindow(m_nPaletteChange != 0);
}

void CAtisDisplayPage::OnDataLoad()
{
    m_bDataLoad = !m_bDataLoad;
    CheckDlgButton(IDC_DATA_LOAD, m_bDataLoad ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Modem

BEGIN_COMMAND_MAP(CAtisModemPage, CPropertyPage)
    ON_CBN_SELCHANGE(IDC_MODEM, OnSelChangeModem)
    ON_BN_CLICKED(IDC_MODEM_PROPERTIES, OnModemProperties)
    ON_BN_CLICKED(IDC_DIALING_PROPERTIES, OnDialingProperties)
END_COMMAND_MAP()

CAtisModemPage::CAtisModemPage() : CPropertyPage(kModemTemplate) {}

CAtisModemPage::~CAtisModemPage() = default;

// Creates the line object that the page's handlers use without checking it, so it must exist
// before any of them can run. It is made once and kept for the life of the page.
BOOL CAtisModemPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (!m_pLine)
        m_pLine = std::make_unique<CKivTapiLine>(GetSafeHwnd(), m_nModemId, TRUE);
    ShowDialingLocation(GetDlgItem(IDC_LOCATION), *m_pLine);
    // The modem the fill function returns replaces the loaded one, so merely opening this page can
    // change the id that OK saves.
    m_nModemId = FillModemChoice(GetDlgItem(IDC_MODEM), *m_pLine, m_nModemId);
    return TRUE;
}

void CAtisModemPage::OnSelChangeModem() { m_nModemId = ChosenModem(GetDlgItem(IDC_MODEM), m_nModemId); }

void CAtisModemPage::OnModemProperties() { m_pLine->ConfigDialog(m_nModemId); }

void CAtisModemPage::OnDialingProperties()
{
    m_pLine->TranslateDialog(m_nModemId);
    // The dialog may have changed the dialing location, so the text is read again.
    ShowDialingLocation(GetDlgItem(IDC_LOCATION), *m_pLine);
}

// ---------------------------------------------------------------------------
// Sheet

CAtisInfoSheet::CAtisInfoSheet(CWnd* pParent) : CPropertySheet(Cp932Literal("設定").c_str(), pParent)
{
    // The sheet is given pointers to its own members, so the pages live as long as it does. The
    // order of the calls is the order of the tabs.
    AddPage(&m_commPage);
    AddPage(&m_displayPage);
    AddPage(&m_modemPage);
}

// Must run after m_pSettings and m_pPaletteTitles are set and before the sheet opens, because the
// pages read these fields when they are created. The settings pointer is used unchecked; the
// titles may be null, and otherwise must stay valid while the sheet runs.
void CAtisInfoSheet::LoadFromSettings()
{
    const AtisSettings& settings = *m_pSettings;
    m_commPage.m_strAtisId = settings.m_strId1;
    m_commPage.m_strAtisPassword = settings.m_strPassword1;
    m_commPage.m_strNiftyId = settings.m_strId2;
    m_commPage.m_strNiftyPassword = settings.m_strPassword2;
    m_commPage.m_strAccessPoint = settings.m_strAccessPoint;
    m_commPage.m_strAccessPointList = settings.m_strAccessPointList;
    m_commPage.m_nConnectCode = settings.m_nConnectCode;
    m_displayPage.m_nIconSize = settings.m_nIconSize;
    m_displayPage.m_nLineWidth = settings.m_nLineWidth;
    m_displayPage.m_nPaletteChange = settings.m_nPaletteChange;
    m_displayPage.m_nPalette = settings.m_nPalette;
    m_displayPage.m_bDataLoad = settings.m_bDataLoad;
    m_displayPage.m_pPaletteTitles = m_pPaletteTitles;
    m_modemPage.m_nModemId = settings.m_nModemId;
}

// Copies everything back except the path of the access-point list, which the sheet only reads.
BOOL CAtisInfoSheet::SaveToSettings()
{
    AtisSettings& settings = *m_pSettings;
    settings.m_strId1 = m_commPage.m_strAtisId;
    settings.m_strPassword1 = m_commPage.m_strAtisPassword;
    settings.m_strId2 = m_commPage.m_strNiftyId;
    settings.m_strPassword2 = m_commPage.m_strNiftyPassword;
    settings.m_strAccessPoint = m_commPage.m_strAccessPoint;
    settings.m_nConnectCode = m_commPage.m_nConnectCode;
    settings.m_nIconSize = m_displayPage.m_nIconSize;
    settings.m_nLineWidth = m_displayPage.m_nLineWidth;
    settings.m_nPaletteChange = m_displayPage.m_nPaletteChange;
    settings.m_nPalette = m_displayPage.m_nPalette;
    settings.m_bDataLoad = m_displayPage.m_bDataLoad;
    settings.m_nModemId = m_modemPage.m_nModemId;
    // The record is already updated at this point, so FALSE means that only the list file was not
    // written.
    return m_commPage.WriteAccessPoints();
}
