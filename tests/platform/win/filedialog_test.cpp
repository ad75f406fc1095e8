#include "platform/text/cp932.h"
#include "platform/win/filedialog.h"

#include <gtest/gtest.h>

namespace {

TEST(FileDialog, FiltersBecomeQtsWithThePatternsOfEachPair)
{
    struct Case { const char* filter; const char* expect; };
    const Case cases[] = {
        {"JPEG画像ﾌｧｲﾙ (*.jpg *.jpe *.jpeg)|*.jpg;*.jpe;*.jpeg|すべてのﾌｧｲﾙ (*.*)|*.*||",
         "JPEG画像ﾌｧｲﾙ (*.jpg *.jpe *.jpeg);;すべてのﾌｧｲﾙ (*)"},
        {"Points|*.rdc||", "Points (*.rdc)"},
        {"Lists (old)|*.csv", "Lists (*.csv)"},  // the text's own parentheses give way
        {"(*.x)|*.x||", " (*.x)"},
        {"No patterns||", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::win::QtFileFilter(platform::text::Cp932Literal(c.filter).c_str()), c.expect) << c.filter;
}

TEST(FileDialog, ATestAnswersInPlaceOfTheUser)
{
    CFileDialogRequest seen{};
    SetFileDialogAnswerer([&](const CFileDialogRequest& request, CString& path) {
        seen = request;
        path = "C:\\photo.jpg";
        return IDOK;
    });
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, "Photos|*.jpg||");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    SetFileDialogAnswerer(nullptr);
    EXPECT_EQ(dialog.GetPathName(), CString("C:\\photo.jpg"));
    EXPECT_TRUE(seen.bOpenFileDialog);
    EXPECT_EQ(seen.dwFlags, static_cast<DWORD>(OFN_FILEMUSTEXIST));
    EXPECT_EQ(seen.filter, "Photos (*.jpg)");
}

} // namespace
