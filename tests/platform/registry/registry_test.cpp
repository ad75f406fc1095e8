/*
 * Exercises the registry calls against hives stored as REGEDIT4 text files, one file for each root
 * key, in a folder named by KIV_REGISTRY. A test sets keys and values through the calls, compares
 * the hive's file byte for byte, then often copies that file to a second folder and switches to
 * it, so that the next answers must come from parsing the text and not from memory. Other tests
 * write the file by hand, damage it, or make its writing fail, and check both the error code and
 * what is left on disk. The environment variables and the switch that makes temporary files fail
 * are process-wide, so a test has to put the switch and a changed XDG_CONFIG_HOME back before it
 * ends.
 */
#include "platform/files/atomicfile.h"
#include "platform/registry/registry.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// A value as a query returns it: the type and the raw bytes. Strings compare with their
// terminating zero, so an expected REG_SZ value has to be built with StringData, not BytesOf.
struct Value {
    DWORD type;
    Bytes data;
    bool operator==(const Value&) const = default;
};

Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }
Bytes StringData(std::string_view text)
{
    // The zero is part of a string's data: "abc" becomes four bytes, which is also the size a
    // query reports for it.
    Bytes data = BytesOf(text);
    data.push_back(0);
    return data;
}

class RegistryTest : public ::testing::Test {
protected:
    // Opens the key if it is there and creates it, with the keys above it, if not; disposition
    // tells which happened. A failure is recorded but does not stop the test, and the caller then
    // gets whatever the call left in key, null at the start. The caller closes the handle.
    HKEY Create(HKEY parent, const char* path, DWORD* disposition = nullptr)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyEx(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                                 disposition),
                  ERROR_SUCCESS);
        return key;
    }
    // Returns the result instead of checking it, because many tests expect a failure here. A null
    // name means the key's default value. The size is taken from data as it stands, so a missing
    // zero or bytes after one reach the call unchanged.
    static LONG Set(HKEY key, const char* name, DWORD type, const Bytes& data)
    {
        return RegSetValueEx(key, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
    }
    // Reads through a fresh KEY_READ handle, first for the size and then for the bytes. A null
    // path reads from parent itself. A missing key, a missing value and a hive that cannot be read
    // all give nullopt, so a test that must tell them apart calls the registry directly.
    static std::optional<Value> Query(HKEY parent, const char* path, const char* name)
    {
        HKEY key = nullptr;
        if (RegOpenKeyEx(parent, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return std::nullopt;
        Value value{};
        DWORD size = 0;
        LONG result = RegQueryValueEx(key, name, nullptr, &value.type, nullptr, &size);
        if (result == ERROR_SUCCESS) {
            // The buffer is sized from the first answer; for an empty value it stays at zero bytes
            // and the second call is made all the same.
            value.data.resize(size);
            result = RegQueryValueEx(key, name, nullptr, &value.type, value.data.data(), &size);
        }
        // The result is already held in a local, so the handle can be closed before the success
        // check and is not leaked when the query fails.
        RegCloseKey(key);
        return result == ERROR_SUCCESS ? std::optional<Value>(value) : std::nullopt;
    }
    // The names an enumeration call gives for index 0, 1, ... until it has no more.
    template <typename Enumerate>
    static std::vector<std::string> Names(Enumerate enumerate)
    {
        std::vector<std::string> names;
        char name[64];
        for (DWORD i = 0;; ++i) {
            // The size goes in as the capacity of the buffer and comes back as the length of the
            // name, so it must be set again in each round. Otherwise a short name would shrink the
            // room for the next one.
            DWORD size = sizeof name;
            const LONG result = enumerate(i, name, &size);
            if (result != ERROR_SUCCESS) {
                // Another error also ends the loop, but fails the test, so a broken enumeration is
                // not taken for a short list.
                EXPECT_EQ(result, ERROR_NO_MORE_ITEMS);
                return names;
            }
            // The length that comes back does not count the terminating zero, so it is the length
            // of the string.
            names.emplace_back(name, size);
        }
    }
    static std::vector<std::string> SubkeyNames(HKEY key)
    {
        return Names([key](DWORD i, char* name, DWORD* size) {
            return RegEnumKeyEx(key, i, name, size, nullptr, nullptr, nullptr, nullptr);
        });
    }
    static std::vector<std::string> ValueNames(HKEY key)
    {
        return Names([key](DWORD i, char* name, DWORD* size) {
            return RegEnumValue(key, i, name, size, nullptr, nullptr, nullptr, nullptr);
        });
    }
    // Reads the hives from another folder holding a copy of these files.
    void MoveTo(const TempFolder& folder) { ::setenv("KIV_REGISTRY", folder.Path().c_str(), 1); }

    // Must stay declared before m_folder, which is bound to a folder that this member owns;
    // members are initialised in the order of declaration.
    ScopedRegistryFolder m_registry;
    const TempFolder& m_folder = m_registry.Folder();
};

// The file form of the values ValuesOfEachTypeSurviveAReload sets.
const std::string kGoldenUserHive =
    "REGEDIT4\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software]\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\Test]\r\n"
    "\"Path\"=\"C:\\\\KIV\\\\\\\"q\\\"\"\r\n"
    "\"\x95\x5C\x5C\x8E\xA6\"=\"\x95\x5C\x5C\"\r\n"
    "\"Count\"=dword:0000002a\r\n"
    "\"Blob\"=hex:00,ff,10\r\n"
    "\"Empty\"=hex:\r\n"
    "@=\"d\"\r\n"
    "\r\n";

// Checks the writer against a fixed text and then the reader against the same text, so an error
// made alike in both directions cannot cancel itself out.
TEST_F(RegistryTest, ValuesOfEachTypeSurviveAReload)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Test");
    ASSERT_EQ(Set(key, "Path", REG_SZ, StringData("C:\\KIV\\\"q\"")), ERROR_SUCCESS);
    ASSERT_EQ(Set(key, "\x95\x5C\x8E\xA6", REG_SZ, StringData("\x95\x5C")), ERROR_SUCCESS); // 表示 = 表 (trail 0x5C)
    // The bytes are in little-endian order: 2A 00 00 00 is 42, which the file shows as
    // dword:0000002a.
    ASSERT_EQ(Set(key, "Count", REG_DWORD, {0x2A, 0, 0, 0}), ERROR_SUCCESS);
    ASSERT_EQ(Set(key, "Blob", REG_BINARY, {0x00, 0xFF, 0x10}), ERROR_SUCCESS);
    ASSERT_EQ(Set(key, "Empty", REG_BINARY, {}), ERROR_SUCCESS);
    // A null name sets the default value, which the file writes as an @ line. It comes last in the
    // text because values keep the order in which they were set.
    ASSERT_EQ(Set(key, nullptr, REG_SZ, StringData("d")), ERROR_SUCCESS);
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(m_folder.Read("HKEY_CURRENT_USER.reg"), kGoldenUserHive);
    // A hive that nothing was written to gets no file.
    EXPECT_FALSE(std::filesystem::exists(m_folder / "HKEY_LOCAL_MACHINE.reg"));

    TempFolder copy;
    copy.Write("HKEY_CURRENT_USER.reg", kGoldenUserHive);
    // From here on the answers must come from the copied text, since the new folder holds nothing
    // else.
    MoveTo(copy);
    const char* path = "Software\\Test";
    EXPECT_EQ(Query(HKEY_CURRENT_USER, path, "Path"), (Value{REG_SZ, StringData("C:\\KIV\\\"q\"")}));
    EXPECT_EQ(Query(HKEY_CURRENT_USER, path, "\x95\x5C\x8E\xA6"), (Value{REG_SZ, StringData("\x95\x5C")}));
    EXPECT_EQ(Query(HKEY_CURRENT_USER, path, "Count"), (Value{REG_DWORD, {0x2A, 0, 0, 0}}));
    EXPECT_EQ(Query(HKEY_CURRENT_USER, path, "Blob"), (Value{REG_BINARY, {0x00, 0xFF, 0x10}}));
    EXPECT_EQ(Query(HKEY_CURRENT_USER, path, "Empty"), (Value{REG_BINARY, {}}));
    // An empty name and a null name both stand for the default value.
    EXPECT_EQ(Query(HKEY_CURRENT_USER, path, ""), (Value{REG_SZ, StringData("d")}));
    EXPECT_EQ(Query(HKEY_CURRENT_USER, path, nullptr), (Value{REG_SZ, StringData("d")}));
}

// The reader accepts more than the writer produces: LF line breaks, comment lines, a hive name in
// lower case, spaces around the equals sign, hex data carried over to a next line, and a dword
// with fewer than eight digits.
TEST_F(RegistryTest, ReadsAHandWrittenFile)
{
    m_folder.Write("HKEY_LOCAL_MACHINE.reg",
                   "REGEDIT4\n"
                   "; written by hand, with LF line breaks\n"
                   "[HKEY_LOCAL_MACHINE]\n"
                   "@=\"root\"\n"
                   "[hkey_local_machine\\SOFTWARE\\KORU\\KIV30]\n"
                   "\"installpath\" = \"C:\\\\Program Files\\\\KIV\"\n"
                   "\"Long\"=hex:01,02,\\\n"
                   "  03, 04\n"
                   "\"Expand\"=hex(2):41,00\n"
                   "\"Small\"=dword:7\n"
                   "\"Small\"=dword:8\n");
    // A null path opens the hive's root, whose default value comes from the @ line under the bare
    // root key.
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, nullptr, nullptr), (Value{REG_SZ, StringData("root")}));
    const char* path = "SOFTWARE\\KORU\\KIV30";
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, path, "installpath"), (Value{REG_SZ, StringData("C:\\Program Files\\KIV")}));
    // The backslash at the end of the first line joins the next one to it, and the blanks before
    // 03 and 04 are skipped, giving four bytes.
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, path, "Long"), (Value{REG_BINARY, {1, 2, 3, 4}}));
    // The number in hex(2) is the value's type. The type is kept as given and the bytes are not
    // interpreted.
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, path, "Expand"), (Value{2, {0x41, 0}}));
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, path, "Small"), (Value{REG_DWORD, {8, 0, 0, 0}})); // the later line wins
    EXPECT_EQ(platform::registry::HiveError(HKEY_LOCAL_MACHINE), "");
}

