/*
 * Shows tabs with a Qt tab bar over a painted frame, and keeps each tab's text, image number and
 * data in a list where an index means the same tab as in the bar. Changes by the program run
 * inside Show, which keeps the bar's signal from being taken for the user's choice. A change by
 * the user reaches OnTabShown, which asks the parent and then either records the new tab or
 * restores the old one. The CTabCtrl methods pass calls to this widget and answer with a failure
 * value while there is none.
 */
#include "tabctrl.h"

#include "controlnotify.h"
#include "wndwidget.h"

#include "platform/gdi/imagelist.h"
#include "platform/text/mbchar.h"
#include "platform/text/qtext.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QStyleOptionTabWidgetFrame>
#include <QtWidgets/QStylePainter>
#include <QtWidgets/QTabBar>

#include <algorithm>
#include <string>
#include <vector>

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

// The tabs along the top and the framed display area below. The chosen tab
// is the control's record; Qt's bar only shows it, and a change the user
// makes in the bar is asked of the parent and put back when refused.
class CTabWidget : public CWndWidget<QWidget> {
public:
    CTabWidget(CWnd* pWnd, DWORD dwStyle, QWidget* pParent)
        : CWndWidget<QWidget>(pWnd, false, pParent), m_pBar(new QTabBar(this))
    {
        SetDeclaredStyle(this, dwStyle);
        // The bar's base line is left out because paintEvent draws the frame.
        m_pBar->setDrawBase(false);
        m_pBar->setExpanding(false);
        connect(m_pBar, &QTabBar::currentChanged, this, [this](int index) { OnTabShown(index); });
        // Mouse events go to the bar, a child widget, so a filter is needed to see its clicks.
        m_pBar->installEventFilter(this);
    }
    ~CTabWidget() override { WidgetGone(); }

    QTabBar* Bar() const { return m_pBar; }
    int Count() const { return m_pBar->count(); }
    int Current() const { return m_nCurrent; }
    CImageList* Images() const { return m_pImages; }

    int Insert(int nItem, const TCITEM& item)
    {
        if (nItem < 0)
            return -1;
        // An index past the end appends: with 3 tabs, 10 becomes 3.
        nItem = std::min(nItem, Count());
        // The blank record goes in first so that Set finds it; fields the mask leaves out keep
        // their defaults.
        m_tabs.insert(m_tabs.begin() + nItem, CTab{});
        // Qt may move its current index: with tab 1 chosen, inserting at 0 makes it 2, and Show
        // takes that over without telling the parent. The first tab inserted becomes the chosen
        // one in the same way.
        Show([&] { m_pBar->insertTab(nItem, QString()); });
        Set(nItem, item);
        return nItem;
    }

    bool Delete(int nItem)
    {
        if (nItem < 0 || nItem >= Count())
            return false;
        m_tabs.erase(m_tabs.begin() + nItem);
        Show([&] { m_pBar->removeTab(nItem); });
        Changed();
        return true;
    }

    void DeleteAll()
    {
        m_tabs.clear();
        // One Show spans all removals, so the choices Qt makes in between stay silent and the
        // record ends at -1.
        Show([&] {
            while (m_pBar->count() > 0)
                m_pBar->removeTab(0);
        });
    }

    bool Get(int nItem, TCITEM& item) const
    {
        if (nItem < 0 || nItem >= Count())
            return false;
        const CTab& tab = m_tabs[static_cast<size_t>(nItem)];
        // Only the fields in the mask are filled. The caller supplies the text buffer and its
        // size, and a negative size counts as 0.
        if (item.mask & TCIF_TEXT)
            platform::text::MbsCopyToBuffer(tab.text, item.pszText, static_cast<size_t>(std::max(item.cchTextMax, 0)));
        if (item.mask & TCIF_IMAGE)
            item.iImage = tab.image;
        if (item.mask & TCIF_PARAM)
            item.lParam = tab.data;
        return true;
    }

    bool Set(int nItem, const TCITEM& item)
    {
        if (nItem < 0 || nItem >= Count())
            return false;
        CTab& tab = m_tabs[static_cast<size_t>(nItem)];
        if (item.mask & TCIF_TEXT) {
            // A null text with TCIF_TEXT set empties the label.
            tab.text = item.pszText ? item.pszText : "";
            m_pBar->setTabText(nItem, platform::text::ToQString(tab.text));
        }
        if (item.mask & TCIF_IMAGE) {
            tab.image = item.iImage;
            ShowImage(nItem);
        }
        if (item.mask & TCIF_PARAM)
            tab.data = item.lParam;
        Changed();
        return true;
    }

    int Choose(int nItem)
    {
        if (nItem < 0 || nItem >= Count())
            return -1;
        // The record changes before the bar, so Show finds the two in agreement afterwards. The
        // parent is not notified. The result is the tab chosen before, or -1 if there was none.
        const int previous = std::exchange(m_nCurrent, nItem);
        Show([&] { m_pBar->setCurrentIndex(nItem); });
        return previous;
    }

