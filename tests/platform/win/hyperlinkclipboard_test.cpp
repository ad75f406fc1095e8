// The hyperlink on the clipboard: the program's own bytes against a
// vector written out here, the file URI beside it, and what is read back
// from each form, damaged bytes included.

#include "platform/win/hyperlinkclipboard.h"

#include "platform/text/cp932.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::text::Cp932Literal;

// The literals here are UTF-8, while the fields of a hyperlink hold code page 932 text.
CString Sjis(const char* utf8) { return Cp932Literal(utf8).c_str(); }

// Replaces all that is on the clipboard with this one form, so no other form can answer for it.
// The clipboard takes ownership of the data, which is why it is not deleted here.
void PutMime(const char* type, const QByteArray& bytes)
{
    auto* data = new QMimeData;
    data->setData(type, bytes);
    QGuiApplication::clipboard()->setMimeData(data);
}

TEST(HyperlinkClipboard, TheProgramsFormIsThreeCountedUtf8Fields)
{
    const CHyperlinkData link{"/opt/kiv/Kiv.rdd", Sjis("駅,KIV12,150000"), Sjis("東京")};
    // Each field is led by its length in four bytes, lowest first, counted in UTF-8 bytes: 駅
    // counts 3, so "駅,KIV12,150000" has 16, or 0x10. The explicit length of 4 is needed because a
    // plain literal would end at its first zero byte.
    const std::string expected = std::string("\x10\0\0\0", 4) + "/opt/kiv/Kiv.rdd" + std::string("\x10\0\0\0", 4) +
                                 "\xE9\xA7\x85,KIV12,150000" + std::string("\x06\0\0\0", 4) + "\xE6\x9D\xB1\xE4\xBA\xAC";
    EXPECT_EQ(HyperlinkBytes(link), expected);
    CHyperlinkData read;
    ASSERT_TRUE(ParseHyperlinkBytes(expected, read));
    EXPECT_EQ(read.m_strTarget, link.m_strTarget);
    EXPECT_EQ(read.m_strLocation, link.m_strLocation);
    EXPECT_EQ(read.m_strFriendlyName, link.m_strFriendlyName);
}

TEST(HyperlinkClipboard, DamagedBytesGiveNoHyperlink)
{
    const std::string whole = HyperlinkBytes({"a", "b", "c"});
    const std::string cases[] = {
        "",
        whole.substr(0, whole.size() - 1),                 // the last field cut short
        whole + "x",                                       // bytes left over
        std::string("\xFF\xFF\xFF\xFF", 4) + "a",          // a count past the end
        std::string("\x01\0\0\0a\x01\0\0\0b", 10),         // two fields only
    };
    for (const std::string& bytes : cases) {
        // Filled beforehand, so the check below shows that a failed parse leaves the target as it
        // was.
        CHyperlinkData read{"kept", "kept", "kept"};
        EXPECT_FALSE(ParseHyperlinkBytes(bytes, read)) << bytes.size();
        EXPECT_EQ(read.m_strTarget, CString("kept"));
    }
}

TEST(HyperlinkClipboard, TheUriIsTheTargetsWithTheLocationAsItsFragment)
{
    struct Case {
        CHyperlinkData link;
        const char* uri;
    };
    // The location is percent-encoded as UTF-8, its comma included, and an empty one adds no '#'.
    // A path becomes a file URI, while a target that has a scheme keeps it.
    const Case cases[] = {
        {{"/opt/kiv/Kiv.rdd", Sjis("駅,KIV12"), "x"}, "file:///opt/kiv/Kiv.rdd#%E9%A7%85%2CKIV12"},
        {{"/opt/my kiv/Kiv.rdd", "", "x"}, "file:///opt/my%20kiv/Kiv.rdd"},
        {{"http://example.org/a/b.html", "top", "x"}, "http://example.org/a/b.html#top"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HyperlinkUri(c.link), c.uri);
        CHyperlinkData read;
        // Only target and location are compared after the way back, since the URI does not carry
        // the friendly name.
        ASSERT_TRUE(ParseHyperlinkUri(c.uri, read)) << c.uri;
        EXPECT_EQ(read.m_strTarget, c.link.m_strTarget);
        EXPECT_EQ(read.m_strLocation, c.link.m_strLocation);
    }
}

TEST(HyperlinkClipboard, AUriGivesItsLastSegmentAsTheFriendlyName)
{
    CHyperlinkData read;
    ASSERT_TRUE(ParseHyperlinkUri("file:///opt/kiv/%E5%9C%B0%E5%9B%B3.rdd#loc", read));
    EXPECT_EQ(read.m_strTarget, Sjis("/opt/kiv/地図.rdd"));
    EXPECT_EQ(read.m_strFriendlyName, Sjis("地図.rdd"));
    EXPECT_EQ(read.m_strLocation, CString("loc"));
    // A link needs a scheme: a relative path is refused, and so is a Windows path, though its
    // drive letter and colon could pass for one.
    for (const char* text : {"", "just words", "C:\\KIV\\Kiv.rdd", "Kiv.rdd#loc"})
        EXPECT_FALSE(ParseHyperlinkUri(text, read)) << text;
}

TEST(HyperlinkClipboard, EachFormOnTheClipboardIsReadBack)
{
    const CHyperlinkData link{"/opt/kiv/Kiv.rdd", Sjis("駅,KIV12"), Sjis("東京")};
    SetHyperlinkClipboard(link);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data(kHyperlinkMimeType).toStdString(), HyperlinkBytes(link));
    // The list form ends its line with CR LF, and the plain text beside it has the URI alone.
    EXPECT_EQ(data->data("text/uri-list"), QByteArray("file:///opt/kiv/Kiv.rdd#%E9%A7%85%2CKIV12\r\n"));
    EXPECT_EQ(data->text(), QString("file:///opt/kiv/Kiv.rdd#%E9%A7%85%2CKIV12"));
    CHyperlinkData read;
    ASSERT_TRUE(GetHyperlinkClipboard(read));
    // The URI alone would give "Kiv.rdd" as the name, so getting 東京 back shows that the program's
    // own form is preferred.
    EXPECT_EQ(read.m_strFriendlyName, link.m_strFriendlyName);

    struct Case {
        const char* type;
        QByteArray bytes;
        bool holds;
    };
    // A '#' line in a URI list is a comment and must be passed over to reach the link. Plain text
    // counts only if it is a URI itself.
    const Case cases[] = {
        {"text/uri-list", "# a comment\r\nfile:///tmp/a.rdd#x\r\n", true},
        {"text/plain", "http://example.org/p.html", true},
        {"text/plain", "nothing of a link", false},
        {kHyperlinkMimeType, "\x05\0\0\0ab", false},
    };
    for (const Case& c : cases) {
        PutMime(c.type, c.bytes);
        EXPECT_EQ(IsHyperlinkOnClipboard(), c.holds) << c.type << " " << c.bytes.constData();
    }
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(IsHyperlinkOnClipboard());
}

} // namespace
