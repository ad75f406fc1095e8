// Saving a document: the temporary file is the document's own, the saved
// file keeps the permissions of the one it replaces, and a document that
// cannot be stored whole leaves the old file as it was and says so.

#include "testframe.h"

#include "platform/core/archive.h"
#include "platform/core/exceptions.h"
#include "support/messageboxrecorder.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace wintest;

namespace {

// Stores part of its text, then finds it cannot read the rest.
class CUnreadableDoc : public CDocument {
public:
    void Serialize(CArchive& ar) override
    {
        ar.WriteString("the first half\r\n");
        throw CFileException(CFileException::hardIO, EIO, "source.txt");
    }
};

class DocumentSaveTest : public ::testing::Test {
protected:
    TempFolder m_folder;
    const std::string m_target = m_folder / "map.txt";
    wintest::MessageBoxRecorder m_recorder;
    const std::vector<std::string>& m_told = m_recorder.Texts();
};

TEST_F(DocumentSaveTest, TheTemporaryFileIsItsOwnAndThePermissionsStay)
{
    m_folder.Write("map.txt", "old\r\n");
    m_folder.Write("map.txt.tmp", "the user's own file");
    ::chmod(m_target.c_str(), 0640);
    CTestDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.m_strContent = "new";
    doc.SetModifiedFlag(TRUE);
    ASSERT_TRUE(doc.OnSaveDocument(m_target.c_str()));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(m_folder.Read("map.txt"), "new");
    EXPECT_EQ(m_folder.Read("map.txt.tmp"), "the user's own file");
    EXPECT_EQ(m_folder.Names(), (std::vector<std::string>{"map.txt", "map.txt.tmp"}));
    struct stat info {};
    ASSERT_EQ(::stat(m_target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_TRUE(m_told.empty());
}

TEST_F(DocumentSaveTest, ADocumentThatCannotBeStoredWholeLeavesTheOldFile)
{
    m_folder.Write("map.txt", "old\r\n");
    CUnreadableDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.SetModifiedFlag(TRUE);
    EXPECT_FALSE(doc.OnSaveDocument(m_target.c_str()));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(m_folder.Read("map.txt"), "old\r\n");
    EXPECT_EQ(m_folder.Names(), std::vector<std::string>{"map.txt"});
    ASSERT_EQ(m_told.size(), 1u);
    EXPECT_NE(m_told.front().find(m_target), std::string::npos) << m_told.front();

    // Nor does a folder it cannot be written in.
    CTestDoc unwritable;
    unwritable.m_bAutoDelete = FALSE;
    EXPECT_FALSE(unwritable.OnSaveDocument((m_folder / "none/map.txt").c_str()));
    EXPECT_FALSE(unwritable.OnSaveDocument("Z:\\unmapped\\map.txt"));
    EXPECT_EQ(m_told.size(), 3u);
}

} // namespace
