// The D-Bus bridge serves an automation object from its type information
// alone: its members called over a bus of the test's own by a client of
// this process (which waits with the bridge's calls served), every value
// kind both ways, refusals as errors named after their HRESULT, wrong
// arguments refused before the object, the enumerations of its type
// library told in its introspection, and handed-out objects released
// when their client gives them back or leaves the bus; the owner of
// exported objects hears when their last client has gone.

#include "platform/com/automationobject.h"
#include "platform/com/dbusdispatchbridge.h"
#include "platform/com/dbusnames.h"
#include "platform/com/safearray.h"
#include "platform/com/typelib.h"
#include "platform/text/cp932.h"
#include "support/privatebus.h"
#include "support/winsupport.h"

#include <QtCore/QCoreApplication>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusVariant>

#include <gtest/gtest.h>

namespace {

using platform::text::Cp932Literal;

// The digits of this identifier come back without punctuation in the interface name that the
// introspection of a handed-out child is expected to hold, so a change here has to be made there
// too.
constexpr IID IID_DBusProbe{0x3C1D9A52, 0x7E0B, 0x4F6A, {0x9B, 0x31, 0x5D, 0x2E, 0x44, 0x10, 0xA7, 0x6C}};
// 321 is 0x141, which the macro puts into the control error range as 0x800A0141. The D-Bus error
// name expected further down spells out those eight digits.
constexpr SCODE kRefused = CUSTOM_CTL_SCODE(321);

// Live probes, so that a test sees what the bridge released.
int g_probes = 0;

// The type library of this program, which the probes' type information
// belongs to.
constexpr CTypeLibConstant kShapes[] = {{"shCircle", 0}, {"shSquare", 1}};
// The negative constant checks that values are told as signed numbers: the introspection has to
// say sdLeft=-1.
constexpr CTypeLibConstant kSides[] = {{"sdLeft", -1}, {"sdRight", 1}};
// The angle brackets in the first help string have to be escaped in the introspection XML, and the
// null help string of the second enumeration has to yield no help annotation at all.
constexpr CTypeLibEnum kProbeEnums[] = {{"ShapeConstants", "形の<種類>", kShapes}, {"SideConstants", nullptr, kSides}};
constexpr CTypeLibTable kProbeTypeLib{"ProbeLib", "The probes' library", kProbeEnums};
// Constructed with the other namespace-scope objects before the tests run. The tables it refers to
// are constexpr, so they are ready whatever the order of that construction.
const CTypeLibDeclaration theTypeLib(kProbeTypeLib);

// The object the tests serve on the bus. Its destructor is private, so an instance is made with
// new and ended through its reference count, which lets g_probes tell exactly when the last
// reference went. Its members cover plain values, out values, arrays, variants, object references
// and a refusal.
class CBusProbe : public CAutomationObject {
    DECLARE_DISPATCH_MAP()
public:
    CBusProbe() { ++g_probes; }

private:
    ~CBusProbe() override { --g_probes; }
    CString GetName() const { return m_strName; }
    void SetName(LPCTSTR name) { m_strName = name; }
    // The dispatch map pairs this getter with SetNotSupported, so reading the property works and
    // setting it is refused.
    SHORT GetSmall() const { return 7; }
    LONG Add(LONG a, LONG b) { return a + b; }
    // The cast cuts towards zero, so 2.25 gives whole 2 and fraction 0.25, while -2.25 would give
    // -2 and -0.25. Both pointers are written unconditionally and must be valid.
    LONG Split(double value, LONG* whole, double* fraction)
    {
        *whole = static_cast<LONG>(value);
        *fraction = value - *whole;
        // The comparison gives 1 or 0, and the map's VT_BOOL turns that into a boolean for the
        // caller.
        return value >= 0;
    }
    // The total of an array of numbers, and the array's elements doubled.
    double Sum(const VARIANT& values, VARIANT* doubled)
    {
        VARTYPE vt = VT_EMPTY;
        SafeArrayGetVartype(values.parray, &vt);
        // These starting bounds describe an empty array, as upper - lower + 1 is then 0 and the
        // loop below does not run.
        LONG lower = 0, upper = -1;
        SafeArrayGetLBound(values.parray, 1, &lower);
        SafeArrayGetUBound(values.parray, 1, &upper);
        // The result counts from 0 whatever the lower bound of the source is.
        SAFEARRAY* out = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(upper - lower + 1));
        double total = 0;
        for (LONG i = lower; i <= upper; ++i) {
            VARIANT element;
            VariantInit(&element);
            // An array of variants hands out whole VARIANTs, type included. Other arrays hand out
            // the bare value, which goes into the variant's union, and its type has to be set by
            // hand.
            if (vt == VT_VARIANT) {
                SafeArrayGetElement(values.parray, &i, &element);
            } else {
                element.vt = vt;
                // The value members of the union share one address, so lVal serves as the target
                // for a double or a short as well.
                SafeArrayGetElement(values.parray, &i, &element.lVal);
            }
            // Brings elements of mixed kinds to one type before they are added, so the text "3"
            // counts as 3.0.
            VariantChangeType(&element, &element, 0, VT_R8);
            total += element.dblVal;
            const double twice = element.dblVal * 2;
            // Shifts the source index to the zero-based result: with a lower bound of 1, element 1
            // goes to place 0.
            const LONG at = i - lower;
            SafeArrayPutElement(out, &at, &twice);
            VariantClear(&element);
        }
        // Frees what the caller's variant held before its type is overwritten, since afterwards
        // nothing would know how to free it.
        VariantClear(doubled);
        doubled->vt = VT_ARRAY | VT_R8;
        // The array now belongs to the caller's variant, which is why it is not destroyed here.
        doubled->parray = out;
        return total;
    }
    VARIANT Echo(const VARIANT& value)
    {
        VARIANT copy;
        // VariantCopy clears its destination first, so the destination must be a valid empty
        // variant and not stack garbage.
        VariantInit(&copy);
        VariantCopy(&copy, &value);
        return copy;
    }
    // The new object's first reference passes to the caller, as GetIDispatch(FALSE) adds none.
    // When the holder releases it, the child is destroyed and g_probes falls.
    IDispatch* Child() { return (new CBusProbe)->GetIDispatch(FALSE); }
    // Compares addresses, so it is true when the object path was resolved to the very pointer that
    // was exported. FALSE keeps the comparison from adding a reference.
    LONG IsSame(IDispatch* other) { return other == GetIDispatch(FALSE); }
    void Refuse() { ThrowError(kRefused, Cp932Literal("この地域はこの環境では使用できません。").c_str()); }

