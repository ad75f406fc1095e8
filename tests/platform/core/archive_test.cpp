/*
 * Pins the archive's byte format in both directions and its behaviour on damaged input. Store
 * collects what a writing function produces, Load runs a reading function over given bytes, and
 * ByteWriter spells out the expected bytes independently of the archive. Three small classes
 * supply the objects: a leaf with a number, a class without data and a node that owns a list of
 * children. NodeFixture holds one such node and serves the reading, writing and truncation tests.
 * Objects read from an archive belong to the test, which deletes them.
 */
#include "platform/core/archive.h"
#include "platform/core/arrays.h"
#include "platform/core/file.h"
#include "platform/core/lists.h"
#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <unistd.h>

namespace {

class CTestLeaf : public CObject {
    DECLARE_SERIAL(CTestLeaf)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_value;
        else
            ar >> m_value;
    }
    LONG m_value = 0;
};
IMPLEMENT_SERIAL(CTestLeaf, CObject, 1)

class CTestOther : public CObject {
    // Has no Serialize of its own and adds no data, so in the large-index test its objects consist
    // of their tags alone.
    DECLARE_SERIAL(CTestOther)
};
IMPLEMENT_SERIAL(CTestOther, CObject, 1)

// Owns its children, as the book model owns its layers.
class CTestNode : public CObject {
    DECLARE_SERIAL(CTestNode)
public:
    // Deletes every entry, so an object listed twice must be taken out once before the node dies.
    ~CTestNode() override
    {
        for (POSITION pos = m_children.GetHeadPosition(); pos;)
            delete m_children.GetNext(pos);
    }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_name;
        else
            ar >> m_name;
        // The list writes its count and then each child as an object; reading fills the same list.
        m_children.Serialize(ar);
    }
    CString m_name;
    CObList m_children;
};
IMPLEMENT_SERIAL(CTestNode, CObject, 1)

std::vector<BYTE> Store(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    write(ar);
    // Closing flushes what the archive still buffers; the file's bytes are complete only after it.
    ar.Close();
    return file.GetBytes();
}

// Runs read on a loading archive over a copy of bytes.
template <typename Read>
void Load(std::vector<BYTE> bytes, Read read)
{
    // The file reads from this vector. Taking it by value keeps the bytes alive until the archive
    // is gone.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
}

// Reads one object and returns the cause of the failure, or none if the object loads. A loaded
// object is deleted at once.
int LoadFailureCause(const std::vector<BYTE>& bytes, const CRuntimeClass* expected)
{
    try {
        Load(bytes, [&](CArchive& ar) { delete ar.ReadObject(expected); });
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}

// A node "root" with two leaves (7 and 8) and the first leaf again.
std::vector<BYTE> NodeFixture()
{
    // Classes and objects share one numbering from 1, in the order they appear. A tag with the top
    // bit set names a class, so 0x8003 is a new object of class 3, while a plain 4 is object 4
    // again.
    ByteWriter w;
    w.newClass(1, "CTestNode").u8(4).text("root")       // class 1, object 2
        .u16(3)                                          // three children
        .newClass(1, "CTestLeaf").i32(7)                 // class 3, object 4
        .u16(0x8003).i32(8)                              // class ref 3, object 5
        .u16(4);                                         // object ref 4
    return w.bytes();
}

TEST(Archive, PrimitivesAreLittleEndian)
{
    auto bytes = Store([](CArchive& ar) {
        ar << static_cast<BYTE>(0xAB) << static_cast<WORD>(0x1234) << static_cast<LONG>(-2)
           << static_cast<DWORD>(0x89ABCDEF) << 1.5 << 2.0f;
    });
    ByteWriter expected;
    // 2.0f is checked through its bit pattern, 0x40000000.
    expected.u8(0xAB).u16(0x1234).i32(-2).u32(0x89ABCDEF).f64(1.5).u32(0x40000000);
    EXPECT_EQ(bytes, expected.bytes());

    Load(bytes, [](CArchive& ar) {
        BYTE b; WORD w; LONG l; DWORD d; double x; float f;
        ar >> b >> w >> l >> d >> x >> f;
        EXPECT_EQ(b, 0xAB); EXPECT_EQ(w, 0x1234); EXPECT_EQ(l, -2);
        EXPECT_EQ(d, 0x89ABCDEFu); EXPECT_EQ(x, 1.5); EXPECT_EQ(f, 2.0f);
    });
}

TEST(Archive, StringLengthPrefixes)
{
    struct Case { int length; std::vector<BYTE> prefix; };
    // Up to 254 the length is one byte. 0xFF announces a 16-bit length, and 0xFFFF after it a
    // 32-bit one. 65534 already needs the long form, because 0xFFFE in the 16-bit place marks a
    // wide string.
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        CString text('x', c.length);
        auto bytes = Store([&](CArchive& ar) { ar << text; });
        ASSERT_EQ(bytes.size(), c.prefix.size() + static_cast<size_t>(c.length)) << c.length;
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), bytes.begin())) << c.length;

        ByteWriter stored;
        // The prefix is passed with its size because it may contain zero bytes. Building the input
        // from the table checks reading separately from writing.
        stored.text({reinterpret_cast<const char*>(c.prefix.data()), c.prefix.size()}).repeat('x', c.length);
        Load(stored.bytes(), [&](CArchive& ar) {
            CString read;
            ar >> read;
            EXPECT_EQ(read, text) << c.length;
        });
    }
}