TEST_F(RegistryTest, NamesDifferingOnlyInCaseAreOneKeyOrValue)
{
    HKEY first = Create(HKEY_LOCAL_MACHINE, "Software\\Koru");
    DWORD disposition = 0;
    // Only the case differs from the first call, so this must open the same key and say so in the
    // disposition.
    HKEY second = Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\KORU", &disposition);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    EXPECT_EQ(Set(first, "Name", REG_SZ, StringData("one")), ERROR_SUCCESS);
    EXPECT_EQ(Set(second, "NAME", REG_SZ, StringData("two")), ERROR_SUCCESS);
    // The value was set through two handles under two spellings; the later data wins, and a third
    // spelling finds it.
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "software\\koru", "name"), (Value{REG_SZ, StringData("two")}));
    EXPECT_EQ(ValueNames(first), std::vector<std::string>{"Name"}); // the first spelling stays
    HKEY software = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "sOfTwArE", 0, KEY_ALL_ACCESS, &software), ERROR_SUCCESS);
    EXPECT_EQ(SubkeyNames(software), std::vector<std::string>{"Koru"});
    // A trail byte that has the value of a letter is not folded: two keys.
    HKEY a = Create(software, "\x83\x41");
    // After the lead byte 0x83, the bytes 0x41 and 0x61 have the values of A and a. They belong to
    // a two-byte character, so folding byte by byte would wrongly merge the two keys.
    HKEY small = Create(software, "\x83\x61");
    EXPECT_EQ(SubkeyNames(software), (std::vector<std::string>{"Koru", "\x83\x41", "\x83\x61"}));
    for (HKEY key : {first, second, software, a, small})
        EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