    CString m_strName;
};

// Identifiers, return types and parameter strings have to agree with the member signatures.
// Parameters with a by-reference type such as VTS_PI4 are out values: a D-Bus client does not pass
// them but finds them in the reply after the return value.
BEGIN_DISPATCH_MAP(CBusProbe, IID_DBusProbe)
    DISP_PROPERTY_EX_ID(CBusProbe, "Name", 1, GetName, SetName, VT_BSTR)
    DISP_PROPERTY_EX_ID(CBusProbe, "Small", 2, GetSmall, SetNotSupported, VT_I2)
    DISP_FUNCTION_ID(CBusProbe, "Add", 3, Add, VT_I4, VTS_I4 VTS_I4)
    DISP_FUNCTION_ID(CBusProbe, "Split", 4, Split, VT_BOOL, VTS_R8 VTS_PI4 VTS_PR8)
    DISP_FUNCTION_ID(CBusProbe, "Sum", 5, Sum, VT_R8, VTS_VARIANT VTS_PVARIANT)
    DISP_FUNCTION_ID(CBusProbe, "Echo", 6, Echo, VT_VARIANT, VTS_VARIANT)
    DISP_FUNCTION_ID(CBusProbe, "Child", 7, Child, VT_DISPATCH, VTS_NONE)
    DISP_FUNCTION_ID(CBusProbe, "IsSame", 8, IsSame, VT_BOOL, VTS_DISPATCH)
    DISP_FUNCTION_ID(CBusProbe, "Refuse", 9, Refuse, VT_EMPTY, VTS_NONE)
