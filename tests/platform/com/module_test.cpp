// The test control modules, registered into a registry of the test's own
// and loaded by class identifier, as a host loads a control.

#include "comfakes.h"
#include "testcontrol_ids.h"
#include "testmodules.h"

#include "platform/com/cocreate.h"
#include "platform/com/dispatchdriver.h"
#include "platform/com/iconnectionpoint.h"
#include "platform/com/olevariant.h"
#include "platform/com/safearray.h"
#include "platform/registry/registry.h"
#include "platform/text/cp932.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <vector>

namespace {

using platform::com::GuidToString;
using platform::text::Cp932Literal;

// No test registers this identifier, so a request for it ends at the missing class key and not at
// a module.
constexpr CLSID kUnknownClass{0x0BADC0DE, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x66}};

template <class I>
I* Query(IUnknown* object, REFIID iid)
{
    void* answer = nullptr;
    EXPECT_EQ(object->QueryInterface(iid, &answer), S_OK);
    return static_cast<I*>(answer);
}

// Gives each test its own registry folder and ends it with a leak check: a reference or server
// lock that a test leaves behind keeps a module loaded and fails the test here.
class ModuleTest : public ::testing::Test {
protected:
    // Every test lets go of all it made: then both modules unload.
    ~ModuleTest() override
    {
        // The locals of the test body are gone by now, so their references no longer count. COM
        // unloads a module just when asked and when nothing holds it, hence the call before the
        // two checks.
        CoFreeUnusedLibraries();
        EXPECT_FALSE(IsLoaded(kModuleA)) << "module A still loaded";
        EXPECT_FALSE(IsLoaded(kModuleB)) << "module B still loaded";
    }

    // As a member it is destroyed after the destructor's body, so the registry is still in place
    // while the modules are being unloaded.
    ScopedRegistryFolder m_registry;
};

// Compares what the entry point wrote with a full table, then checks that unregistering removes
// the class key, both ProgIDs and the type library key.
TEST_F(ModuleTest, RegistrationWritesTheClassAndItsTypeLibrary)
{
    ASSERT_EQ(CallEntry(kModuleA, "DllRegisterServer"), S_OK);
    const std::string clsid = GuidToString(CLSID_TestCtrlA);
    const std::string key = ClassKey(CLSID_TestCtrlA);
    const std::string library = "TypeLib\\" + GuidToString(kTestTypeLibA);
    // A null name means the default value of the key. The Control key has to exist but carries no
    // default value, which the helper reports as "<no value>"; a key that is absent reads
    // differently, as "<no key>".
    const struct {
        std::string key;
        const char* name;
        std::string expect;
    } kEntries[] = {
        {key, nullptr, "KIV Test Control"},
        {key + "\\InprocServer32", nullptr, kModuleA},
        {key + "\\InprocServer32", "ThreadingModel", "Apartment"},
        {key + "\\ProgID", nullptr, "KIVTEST.TestCtrl.1"},
        {key + "\\VersionIndependentProgID", nullptr, "KIVTEST.TestCtrl"},
        {key + "\\Control", nullptr, "<no value>"},
        {key + "\\ToolboxBitmap32", nullptr, kModuleA + ", 1"},
        {key + "\\MiscStatus", nullptr, "0"},
        {key + "\\MiscStatus\\1", nullptr, "131473"},
        {key + "\\TypeLib", nullptr, GuidToString(kTestTypeLibA)},
        {key + "\\Version", nullptr, "1.0"},
        {"KIVTEST.TestCtrl.1", nullptr, "KIV Test Control"},
        {"KIVTEST.TestCtrl.1\\CLSID", nullptr, clsid},
        {"KIVTEST.TestCtrl", nullptr, "KIV Test Control"},
        {"KIVTEST.TestCtrl\\CLSID", nullptr, clsid},
        {"KIVTEST.TestCtrl\\CurVer", nullptr, "KIVTEST.TestCtrl.1"},
        {library + "\\1.0", nullptr, "KIV test control module"},
        {library + "\\1.0\\0\\linux", nullptr, kModuleA},
        {library + "\\1.0\\FLAGS", nullptr, "0"},
    };
    for (const auto& entry : kEntries)
        EXPECT_EQ(ClassesValue(entry.key, entry.name), entry.expect) << entry.key;

    // Only the top key of each branch is looked up afterwards, since subkeys cannot outlive it.
    ASSERT_EQ(CallEntry(kModuleA, "DllUnregisterServer"), S_OK);
    for (const std::string& gone : {key, std::string("KIVTEST.TestCtrl.1"), std::string("KIVTEST.TestCtrl"), library})
        EXPECT_FALSE(ClassesKeyExists(gone)) << gone;
    // Nothing else was touched: unregistering again finds nothing to do.
    EXPECT_EQ(CallEntry(kModuleA, "DllUnregisterServer"), S_OK);
}

