// The cut-out dialog over a host of the test's own (which records every
// message the dialog shows and answers its questions): the checks of a
// cut-out in their order with their texts, a cut-out run from the dialog,
// a delete, and the index written when the dialog closes.

#include "app/export/cutoutdlg.h"
#include "app/export/kivdirselectdlg.h"

#include "foundation/kivbook.h"
#include "foundation/inifile.h"
#include "platform/files/atomicfile.h"
#include "platform/files/drives.h"
#include "platform/text/cp932.h"
#include "platform/win/filedialog.h"
#include "support/dialogdriver.h"
#include "support/listchoice.h"
#include "support/testbook.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::text::Cp932Literal;
using platform::text::Cp932ToUtf8;

class CFakeCutOutHost : public ICutOutDialogHost {
public:
    int GetAreaCount() const override { return static_cast<int>(areas.size()); }
    void GetAreaEntry(int n, CString& name, CString& folder) const override
    {
        name = areas[n].first;
        folder = areas[n].second;
    }
    const CString* GetAreaInfo() const override { return &areaInfo; }
    void RegisterArea(const char* name, const char* folder, const char*) override { areas.emplace_back(name, folder); }
    CString GetAreaCode() const override { return areaCode; }
    void ShowArea(const char* code) override { areaCode = code; }
    int CountAreas() const override { return controlAreas + GetAreaCount(); }
    BOOL IsAtlasArea(const char* code) const override { return CString(code).CompareNoCase(areaCode) == 0; }
    void GetSelection(LONG corners[4]) const override { std::copy(selection, selection + 4, corners); }
    void StartSelection() override {}
    void EndSelection() override { std::fill(selection, selection + 4, 0); }
    CKivBook* HoldBook(const char*) override { return book; }
    void ReleaseBook(const char*) override {}
    CString GetIndexFile() const override { return "C:\\KIV\\cut.lst"; }
    void RemoveArea(const char* name) override
    {
        std::erase_if(areas, [&](const auto& area) { return area.first == name; });
    }
    int ShowMessage(const char* caption, const char* text, UINT) override
    {
        shown.push_back((caption ? Cp932ToUtf8(caption) + ": " : std::string()) + Cp932ToUtf8(text));
        return answer;
    }
    void ShowProgress(const char* name) override { shown.push_back("progress: " + Cp932ToUtf8(name)); }
    void HideProgress() override { shown.push_back("progress gone"); }
    void SetCutOutDialog(CCutOutDialog* pDialog) override { open = pDialog; }

    std::vector<std::pair<CString, CString>> areas;
    CString areaInfo = "C:\\BOOK\\Kiv.ini";
    CString areaCode = "KIV900";
    int controlAreas = 1;
    LONG selection[4] = {};
    CKivBook* book = nullptr;
    std::vector<std::string> shown;
    int answer = IDYES;
    CCutOutDialog* open = nullptr;
};

class CutOutDialogTest : public ::testing::Test {
protected:
    CutOutDialogTest()
    {
        WriteTestBook(m_machine, "C:\\BOOK", "Tokyo", "Kiv.ini");
        m_machine.Write("C:\\KIV\\cut.lst", "");
        m_book = std::make_unique<CKivBook>(CINIFile("C:\\BOOK\\Kiv.ini"), nullptr);
        m_host.book = m_book.get();
        platform::files::testing::SetFreeSpace(1ULL << 40);
    }
    ~CutOutDialogTest() override
    {
        platform::files::testing::SetFreeSpace(std::nullopt);
        if (m_dialog.GetSafeHwnd())
            m_dialog.DestroyWindow();
    }
    // A rectangle over the book's one sheet.
    void SelectSheet()
    {
        const LONG corners[4] = {Msec(35.85), Msec(139.75), Msec(35.95), Msec(139.85)};
        std::copy(std::begin(corners), std::end(corners), m_host.selection);
    }
    static LONG Msec(double degrees) { return static_cast<LONG>(std::lround(degrees * 3600000)); }
    void Open()
    {
        ASSERT_TRUE(m_dialog.Create(nullptr));
        m_widget = m_dialog.GetWidget();
    }
    void Name(const std::string& utf8)
    {
        m_dialog.SetDlgItemText(CCutOutDialog::IDC_NAME, platform::text::Utf8ToCp932(utf8).c_str());
    }
    void Click(int id) { wintest::Click(m_widget, id); }
    std::string LastShown() const { return m_host.shown.empty() ? "" : m_host.shown.back(); }

