// Every command of the program as a person reaches it, on the sample
// atlas: the census of the command maps against the menus, bars and keys,
// and the commands of the menu rows and keys carried out through them.

#include "sampleprogramtest.h"

#include "app/menuuser.h"

#include "app/overlays/mapshape.h"
#include "app/overlays/measuredlg.h"
#include "app/points/custompointfile.h"
#include "app/points/bookmarkeditdlg.h"
#include "app/points/bookmarklist.h"
#include "app/points/figlistdlg.h"
#include "app/points/oldpointimport.h"
#include "app/points/pointregisterdlg.h"
#include "app/export/cutoutdlg.h"
#include "app/search/geodictionarydlg.h"
#include "app/shell/addondialogs.h"
#include "app/shell/doccutouthost.h"
#include "app/shell/navigationdlgs.h"
#include "app/shell/contextmenus.h"
#include "app/shell/hlinkdlgs.h"
#include "app/shell/mainmenu.h"
#include "app/shell/resourceids.h"
#include "app/shell/searchbars.h"
#include "foundation/arcmsec.h"
#include "foundation/environsettings.h"
#include "platform/text/cp932.h"
#include "platform/win/commandids.h"
#include "platform/win/filedialog.h"
#include "platform/win/messagebox.h"
#include "platform/win/toolbar.h"
#include "support/dialogdriver.h"
#include "support/menuchooser.h"
#include "support/persontext.h"
#include "support/scopedenvironment.h"
#include "support/tempfolder.h"
#include "support/sampleatlas.h"
#include "support/scopedenvironment.h"
#include "support/tempfolder.h"
#include "support/winsupport.h"
#include "support/widgetinput.h"

#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace programtest;

// Commands a person reaches through menus that are made from data while
// the program runs, each range with what fills it.
struct DynamicRange {
    UINT first;
    UINT last;
    const char* filledBy;
};
const DynamicRange kDynamicMenus[] = {
    {40940, 40959, "the map control's areas and the user's areas (地域)"},
    {40960, 40980 - 1, "the area's layers (地図階層, the hierarchy bar and the location map's menu)"},
    {40980, 40990, "the map control's palettes (地図の色)"},
    {41000, 41019, "the layers at a right click (menu 132)"},
    {41080, 41099, "the layer bar's buttons, one a layer of the area"},
    {41120, 41140, "the page bookmarks"},
    {41200, 41249, "the links of an internet data master (menu 347)"},
    {41250, 41269, "the areas at a right click (menu 132)"},
    {41270, 41299, "the internet data genres"},
    {41300, 41320, "the information channel's buttons"},
    {41560, 41600, "the region's internet information items (情報)"},
    {42200, 42712, "the bookmarks and their folders (ブックマーク)"},
    {42713, 42728, "the add-on scripts"},
    {ID_FILE_MRU_FILE1 + 1, ID_FILE_MRU_FILE16, "the recent files after the first (ファイル)"},
    {ID_ADDON_EDIT, ID_ADDON_EDIT, "the add-on menu's editing row, while there are scripts"},
};

// Commands whose rows and buttons go with the service they need, and a
// command this edition leaves empty.
const std::map<UINT, const char*> kRemovedWithTheirService = {
    {32850, "the handheld export, without the handheld link"},
    {ID_INTERNET_SEARCH, "the internet search dialog, which this edition does not have"},
};

// Rows of menus that the objects on the map make for themselves.
const std::map<UINT, const char*> kObjectMenus = {
    {32876, "an interchange mark's menu: 出発"},
    {32877, "an interchange mark's menu: 到着"},
    {32879, "the search result list's menu: copy as a hyperlink"},
    {32881, "the search result list's menu: 検索文字削除"},
};

// Commands the program only sends to itself.
const std::map<UINT, const char*> kSentByTheProgram = {
    {ID_FILE_NEW, "the shell command at the start"},
    {ID_FILE_PRINT, "posted by the print settings sheet"},
    {ID_FILE_PRINT_PREVIEW, "posted by the print settings sheet"},
    {ID_FILE_PRINT_DIRECT, "the framework's print without its dialog"},
    {32840, "the print preview asks for the settings sheet again"},
};

void CollectMenu(CMenu* menu, std::set<UINT>& ids)
{
    for (int i = 0; menu && i < menu->GetMenuItemCount(); ++i) {
        if (CMenu* sub = menu->GetSubMenu(i))
            CollectMenu(sub, ids);
        else if (const UINT id = menu->GetMenuItemID(i); id != 0 && id != 0xFFFFFFFF)
            ids.insert(id);
    }
}

// The controls of a bar that carry a command: tool-bar buttons, and the
// buttons of a dialog bar (their identifiers are their object names).
void CollectBar(CControlBar* bar, std::set<UINT>& ids)
{
    if (auto* tools = dynamic_cast<CToolBar*>(bar))
        for (int i = 0; i < tools->GetCount(); ++i)
            if (const UINT id = tools->GetItemID(i); id != 0)
                ids.insert(id);
    if (QWidget* widget = bar->GetWidget())
        for (const QAbstractButton* button : widget->findChildren<QAbstractButton*>()) {
            bool number = false;
            const UINT id = button->objectName().toUInt(&number);
            if (number && id != 0)
                ids.insert(id);
        }
}

std::set<UINT> HandledCommands(CCmdTarget* target)
{
    std::set<UINT> ids;
    for (UINT id = 1; id <= 0xFFFF; ++id) {
        AFX_CMDHANDLERINFO info;
        if (target->OnCmdMsg(id, CN_COMMAND, nullptr, &info))
            ids.insert(id);
    }
    return ids;
}

bool Dynamic(UINT id)
{
    return std::any_of(std::begin(kDynamicMenus), std::end(kDynamicMenus),
                       [id](const DynamicRange& range) { return id >= range.first && id <= range.last; });
}

std::string Listed(const std::set<UINT>& ids)
{
    std::string text;
    for (const UINT id : ids)
        text += std::to_string(id) + " ";
    return text;
}