// Subkeys are enumerated in sorted order and values in the order they were set. A program that
// walks them by index relies on this being the same before and after the hive is read from its
// file.
TEST_F(RegistryTest, EnumerationOrderIsStableAcrossAReload)
{
    HKEY key = Create(HKEY_CLASSES_ROOT, "CLSID");
    for (const char* name : {"b", "A", "c"})
        RegCloseKey(Create(key, name));
    for (const char* name : {"z", "a", "M"})
        Set(key, name, REG_SZ, StringData(name));
    const std::vector<std::string> keys{"A", "b", "c"};
    const std::vector<std::string> values{"z", "a", "M"};
    EXPECT_EQ(SubkeyNames(key), keys);
    EXPECT_EQ(ValueNames(key), values);

    TempFolder copy;
    copy.Write("HKEY_CLASSES_ROOT.reg", m_folder.Read("HKEY_CLASSES_ROOT.reg"));
    MoveTo(copy);
    // The handle was opened before the folder changed and still works: it finds its key again in
    // the hive read from the copy.
    EXPECT_EQ(SubkeyNames(key), keys);
    EXPECT_EQ(ValueNames(key), values);
    RegCloseKey(key);
}

// The values are added in the order s, cut, bare, long, and the enumeration by index near the end
// depends on that order.
TEST_F(RegistryTest, QueriesAnswerAsTheOriginalCallsDid)
{
    HKEY key = Create(HKEY_LOCAL_MACHINE, "Q");
    Set(key, "s", REG_SZ, StringData("abc"));
    DWORD type = 0;
    DWORD size = 0;
    // With no buffer the call only reports the type and the size needed, and succeeds.
    EXPECT_EQ(RegQueryValueEx(key, "s", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 4u); // the terminating zero counts
    char small[3] = {'x', 'x', 'x'};
    size = sizeof small;
    // Three bytes of room for four bytes of data: the call fails, and size changes from 3 to the 4
    // that a second try would need.
    EXPECT_EQ(RegQueryValueEx(key, "s", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);
    // A buffer without a size is refused, because the call could not know how much it may write.
    EXPECT_EQ(RegQueryValueEx(key, "s", nullptr, nullptr, reinterpret_cast<BYTE*>(small), nullptr),
              ERROR_INVALID_PARAMETER);
    // A string set with bytes after a zero, or without its zero, keeps what precedes the zero.
    Set(key, "cut", REG_SZ, {'a', 0, 'b'});
    EXPECT_EQ(Query(key, nullptr, "cut"), (Value{REG_SZ, StringData("a")}));
    Set(key, "bare", REG_SZ, {'a', 'b'});
    EXPECT_EQ(Query(key, nullptr, "bare"), (Value{REG_SZ, StringData("ab")}));
    // A name buffer too small for the name and its zero.
    char name[4];
    DWORD nameSize = 4;
    Set(key, "long", REG_SZ, StringData("x"));
    // Index 3 is "long", the fourth value set. Its four characters fill the buffer and leave no
    // room for the zero, so five bytes would be needed.
    EXPECT_EQ(RegEnumValue(key, 3, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

    EXPECT_EQ(RegQueryValueEx(key, "none", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    HKEY missing = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Q\\none", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // A closed handle is recognised as such: using it, or closing it again, gives an error code.
    EXPECT_EQ(RegQueryValueEx(key, "s", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, AccessIsCheckedAndDeletesFollowTheRules)
{
    // One call creates all three levels; A and B need no calls of their own.
    RegCloseKey(Create(HKEY_LOCAL_MACHINE, "A\\B\\C"));
    HKEY readOnly = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "A", 0, KEY_READ, &readOnly), ERROR_SUCCESS);
    EXPECT_EQ(Set(readOnly, "v", REG_SZ, StringData("x")), ERROR_ACCESS_DENIED);
    // No value "v" exists here, yet the answer is the access error and not ERROR_FILE_NOT_FOUND:
    // access is checked before the value is looked up.
    EXPECT_EQ(RegDeleteValue(readOnly, "v"), ERROR_ACCESS_DENIED);
    HKEY created = nullptr;
    // The right to create a subkey comes from the parent's handle. Asking for no more than
    // KEY_READ on the new key does not help.
    EXPECT_EQ(RegCreateKeyEx(readOnly, "New", 0, nullptr, 0, KEY_READ, nullptr, &created, nullptr),
              ERROR_ACCESS_DENIED);

    HKEY b = Create(HKEY_LOCAL_MACHINE, "A\\B");
    Set(b, "v", REG_DWORD, {1, 0, 0, 0});
    // Deleting ignores case as lookups do, so "V" removes "v" and the second delete finds nothing.
    EXPECT_EQ(RegDeleteValue(b, "V"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(b, "v"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "A\\B"), ERROR_ACCESS_DENIED); // it has a subkey
    // Keys go from the bottom up: B can be deleted only once C is gone.
    EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "a\\b\\c"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "A\\B\\C"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "A\\B"), ERROR_SUCCESS);
    EXPECT_EQ(Set(b, "v", REG_SZ, StringData("x")), ERROR_KEY_DELETED); // its handle outlives it
    // An empty path would name the hive's root itself, which cannot be deleted.
    EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, ""), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(SubkeyNames(readOnly), std::vector<std::string>{});
    RegCloseKey(readOnly);
    RegCloseKey(b);
    // Deleted keys leave no lines behind. A has no values, so its key line and the blank line
    // after it are all that remains.
    EXPECT_EQ(m_folder.Read("HKEY_LOCAL_MACHINE.reg"), "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\r\n");
}

// The file is replaced behind an open handle, and the next query through that handle must answer
// from the new text and not from what was read earlier.
TEST_F(RegistryTest, AChangeMadeBySomeoneElseIsSeen)
{
    HKEY key = Create(HKEY_LOCAL_MACHINE, "K");
    Set(key, "v", REG_SZ, StringData("old"));
    m_folder.Write("HKEY_LOCAL_MACHINE.reg", "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\K]\r\n\"v\"=\"new, longer\"\r\n");
    EXPECT_EQ(Query(key, nullptr, "v"), (Value{REG_SZ, StringData("new, longer")}));
    RegCloseKey(key);
}

TEST_F(RegistryTest, AFailedWriteLosesNothingAndLeavesNoTrace)
{
    HKEY key = Create(HKEY_LOCAL_MACHINE, "K");
    Set(key, "v", REG_SZ, StringData("old"));
    // The file's state after the first, successful change, to which the failed one must leave it
    // equal.
    const std::string before = m_folder.Read("HKEY_LOCAL_MACHINE.reg");
    platform::files::testing::FailTemporaryFilesAfter(10);
    EXPECT_EQ(Set(key, "v", REG_SZ, StringData("new")), ERROR_REGISTRY_IO_FAILED);
    // The switch outlives the test, so it is turned off right after the one call that should fail;
    // writes made later would otherwise fail too.
    platform::files::testing::FailTemporaryFilesAfter(-1);
    EXPECT_EQ(m_folder.Read("HKEY_LOCAL_MACHINE.reg"), before);
    // The folder's whole list is compared, so a temporary file left by the failed write would show
    // up here.
    EXPECT_EQ(m_folder.Names(), std::vector<std::string>{"HKEY_LOCAL_MACHINE.reg"});
    EXPECT_EQ(Query(key, nullptr, "v"), (Value{REG_SZ, StringData("old")})); // memory follows the disk
    RegCloseKey(key);
}

// Each round makes the same changes and ends the transaction in another way. The same handle to K
// is used throughout, so it has to survive a rollback.
TEST_F(RegistryTest, ATransactionWritesAllOfItsChangesAtOnceOrNone)
{
    HKEY key = Create(HKEY_CLASSES_ROOT, "K");
    Set(key, "v", REG_SZ, StringData("old"));
    const std::string before = m_folder.Read("HKEY_CLASSES_ROOT.reg");
    const std::string committed =
        "REGEDIT4\r\n\r\n[HKEY_CLASSES_ROOT\\K]\r\n\"v\"=\"new\"\r\n\r\n"
        "[HKEY_CLASSES_ROOT\\K\\Sub]\r\n\"w\"=\"w\"\r\n\r\n";
    enum class End { Commit, Drop, FailedWrite };
    // Commit comes last because it alone changes the file; the two rounds before it must each
    // leave the old state for the next one to start from.
    for (const End end : {End::Drop, End::FailedWrite, End::Commit}) {
        {
            // The extra block decides when the transaction is destroyed. Without a successful
            // Commit, leaving the block throws the changes away, and the checks after it see the
            // result.
            platform::registry::CRegistryTransaction transaction;
            {
                // A transaction begun inside joins this one.
                platform::registry::CRegistryTransaction inner;
                Set(key, "v", REG_SZ, StringData("new"));
                // Committing the inner transaction succeeds but writes nothing yet: the file still
                // equals before further down, and in the rounds that do not commit the outer one
                // this change is lost as well.
                EXPECT_EQ(inner.Commit(), ERROR_SUCCESS);
            }
            HKEY sub = Create(key, "Sub");
            Set(sub, "w", REG_SZ, StringData("w"));
            RegCloseKey(sub);
            // Seen at once, written at the end.
            EXPECT_EQ(Query(key, "Sub", "w"), (Value{REG_SZ, StringData("w")}));
            // Queries already see the new key while the file does not have it.
            EXPECT_EQ(m_folder.Read("HKEY_CLASSES_ROOT.reg"), before);
            if (end == End::FailedWrite) {
                platform::files::testing::FailTemporaryFilesAfter(10);
                EXPECT_EQ(transaction.Commit(), ERROR_REGISTRY_IO_FAILED);
                platform::files::testing::FailTemporaryFilesAfter(-1);
            } else if (end == End::Commit) {
                EXPECT_EQ(transaction.Commit(), ERROR_SUCCESS);
            }
        }
        const bool kept = end == End::Commit;
        // One text covers both the changed value and the new key, so a file holding only one of
        // the two changes would match neither string.
        EXPECT_EQ(m_folder.Read("HKEY_CLASSES_ROOT.reg"), kept ? committed : before);
        EXPECT_EQ(Query(key, nullptr, "v"), (Value{REG_SZ, StringData(kept ? "new" : "old")}));
        EXPECT_EQ(Query(key, "Sub", "w").has_value(), kept);
    }
    EXPECT_EQ(m_folder.Names(), std::vector<std::string>{"HKEY_CLASSES_ROOT.reg"});
    RegCloseKey(key);
}

// A key line of the hive's root followed by that many levels of "k".
std::string NestedKeyLine(size_t levels)
{
    std::string line = "[HKEY_LOCAL_MACHINE";
    for (size_t i = 0; i < levels; ++i)
        line += "\\k";
    return line + "]\r\n";
}

// These texts are kept at namespace scope because the table of damaged files stores plain pointers
// into them, which must stay valid for the whole test.
const std::string kTooDeep = "REGEDIT4\r\n\r\n" + NestedKeyLine(65);
const std::string kTooLongName = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\" + std::string(256, 'n') + "]\r\n";
const std::string kTooLongValue =
    "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"x\"=\"" + std::string((1 << 20) + 1, 'v') + "\"\r\n";

TEST_F(RegistryTest, ADamagedFileIsNamedAndNeverWrittenOver)
{
    struct Damage {
        const char* text;
        int line;
    };
    const Damage cases[] = {
        {"", 1},
        {"REGEDIT5\r\n", 1},
        {"REGEDIT4\r\n\"x\"=\"y\"\r\n", 2},                                    // a value before any key
        {"REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n", 3},                      // a key of another hive
        {"REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\A\r\n", 3},                      // no closing bracket
        {"REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"x\"=dword:123456789\r\n", 4},
        {"REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"x\"=hex:0g\r\n", 4},
        {"REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"x\"=\"open\r\n", 4},
        {"REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"x\"=\"C:\\KIV\"\r\n", 4}, // a single backslash
        {"REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"x\"=\"y\" z\r\n", 4},
        {"REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\nx=y\r\n", 4},
        {"REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"x\"=-\r\n", 4},
        // beyond the limits: 65 levels, a name of 256 bytes, a value of 1 MiB and a byte
        {kTooDeep.c_str(), 3},
        {kTooLongName.c_str(), 3},
        {kTooLongValue.c_str(), 4},
    };
    HKEY user = Create(HKEY_CURRENT_USER, "U");
    for (const Damage& c : cases) {
        m_folder.Write("HKEY_LOCAL_MACHINE.reg", c.text);
        HKEY key = nullptr;
        // On failure only the first 200 characters of the text are shown, since one of the cases
        // is longer than a megabyte.
        EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "A", 0, KEY_READ, &key), ERROR_REGISTRY_CORRUPT)
            << std::string(c.text).substr(0, 200);
        // Creating a key must fail too. Starting an empty hive here would replace the damaged file
        // at the next write and lose what could still be mended by hand.
        EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "B", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_REGISTRY_CORRUPT);
        EXPECT_EQ(Set(HKEY_LOCAL_MACHINE, "v", REG_SZ, StringData("x")), ERROR_REGISTRY_CORRUPT);
        const std::string error = platform::registry::HiveError(HKEY_LOCAL_MACHINE);
        EXPECT_NE(error.find(m_folder / "HKEY_LOCAL_MACHINE.reg"), std::string::npos) << error;
        EXPECT_NE(error.find(": line " + std::to_string(c.line) + ": "), std::string::npos) << error;
        EXPECT_EQ(m_folder.Read("HKEY_LOCAL_MACHINE.reg"), c.text);
        // The other hives go on working.
        const std::string mark = std::to_string(&c - cases);
        // The mark is the index of the case, so each round stores a different string and a value
        // left over from the round before would be noticed.
        EXPECT_EQ(Set(user, "v", REG_SZ, StringData(mark)), ERROR_SUCCESS);
        EXPECT_EQ(Query(user, nullptr, "v"), (Value{REG_SZ, StringData(mark)}));
    }
    // Once mended, the hive is read again.
    m_folder.Write("HKEY_LOCAL_MACHINE.reg", "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"x\"=\"y\"\r\n");
    // No call resets the error. Replacing the file is enough for the next query to read it and for
    // HiveError to become empty.
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "A", "x"), (Value{REG_SZ, StringData("y")}));
    EXPECT_EQ(platform::registry::HiveError(HKEY_LOCAL_MACHINE), "");
    RegCloseKey(user);
}