END_DISPATCH_MAP()

const QString kService = QStringLiteral("Test.Probe1");
// Service and interface share a name because both come from the program identifier Test.Probe.1,
// whose version digit joins the element before it.
const QString kInterface = QStringLiteral("Test.Probe1");

// Holds the private bus, the probe and the bridge that exports it at /Probe. The bridge is
// declared after the bus and so would be destroyed before it, and the destructor ends it earlier
// still, ahead of the probe.
class DBusBridgeTest : public ::testing::Test {
protected:
    DBusBridgeTest()
    {
        m_probe = new CBusProbe;
        m_bridge = CDBusDispatchBridge::OnBus(m_bus.Address().toStdString());
        EXPECT_TRUE(m_bridge);
        // An EXPECT does not stop the constructor, so this return keeps the lines below from using
        // a null bridge.
        if (!m_bridge)
            return;
        EXPECT_TRUE(m_bridge->RequestName("Test.Probe.1"));
        EXPECT_TRUE(m_bridge->Export("/Probe", m_probe->GetIDispatch(FALSE), "Test.Probe.1"));
    }
    ~DBusBridgeTest() override
    {
        // The bridge goes first, while the object it exports is still alive. The release after it
        // gives up the reference the fixture has held since new.
        m_bridge.reset();
        m_probe->GetIDispatch(FALSE)->Release();
    }

    QDBusMessage Call(const QString& member, const QVariantList& arguments = {}, const QString& path = "/Probe",
                      const QString& interfaceName = kInterface) const
    {
        return CallOn(m_bus.Connection(), member, arguments, path, interfaceName);
    }
    // Takes the connection as an argument so that a test can call as a second client, which the
    // bus knows under another name.
    static QDBusMessage CallOn(QDBusConnection& connection, const QString& member, const QVariantList& arguments,
                               const QString& path, const QString& interfaceName)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, path, interfaceName, member);
        call.setArguments(arguments);
        // The bridge lives in this same process, so a call that simply blocked would keep it from
        // answering. BlockWithGui runs the event loop while waiting, for at most 10000
        // milliseconds.
        return connection.call(call, QDBus::BlockWithGui, 10000);
    }
    // An error reply is recorded as a failure with its name and text, but the test goes on.
    // Callers therefore read with value(0), which gives an invalid QVariant for an empty list
    // where an index would be out of range.
    static QVariantList Replied(const QDBusMessage& reply)
    {
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorName().toStdString() << ": "
                                                            << reply.errorMessage().toStdString();
        return reply.arguments();
    }

    PrivateBus m_bus;
    CBusProbe* m_probe = nullptr;
    std::unique_ptr<CDBusDispatchBridge> m_bridge;
};

TEST(DBusNames, ProgIdsAndHresultsBecomeDBusNames)
{
    struct Case {
        const char* progId;
        const char* name;
    };
    const Case cases[] = {
        {"Vstrn.Map.1", "Vstrn.Map1"},           // the version joins the name before it
        {"VSTRNMAP.VstrnMap.1", "VSTRNMAP.VstrnMap1"},
        {"My-App.Doc.12", "My_App.Doc12"},       // characters D-Bus refuses
        {"1st.Doc", "_1st.Doc"},                  // no element begins with a digit
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::com::DBusNameFromProgID(c.progId), QLatin1String(c.name)) << c.progId;
    EXPECT_EQ(platform::com::DBusErrorName(CUSTOM_CTL_SCODE(321)), QStringLiteral("Kiv.Automation.Error.E800A0141"));
}