// Each command that the frame, its view and document, the application or
// the location map carry out has a way for a person to send it; only the
// named lists stand aside.
TEST_F(SampleProgramTest, EveryHandledCommandHasAUserPath)
{
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    ASSERT_TRUE(ChooseMenuRow(m_frame, 32799)) << "the location map opens";
    ASSERT_NE(m_frame->m_wndSubWindow.GetSafeHwnd(), 0u);

    std::set<UINT> paths;
    CollectMenu(m_frame->GetMenu(), paths);
    CollectMenu(m_frame->m_wndSubWindow.GetMenu(), paths);
    for (const UINT resource : {kMapContextMenu, kSingleLinkMenu, kLinksMenu, 133u, 149u, 151u}) {
        CMenu menu;
        EXPECT_TRUE(LoadContextMenu(menu, resource)) << "menu " << resource;
        CollectMenu(&menu, paths);
    }
    for (CControlBar* bar : m_frame->GetControlBars())
        CollectBar(bar, paths);
    for (const CAccelKey& key : MainAccelerators())
        paths.insert(key.nID);

    std::set<UINT> handled = HandledCommands(m_frame);
    for (const UINT id : HandledCommands(&m_frame->m_wndSubWindow))
        handled.insert(id);
    std::set<UINT> unreached;
    for (const UINT id : handled) {
        if (!paths.count(id) && !Dynamic(id) && !kObjectMenus.count(id) && !kSentByTheProgram.count(id) &&
            !kRemovedWithTheirService.count(id))
            unreached.insert(id);
    }
    EXPECT_TRUE(unreached.empty()) << "handled, but no person can send: " << Listed(unreached);
    for (const auto& [id, why] : kSentByTheProgram)
        EXPECT_TRUE(handled.count(id)) << id << " (" << why << ") is handled no more";
}

// The commands that the program's command tables name, by the window
// that carries them out; a range is one row of a table.
enum class Carrier { Program, PointWindow, BookmarkWindow };
struct TableCommand {
    UINT first;
    UINT last;
    Carrier carrier;
    const char* what;
};
const TableCommand kTableCommands[] = {
    // The application.
    {ID_APP_ABOUT, ID_APP_ABOUT, Carrier::Program, "バージョン情報"},
    {ID_FILE_OPEN, ID_FILE_OPEN, Carrier::Program, "写真を開く"},
    {ID_FILE_NEW, ID_FILE_NEW, Carrier::Program, "new document"},
    {ID_FILE_PRINT_SETUP, ID_FILE_PRINT_SETUP, Carrier::Program, "印刷設定"},
    // The main frame's menu items and message map.
    {40940, 40959, Carrier::Program, "areas"},
    {40980, 40990, Carrier::Program, "map colours"},
    {42198, 42198, Carrier::Program, "hide the bookmark shown"},
    {42199, 42199, Carrier::Program, "ﾌﾞｯｸﾏｰｸの編集"},
    {42200, 42456, Carrier::Program, "bookmarks"},
    {42457, 42711, Carrier::Program, "bookmark folders"},
    {42713, 42728, Carrier::Program, "add-on scripts"},
    {42729, 42729, Carrier::Program, "add-on scripts' editing"},
    {32778, 32778, Carrier::Program, "ﾒｯｾｰｼﾞﾎﾞｯｸｽの表示/非表示"},
    {32770, 32770, Carrier::Program, "several instances"},
    {32777, 32777, Carrier::Program, "hierarchy bar"},
    {ID_VIEW_TOOLBAR, ID_VIEW_TOOLBAR, Carrier::Program, "icon bar"},
    {32856, 32856, Carrier::Program, "search bar"},
    {32858, 32858, Carrier::Program, "info bar"},
    {32891, 32891, Carrier::Program, "情報ﾁｬﾝﾈﾙの表示/非表示"},
    {41113, 41113, Carrier::Program, "距離/面積/方位の測定"},
    {32793, 32793, Carrier::Program, "ｽｹｰﾙﾙｰﾗｰの表示/非表示"},
    {41117, 41117, Carrier::Program, "ｸﾘｯﾌﾟﾎﾞｰﾄﾞからの住所検索"},
    {32782, 32782, Carrier::Program, "位置図の枠を表示/非表示"},
    {32784, 32784, Carrier::Program, "位置図と地図面を連動"},
    {32799, 32799, Carrier::Program, "位置図の表示/非表示"},
    {32812, 32812, Carrier::Program, "指定した領域の図面ﾃﾞｰﾀを切出す"},
    {800, 800, Carrier::Program, "図形登録"},
    {32820, 32820, Carrier::Program, "clipboard program"},
    {32848, 32848, Carrier::Program, "map-server wizard"},
    {32807, 32807, Carrier::Program, "the program's web page"},
    {32825, 32825, Carrier::Program, "ﾊｲﾊﾟｰﾘﾝｸ文字の設定"},
    {32844, 32844, Carrier::Program, "ﾃﾞｨｽﾌﾟﾚｲ画面の物理ｻｲｽﾞ設定"},
    {32849, 32849, Carrier::Program, "region switch"},
    {32859, 32859, Carrier::Program, "ﾀﾞﾌﾞﾙｸﾘｯｸした位置を画面の中央に移動する"},
    {32872, 32872, Carrier::Program, "緯度経度指定ﾀﾞｲｱﾛｸﾞを表示"},
    {32873, 32873, Carrier::Program, "highway tolls"},
    {32850, 32850, Carrier::Program, "ｻﾞｳﾙｽへ切り出し図面を送信します"},
    {32892, 32892, Carrier::Program, "add-on settings"},
    {32901, 32901, Carrier::Program, "電話番号ﾃﾞｰﾀを更新します"},
    {ID_HELP_INDEX, ID_HELP_INDEX, Carrier::Program, "help"},
    {ID_HELP_FINDER, ID_HELP_FINDER, Carrier::Program, "help"},
    {ID_DEFAULT_HELP, ID_DEFAULT_HELP, Carrier::Program, "help"},
    {ID_CONTEXT_HELP, ID_CONTEXT_HELP, Carrier::Program, "help"},
    {1016, 1016, Carrier::Program, "the message bar's mode button"},
    {1223, 1223, Carrier::Program, "the message bar's second button"},
    // GPS.
    {32785, 32786, Carrier::Program, "ＧＰＳ開始, ＧＰＳ終了"},
    {32810, 32810, Carrier::Program, "GPSﾓｰﾄﾞで現在位置を表示"},
    {32797, 32797, Carrier::Program, "ＧＰＳ実行時詳細画面表示"},
    {32841, 32841, Carrier::Program, "ＧＰＳﾄﾞﾗｲﾊﾞ選択"},
    {32890, 32890, Carrier::Program, "GPS display settings"},
    // Copy and paste.
    {ID_EDIT_COPY, ID_EDIT_COPY, Carrier::Program, "ｺﾋﾟｰ"},
    {32790, 32790, Carrier::Program, "paste hyperlink"},
    {32879, 32879, Carrier::Program, "copy a search result as a hyperlink"},
    // Scale, layers and history.
    {40960, 40979, Carrier::Program, "layers"},
    {41080, 41099, Carrier::Program, "layer bar"},
    {41000, 41019, Carrier::Program, "layers at a right click"},
    {41250, 41269, Carrier::Program, "areas at a right click"},
    {41120, 41140, Carrier::Program, "map hierarchy"},
    {32783, 32783, Carrier::Program, "display magnification"},
    {32847, 32847, Carrier::Program, "detail frame"},
    {32874, 32875, Carrier::Program, "Back, Forward"},
    // Points, figures, tolls, internet data.
    {32830, 32830, Carrier::Program, "ﾎﾟｲﾝﾄ/ﾊｲﾊﾟｰﾘﾝｸﾃﾞｰﾀの登録(新規)"},
    {32798, 32798, Carrier::Program, "ﾎﾟｲﾝﾄ/ﾊｲﾊﾟｰﾘﾝｸﾃﾞｰﾀの登録(ﾌｧｲﾙを開く)"},
    {32832, 32833, Carrier::Program, "線/面の登録"},
    {32876, 32877, Carrier::Program, "出発IC, 到着IC"},
    {102, 102, Carrier::Program, "ｲﾝﾀｰﾈｯﾄ情報を地図上に表示"},
    {32796, 32796, Carrier::Program, "ｲﾝﾀｰﾈｯﾄに接続"},
    {41200, 41249, Carrier::Program, "links of an internet data master"},
    {41270, 41289, Carrier::Program, "internet data genres"},
    {41816, 41816, Carrier::Program, "非表示"},
    {41561, 41569, Carrier::Program, "internet information items, one a row of their table"},
    {41301, 41310, Carrier::Program, "internet information bar: the items, then the tolls"},
    {32845, 32845, Carrier::Program, "地理情報事典ﾀﾞｲｱﾛｸﾞを表示"},
    {32882, 32882, Carrier::Program, "ﾓﾃﾞﾑの設定を行います"},
    // The view.
    {32791, 32791, Carrier::Program, "ｺﾋﾟｰ/印刷のための領域指定開始"},
    {32776, 32776, Carrier::Program, "位置図をこの場所に移動"},
    {32895, 32895, Carrier::Program, "ｾﾝﾀﾘﾝｸﾞ"},
    {32792, 32792, Carrier::Program, "印刷"},
    {32840, 32840, Carrier::Program, "print settings again"},
    {ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, Carrier::Program, "print, direct print"},
    {ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_PREVIEW, Carrier::Program, "ﾌﾙｽｸﾘｰﾝで表示"},
    // Scripts and search.
    {32771, 32775, Carrier::Program, "map-server scripts"},
    {ID_FILE_SAVE_AS, ID_FILE_SAVE_AS, Carrier::Program, "作業中のﾌｧｲﾙに名前を付けて保存"},
    {41115, 41115, Carrier::Program, "検索開始"},
    {32855, 32855, Carrier::Program, "検索条件設定"},
    {41116, 41116, Carrier::Program, "住所から検索"},
    {41111, 41111, Carrier::Program, "ｲﾝﾀｰﾈｯﾄ検索ﾀﾞｲｱﾛｸﾞを表示"},
    {32881, 32881, Carrier::Program, "検索文字削除 (results)"},
    {41100, 41100, Carrier::Program, "検索文字削除 (search text)"},
    {41112, 41112, Carrier::Program, "clear the marked point"},
    {32795, 32795, Carrier::Program, "対象文字をｺﾋﾟｰ"},
    // The windows' own menus.
    {32893, 32894, Carrier::PointWindow, "新規作成, 開く"},
    {32800, 32800, Carrier::PointWindow, "上書き保存"},
    {32839, 32839, Carrier::PointWindow, "名前を付けて保存"},
    {32842, 32842, Carrier::PointWindow, "閉じる"},
    {32890, 32890, Carrier::BookmarkWindow, "表示"},
    {42198, 42198, Carrier::BookmarkWindow, "表示中のﾌﾞｯｸﾏｰｸを隠す"},
    {32886, 32889, Carrier::BookmarkWindow, "名前の変更, 削除, 新しいﾌｫﾙﾀﾞ, 終了"},
};

