/*
 * Builds the flat tool bars, whose buttons show pictures, texts or both, and the map hierarchy
 * bar, which draws a frame round the button of the current layer. The display mode is shared:
 * SetMode changes the static flags and then sends ID_TEXTMODE_CHANGED to the bars listed in
 * s_bars. Loading sets the buttons, then the pictures, then the texts, and m_textIndex keeps the
 * texts so that hidden ones can come back. The command update keeps checked buttons pressed and,
 * on the hierarchy bar, moves the frame.
 */
#include "flattoolbars.h"

#include "kivdoc.h"
#include "mainframe.h"
#include "resourceids.h"

#include "app/map/programbitmap.h"
#include "platform/com/oleexception.h"
#include "platform/gdi/bitmap.h"
#include "platform/win/cmdui.h"
#include "platform/win/commandids.h"
#include "platform/win/sysmetrics.h"

#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtWidgets/QToolBar>

#include <algorithm>
#include <cctype>
#include <iterator>

namespace {

// The tool-bar resources: each button's command, 0 for a separator.
constexpr UINT kIconBarButtons[] = {
    ID_FILE_OPEN, ID_FILE_PRINT, ID_SEPARATOR, 32874, 32875, ID_SEPARATOR, 32799, 32793, 41113, ID_SCRIPT_WIZARD, ID_SEPARATOR,
    32812, 32850, ID_SEPARATOR, 32872, ID_APP_ABOUT,
};

// Ties a bar to its resources: nID also finds the bitmap with its pictures, and each command
// number finds the string with its prompt.
struct ToolBarResource {
    UINT nID;
    const UINT* buttons;
    int count;
};

// The hierarchy bar starts empty: its buttons are the map's layers.
constexpr ToolBarResource kToolBars[] = {
    {IDR_ICON_BAR, kIconBarButtons, static_cast<int>(std::size(kIconBarButtons))},
    {IDR_MAP_HIERARCHY, nullptr, 0},
};

// A floating bar taller than this holds more than one row of buttons.
constexpr int kOneRowHeight = 24;
constexpr QSize kImageSize(16, 15);
// No alpha is given because QColor ignores it when made from a QRgb and comes out opaque.
constexpr QRgb kCurrentLayerFrame = 0x616161;

const ToolBarResource* FindToolBar(UINT nID)
{
    const auto found = std::find_if(std::begin(kToolBars), std::end(kToolBars),
                                    [nID](const ToolBarResource& resource) { return resource.nID == nID; });
    return found == std::end(kToolBars) ? nullptr : found;
}

} // namespace

std::vector<CKoruFlatToolBar*> CKoruFlatToolBar::s_bars;
BOOL CKoruFlatToolBar::s_bShowImages = FALSE;
// SetButtonPrompts turns this on as soon as a bar gets a text, which then holds for the other bars
// too.
BOOL CKoruFlatToolBar::s_bShowText = FALSE;

BEGIN_COMMAND_MAP(CKoruFlatToolBar, CToolBar)
    ON_COMMAND(ID_TEXTMODE_IMAGES, SetModeImages)
    ON_COMMAND(ID_TEXTMODE_IMAGES_AND_TEXT, SetModeImagesAndText)
    ON_COMMAND(ID_TEXTMODE_TEXT, SetModeText)
END_COMMAND_MAP()

CKoruFlatToolBar::CKoruFlatToolBar() = default;

// OnDestroy also takes the bar out; erasing one that is no longer listed does nothing.
CKoruFlatToolBar::~CKoruFlatToolBar() { std::erase(s_bars, this); }

BOOL CKoruFlatToolBar::Create(CWnd* pParent, DWORD, DWORD dwStyle, UINT nID, const char* lpszTitle)
{
    // The unnamed second parameter is not used; dwStyle alone reaches the base class.
    if (!CToolBar::Create(pParent, dwStyle, nID))
        return FALSE;
    if (lpszTitle)
        SetWindowText(lpszTitle);
    m_pOwnerFrame = pParent;
    // The menu outlives the window, so a bar created again keeps the one it has.
    if (!m_menuTextMode.GetSafeHmenu() && m_menuTextMode.CreatePopupMenu()) {
        m_menuTextMode.AppendMenu(MF_STRING, ID_TEXTMODE_IMAGES, "&Buttons");
        m_menuTextMode.AppendMenu(MF_STRING, ID_TEXTMODE_IMAGES_AND_TEXT, "Buttons &and Text");
        m_menuTextMode.AppendMenu(MF_STRING, ID_TEXTMODE_TEXT, "&Text");
    }
    // A bar listed twice would be sent each change of mode twice.
    if (std::find(s_bars.begin(), s_bars.end(), this) == s_bars.end())
        s_bars.push_back(this);
    return TRUE;
}