// Both threads change the same hive and so the same file. If one wrote the hive from a state that
// lacked the other's latest change, values would be missing in the end.
TEST_F(RegistryTest, TwoThreadsLoseNoChange)
{
    auto writer = [](const char* keyName) {
        HKEY key = nullptr;
        // Results are not checked inside the threads; a call that failed shows up as a missing or
        // different value in the comparison at the end.
        RegCreateKeyEx(HKEY_CURRENT_USER, keyName, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        for (DWORD i = 0; i < 40; ++i) {
            const std::string name = std::to_string(i);
            RegSetValueEx(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), sizeof i);
        }
        RegCloseKey(key);
    };
    std::thread first(writer, "First");
    std::thread second(writer, "Second");
    first.join();
    second.join();

    TempFolder copy;
    // Checking a copy shows that all 80 values reached the file, not just the memory the threads
    // shared.
    copy.Write("HKEY_CURRENT_USER.reg", m_folder.Read("HKEY_CURRENT_USER.reg"));
    MoveTo(copy);
    for (const char* keyName : {"First", "Second"}) {
        for (BYTE i = 0; i < 40; ++i)
            EXPECT_EQ(Query(HKEY_CURRENT_USER, keyName, std::to_string(i).c_str()),
                      (Value{REG_DWORD, {i, 0, 0, 0}}));
    }
}