// One control is taken through its whole life, and the steps build on each other: the event list,
// the level of 3 and the caption are checked again long after they were set.
TEST_F(ModuleTest, HostUsesTheControlByItsDispatchInterface)
{
    ASSERT_EQ(CallEntry(kModuleA, "DllRegisterServer"), S_OK);
    COleDispatchDriver control;
    ASSERT_TRUE(control.CreateDispatch(CLSID_TestCtrlA));
    EXPECT_TRUE(IsLoaded(kModuleA));

    // Both the container and the connection point hold a reference to module A's objects. They
    // must be released before the unload checks further down can mean anything.
    auto* container = Query<IConnectionPointContainer>(control.m_lpDispatch, IID_IConnectionPointContainer);
    IConnectionPoint* point = nullptr;
    ASSERT_EQ(container->FindConnectionPoint(IID_DTestCtrlEvents, &point), S_OK);
    // The sink lives on the stack, so the connection point must have let go of it before the test
    // ends. The cookie from Advise is what Unadvise needs for that.
    CEventSink sink(IID_DTestCtrlEvents);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);

    // A property set and read back, with its change event.
    control.SetProperty(dispidCaption, VT_BSTR, Cp932Literal("地図").c_str());
    CString caption;
    control.GetProperty(dispidCaption, VT_BSTR, &caption);
    EXPECT_EQ(caption, CString(Cp932Literal("地図")));
    control.SetProperty(dispidLevel, VT_I4, 3);
    LONG level = 0;
    control.GetProperty(dispidLevel, VT_I4, &level);
    EXPECT_EQ(level, 3);
    control.SetProperty(dispidVisible, VT_BOOL, TRUE);
    // Reading into a variant keeps the type the control answers with. TRUE went in as 1 and comes
    // back as the automation true value, -1.
    COleVariant visible;
    control.GetProperty(dispidVisible, VT_VARIANT, &visible);
    EXPECT_EQ(DescribeVariant(visible), "BOOL:-1");

    // Out values.
    LONG x = 0;
    // The three out variables start with values that differ from the expected TRUE, 3 and -3, so a
    // call that writes nothing cannot pass.
    LONG y = 0;
    BOOL found = FALSE;
    control.InvokeHelper(dispidGetPoint, DISPATCH_METHOD, VT_BOOL, &found, VTS_PI4 VTS_PI4, &x, &y);
    EXPECT_TRUE(found);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, -3);

    // An array argument, by value and by reference, and an out value.
    COleVariant values = LongArray({1, 2, 3, 4});
    LONG sum = 0;
    double average = 0;
    // The type string describes the arguments that follow it, one entry each and in the same
    // order; the variable argument list itself carries no types. Three points give 1 + 2 + 3 = 6
    // and an average of 6 / 3 = 2.0.
    control.InvokeHelper(dispidSum, DISPATCH_METHOD, VT_I4, &sum, VTS_VARIANT VTS_I2 VTS_PR8, values, SHORT{3},
                         &average);
    EXPECT_EQ(sum, 6);
    EXPECT_EQ(average, 2.0);
    COleVariant byReference;
    // Built by hand: the variant points at the array pointer inside values and owns nothing, so
    // values must outlive it and remains the one to destroy the array. All four points give 1 + 2
    // + 3 + 4 = 10.
    byReference.vt = VT_BYREF | VT_ARRAY | VT_I4;
    byReference.pparray = &values.parray;
    control.InvokeHelper(dispidSum, DISPATCH_METHOD, VT_I4, &sum, VTS_VARIANT VTS_I2 VTS_PR8, byReference, SHORT{4},
                         &average);
    EXPECT_EQ(sum, 10);
    // More points than the array holds, or an array of another type: 0.
    control.InvokeHelper(dispidSum, DISPATCH_METHOD, VT_I4, &sum, VTS_VARIANT VTS_I2 VTS_PR8, values, SHORT{5},
                         &average);
    // The sum still held 10 from the call before, so the 0 was really written: the call succeeds
    // and yields no partial sum.
    EXPECT_EQ(sum, 0);
    COleVariant doubles;
    // One point is asked of four elements, so the count fits and the element type alone is the
    // reason for the 0. The variant owns this array and destroys it with itself.
    doubles.vt = VT_ARRAY | VT_R8;
    doubles.parray = SafeArrayCreateVector(VT_R8, 0, 4);
    control.InvokeHelper(dispidSum, DISPATCH_METHOD, VT_I4, &sum, VTS_VARIANT VTS_I2 VTS_PR8, doubles, SHORT{1},
                         &average);
    EXPECT_EQ(sum, 0);

    // An optional argument left out or given; text counted in CP932 bytes.
    LONG added = 0;
    // The type string names two arguments and leaves the trailing variant out. Each of the two
    // kanji takes two bytes in CP932, so 10 + 4 = 14.
    control.InvokeHelper(dispidAddText, DISPATCH_METHOD, VT_I4, &added, VTS_I4 VTS_BSTR, 10,
                         Cp932Literal("地図").c_str());
    EXPECT_EQ(added, 14);
    // With the optional argument given: 10 + 2 bytes of text + 5 = 17.
    control.InvokeHelper(dispidAddText, DISPATCH_METHOD, VT_I4, &added, VTS_I4 VTS_BSTR VTS_VARIANT, 10, "ab",
                         COleVariant(SHORT{5}));
    EXPECT_EQ(added, 17);

    // An event fired with more arguments than its interface lists reaches
    // the sink with all of them.
    control.InvokeHelper(dispidMove, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_I4, 1, 2);
    // Compared whole and in order of arrival, so setting the level and the visible flag must have
    // sent nothing. The caption's two kanji show as two question marks in the description. The
    // move was called with 1 and 2; the third value, a true BOOL, is added by the control.
    const std::vector<CEventSink::Event> expected = {
        {eventidCaptionChanged, {"BSTR:", "BSTR:??"}},
        {eventidMoved, {"I4:1", "I4:2", "BOOL:-1"}},
    };
    EXPECT_EQ(sink.m_received, expected);

    // A refused set: the automation error with its formatted text; nothing changes.
    const COleDispatchException refusal = RefusalOf([&] { control.SetProperty(dispidLevel, VT_I4, -5); });
    EXPECT_EQ(refusal.m_scError, MakeHresult(0x800A0141));
    EXPECT_EQ(refusal.m_strDescription, CString(Cp932Literal("この値 [ -5 ] は使用できません。")));
    // The level variable is read afresh, and 3 is the value from before the refused set.
    control.GetProperty(dispidLevel, VT_I4, &level);
    EXPECT_EQ(level, 3);
    // Wrong calls come back as errors across the module's boundary.
    EXPECT_EQ(ScodeOf([&] { control.GetProperty(99, VT_I4, &level); }), DISP_E_MEMBERNOTFOUND);
    // The text "many" does not convert to a number, so the call fails on its type before a value
    // could be judged.
    EXPECT_EQ(ScodeOf([&] { control.SetProperty(dispidLevel, VT_BSTR, "many"); }), DISP_E_TYPEMISMATCH);
    // The method takes two out pointers and gets one; the count has to be refused rather than a
    // missing pointer written through.
    EXPECT_EQ(ScodeOf([&] { control.InvokeHelper(dispidGetPoint, DISPATCH_METHOD, VT_BOOL, &found, VTS_PI4, &x); }),
              DISP_E_BADPARAMCOUNT);
    double scale = 0;
    // This property can be read but not set: the read gives 2.5 and the set is refused with a code
    // of its own.
    control.GetProperty(dispidScale, VT_R8, &scale);
    EXPECT_EQ(scale, 2.5);
    EXPECT_EQ(RefusalOf([&] { control.SetProperty(dispidScale, VT_R8, 1.0); }).m_scError, CTL_E_SETNOTSUPPORTED);

    // An object the control hands out keeps the module after the control goes.
    IDispatch* itemDispatch = nullptr;
    // The reference that comes back with the property passes to the item driver, whose
    // ReleaseDispatch below gives it up. No other release is needed.
    control.GetProperty(dispidItem, VT_DISPATCH, &itemDispatch);
    COleDispatchDriver item(itemDispatch);
    // Unadvise goes through the point and therefore comes before its release. After these four
    // calls the item is the one object of the module still held.
    EXPECT_EQ(point->Unadvise(cookie), S_OK);
    point->Release();
    container->Release();
    control.ReleaseDispatch();
    // Zero references show that the connection point has given the sink back, so it may leave the
    // stack.
    EXPECT_EQ(sink.m_nRefs, 0u);
    CoFreeUnusedLibraries();
    EXPECT_TRUE(IsLoaded(kModuleA));
    CString name;
    // The item still answers, with the caption set at the start, though the control that handed it
    // out has been released.
    item.GetProperty(1, VT_BSTR, &name);
    EXPECT_EQ(name, CString(Cp932Literal("地図")));
    item.ReleaseDispatch();
    // Releasing the last object does not unload the module by itself; the next call for unused
    // libraries does.
    CoFreeUnusedLibraries();
    EXPECT_FALSE(IsLoaded(kModuleA));

    ASSERT_EQ(CallEntry(kModuleA, "DllUnregisterServer"), S_OK);
}