    CImageList* SetImages(CImageList* images)
    {
        // The list is borrowed: the widget never deletes it, and the previous one goes back to the
        // caller. Pictures are drawn into the tabs now, so later changes to the list show only
        // when it or a tab's image is set again.
        CImageList* previous = std::exchange(m_pImages, images);
        for (int i = 0; i < Count(); ++i)
            ShowImage(i);
        Changed();
        return previous;
    }

    // A layout gives the control room for every tab whole, and its frame.
    QSize minimumSizeHint() const override
    {
        const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
        const QSize bar = m_pBar->sizeHint();
        // A bar of 200 by 24 with a frame of 2 asks for 204 by 28.
        return QSize(bar.width() + 2 * frame, bar.height() + 2 * frame);
    }
    QSize sizeHint() const override { return minimumSizeHint(); }

    // The display area: below the tabs, inside the frame.
    QRect DisplayArea(const QRect& window) const
    {
        const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
        // The bar's height hint is also what LayOut and paintEvent use, and the three have to
        // agree. For a window of 300 by 200, a bar 24 high and a frame of 2, the area starts at
        // (2, 26) and measures 296 by 172.
        return window.adjusted(frame, m_pBar->sizeHint().height() + frame, -frame, -frame);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The tab changes as the button goes down; the click is told as it
        // comes up.
        if (watched == m_pBar && event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // Told for any left release on the bar, even if the tab stayed the same or the parent
            // refused the change.
            NMHDR click{};
            NotifyParent(this, NM_CLICK, click);
        }
        return CWndWidget<QWidget>::eventFilter(watched, event);
    }

    void resizeEvent(QResizeEvent* event) override
    {
        LayOut();
        CWndWidget<QWidget>::resizeEvent(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionTabWidgetFrame frame;
        frame.initFrom(this);
        frame.rect = rect().adjusted(0, m_pBar->sizeHint().height(), 0, 0);
        frame.tabBarSize = m_pBar->sizeHint();
        painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
    }

private:
    struct CTab {
        std::string text;  // CP932
        // A negative number means no picture.
        int image = -1;
        LPARAM data = 0;
    };

    // Changes the bar as the program asks: the record stays as it is told.
    template <class Change>
    void Show(Change change)
    {
        // While this is not 0, OnTabShown returns at once when the bar signals a change.
        ++m_nSync;
        change();
        --m_nSync;
        // Qt chooses a tab of its own when tabs come and go.
        if (m_nCurrent >= Count() || m_pBar->currentIndex() != m_nCurrent)
            m_nCurrent = m_pBar->currentIndex();
    }

    void ShowImage(int nItem)
    {
        // The icon starts empty and is set in any case, which removes an old picture when there is
        // no new one.
        QIcon icon;
        const int image = m_tabs[static_cast<size_t>(nItem)].image;
        if (m_pImages && image >= 0) {
            const HICON drawn = m_pImages->ExtractIcon(image);
            if (const QImage* picture = platform::gdi::GetIconImage(drawn)) {
                icon = QIcon(QPixmap::fromImage(*picture));
                // The icon size belongs to the whole bar, so the last picture shown sets it for
                // all tabs.
                m_pBar->setIconSize(picture->size());
            }
            // The extracted icon belongs to this method; it is destroyed only after its image has
            // been copied into the pixmap.
            DestroyIcon(drawn);
        }
        m_pBar->setTabIcon(nItem, icon);
    }

    // No Qt layout manages the bar, so this has to run on each resize and whenever the tabs may
    // have changed its height.
    void LayOut() { m_pBar->setGeometry(0, 0, width(), m_pBar->sizeHint().height()); }
    // The tabs changed: their room is asked for again.
    void Changed()
    {
        LayOut();
        updateGeometry();
    }

    void OnTabShown(int index)
    {
        if (m_nSync || index == m_nCurrent)
            return;
        NMHDR changing{};
        // The bar already shows the new tab, but GetCurSel still gives the one being left. If the
        // user goes from 0 to 2 and the parent answers nonzero, the bar returns to 0, with m_nSync
        // raised so that this step does not ask the parent again.
        if (NotifyParent(this, TCN_SELCHANGING, changing)) {
            ++m_nSync;
            m_pBar->setCurrentIndex(m_nCurrent);
            --m_nSync;
            return;
        }
        // Read from the bar again, since the parent's handler may have added or removed tabs. It
        // is stored before TCN_SELCHANGE so that the handler gets the new tab from GetCurSel.
        m_nCurrent = m_pBar->currentIndex();
        NMHDR changed{};
        NotifyParent(this, TCN_SELCHANGE, changed);
    }

    QTabBar* m_pBar;
    std::vector<CTab> m_tabs;
    int m_nCurrent = -1;
    int m_nSync = 0;
    CImageList* m_pImages = nullptr;
};

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(nullptr, nullptr, dwStyle, rect, pParentWnd, nID);
}