// What the sample atlas's installation does with its registry file: the
// file's keys and values are merged into what the hive holds, and again
// changes nothing.
TEST_F(RegistryTest, AnImportedFileAddsItsValuesAndKeepsTheRest)
{
    // Only inifile also occurs in the imported text, so it must be replaced, while key1 must stay
    // as it is.
    m_folder.Write("HKEY_LOCAL_MACHINE.reg", "REGEDIT4\r\n\r\n"
                                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV30]\r\n"
                                             "\"key1\"=\"secret\"\r\n"
                                             "\"inifile\"=\"C:\\\\old.ini\"\r\n");
    const std::string file = "REGEDIT4\r\n"
                             "; a comment\r\n"
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV30]\r\n"
                             "\"inifile\"=\"K:\\\\SAMPLE\\\\Kiv.ini\"\r\n"
                             "\r\n"
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV30\\KV90-Sample\\Directories]\r\n"
                             "\"inifile\"=\"K:\\\\SAMPLE\\\\Sample.ini\"\r\n"
                             "\"Count\"=dword:0000002a\r\n"
                             "\"Blob\"=hex:00,ff\r\n"
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Empty]\r\n";
    std::string error;
    ASSERT_EQ(platform::registry::ImportRegFile(HKEY_LOCAL_MACHINE, file, error), ERROR_SUCCESS) << error;
    const char* kiv30 = "SOFTWARE\\KORU\\KIV30";
    const char* area = "SOFTWARE\\KORU\\KIV30\\KV90-Sample\\Directories";
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, kiv30, "inifile"), (Value{REG_SZ, StringData("K:\\SAMPLE\\Kiv.ini")}));
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, kiv30, "key1"), (Value{REG_SZ, StringData("secret")}));
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, area, "inifile"), (Value{REG_SZ, StringData("K:\\SAMPLE\\Sample.ini")}));
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, area, "Count"), (Value{REG_DWORD, {0x2A, 0, 0, 0}}));
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, area, "Blob"), (Value{REG_BINARY, {0x00, 0xFF}}));
    HKEY empty = nullptr;
    // A key line with no values below it still creates the key.
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Empty", 0, KEY_READ, &empty), ERROR_SUCCESS);
    RegCloseKey(empty);

    // Comparing the whole file after a second import shows that no value was doubled, moved or
    // rewritten differently.
    const std::string once = m_folder.Read("HKEY_LOCAL_MACHINE.reg");
    ASSERT_EQ(platform::registry::ImportRegFile(HKEY_LOCAL_MACHINE, file, error), ERROR_SUCCESS) << error;
    EXPECT_EQ(m_folder.Read("HKEY_LOCAL_MACHINE.reg"), once);
}