// What the tables name without a command for a person to send.
const std::map<UINT, const char*> kTableCommandsLeftOut = {
    {57856, "ｵﾌﾞｼﾞｪｸﾄの作成と貼り付け: does nothing"},
    {32768, "ends in-place editing of an object embedded in the map window, which holds none"},
    {32769, "ends in-place editing of the map embedded in another program, which the program is not"},
};

// The Parts' side of the census: each command a table names is carried
// out, and a person can send it.
TEST_F(SampleProgramTest, EveryTableCommandIsHandledAndHasAUserPath)
{
    const std::string ini = m_machine->Read("C:\\KIV\\Kiv.ini");
    m_machine->Write("C:\\KIV\\Kiv.ini", ini.substr(0, ini.find("[environ]") + 9) +
                                              "\r\nbookmarkfile=C:\\KIV\\Bookmark.txt" +
                                              ini.substr(ini.find("[environ]") + 9));
    m_machine->Write("C:\\KIV\\Bookmark.txt", "Vistrano98 Bookmark File\n\n{\n\tFOLDERNAME:Main\n}\n");
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    ASSERT_TRUE(ChooseMenuRow(m_frame, 32799)) << "the location map opens";
    ASSERT_TRUE(ChooseMenuRow(m_frame, ID_POINTS_NEW)) << "the point registration window opens";
    ASSERT_NE(m_frame->m_pPointRegisterDlg, nullptr);
    ASSERT_TRUE(ChooseMenuRow(m_frame, ID_BOOKMARK_EDIT)) << "the bookmark editing window opens";
    CBookmarkEditDlg* bookmarkWindow = m_doc->GetBookmarks()->GetEditDialog();
    ASSERT_NE(bookmarkWindow, nullptr);

    std::set<UINT> programPaths;
    CollectMenu(m_frame->GetMenu(), programPaths);
    CollectMenu(m_frame->m_wndSubWindow.GetMenu(), programPaths);
    for (const UINT resource : {kMapContextMenu, kSingleLinkMenu, kLinksMenu, 133u, 149u, 151u}) {
        CMenu menu;
        EXPECT_TRUE(LoadContextMenu(menu, resource)) << "menu " << resource;
        CollectMenu(&menu, programPaths);
    }
    for (CControlBar* bar : m_frame->GetControlBars())
        CollectBar(bar, programPaths);
    for (const CAccelKey& key : MainAccelerators())
        programPaths.insert(key.nID);

    std::set<UINT> programHandled = HandledCommands(m_frame);
    for (const UINT id : HandledCommands(&m_frame->m_wndSubWindow))
        programHandled.insert(id);
    const std::set<UINT> pointHandled = HandledCommands(m_frame->m_pPointRegisterDlg.get());
    const std::set<UINT> bookmarkHandled = HandledCommands(bookmarkWindow);

    std::set<UINT> unhandled, unreached;
    for (const TableCommand& row : kTableCommands) {
        for (UINT id = row.first; id <= row.last; ++id) {
            if (kTableCommandsLeftOut.count(id))
                continue;
            bool handled = false, reached = false;
            switch (row.carrier) {
            case Carrier::Program:
                handled = programHandled.count(id) > 0;
                reached = programPaths.count(id) || Dynamic(id) || kObjectMenus.count(id) ||
                          kSentByTheProgram.count(id) || kRemovedWithTheirService.count(id);
                break;
            case Carrier::PointWindow:
                handled = pointHandled.count(id) > 0;
                reached = MenuRow(m_frame->m_pPointRegisterDlg.get(), id) != nullptr;
                break;
            case Carrier::BookmarkWindow:
                handled = bookmarkHandled.count(id) > 0;
                reached = MenuRow(bookmarkWindow, id) != nullptr;
                break;
            }
            if (!handled)
                unhandled.insert(id);
            else if (!reached)
                unreached.insert(id);
        }
    }
    EXPECT_TRUE(unhandled.empty()) << "named by a command table, carried out by nothing: " << Listed(unhandled);
    EXPECT_TRUE(unreached.empty()) << "carried out, but no person can send: " << Listed(unreached);
    for (const auto& [id, why] : kTableCommandsLeftOut)
        EXPECT_FALSE(programHandled.count(id)) << id << " (" << why << ") is handled now: take it off the list";
}