QWidget* CTabCtrl::NewWidget(QWidget* pParent, DWORD dwStyle) { return new CTabWidget(nullptr, dwStyle, pParent); }

QWidget* CTabCtrl::CreateWidget(const CREATESTRUCT& cs, QWidget* pParent)
{
    return new CTabWidget(this, cs.style, pParent);
}

// Null before the widget exists or if it is of another kind, so each caller checks.
CTabWidget* CTabCtrl::Tabs() const { return dynamic_cast<CTabWidget*>(GetWidget()); }

int CTabCtrl::InsertItem(int nItem, const TCITEM* pTabCtrlItem)
{
    CTabWidget* tabs = Tabs();
    return tabs && pTabCtrlItem ? tabs->Insert(nItem, *pTabCtrlItem) : -1;
}

int CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    // The cast is needed because TCITEM also serves for reading into a buffer; inserting only
    // reads the text. The mask leaves the image out, so the tab has none.
    const TCITEM item{TCIF_TEXT, 0, 0, const_cast<LPTSTR>(lpszItem), 0, -1, 0};
    return InsertItem(nItem, &item);
}

int CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage)
{
    const TCITEM item{TCIF_TEXT | TCIF_IMAGE, 0, 0, const_cast<LPTSTR>(lpszItem), 0, nImage, 0};
    return InsertItem(nItem, &item);
}

BOOL CTabCtrl::DeleteItem(int nItem)
{
    CTabWidget* tabs = Tabs();
    return tabs && tabs->Delete(nItem);
}

BOOL CTabCtrl::DeleteAllItems()
{
    CTabWidget* tabs = Tabs();
    if (!tabs)
        return FALSE;
    tabs->DeleteAll();
    return TRUE;
}

int CTabCtrl::GetItemCount() const
{
    const CTabWidget* tabs = Tabs();
    return tabs ? tabs->Count() : 0;
}

BOOL CTabCtrl::GetItem(int nItem, TCITEM* pTabCtrlItem) const
{
    const CTabWidget* tabs = Tabs();
    return tabs && pTabCtrlItem && tabs->Get(nItem, *pTabCtrlItem);
}

BOOL CTabCtrl::SetItem(int nItem, const TCITEM* pTabCtrlItem)
{
    CTabWidget* tabs = Tabs();
    return tabs && pTabCtrlItem && tabs->Set(nItem, *pTabCtrlItem);
}

int CTabCtrl::GetCurSel() const
{
    const CTabWidget* tabs = Tabs();
    return tabs ? tabs->Current() : -1;
}

int CTabCtrl::SetCurSel(int nItem)
{
    CTabWidget* tabs = Tabs();
    return tabs ? tabs->Choose(nItem) : -1;
}

void CTabCtrl::AdjustRect(BOOL bLarger, RECT* lpRect) const
{
    const CTabWidget* tabs = Tabs();
    if (!tabs || !lpRect)
        return;
    // A RECT ends one past its last pixel and QRect::right() is the last pixel, so the conversion
    // goes through width and height both ways.
    const QRect given(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top);
    // The margins of the display area are the same whatever the size.
    const QRect inside = tabs->DisplayArea(given);
    // Enlarging adds the margins back: with a bar of 24 and a frame of 2, the area (2, 26) to
    // (298, 198) gives the window (0, 0) to (300, 200).
    const QRect result = bLarger ? given.adjusted(given.left() - inside.left(), given.top() - inside.top(),
                                                  given.right() - inside.right(), given.bottom() - inside.bottom())
                                 : inside;
    *lpRect = CRect(result.left(), result.top(), result.left() + result.width(), result.top() + result.height());
}

BOOL CTabCtrl::GetItemRect(int nItem, RECT* lpRect) const
{
    const CTabWidget* tabs = Tabs();
    if (!tabs || !lpRect || nItem < 0 || nItem >= tabs->Count())
        return FALSE;
    // tabRect counts from the bar's corner, so the bar's position is added to get the control's
    // coordinates.
    const QRect tab = tabs->Bar()->tabRect(nItem).translated(tabs->Bar()->pos());
    *lpRect = CRect(tab.left(), tab.top(), tab.left() + tab.width(), tab.top() + tab.height());
    return TRUE;
}

CImageList* CTabCtrl::SetImageList(CImageList* pImageList)
{
    CTabWidget* tabs = Tabs();
    return tabs ? tabs->SetImages(pImageList) : nullptr;
}

CImageList* CTabCtrl::GetImageList() const
{
    const CTabWidget* tabs = Tabs();
    return tabs ? tabs->Images() : nullptr;
}