// Follows the type descriptions from the class to its event interface, then checks that these
// descriptions alone are enough to keep the module loaded.
TEST_F(ModuleTest, ClassDescribesItsInterfaces)
{
    ASSERT_EQ(CallEntry(kModuleA, "DllRegisterServer"), S_OK);
    IUnknown* control = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_TestCtrlA, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&control)),
              S_OK);
    auto* classInfo = Query<IProvideClassInfo2>(control, IID_IProvideClassInfo2);
    GUID events{};
    EXPECT_EQ(classInfo->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events), S_OK);
    EXPECT_EQ(events, IID_DTestCtrlEvents);

    ITypeInfo* info = nullptr;
    ASSERT_EQ(classInfo->GetClassInfo(&info), S_OK);
    TYPEATTR attr{};
    info->GetTypeAttr(&attr);
    EXPECT_EQ(attr.guid, CLSID_TestCtrlA);
    EXPECT_EQ(attr.typekind, TKIND_COCLASS);
    // Implemented interfaces are counted from 0: with two of them, 1 is the event interface and 2
    // is the first index refused below.
    EXPECT_EQ(attr.cImplTypes, 2);
    int flags = 0;
    EXPECT_EQ(info->GetImplTypeFlags(1, &flags), S_OK);
    EXPECT_EQ(flags, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE);
    ITypeInfo* eventInfo = nullptr;
    ASSERT_EQ(info->GetRefTypeInfoOfImplType(1, &eventInfo), S_OK);
    // The same struct is filled again, so from here on attr describes the event interface and no
    // longer the class.
    eventInfo->GetTypeAttr(&attr);
    EXPECT_EQ(attr.guid, IID_DTestCtrlEvents);
    EXPECT_EQ(attr.cFuncs, 4);  // with MouseDown and MouseUp
    FUNCDESC moved{};
    // Functions are also counted from 0, so this is the second one. Its description lists two
    // numbers, while the control fires the event with three arguments.
    EXPECT_EQ(eventInfo->GetFuncDesc(1, &moved), S_OK);
    EXPECT_STREQ(moved.lpszName, "Moved");
    EXPECT_EQ(moved.memid, eventidMoved);
    EXPECT_STREQ(moved.lpszParams, VTS_I4 VTS_I4);
    ITypeInfo* beyond = nullptr;
    EXPECT_EQ(info->GetRefTypeInfoOfImplType(2, &beyond), TYPE_E_ELEMENTNOTFOUND);

    // The control has to go first; otherwise it would hold the module itself and the check below
    // would prove nothing about the descriptions.
    classInfo->Release();
    control->Release();
    // The descriptions hold the module.
    CoFreeUnusedLibraries();
    EXPECT_TRUE(IsLoaded(kModuleA));
    // No unload check follows here: the fixture's destructor makes it once both descriptions are
    // released.
    info->Release();
    eventInfo->Release();
    ASSERT_EQ(CallEntry(kModuleA, "DllUnregisterServer"), S_OK);
}