    TestMachine m_machine;
    std::unique_ptr<CKivBook> m_book;
    CFakeCutOutHost m_host;
    CCutOutDialog m_dialog{m_host};
    QWidget* m_widget = nullptr;
};

TEST_F(CutOutDialogTest, TheChecksOfACutOutRunInOrderWithTheirTexts)
{
    SelectSheet();
    Open();
    m_host.areas = {{"Old", "C:\\CUT\\Old"}};
    struct Case {
        const char* what;
        std::string name;
        int controlAreas;
        bool area;
        std::string expect;
        const char* saveDir = "C:\\CUT";
    };
    const Case cases[] = {
        {"no name", "", 1, true, "切り出しエラー: 切り出し範囲の名称を入力してください。"},
        {"a separator", "a/b", 1, true, "切り出しエラー: 名称に使用できない文字が含まれています。"},
        {"dot dot", "..", 1, true, "切り出しエラー: 名称に使用できない文字が含まれています。"},
        {"a tab", "a\tb", 1, true, "切り出しエラー: 名称に使用できない文字が含まれています。"},
        {"a blank at the end", "New ", 1, true, "切り出しエラー: 名称に使用できない文字が含まれています。"},
        // The index could not keep the folder on its line.
        {"a line feed in the save directory", "New", 1, true,
         "切り出しエラー: 保存する場所「" + m_machine.Native("C:\\CUT\nNEW") + "」は名前に改行を含むため使用できません。",
         "C:\\CUT\nNEW"},
        {"the area menu full", "New", 19, true,
         "切り出しエラー: \n「領域」メニューの上限です。\nほかの領域を削除してから\n再度実行してください。"},
        {"no area", "New", 1, false, "切り出しエラー: 切り出し範囲を指定してください。"},
        {"a name taken in another case", "OLD", 1, true, "切り出しエラー: \n同一名称が存在します。\n異なる名称に変更してください。"},
        {"the map's own area code", "kiv900", 1, true,
         "切り出しエラー: \n「kiv900」は地図の領域コードです。\n異なる名称に変更してください。"},
    };
    for (const Case& c : cases) {
        m_host.shown.clear();
        m_dialog.m_state.m_strSaveDir = c.saveDir;
        // The map's areas are counted when its area changes; the view tells
        // of the rectangle, and the rectangle may go before the click.
        m_host.controlAreas = c.controlAreas;
        SelectSheet();
        m_dialog.OnAreaSelected();
        m_dialog.SendMessage(CCutOutDialog::WM_SELECTION_AREA, 0, 0);
        if (!c.area)
            std::fill(std::begin(m_host.selection), std::end(m_host.selection), 0);
        Name(c.name);
        Click(CCutOutDialog::IDC_CUT);
        ASSERT_EQ(m_host.shown.size(), 1u) << c.what;
        EXPECT_EQ(LastShown(), c.expect) << c.what;
    }
    EXPECT_EQ(m_host.areas.size(), 1u) << "nothing was cut";
    EXPECT_FALSE(m_machine.Exists("C:\\CUT")) << "nothing was written";
}

// The name proposed is one above the highest number however many digits it
// has: a number past what a machine word holds neither wraps to a negative
// one nor stays at the largest (which would name an area already there).
TEST_F(CutOutDialogTest, TheProposedNameCountsOnPastTheLargestNumber)
{
    struct NameCase {
        std::vector<const char*> areas;
        const char* proposed;
    };
    const NameCase cases[] = {
        {{"切り出し9223372036854775807"}, "切り出し9223372036854775808"},
        {{"切り出し99999999999999999999", "切り出し7"}, "切り出し100000000000000000000"},
        {{"切り出し0099", "切り出し100"}, "切り出し101"},
        {{"切り出し-5", "切り出し 2x"}, "切り出し3"},
    };
    for (const NameCase& c : cases) {
        m_host.areas.clear();
        for (const char* area : c.areas)
            m_host.areas.emplace_back(Cp932Literal(area).c_str(), "C:\\CUT\\x");
        Open();
        CString name;
        m_dialog.GetDlgItemText(CCutOutDialog::IDC_NAME, name);
        EXPECT_EQ(Cp932ToUtf8(name.view()), c.proposed) << c.areas.front();
        m_dialog.DestroyWindow();
    }
}