// Takes the URLs the desktop hands it.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> m_urls;
public slots:
    void Catch(const QUrl& url) { m_urls << url; }
};

// The program on the sample atlas at Tokyo Station, with the shipped help
// page and the program's own page installed as the sample's environment
// names them, its message boxes and file dialogs answered and noted.
class PersonTest : public SampleProgramTest {
protected:
    void SetUp() override
    {
        for (const char* name : {"vstrn98.html", "vstrn98-home.html"}) {
            std::ifstream page(std::string(KIV_SAMPLE_DIR "/../../resources/vstrn98/help/") + name, std::ios::binary);
            m_machine->Write(std::string("C:\\KIV\\") + name, std::string(std::istreambuf_iterator<char>(page), {}));
        }
        // "environ" is the file's last section.
        m_machine->Write("C:\\KIV\\Kiv.ini", m_machine->Read("C:\\KIV\\Kiv.ini") + "helpfile=C:\\KIV\\vstrn98.html\r\n");
        ASSERT_TRUE(Start(m_run));
        ASSERT_TRUE(Map().MoveTo(Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude), lmNoChange, 150000));
        Map().UpdateWindow();
        ASSERT_TRUE(m_boxes.empty()) << "the start tells nothing";
        SetFileDialogAnswerer([this](const CFileDialogRequest& request, CString&) {
            m_fileDialogs.push_back(platform::text::Cp932ToUtf8(request.title.view()) + "|" + request.filter);
            return IDCANCEL;
        });
    }
    void TearDown() override
    {
        SetFileDialogAnswerer(nullptr);
    }

    static bool HyperlinkOnClipboard()
    {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data && data->hasFormat("application/x-kiv-hyperlink");
    }
    // The title of the modal dialog that the command's row, or the key,
    // shows; the dialog is then closed.
    // The step runs in the next modal dialog once it shows; the step must
    // end it.
    static void OnNextModal(std::function<void(QWidget*)> step)
    {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, step = std::move(step)] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                poll->stop();
                poll->deleteLater();
                step(dialog);
            }
        });
        poll->start(10);
    }
    static void CloseNextModal(std::string& title)
    {
        OnNextModal([&title](QWidget* dialog) {
            title = dialog->windowTitle().toStdString();
            dialog->close();
        });
    }
    std::string TitleOfModalFromRow(UINT nID)
    {
        std::string title;
        QAction* row = MenuRow(m_frame, nID);
        EXPECT_TRUE(row && row->isEnabled()) << nID;
        if (!row || !row->isEnabled())
            return title;
        CloseNextModal(title);
        row->trigger();
        QCoreApplication::sendPostedEvents();
        return title;
    }
    std::string TitleOfModalFromKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        std::string title;
        m_frame->GetWidget()->activateWindow();
        QCoreApplication::processEvents();
        CloseNextModal(title);
        QTest::keyClick(m_frame->GetWidget()->windowHandle(), key, modifiers);
        return title;
    }

    // The commands of the menu a right click at the pixel shows, the one
    // given chosen (kNone: the menu closed).
    static constexpr UINT kNone = 0xFFFF;
    std::vector<UINT> RightClickMenu(POINT at, UINT choose) const
    {
        std::vector<wintest::MenuItem> shown;
        wintest::ChooseWhenShown(choose, shown);
        Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPoint(at.x, at.y));
        Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, QPoint(at.x, at.y));
        QCoreApplication::sendPostedEvents();
        std::vector<UINT> ids;
        for (const wintest::MenuItem& item : shown)
            if (item.id != 0)
                ids.push_back(item.id);
        return ids;
    }
    static bool Has(const std::vector<UINT>& ids, UINT id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

    wintest::MessageBoxRecorder m_recorder;
    const std::vector<std::string>& m_boxes = m_recorder.Texts();
    ProgramRun m_run;
    std::vector<std::string> m_fileDialogs;
};