TEST(Archive, ReadsWideStringsAsShiftJis)
{
    ByteWriter w;
    // 0xFF and 0xFFFE mark a wide string, and the 3 counts UTF-16 units. The result has five
    // bytes: two for each Japanese character and one for the A.
    w.u8(0xFF).u16(0xFFFE).u8(3).u16(u'地').u16(u'図').u16(u'A');
    Load(w.bytes(), [](CArchive& ar) {
        CString read;
        ar >> read;
        EXPECT_EQ(read, "\x92\x6e\x90\x7d" "A");
    });
}

TEST(Archive, CountPrefixes)
{
    struct Case { DWORD count; std::vector<BYTE> bytes; };
    // 65535 is itself the escape to a 32-bit count, so it takes six bytes. 65534 still fits in two
    // here, unlike a string length.
    const Case cases[] = {
        {0, {0x00, 0x00}},
        {65534, {0xFE, 0xFF}},
        {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x12345678, {0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteCount(c.count); }), c.bytes) << c.count;
        Load(c.bytes, [&](CArchive& ar) { EXPECT_EQ(ar.ReadCount(), c.count); });
    }
}

TEST(Archive, NullObject)
{
    EXPECT_EQ(Store([](CArchive& ar) { ar << static_cast<CObject*>(nullptr); }), (std::vector<BYTE>{0, 0}));
    Load({0, 0}, [](CArchive& ar) { EXPECT_EQ(ar.ReadObject(nullptr), nullptr); });
}

TEST(Archive, ObjectsWithNewClassClassReferenceAndRepeatedObject)
{
    std::unique_ptr<CTestNode> node;
    Load(NodeFixture(), [&](CArchive& ar) {
        CTestNode* read = nullptr;
        ar >> read;
        // From here the node is owned, so a failing assertion below still frees it.
        node.reset(read);
    });
    ASSERT_TRUE(node);
    EXPECT_EQ(node->m_name, "root");
    ASSERT_EQ(node->m_children.GetCount(), 3);
    POSITION pos = node->m_children.GetHeadPosition();
    auto* first = static_cast<CTestLeaf*>(node->m_children.GetNext(pos));
    auto* second = static_cast<CTestLeaf*>(node->m_children.GetNext(pos));
    auto* third = node->m_children.GetNext(pos);
    EXPECT_EQ(first->m_value, 7);
    EXPECT_EQ(second->m_value, 8);
    // The repeated tag must yield the same object, not an equal copy.
    EXPECT_EQ(third, first);
    // The node owns each child once.
    node->m_children.RemoveTail();

    // Listed again only while storing, so that the output contains the object reference of the
    // fixture; it is removed again before the node dies.
    node->m_children.AddTail(first);
    EXPECT_EQ(Store([&](CArchive& ar) { ar << node.get(); }), NodeFixture());
    node->m_children.RemoveTail();
}