// Both ProgIDs, with and without the version, lead to the class while it is registered. Afterwards
// a ProgID fails with CO_E_CLASSSTRING and the class identifier with REGDB_E_CLASSNOTREG.
TEST_F(ModuleTest, CreatedByProgIDUntilUnregistered)
{
    ASSERT_EQ(CallEntry(kModuleA, "DllRegisterServer"), S_OK);
    for (const char* progID : {kTestProgID, kTestProgIDIndependent}) {
        // Declared inside the loop so that each control is released before the next is made and
        // before the module is unregistered.
        COleDispatchDriver control;
        EXPECT_TRUE(control.CreateDispatch(progID)) << progID;
    }
    ASSERT_EQ(CallEntry(kModuleA, "DllUnregisterServer"), S_OK);

    // Starts as its own address, a value that is not null, so the null seen afterwards must have
    // been written by the failing call.
    void* object = &object;
    EXPECT_EQ(CoCreateInstance(CLSID_TestCtrlA, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, &object),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(u"KIVTEST.TestCtrl.1", &clsid), CO_E_CLASSSTRING);
    COleDispatchDriver control;
    // Starts with S_OK so that the codes read below can only come from the calls. Given an
    // exception object, CreateDispatch returns FALSE and reports through it.
    COleException error(S_OK);
    EXPECT_FALSE(control.CreateDispatch(kTestProgID, &error));
    EXPECT_EQ(error.m_sc, CO_E_CLASSSTRING);
    EXPECT_FALSE(control.CreateDispatch(CLSID_TestCtrlA, &error));
    EXPECT_EQ(error.m_sc, REGDB_E_CLASSNOTREG);
}

