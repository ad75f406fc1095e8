// The icon chooser: the catalogue's tabs (icon i of tab t is catalogue
// icon first-of-t + i, its image and its id), a tab refilled only by a
// click, the size choice switching the view, what OK gives, and images
// that stay with their icons when the cache lacks one.

#include "app/points/iconsettingdlg.h"

#include "foundation/iconcache.h"
#include "platform/gdi/icon.h"
#include "support/dialogdriver.h"
#include "support/widgetinput.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QListView>
#include <QtWidgets/QTabBar>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace wintest;

// Resource id of the first icon group; the groups run on from it in the order of kPointIcons. The
// icon at index 2, id 10030, is therefore made from group 1310 + 2 = 1312.
enum : UINT { kFirstGroup = 1310 };
// The program's point icons, the catalogue's, in its order.
const std::vector<DWORD> kPointIcons = {10010, 10020, 10030, 10040, 10050, 10060};

// A cache with the program's point icons, made from its icon groups as
// the document makes its own; an id of missing is left out.
class CPointIcons {
public:
    // The default of 0 matches no id in kPointIcons, so a cache made without an argument holds all
    // six icons.
    explicit CPointIcons(DWORD missing = 0)
    {
        // The index goes on counting over an icon that is left out, so the icons after it still
        // come from their own groups.
        for (size_t i = 0; i < kPointIcons.size(); ++i)
            if (kPointIcons[i] != missing)
                m_cache.AddResourceIcon(kPointIcons[i],
                                        AfxGetModuleState().FindResource(RT_GROUP_ICON, kFirstGroup + static_cast<UINT>(i)));
    }
    CIconCache* Get() { return &m_cache; }

private:
    CIconCache m_cache{nullptr};
};

// What one list item carries: its image index and the catalogue id kept in its lParam. The
// defaulted comparison lets whole tabs be checked as vectors, order included.
struct CShownIcon {
    int image;
    DWORD id;
    bool operator==(const CShownIcon&) const = default;
};

// Reads the list back through the control's own LVITEM interface, item by item. The mask asks for
// image and parameter alone, so the other fields stay zero and no text buffer is needed.
std::vector<CShownIcon> Shown(CListCtrl& list)
{
    std::vector<CShownIcon> shown;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        LVITEM item{LVIF_IMAGE | LVIF_PARAM, i, 0, 0, 0, nullptr, 0, 0, 0};
        list.GetItem(&item);
        shown.push_back({item.iImage, static_cast<DWORD>(item.lParam)});
    }
    return shown;
}