TEST_F(CutOutDialogTest, TooLittleFreeSpaceIsRefused)
{
    SelectSheet();
    Open();
    platform::files::testing::SetFreeSpace(1);
    // The free space is read when the dialog opens and after each cut-out.
    m_dialog.m_state.UpdateFreeSpace(m_dialog.m_state.m_strSaveDir);
    Name("New");
    Click(CCutOutDialog::IDC_CUT);
    EXPECT_EQ(LastShown(), "空き容量が足りません");
}

TEST_F(CutOutDialogTest, ACutOutJoinsTheListAndTheIndexWhenTheDialogCloses)
{
    m_machine.Write("C:\\CUT\\.x", "");
    SelectSheet();
    Open();
    m_dialog.m_state.m_strSaveDir = "C:\\CUT";
    Name("Harbour");
    Click(CCutOutDialog::IDC_CUT);
    EXPECT_EQ(m_host.shown, (std::vector<std::string>{"progress: Harbour", "progress gone"}));
    ASSERT_EQ(m_host.areas.size(), 1u);
    EXPECT_EQ(m_host.areas[0].second, CString("C:\\CUT\\Harbour"));
    EXPECT_TRUE(m_machine.Exists("C:\\CUT\\Harbour\\Kivbook.srl"));
    const auto* list = wintest::Find<QListWidget>(m_widget, CCutOutDialog::IDC_LIST);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Harbour"));
    // The next name counts on from the areas.
    EXPECT_EQ(wintest::Find<QLineEdit>(m_widget, CCutOutDialog::IDC_NAME)->text(), QStringLiteral("切り出し1"));

    // Deleted after the user agreed: the folder, the list item and the area go.
    wintest::ChooseLine(wintest::Find<QListWidget>(m_widget, CCutOutDialog::IDC_LIST), QStringLiteral("Harbour"));
    Click(CCutOutDialog::IDC_DELETE);
    EXPECT_EQ(LastShown(), "切り出しエリア「 Harbour 」を削除します。\nよろしいですか。");
    EXPECT_FALSE(m_machine.Exists("C:\\CUT\\Harbour"));
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(m_host.areas.empty());

    m_host.areas = {{"Kept", "C:\\CUT\\Kept"}};
    Click(IDCANCEL);
    EXPECT_EQ(m_host.open, nullptr);
    EXPECT_EQ(m_machine.Read("C:\\KIV\\cut.lst"), "\"Kept\"\t\"C:\\CUT\\Kept\"\r\n");
}

// A disk that fills part-way: the copying ends, the error names the file,
// and nothing joins the list.
TEST_F(CutOutDialogTest, AFailedCutOutIsToldAndLeavesNothing)
{
    m_machine.Write("C:\\CUT\\.x", "");
    SelectSheet();
    Open();
    m_dialog.m_state.m_strSaveDir = "C:\\CUT";
    Name("Harbour");
    platform::files::testing::FailTemporaryFilesAfter(0);
    Click(CCutOutDialog::IDC_CUT);
    platform::files::testing::FailTemporaryFilesAfter(-1);
    EXPECT_EQ(m_host.shown,
              (std::vector<std::string>{"progress: Harbour", "progress gone",
                                        "切り出しエラー: 「" + m_machine.Native("C:\\CUT\\Harbour\\Layer.Lst") +
                                            "」を書き込めませんでした。"}));
    EXPECT_TRUE(m_host.areas.empty());
    EXPECT_FALSE(m_machine.Exists("C:\\CUT\\Harbour"));
    EXPECT_EQ(wintest::Find<QListWidget>(m_widget, CCutOutDialog::IDC_LIST)->count(), 0);
}

// A delete that fails half-way (a file of the cut-out that cannot go) says
// so and keeps the list line and the area, so that it can be tried again.
TEST_F(CutOutDialogTest, AHalfFailedDeleteIsToldAndKeepsTheArea)
{
    m_machine.Write("C:\\CUT\\.x", "");
    SelectSheet();
    Open();
    m_dialog.m_state.m_strSaveDir = "C:\\CUT";
    Name("Harbour");
    Click(CCutOutDialog::IDC_CUT);
    ASSERT_EQ(m_host.areas.size(), 1u);
    m_machine.Remove("C:\\CUT\\Harbour\\LayerGrp.Lst");
    m_machine.Write("C:\\CUT\\Harbour\\LayerGrp.Lst\\stuck", "");

    auto* list = wintest::Find<QListWidget>(m_widget, CCutOutDialog::IDC_LIST);
    wintest::ChooseLine(list, QStringLiteral("Harbour"));
    Click(CCutOutDialog::IDC_DELETE);
    EXPECT_EQ(LastShown(), "切り出しエラー: 切り出しエリア「 Harbour 」の削除に失敗しました。");
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(m_host.areas.size(), 1u);

    m_machine.Remove("C:\\CUT\\Harbour\\LayerGrp.Lst");
    wintest::ChooseLine(list, QStringLiteral("Harbour"));
    Click(CCutOutDialog::IDC_DELETE);
    EXPECT_FALSE(m_machine.Exists("C:\\CUT\\Harbour"));
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(m_host.areas.empty());
}