// In the second and third case a valid line that changes "a" comes before the bad one, so an
// import that applied lines as it read them would be caught by the comparison with before.
TEST_F(RegistryTest, AFileThatCannotBeImportedChangesNothing)
{
    const std::string before = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n\"a\"=\"b\"\r\n\r\n";
    m_folder.Write("HKEY_LOCAL_MACHINE.reg", before);
    struct Case {
        const char* file;
        const char* error;
    };
    const Case cases[] = {
        {"[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n\"a\"=\"c\"\r\n", "line 1: the file does not begin with REGEDIT4"},
        {"REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n\"a\"=\"c\"\r\n\"b\"=\"C:\\x\"\r\n",
         "line 4: a backslash in a string must be doubled"},
        {"REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n\"a\"=\"c\"\r\n[HKEY_CURRENT_USER\\X]\r\n",
         "line 4: key outside HKEY_LOCAL_MACHINE"},
    };
    for (const Case& c : cases) {
        std::string error;
        // A bad text is reported as an invalid argument and not as a damaged hive, because the
        // hive itself is still sound. The message has a line number but no path, since the call is
        // given text and not a file name.
        EXPECT_EQ(platform::registry::ImportRegFile(HKEY_LOCAL_MACHINE, c.file, error), ERROR_INVALID_PARAMETER);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(m_folder.Read("HKEY_LOCAL_MACHINE.reg"), before);
    }
}

