// A module of its own with a class named CSample, as the program and a
// control module may both have: reading an archive in this module must
// create this module's CSample.

#include "platform/core/archive.h"
#include "platform/core/file.h"

#include <memory>
#include <vector>

namespace {

class CSample : public CObject {
    DECLARE_SERIAL(CSample)
public:
    virtual char Origin() const { return SAMPLE_MODULE; }
};

} // namespace

IMPLEMENT_SERIAL(CSample, CObject, 1)

extern "C" [[gnu::visibility("default")]] char SAMPLE_ENTRY(const unsigned char* bytes, unsigned size)
{
    std::vector<BYTE> copy(bytes, bytes + size);
    CMemFile file(copy.data(), size);
    CArchive ar(&file, CArchive::load);
    try {
        std::unique_ptr<CObject> object(ar.ReadObject(nullptr));
        auto* sample = dynamic_cast<CSample*>(object.get());
        return sample ? sample->Origin() : '?';
    } catch (const CArchiveException&) {
        return '!';
    }
}