// Both modules write the same two ProgIDs, each with its own class, so the later registration
// takes them over. Unregistering removes the ProgIDs only while they still name the module's own
// class.
TEST_F(ModuleTest, SharedProgIDBelongsToTheLaterRegistration)
{
    enum Owner { None, A, B };
    // The rows are one sequence, not separate cases: each starts from the registry the row before
    // left. After A and then B register, B owns the ProgIDs; A's leaving removes only A's class
    // key, and B's leaving then removes the rest.
    const struct {
        const std::string* module;
        const char* entry;
        Owner owner;       // of both ProgIDs after the step
        bool aRegistered;  // class keys after the step
        bool bRegistered;
    } kSteps[] = {
        {&kModuleA, "DllRegisterServer", A, true, false},
        {&kModuleB, "DllRegisterServer", B, true, true},
        {&kModuleA, "DllUnregisterServer", B, false, true},  // not A's any more: stays
        {&kModuleB, "DllUnregisterServer", None, false, false},
        {&kModuleA, "DllRegisterServer", A, true, false},
        {&kModuleB, "DllRegisterServer", B, true, true},
        {&kModuleB, "DllUnregisterServer", None, true, false}, // B's: goes, though A still has its class
        {&kModuleA, "DllRegisterServer", A, true, false},
        {&kModuleA, "DllUnregisterServer", None, false, false},
    };
    int number = 0;
    for (const auto& step : kSteps) {
        ++number;
        // An ASSERT, because every later row relies on this step having worked.
        ASSERT_EQ(CallEntry(*step.module, step.entry), S_OK) << "step " << number;
        // No owner means that the ProgID keys are gone, not that they are empty; the helper
        // reports a missing key as "<no key>".
        const std::string owner = step.owner == None ? "<no key>"
                                  : step.owner == A  ? GuidToString(CLSID_TestCtrlA)
                                                     : GuidToString(CLSID_TestCtrlB);
        EXPECT_EQ(ClassesValue("KIVTEST.TestCtrl.1\\CLSID"), owner) << "step " << number;
        EXPECT_EQ(ClassesValue("KIVTEST.TestCtrl\\CLSID"), owner) << "step " << number;
        EXPECT_EQ(ClassesKeyExists(ClassKey(CLSID_TestCtrlA)), step.aRegistered) << "step " << number;
        EXPECT_EQ(ClassesKeyExists(ClassKey(CLSID_TestCtrlB)), step.bRegistered) << "step " << number;
    }
}