void CKoruFlatToolBar::OnDestroy()
{
    CToolBar::OnDestroy();
    std::erase(s_bars, this);
}

BOOL CKoruFlatToolBar::LoadToolBar(UINT nIDResource) { return LoadToolBarWithText(nIDResource); }

BOOL CKoruFlatToolBar::LoadToolBarWithText(UINT nIDResource)
{
    const ToolBarResource* resource = FindToolBar(nIDResource);
    // The hierarchy bar comes through here with a null table and a count of 0, which leaves the
    // loops below nothing to do.
    if (!resource || !SetButtons(resource->buttons, resource->count))
        return FALSE;
    // The resource's bitmap holds a picture for each button, separators
    // left out, in the buttons' order. They come before the texts, which
    // size the buttons by what they show.
    CBitmap pictures;
    *pictures.GetImage() = LoadProgramBitmap(nIDResource);
    // The icon bar's 16 entries hold 4 separators, so 12 pictures are added.
    const auto buttons = std::count_if(resource->buttons, resource->buttons + resource->count,
                                       [](UINT nID) { return nID != ID_SEPARATOR; });
    // The picture number advances only on real buttons: entry 3, which follows the separator at 2,
    // gets first + 2.
    if (const int first = AddBitmap(static_cast<int>(buttons), &pictures); first >= 0)
        for (int i = 0, image = first; i < resource->count; ++i)
            if (resource->buttons[i] != ID_SEPARATOR)
                SetButtonInfo(i, resource->buttons[i], GetButtonStyle(i), image++);
    // One prompt for each entry, separators included, so that prompt i belongs to button i; a
    // separator's stays empty.
    std::vector<CString> prompts(static_cast<size_t>(resource->count));
    for (int i = 0; i < resource->count; ++i)
        if (resource->buttons[i] != ID_SEPARATOR)
            prompts[static_cast<size_t>(i)].LoadString(resource->buttons[i]);
    SetButtonPrompts(prompts);
    return TRUE;
}

void CKoruFlatToolBar::SetButtonPrompts(const std::vector<CString>& prompts)
{
    m_mnemonics.clear();
    for (int i = 0; i < GetCount() && i < static_cast<int>(prompts.size()); ++i) {
        if (GetButtonStyle(i) & TBBS_SEPARATOR)
            continue;
        const CString& prompt = prompts[static_cast<size_t>(i)];
        // The button's text is what follows the newline in the prompt: "Opens a map", a newline
        // and "&Open" give the text "&Open" and the mnemonic O. A prompt without a newline gives
        // no text.
        const int newline = prompt.Find('\n');
        const CString text = newline >= 0 ? prompt.Mid(newline + 1) : CString();
        if (text.IsEmpty()) {
            // Buttons of a bar with texts keep their rows even.
            SetButtonText(i, m_bHasText ? " " : "");
            continue;
        }
        // An ampersand at the very end names no letter and is passed over. Letters are kept in
        // upper case to match FindByMnemonic, and the cast to unsigned char keeps toupper defined
        // for bytes above 127.
        if (const int amp = text.Find('&'); amp >= 0 && amp + 1 < text.GetLength())
            m_mnemonics.emplace_back(static_cast<UINT>(std::toupper(static_cast<unsigned char>(text[amp + 1]))),
                                     GetItemID(i));
        SetButtonText(i, text);
        m_bHasText = TRUE;
        s_bShowText = TRUE;
    }
    // Read back once the texts are set, separators included, so that entry i is button i when
    // ApplyTextMode looks it up.
    m_textIndex.clear();
    for (int i = 0; i < GetCount(); ++i)
        m_textIndex.push_back(GetButtonText(i));
}

BOOL CKoruFlatToolBar::SetButtonText(int nIndex, const char* lpszText)
{
    if (!CToolBar::SetButtonText(nIndex, lpszText))
        return FALSE;
    MeasureButtons();
    return TRUE;
}