TEST_F(DBusBridgeTest, ValuesCrossBothWays)
{
    EXPECT_EQ(Replied(Call("Add", {40, 2})).value(0).toInt(), 42);
    // One argument goes in and three values come back: the return value, then the out values in
    // the order of the parameters.
    const QVariantList split = Replied(Call("Split", {2.25}));
    ASSERT_EQ(split.size(), 3);
    EXPECT_TRUE(split[0].toBool());
    EXPECT_EQ(split[1].toInt(), 2);
    EXPECT_DOUBLE_EQ(split[2].toDouble(), 0.25);

    // An array in a variant, and one written back by reference.
    const QVariant numbers = QVariant::fromValue(QList<int>{1, 2, 3});
    // The QDBusVariant wrapper makes the list travel as a variant holding an array, which matches
    // the VARIANT that Sum takes.
    const QVariantList sum = Replied(Call("Sum", {QVariant::fromValue(QDBusVariant(numbers))}));
    ASSERT_EQ(sum.size(), 2);
    EXPECT_DOUBLE_EQ(sum[0].toDouble(), 6.0);
    // Qt leaves an array inside a variant undecoded as a QDBusArgument, so it needs the explicit
    // cast to a list of doubles on the next line.
    const QDBusArgument doubled = sum[1].value<QDBusVariant>().variant().value<QDBusArgument>();
    EXPECT_EQ(qdbus_cast<QList<double>>(doubled), (QList<double>{2.0, 4.0, 6.0}));
    // The number, the fraction and the text are each converted to a double: 1 + 2.5 + 3 is 6.5.
    const QVariantList mixed = Replied(Call("Sum", {QVariant::fromValue(QDBusVariant(QVariantList{1, 2.5, QStringLiteral("3")}))}));
    EXPECT_DOUBLE_EQ(mixed.value(0).toDouble(), 6.5);

    // Variants keep their kind; text is UTF-16 on the bus and CP932 inside.
    for (const QVariant& value : {QVariant(5), QVariant::fromValue(short{-3}), QVariant(1.5), QVariant(true),
                                  QVariant(QStringLiteral("東京タワー"))}) {
        const QVariant echoed = Replied(Call("Echo", {QVariant::fromValue(QDBusVariant(value))})).value(0).value<QDBusVariant>().variant();
        EXPECT_EQ(echoed, value) << value.typeName();
    }
    // A successful Set replies without arguments, hence the size of 0.
    EXPECT_EQ(Replied(Call("Set", {kInterface, QStringLiteral("Name"), QVariant::fromValue(QDBusVariant(QStringLiteral("横浜")))},
                           "/Probe", QStringLiteral("org.freedesktop.DBus.Properties")))
                  .size(),
              0);
    const QVariant name = Replied(Call("Get", {kInterface, QStringLiteral("Name")}, "/Probe",
                                       QStringLiteral("org.freedesktop.DBus.Properties")))
                              .value(0)
                              .value<QDBusVariant>()
                              .variant();
    EXPECT_EQ(name.toString(), QStringLiteral("横浜"));
}

