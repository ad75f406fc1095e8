#include "platform/files/atomicfile.h"
#include "platform/profile/profile.h"
#include "support/settledfile.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

class ProfileTest : public ::testing::Test {
protected:
    std::string Read(const char* section, const char* key, const char* defaultValue = "dflt", DWORD size = 256)
    {
        char buffer[512];
        std::memset(buffer, '#', sizeof buffer);
        const DWORD copied = GetPrivateProfileString(section, key, defaultValue, buffer, size, Ini().c_str());
        EXPECT_EQ(copied, std::strlen(buffer));
        return buffer;
    }
    std::string Ini() const { return m_folder / "test.ini"; }

    ScopedRegistryFolder m_registry;
    TempFolder m_folder;
};

struct ReadCase {
    const char* file;
    const char* section;
    const char* key;
    const char* expect;
};

TEST_F(ProfileTest, ReadsFollowTheWindowsRules)
{
    const ReadCase cases[] = {
        {"[Env]\r\nPath = C:\\KIV \r\n", "env", "PATH", "C:\\KIV"},      // case and blanks
        {"  [ env ]  \nname\t=\tvalue\t\n", "ENV", "Name", "value"},       // blanks inside brackets, tabs
        {"[env]\nname=\"a b\"\n", "env", "name", "a b"},                   // matching double quotes dropped
        {"[env]\nname=' a '\n", "env", "name", " a "},                     // matching single quotes dropped
        {"[env]\nname=\"a b'\n", "env", "name", "\"a b'"},                 // quotes that do not match stay
        {"[env]\nname=\"\n", "env", "name", "\""},                         // a lone quote stays
        {"[env]\nname=\n", "env", "name", ""},                             // present but empty: not the default
        {"[env]\n", "env", "none", "dflt"},                                // missing key -> default
        {"[other]\nname=x\n", "env", "name", "dflt"},                      // missing section -> default
        {"name=x\n[env]\n", "env", "name", "dflt"},                        // keys before any section belong to none
        {"[env]\nname=1\nNAME=2\n", "env", "name", "1"},                   // first key wins
        {"[env]\nname=1\n[ENV]\nname=2\n", "env", "name", "1"},            // first section wins
        {"[env]\n;name=1\nname=2\n", "env", "name", "2"},                  // comments are not keys
        {"[env]\nname\nname=2\n", "env", "name", "2"},                     // a line without '=' is not a key
        {"[env]\na=b=c\n", "env", "a", "b=c"},                             // the first '=' splits
        {"[env]\r\nname=x\r\n[next]\r\nother=y", "next", "other", "y"},    // last line without a break
        {"[\x95\x5C]\n\x95\x5C=\x95\x5C\x8E\xA6\n", "\x95\x5C", "\x95\x5C", "\x95\x5C\x8E\xA6"}, // Shift-JIS kept
        {"[env]\n\x83\x61=small\n", "env", "\x83\x41", "dflt"},            // a trail byte is not a letter to fold
    };
    for (const ReadCase& c : cases) {
        m_folder.Write("test.ini", c.file);
        EXPECT_EQ(Read(c.section, c.key), c.expect) << c.file;
    }
}