// The folder chooser: a folder that already holds a cut-out of the name is
// refused with its message; another becomes the save directory.
TEST_F(CutOutDialogTest, TheSaveDirectoryIsChosenUnlessItHoldsTheCutOutAlready)
{
    m_machine.Write("C:\\CUT\\Harbour\\Layer.Lst", "");
    m_machine.Write("C:\\OTHER\\.x", "");
    Open();
    Name("Harbour");
    for (const char* folder : {"C:\\CUT", "C:\\OTHER"}) {
        SetFileDialogAnswerer([&](const CFileDialogRequest&, CString& path) {
            path = folder;
            return IDOK;
        });
        Click(CCutOutDialog::IDC_DIRECTORY);
    }
    SetFileDialogAnswerer(nullptr);
    EXPECT_EQ(m_host.shown, std::vector<std::string>{"切り出しエラー: "
                                                     "指定したﾃﾞｨﾚｸﾄﾘにはすでに切り出しデータが存在します。切り出しできません。"});
    EXPECT_EQ(m_dialog.m_state.m_strSaveDir, CString("C:\\OTHER"));
    EXPECT_EQ(wintest::Find<QLineEdit>(m_widget, CCutOutDialog::IDC_SAVEDIR)->text(), QStringLiteral("C:\\OTHER"));
}

// A host whose catalogue, like the program's, frees a book at its last
// release and raises for a book it cannot load (a disc taken out, a sheet
// gone): only what was held is released, and nothing freed is used.
class CCountingCutOutHost : public CFakeCutOutHost {
public:
    CKivBook* HoldBook(const char* code) override
    {
        if (CString(code) == "KIV901")
            throw CINIFileException(CINIFileException::fileNotFound, "C:\\BOOK2\\Kiv.ini");
        held.emplace_back(code);
        return loaded.get();
    }
    void ReleaseBook(const char* code) override
    {
        released.emplace_back(code);
        if (released.size() >= held.size())
            loaded.reset();
    }

    std::unique_ptr<CKivBook> loaded;
    std::vector<std::string> held;
    std::vector<std::string> released;
};

TEST(CutOutDialogBooks, AnAreaWhoseBookCannotBeLoadedIsNeitherHeldNorReleased)
{
    TestMachine machine;
    WriteTestBook(machine, "C:\\BOOK", "Tokyo", "Kiv.ini");
    machine.Write("C:\\KIV\\cut.lst", "");
    CCountingCutOutHost host;
    host.loaded = std::make_unique<CKivBook>(CINIFile("C:\\BOOK\\Kiv.ini"), nullptr);
    {
        CCutOutDialog dialog(host);
        ASSERT_TRUE(dialog.Create(nullptr));
        host.areaCode = "KIV901";
        EXPECT_THROW(dialog.OnAreaSelected(), CINIFileException);
        // The view's rectangle over the first book's sheet: its candidates
        // would be taken from the book let go.
        host.selection[0] = 35 * 3600000 + 3060000;
        host.selection[1] = 139 * 3600000 + 2700000;
        host.selection[2] = 35 * 3600000 + 3420000;
        host.selection[3] = 139 * 3600000 + 3060000;
        dialog.SendMessage(CCutOutDialog::WM_SELECTION_AREA, 0, 0);
        EXPECT_FALSE(dialog.m_state.HasCandidates());
        dialog.DestroyWindow();
    }
    EXPECT_EQ(host.held, std::vector<std::string>{"KIV900"});
    EXPECT_EQ(host.released, std::vector<std::string>{"KIV900"});
}

TEST(CutOutPaths, KindsOfPaths)
{
    TestMachine machine;
    machine.Write("C:\\DATA\\file.txt", "x");
    EXPECT_EQ(GetPathKind("C:\\DATA"), 0);
    EXPECT_EQ(GetPathKind("C:\\DATA\\none"), 1);
    EXPECT_EQ(GetPathKind("C:\\DATA\\file.txt"), 2);
}

} // namespace