// A click is a press and a release at the same point. The release passes no held buttons, since by
// then the left one is up.
void ClickAt(QWidget* widget, QPoint at)
{
    SendMouse(widget, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
    SendMouse(widget, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
}

// Clicks the middle of the tab in the Qt bar inside the control. The ASSERT leaves this helper
// only; a caller would run on after it fails.
void ClickTab(CIconSettingDlg& dialog, int nTab)
{
    auto* bar = dialog.GetTab().GetWidget()->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    ClickAt(bar, bar->tabRect(nTab).center());
}

// The icon's rectangle is in the list widget's coordinates, while Qt item views take their mouse
// events on the viewport, so the centre is mapped across before it is used.
QPoint IconPoint(CListCtrl& list, int nItem)
{
    CRect rect;
    EXPECT_TRUE(list.GetItemRect(nItem, &rect, LVIR_ICON));
    auto* view = list.GetWidget()->findChild<QListView*>();
    return view->viewport()->mapFrom(list.GetWidget(), QPoint(rect.CenterPoint().x, rect.CenterPoint().y));
}

QWidget* IconViewport(CListCtrl& list) { return list.GetWidget()->findChild<QListView*>()->viewport(); }

TEST(IconSettingDlg, EachTabShowsItsShareOfTheCatalogueAndOnlyAClickRefillsTheList)
{
    CPointIcons icons;
    CIconSettingDlg dialog;
    dialog.m_pIconCache = icons.Get();
    // The steps are handed over before DoModal below, and run while the dialog is open. They have
    // to end by closing it, or DoModal would not return.
    WhileModal({[&](QWidget* window) {
        CListCtrl& list = dialog.GetIconList();
        EXPECT_EQ(dialog.GetTab().GetItemCount(), 3);
        struct Case {
            int tab;
            std::vector<CShownIcon> shown;
        };
        // The tabs start at catalogue icons 0, 3 and 4, so the second icon of tab 2 is 4 + 1 = 5,
        // id 10060. Coming back to tab 0 at the end shows that a refill replaces the old items.
        const Case tabs[] = {
            {0, {{0, 10010}, {1, 10020}, {2, 10030}}},
            {1, {{3, 10040}}},
            {2, {{4, 10050}, {5, 10060}}},
            {0, {{0, 10010}, {1, 10020}, {2, 10030}}},
        };
        EXPECT_EQ(Shown(list), tabs[0].shown) << "the first tab on opening";
        for (const Case& c : tabs) {
            ClickTab(dialog, c.tab);
            EXPECT_EQ(dialog.GetTab().GetCurSel(), c.tab);
            EXPECT_EQ(Shown(list), c.shown) << "tab " << c.tab;
        }
        // The keys choose another tab but leave the list as it is.
        SendKey(dialog.GetTab().GetWidget()->findChild<QTabBar*>(), Qt::Key_Right);
        // From here the chosen tab and the listed icons differ: tab 1 is current, but the list
        // still holds the icons of tab 0 from the last click.
        EXPECT_EQ(dialog.GetTab().GetCurSel(), 1);
        EXPECT_EQ(Shown(list), tabs[0].shown);

        CRect tab;
        CRect icons;
        dialog.GetTab().GetWindowRect(&tab);
        list.GetWindowRect(&icons);
        // A rectangle's right and bottom lie one past its last pixel, and PtInRect leaves them
        // out, hence the - 1 for the far corner.
        EXPECT_TRUE(tab.PtInRect(icons.TopLeft()) && tab.PtInRect(CPoint(icons.right - 1, icons.bottom - 1)))
            << "the list lies on the tab's display area";
        EXPECT_EQ(list.GetView(), static_cast<DWORD>(LV_VIEW_ICON));
        Click(window, IDCANCEL);
    }});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST(IconSettingDlg, OkGivesTheChosenIconAndItsSize)
{
    enum Way { ok, doubleClick };
    struct Case {
        const char* what;
        int tab;
        int icon;      // -1: none chosen
        int sizeLine;  // 0 大きいアイコン, 1 小さいアイコン
        Way way;
        DWORD id;
        int size;
        DWORD view;
    };
    const Case cases[] = {
        {"nothing chosen", 0, -1, 0, ok, 0, 0, LV_VIEW_ICON},
        {"nothing chosen, small", 0, -1, 1, ok, 0, 0, LV_VIEW_SMALLICON},
        {"large", 2, 1, 0, ok, 10060, 32, LV_VIEW_ICON},
        {"small", 0, 0, 1, ok, 10010, 16, LV_VIEW_SMALLICON},
        {"a double click is OK", 1, 0, 0, doubleClick, 10040, 32, LV_VIEW_ICON},
    };
    CPointIcons icons;
    for (const Case& c : cases) {
        CIconSettingDlg dialog;
        dialog.m_pIconCache = icons.Get();
        WhileModal({[&](QWidget* window) {
            CListCtrl& list = dialog.GetIconList();
            auto* sizes = Find<QComboBox>(window, CIconSettingDlg::IDC_SIZE);
            ASSERT_EQ(sizes->count(), 2);
            EXPECT_EQ(sizes->currentIndex(), 0);
            sizes->setCurrentIndex(c.sizeLine);
            // setCurrentIndex does not send activated, which Qt keeps for a choice by the user, so
            // the signal is sent by hand for the dialog to see the change.
            emit sizes->activated(c.sizeLine);
            EXPECT_EQ(list.GetView(), c.view) << c.what;
            ClickTab(dialog, c.tab);
            if (c.icon >= 0)
                ClickAt(IconViewport(list), IconPoint(list, c.icon));
            // The double click has to close the dialog by itself: the steps return without
            // pressing OK, so the IDOK expected below can come from nothing else.
            if (c.way == doubleClick) {
                SendMouse(IconViewport(list), QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton,
                          IconPoint(list, c.icon));
                return;
            }
            Click(window, IDOK);
        }});
        EXPECT_EQ(dialog.DoModal(), IDOK) << c.what;
        EXPECT_EQ(dialog.m_nIconId, c.id) << c.what;
        EXPECT_EQ(dialog.m_nIconSize, c.size) << c.what;
    }
}

TEST(IconSettingDlg, AnIconTheCacheLacksLeavesTheOthersTheirOwnImages)
{
    CPointIcons all;
    CPointIcons lacking(10020);
    CIconSettingDlg dialog;
    dialog.m_pIconCache = lacking.Get();
    WhileModal({[&](QWidget* window) {
        CListCtrl& list = dialog.GetIconList();
        for (const int side : {32, 16}) {
            // Both image lists are checked, as the dialog switches between them with the size: the
            // normal one holds the 32 pixel images, the small one the 16 pixel ones.
            CImageList* images = list.GetImageList(side == 32 ? LVSIL_NORMAL : LVSIL_SMALL);
            ASSERT_NE(images, nullptr);
            // The cache holds five icons but the list six images: the missing one keeps a blank
            // place at index 1. Without it, icons 2 to 5 would each show their neighbour's image.
            ASSERT_EQ(images->GetImageCount(), 6) << "one image for each icon";
            for (int n = 0; n < 6; ++n) {
                // ExtractIcon makes a new icon that the caller must destroy. The picture is copied
                // out first, and the QImage copy outlives the handle.
                const HICON shown = images->ExtractIcon(n);
                const QImage picture = *platform::gdi::GetIconImage(shown);
                DestroyIcon(shown);
                const CIconRecord* own = all.Get()->GetBestIcon(kPointIcons[static_cast<size_t>(n)], side, side);
                ASSERT_NE(own, nullptr);
                // Both sides are brought to ARGB32 before comparing, because QImage treats images
                // of different formats as unequal.
                const QImage expected = platform::gdi::GetIconImage(own->m_hIcon)->convertToFormat(QImage::Format_ARGB32);
                if (n == 1)
                    EXPECT_EQ(qAlpha(picture.pixel(side / 2, side / 2)), 0) << "blank where the cache has none";
                else
                    EXPECT_EQ(picture.convertToFormat(QImage::Format_ARGB32), expected) << "icon " << n << " at " << side;
            }
        }
        Click(window, IDCANCEL);
    }});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

} // namespace