// The commands that had no row or key before, each reached as a person
// reaches it, by its menu row and by its key where it has one, and what
// each does.
TEST_F(PersonTest, MenuRowsAndKeysCarryOutTheirCommands)
{
    const CLatLong station(kTokyoStation.latitude, kTokyoStation.longitude);
    struct Case {
        const char* what;
        std::function<bool()> reach;
        std::function<void()> before;
        std::function<void()> check;
    };
    const auto row = [this](UINT nID) { return [this, nID] { return ChooseMenuRow(m_frame, nID); }; };
    const auto key = [this](Qt::Key k, Qt::KeyboardModifiers modifiers) {
        return [this, k, modifiers] {
            PressKey(m_frame, k, modifiers);
            return true;
        };
    };
    const auto markAndClear = [this, station] {
        m_doc->SetMarkPosition(TRUE, &station);
        QGuiApplication::clipboard()->clear();
    };
    const auto copied = [] { EXPECT_TRUE(HyperlinkOnClipboard()) << "the marked place as a hyperlink"; };
    const auto noMark = [this] {
        m_doc->SetMarkPosition(FALSE, nullptr);
        m_recorder.Clear();
    };
    const auto askedForMark = [this] {
        EXPECT_EQ(m_boxes, std::vector<std::string>{"先に地図上での場所を指定してください"});
    };
    const auto noFileDialog = [this] { m_fileDialogs.clear(); };
    const auto photoAsked = [this] {
        ASSERT_EQ(m_fileDialogs.size(), 1u);
        EXPECT_NE(m_fileDialogs[0].find("*.jpg"), std::string::npos) << m_fileDialogs[0];
    };
    const Case cases[] = {
        {"編集 > ｺﾋﾟｰ", row(ID_EDIT_COPY), markAndClear, copied},
        {"Ctrl+C", key(Qt::Key_C, Qt::ControlModifier), markAndClear, copied},
        {"編集 > 貼り付け", row(ID_PASTE_HYPERLINK), noMark, askedForMark},
        {"Ctrl+V", key(Qt::Key_V, Qt::ControlModifier), noMark, askedForMark},
        {"ファイル > 写真を開く", row(ID_FILE_OPEN), noFileDialog, photoAsked},
        {"Ctrl+O", key(Qt::Key_O, Qt::ControlModifier), noFileDialog, photoAsked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        ASSERT_TRUE(c.reach());
        QCoreApplication::sendPostedEvents();
        c.check();
    }
}

// The dialogs of the new rows, opened by them and by their keys.
TEST_F(PersonTest, RowsAndKeysOpenTheirDialogs)
{
    EXPECT_EQ(TitleOfModalFromRow(ID_HYPERLINK_TEXTS), "ﾊｲﾊﾟｰﾘﾝｸ(ﾀｰｹﾞｯﾄ)文字の設定");
    EXPECT_EQ(TitleOfModalFromRow(ID_ADDON_SETTING), "ｱﾄﾞｵﾝ ｽｸﾘﾌﾟﾄの設定");
    EXPECT_EQ(TitleOfModalFromRow(32792), "印刷設定");
    EXPECT_EQ(TitleOfModalFromKey(Qt::Key_P, Qt::ControlModifier), "印刷設定");

    // The texts typed into the hyperlink text dialog are kept.
    QAction* texts = MenuRow(m_frame, ID_HYPERLINK_TEXTS);
    ASSERT_NE(texts, nullptr);
    OnNextModal([](QWidget* dialog) {
        wintest::Find<QLineEdit>(dialog, CHlinkTextDlg::IDC_PASTE_TEXT)->setText(QString::fromUtf8("駅前"));
        wintest::Find<QLineEdit>(dialog, CHlinkTextDlg::IDC_MAP_LABEL)->setText(QString::fromUtf8("地図"));
        wintest::Click(dialog, IDOK);
        if (dialog->isVisible())
            dialog->close();
    });
    texts->trigger();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(m_boxes.empty()) << m_boxes.front();
    EXPECT_EQ(CEnvironSettings(AppIniFile()).m_strFriendlyName, CString(platform::text::Cp932Literal("駅前").c_str()));

    ASSERT_TRUE(ChooseMenuRow(m_frame, ID_GEO_DICTIONARY));
    ASSERT_NE(m_frame->m_pGeoDictionaryDlg, nullptr);
    EXPECT_TRUE(m_frame->m_pGeoDictionaryDlg->IsWindowVisible());
}

// A command its update handler disables is grayed on its row, and its key
// does nothing either: without a mark, selection, found place or chosen
// object there is nothing to copy.
TEST_F(PersonTest, AGrayedCommandsKeyDoesNothing)
{
    QGuiApplication::clipboard()->setText("kept");
    QAction* copy = MenuRow(m_frame, ID_EDIT_COPY);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isEnabled());
    PressKey(m_frame, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
    QAction* numbers = MenuRow(m_frame, ID_PHONE_NUMBERS);
    ASSERT_NE(numbers, nullptr);
    EXPECT_EQ(numbers->isEnabled(), m_doc->m_nPhoneChangeArea != 0);
}

// Alt+Left and Alt+Right step through the places the map showed; the
// map keeps its own keys while it has the focus.
TEST_F(PersonTest, HistoryKeysAndTheMapsOwnKeys)
{
    CRect client;
    Map().GetClientRect(&client);
    const POINT centre{client.Width() / 2, client.Height() / 2};
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(200, 150));
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(260, 190));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(300, 230));
    Map().UpdateWindow();
    QCoreApplication::sendPostedEvents();
    const POINT second = GroundAt(centre);
    ASSERT_TRUE(MenuRow(m_frame, 32874) && MenuRow(m_frame, 32874)->isEnabled()) << "a place to go back to";
    const auto near = [this, centre](POINT ground) {
        const POINT pixel = PixelOf(ground);
        return std::abs(pixel.x - centre.x) <= 3 && std::abs(pixel.y - centre.y) <= 3;
    };
    PressKey(m_frame, Qt::Key_Left, Qt::AltModifier);
    Map().UpdateWindow();
    EXPECT_FALSE(near(second)) << "back";
    PressKey(m_frame, Qt::Key_Right, Qt::AltModifier);
    Map().UpdateWindow();
    EXPECT_TRUE(near(second)) << "forward";

    Widget()->setFocus();
    const LONG scale = Map().GetLayerScale();
    PressKey(m_frame, Qt::Key_PageUp);
    EXPECT_NE(Map().GetLayerScale(), scale) << "Page Up is the map's";
    const POINT before = GroundAt(centre);
    PressKey(m_frame, Qt::Key_Right);
    EXPECT_NE(GroundAt(centre).y, before.y) << "the arrows scroll the map";
}