void CKoruFlatToolBar::ApplyTextMode()
{
    QToolBar* tool = GetToolBarWidget();
    if (!tool)
        return;
    // A button whose text is hidden keeps it for the next mode with texts.
    for (int i = 0; i < GetCount() && i < static_cast<int>(m_textIndex.size()); ++i) {
        const CString& text = m_textIndex[static_cast<size_t>(i)];
        // Only a button whose text has to change is touched. The base class is called directly
        // because this class's SetButtonText would measure the whole bar again for each button.
        if (CToolBar::GetButtonText(i) != (s_bShowText ? text : CString()) && !(GetButtonStyle(i) & TBBS_SEPARATOR))
            CToolBar::SetButtonText(i, s_bShowText ? text.GetString() : "");
    }
    // Pictures need both the shared mode and pictures on this bar: in the mode with both, a bar
    // without pictures shows texts only.
    const bool images = s_bShowImages && m_bHasImages;
    const bool texts = s_bShowText || m_bForceText;
    tool->setIconSize(images ? kImageSize : QSize(0, 0));
    tool->setToolButtonStyle(images && texts ? Qt::ToolButtonTextUnderIcon
                             : texts         ? Qt::ToolButtonTextOnly
                                             : Qt::ToolButtonIconOnly);
    tool->adjustSize();
}

void CKoruFlatToolBar::MeasureButtons()
{
    QToolBar* tool = GetToolBarWidget();
    if (!tool)
        return;
    tool->adjustSize();
    CSize widest(0, 0);
    // Width and height are taken separately: buttons of 40 by 20 and 30 by 36 make the common size
    // 40 by 36.
    for (QAction* action : tool->actions())
        if (QWidget* button = tool->widgetForAction(action); button && !action->isSeparator()) {
            const QSize size = button->sizeHint();
            widest.cx = std::max<LONG>(widest.cx, size.width());
            widest.cy = std::max<LONG>(widest.cy, size.height());
        }
    SetSizes(widest, CSize(kImageSize.width(), kImageSize.height()));
}

void CKoruFlatToolBar::UpdateSizes()
{
    // The order matters: measuring uses the size hints that the mode leaves, and the frame's
    // layout needs the measured sizes. An owner that is not a frame window gets no new layout.
    ApplyTextMode();
    MeasureButtons();
    if (auto* frame = dynamic_cast<CFrameWnd*>(m_pOwnerFrame))
        frame->RecalcLayout();
}

void CKoruFlatToolBar::SetMode(BOOL bImages, BOOL bText)
{
    if (s_bShowImages == bImages && s_bShowText == bText)
        return;
    // The flags change before the messages go out, because the bars read them when they answer.
    s_bShowImages = bImages;
    s_bShowText = bText;
    // A bar may go while another answers.
    const std::vector<CKoruFlatToolBar*> bars = s_bars;
    // The loop runs over a copy and looks each bar up in s_bars again, so the pointer of a bar
    // that has gone is compared but not followed.
    for (CKoruFlatToolBar* bar : bars)
        if (std::find(s_bars.begin(), s_bars.end(), bar) != s_bars.end() && bar->GetSafeHwnd())
            bar->SendMessage(WM_COMMAND, ID_TEXTMODE_CHANGED);
}

void CKoruFlatToolBar::SetModeImages() { SetMode(TRUE, FALSE); }

void CKoruFlatToolBar::SetModeText() { SetMode(FALSE, TRUE); }

void CKoruFlatToolBar::SetModeImagesAndText() { SetMode(TRUE, TRUE); }

LRESULT CKoruFlatToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The mode's word is for the bar itself (a bar without an answer lets
    // it go), and so are the commands of its mode menu; the rest of its
    // commands go to the frame.
    if (message == WM_COMMAND) {
        const UINT nID = LOWORD(static_cast<DWORD>(wParam));
        // The mode commands are taken as one range, so ID_TEXTMODE_IMAGES must stay the lowest of
        // them and ID_TEXTMODE_CHANGED the highest.
        if (nID >= ID_TEXTMODE_IMAGES && nID <= ID_TEXTMODE_CHANGED) {
            OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr);
            return 0;
        }
    }
    return CToolBar::WindowProc(message, wParam, lParam);
}