// More than 32,767 classes and objects: indices from 0x7FFF on take the
// escape tag and a 32-bit index, for objects and for classes.
TEST(Archive, LargeIndices)
{
    // Index 1 is the class, so leaf 0 has index 2 and the last one, leaf 32999, has 33001.
    constexpr DWORD kLeaves = 33000;  // leaf i has index i + 2
    const DWORD lastLeaf = kLeaves + 1;
    const DWORD otherClass = kLeaves + 2;
    ByteWriter w;
    // 33003 entries: the 33000 leaves, two objects of the other class and one repeated leaf.
    w.u16(static_cast<WORD>(kLeaves + 3));
    w.newClass(1, "CTestLeaf").i32(0);
    for (DWORD i = 1; i < kLeaves; ++i)
        w.u16(0x8001).i32(static_cast<LONG>(i));
    w.newClass(1, "CTestOther");                           // class index 33002, object 33003
    // The top bit of the 32-bit index marks a class, as 0x8000 does in a short tag: 33002 becomes
    // 0x800080EA.
    w.u16(0x7FFF).u32(0x80000000 | otherClass);            // big class reference, object 33004
    w.u16(0x7FFF).u32(lastLeaf);                           // big object reference

    CObList list;
    Load(w.bytes(), [&](CArchive& ar) { list.Serialize(ar); });
    ASSERT_EQ(list.GetCount(), static_cast<int>(kLeaves + 3));
    EXPECT_EQ(static_cast<CTestLeaf*>(list.GetAt(list.FindIndex(kLeaves - 1)))->m_value, LONG(kLeaves - 1));
    EXPECT_TRUE(list.GetAt(list.FindIndex(kLeaves))->IsKindOf(RUNTIME_CLASS(CTestOther)));
    EXPECT_TRUE(list.GetAt(list.FindIndex(kLeaves + 1))->IsKindOf(RUNTIME_CLASS(CTestOther)));
    // The last entry refers back to the last leaf, so both positions hold one pointer.
    EXPECT_EQ(list.GetTail(), list.GetAt(list.FindIndex(kLeaves - 1)));

    // Writing the list again must choose short and long tags at the same places.
    EXPECT_EQ(Store([&](CArchive& ar) { list.Serialize(ar); }), w.bytes());

    // The list does not own its objects and holds one of them twice. The set reduces the entries
    // to distinct pointers, so each is deleted once.
    std::set<CObject*> owned;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        owned.insert(list.GetNext(pos));
    for (CObject* object : owned)
        delete object;
}

TEST(Archive, DamagedArchivesRaiseTheirCause)
{
    // A null expected accepts any class; otherwise the object read has to be of that class. In the
    // "class used as object" row the node has an empty name and one child, whose tag 1 is the
    // index of the node's class.
    struct Case { const char* what; std::vector<BYTE> bytes; const CRuntimeClass* expected; int cause; };
    const Case cases[] = {
        {"wrong schema", ByteWriter().newClass(2, "CTestLeaf").i32(1).bytes(), nullptr,
         CArchiveException::badSchema},
        {"unknown class", ByteWriter().newClass(1, "CNoSuchClass").i32(1).bytes(), nullptr,
         CArchiveException::badClass},
        {"class name too long", ByteWriter().newClass(1, std::string(64, 'C')).bytes(), nullptr,
         CArchiveException::badClass},
        {"unexpected class", ByteWriter().newClass(1, "CTestLeaf").i32(1).bytes(), RUNTIME_CLASS(CTestNode),
         CArchiveException::badClass},
        {"object index not yet read", ByteWriter().u16(5).bytes(), nullptr, CArchiveException::badIndex},
        {"class index not yet read", ByteWriter().u16(0x8001).bytes(), nullptr, CArchiveException::badIndex},
        {"class used as object", ByteWriter().newClass(1, "CTestNode").u8(0).u16(1).u16(1).bytes(), nullptr,
         CArchiveException::badIndex},
        {"empty", {}, nullptr, CArchiveException::endOfFile},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadFailureCause(c.bytes, c.expected), c.cause) << c.what;
}