TEST_F(RegistryTest, TheFolderComesFromTheEnvironment)
{
    TempFolder home;
    ::unsetenv("KIV_REGISTRY");
    const char* previousConfig = std::getenv("XDG_CONFIG_HOME");
    // Copied because the pointer from getenv may no longer be valid once setenv has changed the
    // variable. After that the pointer serves only to tell an unset variable from an empty one.
    const std::string savedConfig = previousConfig ? previousConfig : "";
    ::setenv("XDG_CONFIG_HOME", home.Path().c_str(), 1);
    RegCloseKey(Create(HKEY_CURRENT_USER, "Where"));
    // Without KIV_REGISTRY the hives go to kiv/registry below the configuration folder, and the
    // folders on the way are created when needed.
    EXPECT_TRUE(std::filesystem::exists(home / "kiv/registry/HKEY_CURRENT_USER.reg"));
    if (previousConfig)
        ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

// Permission bits do not stop root, so the checks that depend on chmod would fail for it.
bool RunningAsRoot() { return ::geteuid() == 0; }

// A folder in place of a hive's file, a file that may not be read, a folder
// that may not be written: every call answers its error, nothing is thrown,
// the file stays as it was and the other hives go on working.
TEST_F(RegistryTest, AHiveThatCannotBeReadOrWrittenFailsEveryCallOnIt)
{
    HKEY user = Create(HKEY_CURRENT_USER, "U");
    RegCloseKey(user);
    const std::string hive = m_folder / "HKEY_LOCAL_MACHINE.reg";
    const std::string before = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"x\"=\"y\"\r\n\r\n";

    // A folder with the hive's name can be neither read as a file nor treated as a missing one,
    // which would mean an empty hive.
    std::filesystem::create_directory(hive);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "A", 0, KEY_READ, &key), ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "B", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(Set(HKEY_LOCAL_MACHINE, "v", REG_SZ, StringData("x")), ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(platform::registry::HiveError(HKEY_LOCAL_MACHINE), hive + ": cannot be read: Is a directory");
    EXPECT_TRUE(std::filesystem::is_directory(hive));
    EXPECT_EQ(Query(HKEY_CURRENT_USER, "U", nullptr), std::nullopt);
    EXPECT_EQ(Set(HKEY_CURRENT_USER, "v", REG_SZ, StringData("x")), ERROR_SUCCESS);
    // Clears the name so that a regular file can take it below; remove deletes a folder only when
    // it is empty.
    std::filesystem::remove(hive);

    if (RunningAsRoot()) {
        std::printf("skipped: permissions do not bind root\n");
        return;
    }
    m_folder.Write("HKEY_LOCAL_MACHINE.reg", before);
    ::chmod(hive.c_str(), 0);
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "A", 0, KEY_READ, &key), ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(platform::registry::HiveError(HKEY_LOCAL_MACHINE), hive + ": cannot be read: Permission denied");
    ::chmod(hive.c_str(), 0644);

    ::chmod(m_folder.Path().c_str(), 0555);
    // The hive's file is readable and writable again but its folder is not writable. Reading
    // therefore works, while a change fails because no new file can be made beside the old one.
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "A", "x"), (Value{REG_SZ, StringData("y")}));
    EXPECT_EQ(Set(HKEY_LOCAL_MACHINE, "v", REG_SZ, StringData("x")), ERROR_REGISTRY_IO_FAILED);
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, nullptr, "v"), std::nullopt) << "memory follows the disk";
    ::chmod(m_folder.Path().c_str(), 0755);
    EXPECT_EQ(m_folder.Read("HKEY_LOCAL_MACHINE.reg"), before);
}