void CKoruFlatToolBar::UpdateTextModeMenu()
{
    // With neither flag set, the entry for pictures alone is the one ticked.
    const UINT current = s_bShowImages && s_bShowText ? ID_TEXTMODE_IMAGES_AND_TEXT
                         : s_bShowText                ? ID_TEXTMODE_TEXT
                                                      : ID_TEXTMODE_IMAGES;
    for (const UINT nID : {ID_TEXTMODE_IMAGES, ID_TEXTMODE_IMAGES_AND_TEXT, ID_TEXTMODE_TEXT}) {
        m_menuTextMode.CheckMenuItem(nID, MF_BYCOMMAND | (nID == current ? MF_CHECKED : MF_UNCHECKED));
        // A bar without texts offers only the pictures; the other two entries are greyed.
        const bool enabled = nID == ID_TEXTMODE_IMAGES || m_bHasText;
        m_menuTextMode.EnableMenuItem(nID, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    }
}

CMenu* CKoruFlatToolBar::GetTextModeMenu()
{
    UpdateTextModeMenu();
    // The bar keeps the menu, so the caller must not destroy it.
    return &m_menuTextMode;
}

BOOL CKoruFlatToolBar::ShowTextModeMenu(CWnd* pWnd, int x, int y)
{
    UpdateTextModeMenu();
    // The chosen command goes to pWnd, so that window must be this bar, whose WindowProc takes the
    // mode commands, or must pass them on to it.
    return m_menuTextMode.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, pWnd);
}

BOOL CKoruFlatToolBar::FindByMnemonic(int ch)
{
    const UINT wanted = static_cast<UINT>(std::toupper(static_cast<unsigned char>(ch)));
    // When two buttons share a letter, the first one on the bar wins.
    const auto found = std::find_if(m_mnemonics.begin(), m_mnemonics.end(),
                                    [wanted](const std::pair<UINT, UINT>& entry) { return entry.first == wanted; });
    if (found == m_mnemonics.end())
        return FALSE;
    // Posted, so the caller finishes with the key before the command runs. TRUE means that the
    // letter was found, even when there is no owner to receive the command.
    if (m_pOwnerFrame)
        m_pOwnerFrame->PostMessage(WM_COMMAND, found->second);
    return TRUE;
}

void CKoruFlatToolBar::OnSize(UINT nType, int cx, int cy)
{
    CToolBar::OnSize(nType, cx, cy);
    OnSizeCheck(nType, cx, cy);
}

// The layout fails only for a floating bar more than 24 high: 48 fails when floating and passes
// when docked, and exactly 24 passes.
void CKoruFlatToolBar::OnSizeCheck(UINT, int, int cy) { m_bLayoutOK = !(IsFloating() && cy > kOneRowHeight); }

void CKoruFlatToolBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Set before the base class acts, so that a command update running meanwhile already sees the
    // button held.
    m_bPressed = TRUE;
    CToolBar::OnLButtonDown(nFlags, point);
}

void CKoruFlatToolBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_bPressed = FALSE;
    CToolBar::OnLButtonUp(nFlags, point);
}

// A checked button is drawn pressed; an unchecked one lets go of its press
// unless the mouse holds it.
void CKoruFlatToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    // The styles from before the update are kept, so that the bar is redrawn only when something
    // differs at the end.
    std::vector<UINT> kept;
    for (int i = 0; i < GetCount(); ++i)
        kept.push_back(GetButtonStyle(i));
    CToolBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
    bool changed = false;
    for (int i = 0; i < GetCount(); ++i) {
        const UINT style = GetButtonStyle(i);
        UINT wanted = style;
        if ((style & TBBS_CHECKBOX) && !(style & TBBS_DISABLED)) {
            if (style & TBBS_CHECKED)
                wanted |= TBBS_PRESSED;
            else if (!m_bPressed)
                wanted &= ~(TBBS_CHECKED | TBBS_PRESSED);
        }
        if (wanted != style)
            SetButtonStyle(i, wanted);
        // Compared with the style from before the base class ran, so a change made there counts
        // too, as does a button added during the update.
        changed = changed || static_cast<size_t>(i) >= kept.size() || kept[static_cast<size_t>(i)] != wanted;
    }
    if (changed)
        Invalidate(TRUE);
}

// ---------------------------------------------------------------------------
// The hierarchy bar