// Cut at every byte: each prefix fails with endOfFile and, under the
// sanitizers, leaks nothing of what was read before the cut.
TEST(Archive, TruncatedArchiveRaisesEndOfFileAtEveryCut)
{
    const std::vector<BYTE> whole = NodeFixture();
    // Starts with no bytes at all and stops one byte short of the whole, which would load.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        std::vector<BYTE> part(whole.begin(), whole.begin() + static_cast<long>(cut));
        EXPECT_EQ(LoadFailureCause(part, nullptr), CArchiveException::endOfFile) << "cut at " << cut;
    }
}

TEST(Archive, ExceptionNamesTheFile)
{
    char path[] = "/tmp/kiv-archive-XXXXXX";
    // The new file is empty, so the first read already runs past its end. The descriptor is closed
    // because CFile opens the path itself.
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    CFile file(path, CFile::modeRead);
    try {
        CArchive ar(&file, CArchive::load);
        WORD w;
        ar >> w;
        FAIL() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_strFileName, path);
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
    }
    unlink(path);
}

TEST(Archive, StringAndIntegerArraysRoundTrip)
{
    CStringArray strings;
    strings.Add("a");
    strings.Add("\x92\x6e\x90\x7d");
    CWordArray words;
    words.Add(1);
    words.Add(0xBEEF);
    CDWordArray dwords;
    dwords.Add(0xDEADBEEF);

    auto bytes = Store([&](CArchive& ar) {
        strings.Serialize(ar);
        words.Serialize(ar);
        dwords.Serialize(ar);
    });
    ByteWriter expected;
    // Each array is a 16-bit count followed by its elements: length-prefixed text, 16-bit words,
    // 32-bit values. The Japanese string counts 4 because lengths are in bytes.
    expected.u16(2).u8(1).text("a").u8(4).text("\x92\x6e\x90\x7d")
        .u16(2).u16(1).u16(0xBEEF)
        .u16(1).u32(0xDEADBEEF);
    EXPECT_EQ(bytes, expected.bytes());

    CStringArray strings2;
    CWordArray words2;
    CDWordArray dwords2;
    Load(bytes, [&](CArchive& ar) {
        strings2.Serialize(ar);
        words2.Serialize(ar);
        dwords2.Serialize(ar);
    });
    ASSERT_EQ(strings2.GetSize(), 2);
    EXPECT_EQ(strings2[1], strings[1]);
    ASSERT_EQ(words2.GetSize(), 2);
    EXPECT_EQ(words2[1], 0xBEEF);
    ASSERT_EQ(dwords2.GetSize(), 1);
    EXPECT_EQ(dwords2[0], 0xDEADBEEFu);
}

TEST(Archive, TextLines)
{
    ByteWriter w;
    // Either line ending closes a line and is dropped from it. A last line without one still
    // counts, and only the next call returns FALSE.
    w.text("first\r\nsecond\nlast");
    Load(w.bytes(), [](CArchive& ar) {
        CString line;
        ASSERT_TRUE(ar.ReadString(line));
        EXPECT_EQ(line, "first");
        ASSERT_TRUE(ar.ReadString(line));
        EXPECT_EQ(line, "second");
        ASSERT_TRUE(ar.ReadString(line));
        EXPECT_EQ(line, "last");
        EXPECT_FALSE(ar.ReadString(line));
    });
}

} // namespace
