// The program as a hyperlink target and its two hyperlink dialogs: the
// arguments that name a place, the locations that name one, the friendly
// name's cut, and the dialogs as their user drives them.

#include "app/shell/hlinkdlgs.h"
#include "app/shell/hyperlinktarget.h"

#include "support/dialogdriver.h"

#include "platform/text/cp932.h"
#include "platform/win/filedialog.h"

#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::text::Cp932Literal;
using wintest::Click;
using wintest::Find;

// The literals here are UTF-8 while the program's strings hold CP932 bytes, so texts are converted
// before they are passed in or compared.
CString Sjis(const char* utf8) { return Cp932Literal(utf8).c_str(); }

TEST(HyperlinkTarget, ArgumentsThatNameAPlace)
{
    struct Case {
        const char* argument;
        bool link;
        const char* location;
    };
    // The extension is judged on the part before the #, in either case of letters, so
    // tour.mps#x.rdd is no link although it ends in .rdd. A file URL has its percent codes
    // decoded: %E9%A7%85%2CKIV900 becomes 駅,KIV900. An http address is refused even when it names
    // Kiv.rdd.
    const Case cases[] = {
        {"/opt/kiv/Kiv.rdd#a,KIV900,150000, 35/40/52.45,139/46/ 1.65", true, "a,KIV900,150000, 35/40/52.45,139/46/ 1.65"},
        {"/opt/kiv/KIV.RDD", true, ""},
        {"Kiv.rdd#", true, ""},
        {"file:///opt/kiv/Kiv.rdd#%E9%A7%85%2CKIV900", true, "駅,KIV900"},
        {"file:///opt/kiv/other.rdd", true, ""},
        {"/opt/kiv/tour.mps", false, ""},
        {"/opt/kiv/Kiv.rdd.mps", false, ""},
        {"/opt/kiv/tour.mps#x.rdd", false, ""},
        {"http://example.org/Kiv.rdd#x", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        // The location starts with a text of its own, so a link without a # must empty it:
        // /opt/kiv/KIV.RDD has to turn "kept" into "".
        CString location = "kept";
        EXPECT_EQ(SplitHyperlinkArgument(c.argument, location), c.link) << c.argument;
        if (c.link) {
            EXPECT_EQ(location, Sjis(c.location)) << c.argument;
        }
    }
}

TEST(HyperlinkTarget, LocationsThatNameAPlace)
{
    struct Case {
        const char* location;
        bool place;
    };
    // A place has five fields: a title that may be empty, a name that may not, a positive whole
    // number, and two angles of three parts divided by slashes. Inside quotes a comma belongs to
    // the field and a doubled quote stands for one; a quote never closed refuses the text.
    // 99999999999 is refused as too large, 35/40 for its missing third part and 1.65x for the
    // letter after the number.
    const Case cases[] = {
        {"東京,KIV900,150000, 35/40/52.45,139/46/ 1.65", true},
        {",KIV900,600000,35/41/18.6,139/45/23.4", true},
        {"a,b,c,d,e,KIV900", false},  // the title's commas shift the fields
        {"\"東京,駅\",KIV900,150000, 35/40/52.45,139/46/ 1.65", true},  // unless it is quoted
        {"\"Cafe, \"\"Tokyo\"\"\",\"A,B\",150000, 35/40/52.45,139/46/ 1.65", true},
        {"\"Cafe, Tokyo,KIV900,150000, 35/40/52.45,139/46/ 1.65", false},
        {"", false},
        {",KIV900,150000, 35/40/52.45", false},
        {",,150000, 35/40/52.45,139/46/ 1.65", false},
        {",KIV900,0, 35/40/52.45,139/46/ 1.65", false},
        {",KIV900,-5, 35/40/52.45,139/46/ 1.65", false},
        {",KIV900,15e4, 35/40/52.45,139/46/ 1.65", false},
        {",KIV900,99999999999, 35/40/52.45,139/46/ 1.65", false},
        {",KIV900,150000,north,139/46/ 1.65", false},
        {",KIV900,150000, 35/40,139/46/ 1.65", false},
        {",KIV900,150000, 35/40/52.45,139/46/1.65x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsLinkLocation(Sjis(c.location)), c.place) << c.location;
}

TEST(HyperlinkTarget, OwnTargetsAndTheFriendlyNamesCut)
{
    struct Case {
        const char* target;
        bool own;
    };
    // Only the last part of the path counts, in either case of letters and in whatever folder. The
    // four characters in the last cases have 0x5C, the backslash, as their second CP932 byte; a
    // search by bytes would split there and take the rest for Kiv.rdd.
    const Case cases[] = {
        {"/opt/kiv/Kiv.rdd", true},
        {"C:\\KIV\\KIV.RDD", true},
        {"/opt/kiv/Other.rdd", false},
        {"/opt/Kiv.rdd/x.html", false},
        {"C:\\予定\\Kiv.rdd", true},
        // Documents of the user's own: the second byte of 表 ソ 予 能 is no
        // separator.
        {"C:\\docs\\表Kiv.rdd", false},
        {"/home/u/ソKiv.rdd", false},
        {"予Kiv.rdd", false},
        {"C:\\能Kiv.rdd", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOwnHyperlinkTarget(Sjis(c.target)), c.own ? TRUE : FALSE) << c.target;
    EXPECT_TRUE(HyperlinkTargetFile().Right(8) == "/Kiv.rdd");

    // The cut counts characters, not bytes. 130 double-byte characters are 260 bytes and are cut
    // to 127, which is 254 bytes. The mixed text has 126 + 1 + 1 = 128 characters, so only the
    // final b goes and 128 bytes remain.
    const CString kanji = Sjis("地");
    CString many;
    for (int i = 0; i < 130; ++i)
        many += kanji;
    EXPECT_EQ(CutFriendlyName(many).GetLength(), 254) << "127 double-byte characters";
    const CString mixed = CString(std::string(126, 'a').c_str()) + kanji + "b";
    EXPECT_EQ(CutFriendlyName(mixed), CString(std::string(126, 'a').c_str()) + kanji) << "the last kept whole";
    EXPECT_EQ(CutFriendlyName("short"), CString("short"));
}

class HyperlinkDialogs : public wintest::BoxAnsweringTest {};

void SetText(QWidget* dialog, int nID, const char* text) { Find<QLineEdit>(dialog, nID)->setText(QString::fromUtf8(text)); }

// Five double-byte characters fit the map label, six do not; ten
// single-byte ones fit, eleven do not; an empty field is refused.
TEST_F(HyperlinkDialogs, TheMapLabelHoldsTenBytesAndNeitherFieldMayBeEmpty)
{
    struct Case {
        const char* label;
        const char* paste;
        const char* refusal;  // nullptr: accepted
    };
    // The limit is in bytes although the message speaks of five characters: five double-byte ones
    // make 10 and pass, six make 12 and are refused, as are eleven single-byte ones.
    const Case cases[] = {
        {"東京駅前広", "x", nullptr},
        {"東京駅前広場", "x", "地図上に表示する文字列は5文字以内にしてください。"},
        {"abcdefghij", "x", nullptr},
        {"abcdefghijk", "x", "地図上に表示する文字列は5文字以内にしてください。"},
        {"", "x", "何か文字を入力してください。"},
        {"a", "", "何か文字を入力してください。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // All the cases run in one fixture, so the boxes of the case before are cleared first.
        m_recorder.Clear();
        CHlinkTextDlg dialog;
        dialog.m_strMapLabel = "old";
        dialog.m_strPasteText = Sjis("貼付");
        bool stayed = false;
        // The steps are handed over before DoModal, which does not return until the dialog closes;
        // they run while it is open.
        wintest::WhileModal({[&](QWidget* window) {
            EXPECT_EQ(Find<QLineEdit>(window, CHlinkTextDlg::IDC_MAP_LABEL)->text(), "old");
            EXPECT_EQ(Find<QLineEdit>(window, CHlinkTextDlg::IDC_PASTE_TEXT)->text(), QString::fromUtf8("貼付"));
            SetText(window, CHlinkTextDlg::IDC_MAP_LABEL, c.label);
            SetText(window, CHlinkTextDlg::IDC_PASTE_TEXT, c.paste);
            Click(window, IDOK);
            // A refused OK leaves the window open. It then has to be cancelled, or DoModal would
            // never return.
            stayed = window->isVisible();
            if (stayed)
                Click(window, IDCANCEL);
        }});
        const int result = dialog.DoModal();
        if (c.refusal) {
            EXPECT_TRUE(stayed);
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_EQ(m_boxes, std::vector<std::string>{c.refusal});
            // The typed text reaches the member only when OK is accepted, so after a refusal it
            // still holds what the caller put in.
            EXPECT_EQ(dialog.m_strMapLabel, CString("old"));
        } else {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(m_boxes.empty());
            EXPECT_EQ(dialog.m_strMapLabel, Sjis(c.label));
        }
    }
}

TEST_F(HyperlinkDialogs, TheContainerDialogsBrowseSetsTheTarget)
{
    // The answerer takes the place of the file dialog and chooses a path at once. It is not tied
    // to this test's objects, so it is taken away again after the dialog has closed.
    SetFileDialogAnswerer([](const CFileDialogRequest&, CString& path) {
        path = "/srv/pages/index.html";
        return IDOK;
    });
    CHlinkContainerDlg dialog;
    dialog.m_strTarget = "/old.html";
    dialog.m_strLocation = "top";
    wintest::WhileModal({[&](QWidget* window) {
        EXPECT_EQ(Find<QLineEdit>(window, CHlinkContainerDlg::IDC_TARGET)->text(), "/old.html");
        // The location is typed before browsing to show that Browse changes the target field
        // alone. If it refilled both fields from the members, "top" would come back in place of
        // "chapter2".
        SetText(window, CHlinkContainerDlg::IDC_LOCATION, "chapter2");
        Click(window, CHlinkContainerDlg::IDC_BROWSE);
        EXPECT_EQ(Find<QLineEdit>(window, CHlinkContainerDlg::IDC_TARGET)->text(), "/srv/pages/index.html");
        EXPECT_EQ(Find<QLineEdit>(window, CHlinkContainerDlg::IDC_LOCATION)->text(), "chapter2") << "kept";
        Click(window, IDOK);
    }});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    SetFileDialogAnswerer(nullptr);
    EXPECT_EQ(dialog.m_strTarget, CString("/srv/pages/index.html"));
    EXPECT_EQ(dialog.m_strLocation, CString("chapter2"));
}

} // namespace