// Ctrl+F brings the search bar with its keyword box back when it was
// hidden; Ctrl+Q ends the program as its menu row does.
TEST_F(PersonTest, FindAndQuitKeys)
{
    m_frame->ShowControlBar(&m_frame->m_wndSearchBar, FALSE, FALSE);
    QCoreApplication::processEvents();
    PressKey(m_frame, Qt::Key_F, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_frame->m_wndSearchBar.IsVisible());

    PressKey(m_frame, Qt::Key_Q, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(m_run.m_app.m_pMainWnd, nullptr) << "the program ended";
}

// Each modeless dialog closed by its user opens again, visible, from its
// row: the user's way out (its cancel button, else the window's close
// box) and the next opening alike.
TEST_F(PersonTest, ModelessDialogsComeBack)
{
    struct Case {
        const char* what;
        UINT command;
        std::function<CWnd*()> dialog;
    };
    const Case cases[] = {
        {"緯度経度指定", 32872, [this] { return static_cast<CWnd*>(m_doc->m_pLatLongDlg.get()); }},
        {"距離/面積/方位の測定", 41113, [this] { return static_cast<CWnd*>(&m_frame->m_measureDlg); }},
        {"ﾎﾟｲﾝﾄの登録", ID_POINTS_NEW, [this] { return static_cast<CWnd*>(m_frame->m_pPointRegisterDlg.get()); }},
        {"線/面の登録", ID_FIGURES_NEW, [this] { return static_cast<CWnd*>(m_frame->m_pFigListDlg.get()); }},
        {"ﾍﾟｰｼﾞのﾌﾞｯｸﾏｰｸの追加", ID_PAGE_BOOKMARK_ADD, [this] { return static_cast<CWnd*>(&m_frame->m_dlgPageBookmarkAdd); }},
        {"ﾍﾟｰｼﾞのﾌﾞｯｸﾏｰｸの編集", ID_PAGE_BOOKMARK_EDIT,
         [this] { return static_cast<CWnd*>(&m_frame->m_dlgPageBookmarkEdit); }},
        {"地理情報事典", ID_GEO_DICTIONARY, [this] { return static_cast<CWnd*>(m_frame->m_pGeoDictionaryDlg.get()); }},
    };
    const auto shown = [](CWnd* window) { return window && window->GetSafeHwnd() && window->IsWindowVisible(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ChooseMenuRow(m_frame, c.command));
        ASSERT_TRUE(shown(c.dialog())) << "opened";
        QWidget* window = c.dialog()->GetWidget();
        auto* cancel = wintest::Find<QPushButton>(window, IDCANCEL);
        if (cancel && cancel->isVisible())
            cancel->click();
        else
            window->close();
        QCoreApplication::sendPostedEvents();
        EXPECT_FALSE(shown(c.dialog())) << "closed";
        ASSERT_TRUE(ChooseMenuRow(m_frame, c.command));
        EXPECT_TRUE(shown(c.dialog())) << "opened again";
        m_recorder.Clear();
    }
}

// A right click on one of the user's points shows the points' menu, whose
// copy puts the point on the clipboard as a hyperlink named by it; on the
// search text the search text's menu; elsewhere the map's menu.
TEST_F(PersonTest, RightClicksShowTheMenuOfWhatIsUnderTheMouse)
{
    const CLatLong station(kTokyoStation.latitude, kTokyoStation.longitude);
    const CLatLong east(kTokyoStation.latitude - 0.01, kTokyoStation.longitude + 0.02);
    CKivCustomPointFile* points = m_doc->GetUserPoints();
    ASSERT_NE(points, nullptr);
    points->Add(new CPointRecord(station, platform::text::Cp932Literal("丸の内").c_str(), 1, 0, "", "", ""));
    points->SetState(TRUE);
    m_doc->SetDispShape(std::make_unique<CMapShape>(east, CString(platform::text::Cp932Literal("検索語").c_str()), 1).get());
    Map().Invalidate();
    Map().UpdateWindow();
    // A pixel of the point's label, near its place.
    const POINT onPoint = PixelWhere(PixelOf(POINT{Msec(station.latitude), Msec(station.longitude)}),
                                     [&](CPoint at) { return points->HitTest(at, &Map()) != nullptr; });
    ASSERT_GE(onPoint.x, 0) << "the point is drawn near its place";
    const POINT onText = PixelWhere(PixelOf(POINT{Msec(east.latitude), Msec(east.longitude)}), [&](CPoint at) {
        return m_doc->m_pDispText->HitTestInWindow(at, &Map(), &Map()) != FALSE;
    });
    ASSERT_GE(onText.x, 0) << "the search text is drawn near its place";

    QGuiApplication::clipboard()->clear();
    const std::vector<UINT> pointMenu = RightClickMenu(onPoint, ID_COPY_TARGET);
    EXPECT_TRUE(Has(pointMenu, ID_COPY_TARGET) && Has(pointMenu, ID_CLEAR_MARKED_POINT)) << "menu 149";
    EXPECT_FALSE(Has(pointMenu, 32895)) << "not the map's menu";
    ASSERT_TRUE(HyperlinkOnClipboard());
    const QByteArray link = QGuiApplication::clipboard()->mimeData()->data("application/x-kiv-hyperlink");
    EXPECT_TRUE(link.contains(QByteArray("丸の内"))) << "named by the point";

    const std::vector<UINT> textMenu = RightClickMenu(onText, kNone);
    EXPECT_TRUE(Has(textMenu, ID_COPY_TARGET) && Has(textMenu, ID_DELETE_SEARCH_TEXT)) << "menu 133";
    EXPECT_FALSE(Has(textMenu, ID_CLEAR_MARKED_POINT));

    const std::vector<UINT> mapMenu = RightClickMenu(POINT{onPoint.x - 120, onPoint.y + 90}, kNone);
    EXPECT_TRUE(Has(mapMenu, 32895) && Has(mapMenu, 32776)) << "menu 132";
    EXPECT_FALSE(Has(mapMenu, ID_COPY_TARGET));

    // A click on the point chooses it: the copy key then copies it.
    QGuiApplication::clipboard()->clear();
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(onPoint.x, onPoint.y));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(onPoint.x, onPoint.y));
    PressKey(m_frame, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(HyperlinkOnClipboard());
}