TEST_F(DBusBridgeTest, RefusalsAndWrongCallsAreErrors)
{
    const QDBusMessage refused = Call("Refuse");
    EXPECT_EQ(refused.errorName(), QStringLiteral("Kiv.Automation.Error.E800A0141"));
    EXPECT_EQ(refused.errorMessage(), QStringLiteral("この地域はこの環境では使用できません。"));
    // The value is a short, the property's own type, so the refusal comes from the missing setter
    // and not from a wrong type.
    const QDBusMessage readOnly = Call("Set", {kInterface, QStringLiteral("Small"), QVariant::fromValue(QDBusVariant(QVariant::fromValue(short{1})))},
                                       "/Probe", QStringLiteral("org.freedesktop.DBus.Properties"));
    EXPECT_EQ(readOnly.errorName(), QStringLiteral("Kiv.Automation.Error.E800A017F"));

    struct Case {
        const char* what;
        const char* member;
        QVariantList arguments;
        const char* error;
    };
    // The bridge is stricter here than the dispatch layer, which would turn the text "1" into a
    // number. The path /Objects/999 is well formed but names no object.
    const Case cases[] = {
        {"too few", "Add", {1}, "org.freedesktop.DBus.Error.InvalidArgs"},
        {"too many", "Add", {1, 2, 3}, "org.freedesktop.DBus.Error.InvalidArgs"},
        {"a text for a number", "Add", {QStringLiteral("1"), 2}, "org.freedesktop.DBus.Error.InvalidArgs"},
        {"a path that serves nothing", "IsSame", {QVariant::fromValue(QDBusObjectPath("/Objects/999"))},
         "org.freedesktop.DBus.Error.InvalidArgs"},
        {"a variant D-Bus cannot make one of", "Echo", {QVariant::fromValue(QDBusVariant(QVariant::fromValue(quint64{1})))},
         "org.freedesktop.DBus.Error.InvalidArgs"},
        {"no such member", "Subtract", {1, 2}, "org.freedesktop.DBus.Error.UnknownMethod"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Call(c.member, c.arguments).errorName(), QLatin1String(c.error)) << c.what;
    // The object still answers.
    EXPECT_EQ(Replied(Call("Add", {1, 2})).value(0).toInt(), 3);
}

TEST_F(DBusBridgeTest, HandedOutObjectsLiveWhileTheirClientsHoldThem)
{
    const QString child = Replied(Call("Child")).value(0).value<QDBusObjectPath>().path();
    ASSERT_TRUE(child.startsWith(QStringLiteral("/Objects/")));
    // One is the fixture's own probe, the other the child just handed out.
    EXPECT_EQ(g_probes, 2);
    // An object of no registered class is named after its interface.
    EXPECT_EQ(Replied(Call("Add", {2, 3}, child, QString())).value(0).toInt(), 5);
    // The child was not exported under a program identifier, so its interface name has to be made
    // from its IID. The call to Add above leaves the interface empty for that reason and is found
    // by member name alone.
    const QString introspection =
        Replied(Call("Introspect", {}, child, QStringLiteral("org.freedesktop.DBus.Introspectable"))).value(0).toString();
    EXPECT_TRUE(introspection.contains(QStringLiteral("Kiv.Automation.I3C1D9A527E0B4F6A9B315D2E4410A76C")));
    EXPECT_TRUE(introspection.contains(QStringLiteral("<method name=\"Release\"/>")));
    EXPECT_TRUE(Replied(Call("IsSame", {QVariant::fromValue(QDBusObjectPath("/Probe"))})).value(0).toBool());
    // The child is an object of its own, so its path must not resolve to the exported probe.
    EXPECT_FALSE(Replied(Call("IsSame", {QVariant::fromValue(QDBusObjectPath(child))})).value(0).toBool());
    // Release belongs to an interface the bridge adds, not to the probe's dispatch map. The child
    // is gone by the time the reply is in.
    Replied(Call("Release", {}, child, QStringLiteral("Kiv.Automation.Object")));
    EXPECT_EQ(g_probes, 1);
    EXPECT_EQ(Call("Add", {2, 3}, child, QString()).type(), QDBusMessage::ErrorMessage);

    // A client that leaves the bus gives back what it held.
    {
        // This connection has a bus name of its own, by which the bridge can tell its holdings
        // from those of the first client.
        QDBusConnection other = QDBusConnection::connectToBus(m_bus.Address(), QStringLiteral("leaving-client"));
        const QString held = Replied(CallOn(other, "Child", {}, "/Probe", kInterface)).value(0).value<QDBusObjectPath>().path();
        EXPECT_FALSE(held.isEmpty());
        EXPECT_EQ(g_probes, 2);
    }
    // The inner scope has ended the QDBusConnection object by now. Qt keeps a connection open
    // while such objects refer to it, so disconnecting by name would otherwise not take the client
    // off the bus.
    QDBusConnection::disconnectFromBus(QStringLiteral("leaving-client"));
    // News of the departure arrives as a bus message, so the count has to be awaited with events
    // running and cannot be checked at once.
    EXPECT_TRUE(wintest::PumpUntil([] { return g_probes == 1; }));
}

// The enumerations of the type library an object's interface belongs to
// reach a client that introspects it, each with its constants and its help
// string where it has one.
TEST_F(DBusBridgeTest, TheIntrospectionNamesTheEnumerationsOfTheTypeLibrary)
{
    const QString introspection =
        Replied(Call("Introspect", {}, "/Probe", QStringLiteral("org.freedesktop.DBus.Introspectable"))).value(0).toString();
    // The constants appear as name=value pairs in table order, and the brackets of the help string
    // arrive as &lt; and &gt;.
    for (const char* annotation :
         {"<annotation name=\"Kiv.Automation.Enum.ShapeConstants\" value=\"shCircle=0,shSquare=1\"/>",
          "<annotation name=\"Kiv.Automation.EnumHelp.ShapeConstants\" value=\"形の&lt;種類&gt;\"/>",
          "<annotation name=\"Kiv.Automation.Enum.SideConstants\" value=\"sdLeft=-1,sdRight=1\"/>"})
        EXPECT_TRUE(introspection.contains(QString::fromUtf8(annotation))) << annotation;
    EXPECT_FALSE(introspection.contains(QStringLiteral("EnumHelp.SideConstants")));
}

// A client that calls an exported object holds it until it gives it back
// or leaves the bus; the owner hears once the last holder has gone, and
// the object stays served for the next.
TEST_F(DBusBridgeTest, TheOwnerHearsWhenTheLastClientOfAnExportedObjectHasGone)
{
    int gone = 0;
    // The wait of 60000 is far longer than the test takes, so a notice counted here comes from a
    // client leaving and not from the wait running out.
    m_bridge->SetClientsGoneHandler([&gone] { ++gone; }, 60000);
    // Delivers what is already queued, so that a notice sent by mistake would show before the
    // count is compared with 0.
    const auto settle = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    };
    const QString release = QStringLiteral("Kiv.Automation.Object");
    const QString introspection =
        Replied(Call("Introspect", {}, "/Probe", QStringLiteral("org.freedesktop.DBus.Introspectable"))).value(0).toString();
    EXPECT_TRUE(introspection.contains(QStringLiteral("<method name=\"Release\"/>")));
    // Giving back an object the client does not hold gets an ordinary reply and must not count as
    // a last client going.
    Replied(Call("Release", {}, "/Probe", release));
    settle();
    EXPECT_EQ(gone, 0) << "nobody held it";

    // This call makes the first client a holder, and the one below adds a second.
    EXPECT_EQ(Replied(Call("Add", {1, 2})).value(0).toInt(), 3);
    {
        QDBusConnection other = QDBusConnection::connectToBus(m_bus.Address(), QStringLiteral("second-client"));
        EXPECT_EQ(Replied(CallOn(other, "Add", {2, 2}, "/Probe", kInterface)).value(0).toInt(), 4);
    }
    Replied(Call("Release", {}, "/Probe", release));
    settle();
    EXPECT_EQ(gone, 0) << "the second client holds it";
    // The first client gave the object back above, so the second one's departure leaves no holder
    // and raises the count to 1.
    QDBusConnection::disconnectFromBus(QStringLiteral("second-client"));
    EXPECT_TRUE(wintest::PumpUntil([&gone] { return gone == 1; }));

    // A new call starts another round of holding, and the release after it brings a second notice.
    EXPECT_EQ(Replied(Call("Add", {3, 4})).value(0).toInt(), 7) << "still served";
    Replied(Call("Release", {}, "/Probe", release));
    EXPECT_TRUE(wintest::PumpUntil([&gone] { return gone == 2; }));
}

// Looking at the object is no call of it: with no client within the wait,
// the owner hears that none holds it.
TEST_F(DBusBridgeTest, TheOwnerHearsWhenNoClientCameWithinTheWait)
{
    int gone = 0;
    // A short wait, which is meant to run out within the test.
    m_bridge->SetClientsGoneHandler([&gone] { ++gone; }, 50);
    // If introspection counted as a call, this client would become a holder and the notice awaited
    // below would not come.
    Replied(Call("Introspect", {}, "/Probe", QStringLiteral("org.freedesktop.DBus.Introspectable")));
    EXPECT_TRUE(wintest::PumpUntil([&gone] { return gone == 1; }));
}

} // namespace