// A value is text, and a line ends where the file ends it: what follows a
// NUL byte is no part of a value, and a bare CR ends the file's last line.
// A write into another section changes no value read and keeps the bytes
// that were there, adding only the break the last line needs.
TEST_F(ProfileTest, AWriteElsewhereChangesNoValueRead)
{
    using namespace std::string_literals;
    struct Case {
        std::string file;
        const char* expect;
    };
    const Case cases[] = {
        {"[a]\r\nk=ab\0cd\r\n"s, "ab"},
        {"[a]\r\nk=\"ab\0cd\"\r\n"s, "\"ab"},  // the closing quote lies past the NUL
        {"[a]\nk=1\r", "1"},
        {"[a]\r\nk=1\r", "1"},
        {"[a]\nk=1\r\n[c]\r\nj=2\r", "1"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(Ini());
        m_folder.Write("test.ini", c.file);
        EXPECT_EQ(Read("a", "k"), c.expect) << c.file;
        ASSERT_TRUE(WritePrivateProfileString("b", "x", "y", Ini().c_str()));
        EXPECT_EQ(Read("a", "k"), c.expect) << c.file;
        const std::string after = m_folder.Read("test.ini");
        EXPECT_EQ(after.substr(0, c.file.size()), c.file);
        EXPECT_EQ(Read("b", "x"), "y") << after;
    }
}

TEST_F(ProfileTest, ReadsStopAtTheBufferAndNeverSplitACharacter)
{
    m_folder.Write("test.ini", "[s]\nk=abcdef\nj=a\x8A\xBF\n");
    EXPECT_EQ(Read("s", "k", "", 4), "abc");
    EXPECT_EQ(Read("s", "k", "", 7), "abcdef");
    EXPECT_EQ(Read("s", "k", "", 1), "");
    EXPECT_EQ(Read("s", "j", "", 3), "a");          // no dangling lead byte
    EXPECT_EQ(Read("s", "j", "", 4), "a\x8A\xBF");
    EXPECT_EQ(Read("s", "none", "default", 4), "def"); // the default is cut the same way
    EXPECT_EQ(Read("s", "none", nullptr), "");
    EXPECT_EQ(Read("missing", "k", "dflt"), "dflt");
    EXPECT_EQ(Read(nullptr, "k"), "dflt");         // no listing of sections
    char untouched = 'x';
    EXPECT_EQ(GetPrivateProfileString("s", "k", "", &untouched, 0, Ini().c_str()), 0u);
    EXPECT_EQ(untouched, 'x');
}

TEST_F(ProfileTest, MissingFileReadsDefaults)
{
    char buffer[16];
    EXPECT_EQ(GetPrivateProfileString("s", "k", "d", buffer, sizeof buffer, (m_folder / "none.ini").c_str()), 1u);
    EXPECT_STREQ(buffer, "d");
    EXPECT_EQ(GetPrivateProfileInt("s", "k", 7, (m_folder / "none.ini").c_str()), 7u);
    EXPECT_EQ(GetPrivateProfileInt("s", "k", 7, "Z:\\unmapped\\x.ini"), 7u);
}

TEST_F(ProfileTest, IntegersStopAtTheFirstNonDigit)
{
    struct IntCase {
        const char* value;
        int expect;
    };
    const IntCase cases[] = {
        {"12", 12}, {"-3", -3}, {"+5", 5}, {"42abc", 42}, {"abc", 0}, {" 7 ", 7}, {"\"9\"", 9},
        {"0", 0},   {"1.5", 1}, {"-", 0},  {"", 99},      {nullptr, 99},
    };
    for (const IntCase& c : cases) {
        m_folder.Write("test.ini", c.value ? std::string("[s]\nk=") + c.value + "\n" : "[s]\n");
        EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("s", "k", 99, Ini().c_str())), c.expect)
            << (c.value ? c.value : "(absent)");
    }
}

struct WriteCase {
    const char* before; // null: no file
    const char* section;
    const char* key;
    const char* value;
    const char* after;  // null: still no file
};