// Each way a load can fail must give its own result code, a null object and no module left loaded.
TEST_F(ModuleTest, WrongLoadsAreRefusedCleanly)
{
    ASSERT_EQ(CallEntry(kModuleA, "DllRegisterServer"), S_OK);
    // Five classes that are registered by hand below, each broken in one way. Class A is
    // registered properly, so the rows that use it fail because of the context, the outer object
    // or the interface asked for.
    const CLSID kMissingFile{0x0BADC0DE, 0, 1, {0, 0, 0, 0, 0, 0, 0, 1}};
    const CLSID kNoEntries{0x0BADC0DE, 0, 2, {0, 0, 0, 0, 0, 0, 0, 2}};
    const CLSID kNotInModule{0x0BADC0DE, 0, 3, {0, 0, 0, 0, 0, 0, 0, 3}};
    const CLSID kNoPath{0x0BADC0DE, 0, 4, {0, 0, 0, 0, 0, 0, 0, 4}};
    const CLSID kUnmappedDrive{0x0BADC0DE, 0, 5, {0, 0, 0, 0, 0, 0, 0, 5}};
    WriteClassesValue(ClassKey(kMissingFile) + "\\InprocServer32", m_registry.Folder() / "missing.ocx");
    WriteClassesValue(ClassKey(kNoEntries) + "\\InprocServer32", kNoEntryModule);
    WriteClassesValue(ClassKey(kNotInModule) + "\\InprocServer32", kModuleA);
    // The text goes to the class key itself and there is no InprocServer32 key. The class exists
    // but names no module, which counts as not registered.
    WriteClassesValue(ClassKey(kNoPath), "a class without a module");
    WriteClassesValue(ClassKey(kUnmappedDrive) + "\\InprocServer32", "Q:\\KIV\\VSTRN98.OCX");

    // In the aggregation row the outer pointer is just some address that is not null, and no COM
    // object stands behind it. The refusal must come from the pointer being set, without a call
    // through it. The context 0x4 lacks the in-process bit, so a registered class is still
    // reported as not registered.
    const struct {
        const char* name;
        CLSID clsid;
        DWORD context;
        IUnknown* outer;
        IID iid;
        HRESULT expect;
    } kCases[] = {
        {"not registered", kUnknownClass, CLSCTX_INPROC_SERVER, nullptr, IID_IDispatch, REGDB_E_CLASSNOTREG},
        {"no module named", kNoPath, CLSCTX_INPROC_SERVER, nullptr, IID_IDispatch, REGDB_E_CLASSNOTREG},
        {"module file missing", kMissingFile, CLSCTX_INPROC_SERVER, nullptr, IID_IDispatch, CO_E_DLLNOTFOUND},
        {"module on a drive not mapped", kUnmappedDrive, CLSCTX_INPROC_SERVER, nullptr, IID_IDispatch,
         CO_E_DLLNOTFOUND},
        {"module without entries", kNoEntries, CLSCTX_INPROC_SERVER, nullptr, IID_IDispatch, CO_E_ERRORINDLL},
        {"class not in the module", kNotInModule, CLSCTX_INPROC_SERVER, nullptr, IID_IDispatch,
         CLASS_E_CLASSNOTAVAILABLE},
        {"not in process", CLSID_TestCtrlA, 0x4, nullptr, IID_IDispatch, REGDB_E_CLASSNOTREG},
        {"aggregation", CLSID_TestCtrlA, CLSCTX_INPROC_SERVER, reinterpret_cast<IUnknown*>(&m_registry), IID_IDispatch,
         CLASS_E_NOAGGREGATION},
        {"interface it lacks", CLSID_TestCtrlA, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, E_NOINTERFACE},
    };
    for (const auto& test : kCases) {
        // Set to a value that is not null for each case, so that the check for null shows the
        // failing call cleared it.
        void* object = &object;
        EXPECT_EQ(CoCreateInstance(test.clsid, test.outer, test.context, test.iid, &object), test.expect)
            << test.name;
        EXPECT_EQ(object, nullptr) << test.name;
    }
    // A module refused for want of entries is not kept.
    EXPECT_FALSE(IsLoaded(kNoEntryModule));
    ASSERT_EQ(CallEntry(kModuleA, "DllUnregisterServer"), S_OK);
}