// The frame round the current layer's button: a widget of the bar laid
// over the button, so that it paints after it, and letting the mouse
// through to it.
class CMapHierarchyBar::CButtonFrame : public QWidget {
public:
    explicit CButtonFrame(QWidget* pParent) : QWidget(pParent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // No background is painted, so the button shows inside the outline.
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

    // Frames the button from now on, wherever the bar lays it out; none
    // hides the frame.
    void Follow(QWidget* button)
    {
        // The event filter moves only when the button changes, since FrameButton calls this at
        // each command update.
        if (m_pButton != button) {
            if (m_pButton)
                m_pButton->removeEventFilter(this);
            m_pButton = button;
            if (button)
                button->installEventFilter(this);
        }
        if (!button) {
            hide();
            return;
        }
        // The button's geometry fits as it stands, because both widgets are children of the tool
        // bar and share its coordinates.
        setGeometry(button->geometry());
        raise();
        show();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_pButton && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
            setGeometry(m_pButton->geometry());
        // The event is only watched; the button still gets it.
        return QObject::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(QColor(kCurrentLayerFrame), 1));
        painter.setBrush(Qt::NoBrush);
        // drawRect with a one-pixel pen covers one pixel more than the given size, so 1 is taken
        // off: on a widget of 40 by 20 the outline runs over 0 to 39 and 0 to 19.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    // Becomes null when the button is deleted, so Follow does not reach for a widget that has
    // gone.
    QPointer<QWidget> m_pButton;
};

CMapHierarchyBar::CMapHierarchyBar() : m_pItems(std::make_unique<CStringArray>())
{
    // Zeroed first, so that a failed query still leaves defined values for the font.
    LOGFONT logFont{};
    SystemParametersInfo(SPI_GETICONTITLELOGFONT, sizeof logFont, &logFont, 0);
    m_nFontHeight = logFont.lfHeight;
    logFont.lfWeight = FW_BOLD;
    m_font.CreateFontIndirect(&logFont);
}

CMapHierarchyBar::~CMapHierarchyBar() = default;

void CMapHierarchyBar::ClearItems()
{
    // The flag spares clearing an empty list again; AddItem takes it back.
    if (m_bCleared)
        return;
    m_pItems->RemoveAll();
    m_bCleared = TRUE;
}

void CMapHierarchyBar::AddItem(const CString& text)
{
    m_pItems->Add(text);
    m_bCleared = FALSE;
}

void CMapHierarchyBar::OnMove(int x, int y)
{
    CKoruFlatToolBar::OnMove(x, y);
    if (CMainFrame* frame = GetMainFrame(); frame && frame->GetSafeHwnd())
        frame->RedrawControlBars(TRUE);
}

void CMapHierarchyBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CKoruFlatToolBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
    CMainFrame* frame = GetMainFrame();
    auto* doc = frame ? dynamic_cast<CKivDoc*>(frame->GetActiveDocument()) : nullptr;
    if (!doc || !doc->m_map.GetSafeHwnd()) {
        FrameButton(-1);
        return;
    }
    // Set only when it differs, since this runs at each command update. A width of 0 or less
    // leaves the buttons as they are.
    if (const CSize size = doc->m_layerButtonSize; size.cx > 0 && size != GetButtonSize())
        SetSizes(size, CSize(1, 1));
    int current = -1;
    // Asking the control may throw; current then stays -1, which hides the frame.
    try {
        const LONG scale = doc->m_map.GetLayerScale();
        // A layer's button carries its scale as item data; the first one that equals the map's
        // scale is framed.
        for (int i = 0; i < GetCount() && current < 0; ++i)
            if (static_cast<LONG>(static_cast<ULONG>(GetButtonData(i))) == scale && !(GetButtonStyle(i) & TBBS_SEPARATOR))
                current = i;
    } catch (const COleDispatchException&) {
    }
    FrameButton(current);
}

void CMapHierarchyBar::FrameButton(int nIndex)
{
    QToolBar* tool = GetToolBarWidget();
    if (!tool)
        return;
    tool->setFont(m_font.GetQFont());
    // Made at the first use as a child of the tool bar widget, which deletes it.
    if (!m_pFrame)
        m_pFrame = new CButtonFrame(tool);
    // Button i is taken to be action i, so separators count in both. An index out of range gives
    // no button and hides the frame.
    const QList<QAction*> actions = tool->actions();
    QWidget* button = nIndex >= 0 && nIndex < actions.size() ? tool->widgetForAction(actions[nIndex]) : nullptr;
    m_nFramed = button ? nIndex : -1;
    static_cast<CButtonFrame*>(m_pFrame.data())->Follow(button);
}

BOOL AddControlToolTip(CToolTipCtrl* pToolTip, CWnd* pControl, const char* lpszText)
{
    // TTF_IDISHWND makes the control's window itself the tool, and TTF_SUBCLASS lets the tip watch
    // its mouse messages without the parent relaying them. A null tip gives FALSE.
    return pToolTip && pToolTip->AddTool(pControl, lpszText, TTF_IDISHWND | TTF_SUBCLASS);
}