// Pointing at a menu row or a tool button tells in the status bar what its
// command does; the idle text comes back when the pointer leaves or the
// menu closes. The search menu's rows, a button of the icon bar and a row
// of the map's own menu.
TEST_F(PersonTest, PointingAtARowOrAButtonTellsWhatItDoes)
{
    const auto pane = [this] { return platform::text::Cp932ToUtf8(m_frame->m_wndStatusBar.GetPaneText(0).view()); };
    EXPECT_EQ(pane(), "レディ");
    // A grayed row is passed over: with a keyword the search can start.
    auto* keyword = qobject_cast<QComboBox*>(m_frame->m_wndSearchBar.m_keywordCombo.GetWidget());
    ASSERT_NE(keyword, nullptr);
    keyword->lineEdit()->setText(QString::fromUtf8("東京"));

    QMenuBar* bar = static_cast<QMainWindow*>(m_frame->GetWidget())->menuBar();
    const QList<QAction*> titles = bar->actions();
    const auto title = std::find_if(titles.begin(), titles.end(),
                                    [](QAction* a) { return a->text() == QString::fromUtf8("検索(&S)"); });
    ASSERT_NE(title, titles.end());
    QMenu* search = (*title)->menu();
    wintest::SendMouse(bar, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton,
                       bar->actionGeometry(*title).center());
    ASSERT_TRUE(search->isVisible());
    const auto rowOf = [](QMenu* menu, UINT nID) {
        const QList<QAction*> rows = menu->actions();
        const auto row = std::find_if(rows.begin(), rows.end(), [nID](QAction* a) { return a->data().toUInt() == nID; });
        return row == rows.end() ? nullptr : *row;
    };
    struct RowCase {
        UINT nID;
        const char* prompt;
    };
    const RowCase rows[] = {
        {ID_SEARCH_START, "現在の条件で町大字名・施設名などの検索を開始します"},
        {41116, "住所から検索"},
        {ID_SEARCH_CONDITIONS, "検索条件設定ダイアログを開く"},
    };
    for (const RowCase& c : rows) {
        QAction* row = rowOf(search, c.nID);
        ASSERT_NE(row, nullptr) << c.nID;
        wintest::PointAtRow(search, row);
        EXPECT_EQ(pane(), c.prompt);
    }
    wintest::SendKey(search, Qt::Key_Escape);
    EXPECT_FALSE(search->isVisible());
    EXPECT_EQ(pane(), "レディ") << "the menu closed";

    auto* icons = qobject_cast<QToolBar*>(m_frame->m_wndIconBar.GetWidget());
    ASSERT_NE(icons, nullptr);
    QWidget* open = icons->widgetForAction(icons->actions().value(m_frame->m_wndIconBar.CommandToIndex(ID_FILE_OPEN)));
    ASSERT_NE(open, nullptr);
    wintest::PointerEnters(open);
    EXPECT_EQ(pane(), "写真を開きます") << "the part before the button's text";
    wintest::PointerLeaves(open);
    EXPECT_EQ(pane(), "レディ");

    std::string inMapMenu;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        if (QAction* row = rowOf(menu, 32895))
            wintest::PointAtRow(menu, row);
        inMapMenu = pane();
        menu->close();
    });
    const QPoint onMap(Widget()->width() / 2, Widget()->height() / 2);
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, onMap);
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, onMap);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(inMapMenu, "ｾﾝﾀﾘﾝｸﾞ") << "menu 132";
}

// A place the geographic dictionary shows among all its results is chosen
// by a click, and the copy key copies it as a hyperlink named by it; a
// right click on it shows the map's menu, as a place has none of its own.
TEST_F(PersonTest, AClickChoosesAPlaceTheDictionaryShows)
{
    ASSERT_TRUE(ChooseMenuRow(m_frame, ID_GEO_DICTIONARY));
    QWidget* window = m_frame->m_pGeoDictionaryDlg->GetWidget();
    wintest::Find<QRadioButton>(window, CGeoDictionaryDlg::IDC_KIND_FIRST + 2)->click();
    wintest::Find<QComboBox>(window, CGeoDictionaryDlg::IDC_WORD)->setEditText(QString::fromUtf8("横浜市西区"));
    wintest::Click(window, CGeoDictionaryDlg::IDC_SEARCH);
    wintest::Click(window, CGeoDictionaryDlg::IDC_SHOW);
    CKivOldPointImport* places = m_doc->m_pDictionaryHost->GetPlaces();
    ASSERT_TRUE(places && places->m_pSelected);
    const CLatLong ward = places->m_pSelected->GetPosition();
    // All the wards, as text, round the one the map went to.
    wintest::Find<QRadioButton>(window, CGeoDictionaryDlg::IDC_ALL)->click();
    wintest::Click(window, CGeoDictionaryDlg::IDC_SHOW);
    QCoreApplication::processEvents();
    Map().UpdateWindow();
    const POINT onPlace = PixelWhere(PixelOf(POINT{Msec(ward.latitude), Msec(ward.longitude)}),
                                     [&](CPoint at) { return places->HitTest(at, &Map()) != nullptr; });
    ASSERT_GE(onPlace.x, 0) << "a ward's name is drawn near its place";
    const auto* hit = dynamic_cast<CKivOldPoint*>(places->HitTest(CPoint(onPlace.x, onPlace.y), &Map()));
    ASSERT_NE(hit, nullptr);
    const std::string title = platform::text::Cp932ToUtf8(hit->GetTitle().view());

    const std::vector<UINT> menu = RightClickMenu(onPlace, kNone);
    EXPECT_TRUE(Has(menu, 32895)) << "the map's menu";
    EXPECT_FALSE(Has(menu, ID_COPY_TARGET));

    QGuiApplication::clipboard()->clear();
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(onPlace.x, onPlace.y));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(onPlace.x, onPlace.y));
    PressKey(m_frame, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(HyperlinkOnClipboard());
    const QByteArray link = QGuiApplication::clipboard()->mimeData()->data("application/x-kiv-hyperlink");
    EXPECT_TRUE(link.contains(QByteArray::fromStdString(title))) << "named by the place " << title;
}

// "ｾﾝﾀﾘﾝｸﾞ" on the map's menu centres the map where the menu was opened
// and records that place; the moves after it are recorded as before, and
// Back comes back to it.
TEST_F(PersonTest, CentringFromTheMapMenuIsRecordedAsAPlace)
{
    CRect client;
    Map().GetClientRect(&client);
    const POINT centre{client.Width() / 2, client.Height() / 2};
    const auto centredOn = [this, centre](POINT ground) {
        const POINT pixel = PixelOf(ground);
        return std::abs(pixel.x - centre.x) <= 3 && std::abs(pixel.y - centre.y) <= 3;
    };
    const POINT target = GroundAt(POINT{centre.x + 100, centre.y + 60});
    const int places = m_doc->GetHistory()->GetCount();

    RightClickMenu(POINT{centre.x + 100, centre.y + 60}, 32895);
    Map().UpdateWindow();
    EXPECT_TRUE(centredOn(target));
    EXPECT_EQ(m_doc->GetHistory()->GetCount(), places + 1) << "the centred place";

    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(200, 150));
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(260, 190));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(300, 230));
    Map().UpdateWindow();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(m_doc->GetHistory()->GetCount(), places + 2) << "a drag after it";

    PressKey(m_frame, Qt::Key_Left, Qt::AltModifier);
    Map().UpdateWindow();
    EXPECT_TRUE(centredOn(target)) << "back at the centred place";
}