// A drive letter is mapped to the module's folder in the registry, and the class is then created
// through a path with that letter and backslashes.
TEST_F(ModuleTest, ModulePathMayBeAStoredWindowsPath)
{
    ASSERT_EQ(CallEntry(kModuleA, "DllRegisterServer"), S_OK);
    const std::filesystem::path module(kModuleA);
    HKEY drives = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\KORU\\Drives", 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_ALL_ACCESS, nullptr, &drives, nullptr),
              ERROR_SUCCESS);
    // The value's size counts the closing zero, as REG_SZ data requires, hence size() + 1.
    const std::string folder = module.parent_path().string();
    RegSetValueEx(drives, "E:", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                  static_cast<DWORD>(folder.size() + 1));
    RegCloseKey(drives);
    // Written as an installer on the original platform would, in another case.
    std::string stored = "E:\\" + module.filename().string();
    // The whole path becomes upper case, so a module in a file named in lower case is found only
    // if the lookup ignores case. The cast to unsigned char is needed because toupper is undefined
    // for negative values.
    for (char& ch : stored)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // Replaces the path that DllRegisterServer wrote, so this has to come after the registration.
    WriteClassesValue(ClassKey(CLSID_TestCtrlA) + "\\InprocServer32", stored);

    COleDispatchDriver control;
    EXPECT_TRUE(control.CreateDispatch(CLSID_TestCtrlA));
    control.ReleaseDispatch();
    ASSERT_EQ(CallEntry(kModuleA, "DllUnregisterServer"), S_OK);
}

// A module has to stay loaded for a class factory as well as for a server lock, each tested with
// the other one absent.
TEST_F(ModuleTest, FactoriesAndServerLocksKeepTheModule)
{
    ASSERT_EQ(CallEntry(kModuleA, "DllRegisterServer"), S_OK);
    IClassFactory* factory = nullptr;
    ASSERT_EQ(CoGetClassObject(CLSID_TestCtrlA, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void**>(&factory)),
              S_OK);
    CoFreeUnusedLibraries();
    EXPECT_TRUE(IsLoaded(kModuleA));
    // The lock is taken before the factory is released, so there is no moment without a hold.
    // After the release the lock alone keeps the module.
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    factory->Release();
    CoFreeUnusedLibraries();
    EXPECT_TRUE(IsLoaded(kModuleA));

    // The first factory is gone, so a second one is fetched to undo the lock. This works because
    // the lock counts for the module and not for the factory it was taken through.
    ASSERT_EQ(CoGetClassObject(CLSID_TestCtrlA, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void**>(&factory)),
              S_OK);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    factory->Release();
    CoFreeUnusedLibraries();
    EXPECT_FALSE(IsLoaded(kModuleA));
    ASSERT_EQ(CallEntry(kModuleA, "DllUnregisterServer"), S_OK);
}

// The classes root cannot be read here, so registration must fail with the type library's code.
TEST_F(ModuleTest, DamagedRegistryStopsRegistrationAtTheTypeLibrary)
{
    const std::string damaged = "not a registry file\n";
    // The root is kept as a text file in the test's folder, and this replaces it. The bytes must
    // be the same afterwards: a file that could not be read must not be written over.
    m_registry.Folder().Write("HKEY_CLASSES_ROOT.reg", damaged);
    EXPECT_EQ(CallEntry(kModuleA, "DllRegisterServer"), SELFREG_E_TYPELIB);
    EXPECT_EQ(m_registry.Folder().Read("HKEY_CLASSES_ROOT.reg"), damaged);
}

} // namespace