// A file of 50,000 nested keys (one key line naming them all) is refused
// at its line, whether it is a hive or imported, as is a call that would
// nest keys as deep; keys and values within the limits are kept.
TEST_F(RegistryTest, KeysAndValuesBeyondTheLimitsAreRefused)
{
    const std::string nested = "REGEDIT4\r\n\r\n" + NestedKeyLine(50000);
    m_folder.Write("HKEY_LOCAL_MACHINE.reg", nested);
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "k", "x"), std::nullopt);
    // The division binds before the plus, so the path is built first and the message is then added
    // to it.
    EXPECT_EQ(platform::registry::HiveError(HKEY_LOCAL_MACHINE),
              m_folder / "HKEY_LOCAL_MACHINE.reg" + ": line 3: key nested deeper than 64 levels");
    EXPECT_EQ(m_folder.Read("HKEY_LOCAL_MACHINE.reg"), nested);

    // Puts a valid, empty hive in place, so the errors that follow come from the imported text and
    // the calls, not from a damaged file.
    m_folder.Write("HKEY_LOCAL_MACHINE.reg", "REGEDIT4\r\n\r\n");
    std::string error;
    EXPECT_EQ(platform::registry::ImportRegFile(HKEY_LOCAL_MACHINE, nested, error), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(error, "line 3: key nested deeper than 64 levels");
    // The text is one byte over 16 MiB (16 << 20 is 16777216). It also lacks the REGEDIT4 line,
    // but the message is about the length, so that is checked first.
    EXPECT_EQ(platform::registry::ImportRegFile(HKEY_LOCAL_MACHINE, std::string((16 << 20) + 1, ';'), error),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(error, "longer than 16777216 bytes");

    std::string deepPath = "k";
    // One "k" and 49,999 more, each after a backslash, make a path of 50,000 levels.
    for (int i = 1; i < 50000; ++i)
        deepPath += "\\k";
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, deepPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                             nullptr),
              ERROR_INVALID_PARAMETER);
    const std::string longName(256, 'n');
    EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, longName.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                             nullptr),
              ERROR_INVALID_PARAMETER);
    // 64 levels are kept, through a file and back; one more below them is not.
    HKEY deepest = Create(HKEY_LOCAL_MACHINE, deepPath.substr(0, 2 * 64 - 1).c_str());
    HKEY tooDeep = nullptr;
    // The path is a single level, but the depth is counted from the hive's root and not from the
    // handle, so this would be level 65.
    EXPECT_EQ(RegCreateKeyEx(deepest, "k", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &tooDeep, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Set(deepest, "x", REG_BINARY, Bytes(1 << 20, 0xAB)), ERROR_SUCCESS);
    EXPECT_EQ(Set(deepest, "y", REG_BINARY, Bytes((1 << 20) + 1, 0xAB)), ERROR_INVALID_PARAMETER);
    // With its zero this string is one byte longer than the binary value just refused, yet it is
    // accepted: the terminating zero does not count towards the limit of 1 MiB.
    EXPECT_EQ(Set(deepest, "z", REG_SZ, StringData(std::string(1 << 20, 's'))), ERROR_SUCCESS);
    RegCloseKey(deepest);
    TempFolder copy;
    copy.Write("HKEY_LOCAL_MACHINE.reg", m_folder.Read("HKEY_LOCAL_MACHINE.reg"));
    MoveTo(copy);
    // The first 2 * 64 - 1 = 127 characters are 64 times "k" with 63 backslashes between them, the
    // deepest path allowed.
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, deepPath.substr(0, 2 * 64 - 1).c_str(), "x"),
              (Value{REG_BINARY, Bytes(1 << 20, 0xAB)}));
    EXPECT_EQ(platform::registry::HiveError(HKEY_LOCAL_MACHINE), "");
}

// A hive that has grown beyond what its file may hold is not written: the
// change fails as a failed write does, and the file keeps what it held.
TEST_F(RegistryTest, AHiveTooLargeForItsFileIsNotWritten)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Big");
    const std::string before = m_folder.Read("HKEY_CURRENT_USER.reg");
    // The transaction holds back the writing, so the values pile up in memory and the size matters
    // only at Commit.
    platform::registry::CRegistryTransaction transaction;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Set(key, std::to_string(i).c_str(), REG_BINARY, Bytes(1 << 20, 0x55)), ERROR_SUCCESS);
    // In the file each byte takes three characters, as in "55,", so six values of 1 MiB need about
    // 18.9 million, more than the 16777216 bytes a file may have. Five would need about 15.7
    // million and still fit.
    EXPECT_EQ(transaction.Commit(), ERROR_REGISTRY_IO_FAILED);
    EXPECT_EQ(m_folder.Read("HKEY_CURRENT_USER.reg"), before);
    // The transaction object still exists here; the failed Commit alone has already taken the
    // values back out of memory.
    EXPECT_EQ(Query(key, nullptr, "0"), std::nullopt);
    RegCloseKey(key);
}

// Many keys below one key, and many values in one key, as one file:
// imported whole, in the order of the file, and read back from it.
TEST_F(RegistryTest, ALargeFlatFileIsImportedWhole)
{
    // Large enough that work growing with the square of the count would make the test noticeably
    // slow.
    constexpr int kCount = 20000;
    std::string file = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Values]\r\n";
    for (int i = 0; i < kCount; ++i)
        file += "\"v" + std::to_string(i) + "\"=dword:" + std::to_string(i % 10) + "\r\n";
    for (int i = 0; i < kCount; ++i)
        file += "[HKEY_LOCAL_MACHINE\\Keys\\k" + std::to_string(i) + "]\r\n\"n\"=\"" + std::to_string(i) + "\"\r\n";
    std::string error;
    ASSERT_EQ(platform::registry::ImportRegFile(HKEY_LOCAL_MACHINE, file, error), ERROR_SUCCESS) << error;
    TempFolder copy;
    copy.Write("HKEY_LOCAL_MACHINE.reg", m_folder.Read("HKEY_LOCAL_MACHINE.reg"));
    MoveTo(copy);
    HKEY values = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Values", 0, KEY_READ, &values), ERROR_SUCCESS);
    char name[16];
    DWORD size = sizeof name;
    // The last index must give the last value of the file, v19999. Had the values been sorted by
    // name, v9999 would stand there.
    ASSERT_EQ(RegEnumValue(values, kCount - 1, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, ("v" + std::to_string(kCount - 1)).c_str());
    RegCloseKey(values);
    // The number stored is the index modulo 10, so 12345 gives 5. The capital V also makes this a
    // lookup that ignores case in a large key.
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "Values", "V12345"), (Value{REG_DWORD, {5, 0, 0, 0}}));
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "Keys\\K19999", "n"), (Value{REG_SZ, StringData("19999")}));
}

} // namespace