// A step of the map's scroll bar paints the strip it brings in while the
// map scrolls, without the program's marks: they are drawn once it stands.
TEST_F(PersonTest, AMarkTheScrollBarBringsInIsDrawn)
{
    QScrollBar* bar = nullptr;
    for (QScrollBar* child : Widget()->findChildren<QScrollBar*>())
        if (child->orientation() == Qt::Horizontal && child->isVisible())
            bar = child;
    ASSERT_NE(bar, nullptr) << "the map shows its scroll bars";
    CRect client;
    Map().GetClientRect(&client);
    const POINT ground = GroundAt(POINT{client.Width() + 60, client.Height() / 2});
    m_doc->ShowViewMark(MsecToLatLong(ground.x, ground.y));
    Map().UpdateWindow();

    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    const POINT mark = PixelOf(ground);
    ASSERT_TRUE(client.PtInRect(mark)) << mark.x << " in " << client.Width();
    EXPECT_EQ(Map().GetBackingImage()->pixel(mark.x, mark.y), qRgb(0, 0, 255));
}

// The help keys and rows open the help page that the environment's
// "helpfile" names, with the desktop's opener; the row of the program's own
// page opens the page installed beside it. A page that cannot be shown is
// told in the person's words: where it should be on this machine, or that
// nothing here opens it.
TEST_F(PersonTest, HelpOpensTheHelpPage)
{
    const std::string help = m_machine->Native("C:\\KIV\\vstrn98.html");
    const std::string home = m_machine->Native("C:\\KIV\\vstrn98-home.html");
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "Catch");
    PressKey(m_frame, Qt::Key_F1);
    ASSERT_TRUE(ChooseMenuRow(m_frame, ID_HELP_INDEX));
    ASSERT_TRUE(ChooseMenuRow(m_frame, ID_PROGRAM_PAGE));
    ASSERT_EQ(catcher.m_urls.size(), 3u);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(catcher.m_urls[i].toLocalFile().toStdString(), help);
    EXPECT_EQ(catcher.m_urls[2].toLocalFile().toStdString(), home);
    EXPECT_TRUE(m_boxes.empty());

    std::filesystem::remove(home);
    ASSERT_TRUE(ChooseMenuRow(m_frame, ID_PROGRAM_PAGE));
    EXPECT_EQ(catcher.m_urls.size(), 3u);
    EXPECT_EQ(m_boxes, std::vector<std::string>{"ページ " + home + " が見つかりません。"});
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_TRUE(wintest::IsPersonText(m_boxes[0], {home}));

    // No opener on this machine: the page is there, and nothing takes it.
    QDesktopServices::unsetUrlHandler("file");
    m_recorder.Clear();
    {
        const TempFolder nothing;
        const ScopedEnvironment path("PATH", nothing.Path().string());
        PressKey(m_frame, Qt::Key_F1);
    }
    EXPECT_EQ(m_boxes, std::vector<std::string>{"ヘルプファイル " + help +
                                                " を開けません。\nこのコンピュータには、ファイルを開くデスクトップのプログラムがありません。"});
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_TRUE(wintest::IsPersonText(m_boxes[0], {help}));

    m_recorder.Clear();
    std::filesystem::remove(help);
    PressKey(m_frame, Qt::Key_F1);
    EXPECT_EQ(m_boxes, std::vector<std::string>{"ヘルプファイル " + help + " が見つかりません。"});
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_TRUE(wintest::IsPersonText(m_boxes[0], {help}));
}

// The map-server menu's row starts the clipboard program: the one the
// environment file's "kivclip" names, as an installed program's name or a
// stored path, else "kivclip" on PATH; a program that is not there is
// told.
TEST_F(PersonTest, TheClipboardProgramRowStartsTheProgram)
{
    TempFolder tools;
    const std::filesystem::path started = tools.Path() / "started";
    const auto install = [&](const std::filesystem::path& file, const char* name) {
        std::ofstream(file) << "#!/bin/sh\necho " << name << " >> '" << started.string() << "'\n";
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    };
    install(tools.Path() / "kivclip", "kivclip");
    install(tools.Path() / "myclip", "myclip");
    m_machine->Write("C:\\TOOLS\\clip", "");
    install(m_machine->Native("C:\\TOOLS\\clip"), "stored");
    const char* path = std::getenv("PATH");
    const ScopedEnvironment onPath("PATH", tools.Path().string() + ":" + (path ? path : "/usr/bin:/bin"));
    const std::string ini = m_machine->Read("C:\\KIV\\Kiv.ini");
    struct Case {
        const char* setting;  // a line of "environ"
        const char* started;
        std::string told;
    };
    // A stored path that leads nowhere is named as it lies on this machine.
    const Case cases[] = {
        {"", "kivclip", ""},
        {"\r\nkivclip=kivclip.exe", "kivclip", ""},
        {"\r\nkivclip=myclip", "myclip", ""},
        {"\r\nkivclip=C:\\TOOLS\\clip", "stored", ""},
        {"\r\nkivclip=noclip.exe", nullptr, "クリップボードプログラム noclip.exe を起動できません。"},
        {"\r\nkivclip=C:\\TOOLS\\nothere", nullptr,
         "クリップボードプログラム " + m_machine->Native("C:\\TOOLS\\nothere") + " を起動できません。"},
    };
    std::string lines;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        m_recorder.Clear();
        std::string settings = ini;
        settings.insert(settings.find("[environ]") + 9, c.setting);
        m_machine->Write("C:\\KIV\\Kiv.ini", settings);
        ASSERT_TRUE(ChooseMenuRow(m_frame, ID_CLIPBOARD_PROGRAM));
        if (c.started) {
            lines += std::string(c.started) + "\n";
            const auto read = [&] {
                std::ifstream in(started);
                return std::string(std::istreambuf_iterator<char>(in), {});
            };
            EXPECT_TRUE(wintest::PumpUntil([&] { return read() == lines; }, 30000))
                << "the program never started: " << read();
            EXPECT_EQ(m_boxes, std::vector<std::string>{});
        } else {
            EXPECT_EQ(m_boxes, std::vector<std::string>{c.told});
        }
    }
}

} // namespace

#include "userpaths_test.moc"
