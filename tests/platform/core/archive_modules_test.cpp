/*
 * Checks which classes an archive can create depending on the module that reads it. The same bytes
 * naming CSample go to two modules and then to this program, which has no such class and must fail
 * with badClass. A platform collection, in contrast, has to be found from here.
 */
#include "platform/core/archive.h"
#include "platform/core/file.h"
#include "support/bytewriter.h"

#include <gtest/gtest.h>

extern "C" char ModuleA_ReadSampleOrigin(const unsigned char* bytes, unsigned size);
extern "C" char ModuleB_ReadSampleOrigin(const unsigned char* bytes, unsigned size);

TEST(ArchiveModules, EachModuleCreatesItsOwnClassOfTheSameName)
{
    // Both modules get identical bytes, so only the reading module can account for the different
    // letters.
    const std::vector<BYTE> bytes = ByteWriter().newClass(1, "CSample").bytes();
    const auto size = static_cast<unsigned>(bytes.size());
    EXPECT_EQ(ModuleA_ReadSampleOrigin(bytes.data(), size), 'A');
    EXPECT_EQ(ModuleB_ReadSampleOrigin(bytes.data(), size), 'B');

    // This program registers no CSample: its archives do not see the modules'.
    std::vector<BYTE> copy = bytes;
    CMemFile file(copy.data(), size);
    CArchive ar(&file, CArchive::load);
    try {
        delete ar.ReadObject(nullptr);
        FAIL() << "a module's class was found by the program";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badClass);
    }
}

TEST(ArchiveModules, PlatformCollectionsAreFoundFromAnyModule)
{
    // Schema 0 and the class name, then the array's data: a count of 1, a length byte of 1 and the
    // text "x".
    const std::vector<BYTE> bytes = ByteWriter().newClass(0, "CStringArray").u16(1).u8(1).text("x").bytes();
    std::vector<BYTE> copy = bytes;
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load);
    std::unique_ptr<CObject> object(ar.ReadObject(nullptr));
    ASSERT_TRUE(object);
    EXPECT_STREQ(object->GetRuntimeClass()->m_lpszClassName, "CStringArray");
}