TEST_F(ProfileTest, WritesKeepEveryOtherLineByteForByte)
{
    const char* const kFile = "; top \x95\x5C\r\n[a]\r\nx = 1\r\n; note\r\n\r\n[b]\r\nx=3\r\n";
    const WriteCase cases[] = {
        // replaced in place, keeping the key's spelling
        {kFile, "A", "X", "9", "; top \x95\x5C\r\n[a]\r\nx=9\r\n; note\r\n\r\n[b]\r\nx=3\r\n"},
        // a new key goes after the last key of its section
        {kFile, "a", "y", "2", "; top \x95\x5C\r\n[a]\r\nx = 1\r\ny=2\r\n; note\r\n\r\n[b]\r\nx=3\r\n"},
        // a new section goes at the end
        {kFile, "c", "k", "\x8E\xA6", "; top \x95\x5C\r\n[a]\r\nx = 1\r\n; note\r\n\r\n[b]\r\nx=3\r\n[c]\r\nk=\x8E\xA6\r\n"},
        // a null value deletes the key, a null key the whole section
        {kFile, "a", "X", nullptr, "; top \x95\x5C\r\n[a]\r\n; note\r\n\r\n[b]\r\nx=3\r\n"},
        {kFile, "A", nullptr, nullptr, "; top \x95\x5C\r\n[b]\r\nx=3\r\n"},
        {"[a]\nx=1\n[b]\ny=2\n[A]\nz=3\n", "a", nullptr, nullptr, "[b]\ny=2\n"},
        // deleting what is not there changes nothing
        {kFile, "a", "none", nullptr, kFile},
        {kFile, "none", nullptr, nullptr, kFile},
        {nullptr, "a", "x", nullptr, nullptr},
        // the file's own line breaks are kept, a missing last one is added
        {"[a]\nx=1\n", "a", "y", "2", "[a]\nx=1\ny=2\n"},
        {"[a]\r\nx=1", "a", "y", "2", "[a]\r\nx=1\r\ny=2\r\n"},
        {"[a]", "a", "y", "2", "[a]\r\ny=2\r\n"},
        // a new key in an empty section follows the header
        {"[a]\r\n\r\n[b]\r\n", "a", "k", "v", "[a]\r\nk=v\r\n\r\n[b]\r\n"},
        // writing the same value leaves the file alone
        {"[a]\nx = 1\n", "a", "x", "1", "[a]\nx = 1\n"},
        // the file is created
        {nullptr, "s", "k", "v", "[s]\r\nk=v\r\n"},
        {"", "s", "k", "", "[s]\r\nk=\r\n"},
    };
    for (const WriteCase& c : cases) {
        std::filesystem::remove(Ini());
        if (c.before)
            m_folder.Write("test.ini", c.before);
        EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, Ini().c_str()))
            << (c.before ? c.before : "(none)") << " " << c.section;
        if (c.after)
            EXPECT_EQ(m_folder.Read("test.ini"), c.after) << c.section << " " << (c.key ? c.key : "(null)");
        else
            EXPECT_FALSE(std::filesystem::exists(Ini()));
    }
}

TEST_F(ProfileTest, WritesThatWouldBreakTheFileAreRefused)
{
    const std::string before = "[a]\r\nx=1\r\n";
    struct Refused {
        const char* section;
        const char* key;
        const char* value;
        const char* file;
    };
    const std::string ini = Ini();
    const std::string noFolder = m_folder / "no/such/folder/test.ini";
    const Refused cases[] = {
        {"a", "x", "1\r\n[b]", ini.c_str()}, // a value may not add lines
        {"a", "x\ny", "1", ini.c_str()},
        {"a\n", "x", "1", ini.c_str()},
        {"a", "x=y", "1", ini.c_str()},      // would read back as another key
        {"a]b", "x", "1", ini.c_str()},
        {nullptr, "x", "1", ini.c_str()},
        {"a", "x", "1", "Z:\\unmapped\\test.ini"},
        {"a", "x", "1", noFolder.c_str()},
        // keys that would not read back as themselves
        {"a", "", "1", ini.c_str()},
        {"a", " \t", "1", ini.c_str()},
        {"a", "[b]", "1", ini.c_str()},
        {"a", " [b", "1", ini.c_str()},
        {"a", ";x", "1", ini.c_str()},
        {"a", "", nullptr, ini.c_str()},
    };
    for (const Refused& c : cases) {
        m_folder.Write("test.ini", before);
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, c.file));
        EXPECT_EQ(m_folder.Read("test.ini"), before);
    }
}

TEST_F(ProfileTest, AnInterruptedWriteLeavesTheOldFileWhole)
{
    const std::string before = "[a]\r\nx=1\r\n; keep me\r\n";
    m_folder.Write("test.ini", before);
    for (long long failAfter : {0LL, 5LL, 14LL}) {
        platform::files::testing::FailTemporaryFilesAfter(failAfter);
        EXPECT_FALSE(WritePrivateProfileString("a", "x", "a much longer value", Ini().c_str()));
        platform::files::testing::FailTemporaryFilesAfter(-1);
        EXPECT_EQ(m_folder.Read("test.ini"), before);
        EXPECT_EQ(m_folder.Names(), std::vector<std::string>{"test.ini"}); // no temporary file left
    }
    EXPECT_TRUE(WritePrivateProfileString("a", "x", "2", Ini().c_str()));
    EXPECT_EQ(m_folder.Read("test.ini"), "[a]\r\nx=2\r\n; keep me\r\n");
}

TEST_F(ProfileTest, WritersOnTwoThreadsLoseNothing)
{
    auto writer = [this](const char* prefix) {
        for (int i = 0; i < 40; ++i)
            WritePrivateProfileString("s", (prefix + std::to_string(i)).c_str(), "v", Ini().c_str());
    };
    std::thread first(writer, "a");
    std::thread second(writer, "b");
    first.join();
    second.join();
    for (const char* prefix : {"a", "b"})
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(Read("s", (prefix + std::to_string(i)).c_str()), "v");
}

} // namespace

namespace {

TEST_F(ProfileTest, ABatchReplacesEachFileOnceWhenItEnds)
{
    const std::string other = m_folder / "other.ini";
    m_folder.Write("test.ini", "[a]\r\nx=1\r\n");
    {
        const CPrivateProfileBatch batch;
        EXPECT_TRUE(WritePrivateProfileString("a", "x", "2", Ini().c_str()));
        EXPECT_TRUE(WritePrivateProfileString("b", "y", "3", Ini().c_str()));
        EXPECT_TRUE(WritePrivateProfileString("c", "z", "4", other.c_str()));
        {
            const CPrivateProfileBatch inner;
            EXPECT_TRUE(WritePrivateProfileString("a", nullptr, nullptr, Ini().c_str()));
        }
        // The thread's reads see the writes, the files and other threads do not yet.
        EXPECT_EQ(Read("a", "x"), "dflt");
        EXPECT_EQ(Read("b", "y"), "3");
        EXPECT_EQ(GetPrivateProfileInt("c", "z", 0, other.c_str()), 4u);
        std::string seenElsewhere;
        std::thread([&] { seenElsewhere = Read("a", "x"); }).join();
        EXPECT_EQ(seenElsewhere, "1");
        EXPECT_EQ(m_folder.Read("test.ini"), "[a]\r\nx=1\r\n");
        EXPECT_FALSE(std::filesystem::exists(other));
        // Names and values that would break the file are still refused at once.
        EXPECT_FALSE(WritePrivateProfileString("a", "k=v", "1", Ini().c_str()));
    }
    EXPECT_EQ(m_folder.Read("test.ini"), "[b]\r\ny=3\r\n");
    EXPECT_EQ(m_folder.Read("other.ini"), "[c]\r\nz=4\r\n");

    // A file that cannot be written at the end stays as it was, and the
    // batch says so.
    {
        CPrivateProfileBatch batch;
        EXPECT_TRUE(WritePrivateProfileString("b", "y", "a much longer value", Ini().c_str()));
        platform::files::testing::FailTemporaryFilesAfter(5);
        EXPECT_FALSE(batch.Commit());
        platform::files::testing::FailTemporaryFilesAfter(-1);
    }
    EXPECT_EQ(m_folder.Read("test.ini"), "[b]\r\ny=3\r\n");
    EXPECT_EQ(Read("b", "y"), "3");
}

TEST_F(ProfileTest, ABatchTellsWhetherAllOfItsWritesReachedTheirFiles)
{
    m_folder.Write("test.ini", "[a]\r\nx=1\r\n");
    {
        CPrivateProfileBatch batch;
        {
            CPrivateProfileBatch inner;
            EXPECT_TRUE(WritePrivateProfileString("a", "y", "2", Ini().c_str()));
            EXPECT_TRUE(inner.Commit()) << "written by the outer batch";
        }
        EXPECT_TRUE(batch.Commit());
        EXPECT_TRUE(batch.Commit()) << "a second call repeats the answer";
    }
    EXPECT_EQ(m_folder.Read("test.ini"), "[a]\r\nx=1\r\ny=2\r\n");
    {
        // A refused write fails the batch; the accepted ones are still written.
        CPrivateProfileBatch batch;
        EXPECT_FALSE(WritePrivateProfileString("a", "", "3", Ini().c_str()));
        EXPECT_TRUE(WritePrivateProfileString("a", "z", "3", Ini().c_str()));
        EXPECT_FALSE(batch.Commit());
    }
    EXPECT_EQ(m_folder.Read("test.ini"), "[a]\r\nx=1\r\ny=2\r\nz=3\r\n");
    {
        CPrivateProfileBatch batch;
        EXPECT_TRUE(WritePrivateProfileString("a", "w", "4", Ini().c_str()));
    }
    EXPECT_EQ(Read("a", "w"), "4") << "a batch nobody asks still writes";
}

// Another program writes the file while a batch collects its writes: the
// batch's keys join the file as it then stands.
TEST_F(ProfileTest, ABatchKeepsWhatAnotherWriterWroteMeanwhile)
{
    m_folder.Write("test.ini", "[a]\r\nx=1\r\n");
    {
        CPrivateProfileBatch batch;
        WritePrivateProfileString("a", "mine", "1", Ini().c_str());
        WritePrivateProfileString("b", nullptr, nullptr, Ini().c_str());
        m_folder.Write("test.ini", "; theirs\r\n[a]\r\nx=2\r\ntheirs=1\r\n[b]\r\nk=v\r\n");
        WritePrivateProfileString("a", "x", "3", Ini().c_str());
        ASSERT_TRUE(batch.Commit());
    }
    EXPECT_EQ(m_folder.Read("test.ini"), "; theirs\r\n[a]\r\nx=3\r\ntheirs=1\r\nmine=1\r\n");
}

// Two programs writing different keys of one file, single writes and
// batches, at the same time: every key of both is in the file.
TEST_F(ProfileTest, TwoProcessesWritingOneFileBothKeepTheirKeys)
{
    constexpr int kKeys = 30;
    auto writeKeys = [this](const std::string& prefix) {
        bool written = true;
        for (int i = 0; i < kKeys; i += 3) {
            written = WritePrivateProfileString("s", (prefix + std::to_string(i)).c_str(), "v", Ini().c_str()) &&
                      written;
            CPrivateProfileBatch batch;
            for (int j = i + 1; j < i + 3; ++j)
                WritePrivateProfileString("s", (prefix + std::to_string(j)).c_str(), "v", Ini().c_str());
            written = batch.Commit() && written;
        }
        return written;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(writeKeys("child") ? 0 : 1);
    EXPECT_TRUE(writeKeys("parent"));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const char* prefix : {"parent", "child"})
        for (int i = 0; i < kKeys; ++i)
            EXPECT_EQ(Read("s", (prefix + std::to_string(i)).c_str()), "v") << prefix << i;
}

bool RunningAsRoot() { return ::geteuid() == 0; }

// A folder in place of the file, a file that may not be read, a folder that
// may not be written: reads give their defaults, writes FALSE, nothing is
// thrown and nothing changes.
// A file read once is not read again while it stays as it was; every change
// to it is seen by the next read: a rewrite in place of the same size (just
// after it was written, within the clock's tick, and once the clock has
// moved on), a replacement, its removal, and this program's own write.
TEST_F(ProfileTest, EveryChangeToAFileReadBeforeIsSeenByTheNextRead)
{
    enum class Change { InPlaceAtOnce, InPlaceLater, Replaced, Removed, WrittenHere };
    const struct {
        Change change;
        const char* expect;
    } cases[] = {
        {Change::InPlaceAtOnce, "2"}, {Change::InPlaceLater, "2"}, {Change::Replaced, "2"},
        {Change::Removed, "dflt"},    {Change::WrittenHere, "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.change));
        m_folder.Write("test.ini", "[a]\r\nx=1\r\n");
        if (c.change == Change::InPlaceLater) {
            ASSERT_TRUE(WaitUntilChangedBeforeThisTick(Ini())) << "the clock never passed the file's change";
        }
        EXPECT_EQ(Read("a", "x"), "1");
        EXPECT_EQ(Read("a", "x"), "1");
        switch (c.change) {
        case Change::InPlaceAtOnce:
        case Change::InPlaceLater:
            m_folder.Write("test.ini", "[a]\r\nx=2\r\n");
            break;
        case Change::Replaced:
            m_folder.Write("new.ini", "[a]\r\nx=2\r\n");
            std::filesystem::rename(m_folder / "new.ini", Ini());
            break;
        case Change::Removed:
            std::filesystem::remove(Ini());
            break;
        case Change::WrittenHere:
            EXPECT_TRUE(WritePrivateProfileString("a", "x", "3", Ini().c_str()));
            break;
        }
        EXPECT_EQ(Read("a", "x"), c.expect);
    }
}

TEST_F(ProfileTest, AFileThatCannotBeReadOrWrittenReadsAsDefaultsAndRefusesWrites)
{
    enum class Damage { Folder, Unreadable, UnwritableFolder };
    for (const Damage damage : {Damage::Folder, Damage::Unreadable, Damage::UnwritableFolder}) {
        SCOPED_TRACE(static_cast<int>(damage));
        if (damage != Damage::Folder && RunningAsRoot()) {
            std::printf("skipped: permissions do not bind root\n");
            continue;
        }
        TempFolder folder;
        const std::string ini = folder / "test.ini";
        const std::string before = "[a]\r\nx=1\r\n";
        if (damage == Damage::Folder) {
            std::filesystem::create_directory(ini);
        } else {
            folder.Write("test.ini", before);
            ::chmod((damage == Damage::Unreadable ? ini : folder.Path().string()).c_str(),
                    damage == Damage::Unreadable ? 0 : 0555);
        }
        // Only the unwritable folder's file can still be read.
        const bool readable = damage == Damage::UnwritableFolder;
        char buffer[16];
        EXPECT_EQ(GetPrivateProfileString("a", "x", "d", buffer, sizeof buffer, ini.c_str()), 1u);
        EXPECT_STREQ(buffer, readable ? "1" : "d");
        EXPECT_EQ(GetPrivateProfileInt("a", "x", 7, ini.c_str()), readable ? 1u : 7u);
        EXPECT_FALSE(WritePrivateProfileString("a", "x", "2", ini.c_str()));
        EXPECT_FALSE(WritePrivateProfileString("a", nullptr, nullptr, ini.c_str()));
        {
            CPrivateProfileBatch batch;
            WritePrivateProfileString("a", "y", "2", ini.c_str());
            EXPECT_FALSE(batch.Commit());
        }
        ::chmod(ini.c_str(), 0644);
        ::chmod(folder.Path().c_str(), 0755);
        if (damage == Damage::Folder)
            EXPECT_TRUE(std::filesystem::is_directory(ini));
        else
            EXPECT_EQ(folder.Read("test.ini"), before);
    }
}

} // namespace
