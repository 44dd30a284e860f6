// The stand-in host's saved-lookup file, as LoadLookUpQuery reads it back.
#include "FuzzChecks.h"

#include "host/Fault.h"
#include "host/cmhost/LookupFile.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(fuzz::textOf(data, size));
    host::Lookup lookup;
    try {
        lookup = cmhost::LookupFile::parse(text, "fuzz.lku");
    } catch (const host::Fault& fault) {
        // A file that is no lookup of this format is a failed host call, never anything else.
        fuzz::require(fault.number() == host::Fault::HostCallFailed,
                      "a malformed lookup file is fault 440", fault.what());
        fuzz::requirePrintable(fault.description());
        return 0;
    }
    for (const auto& id : lookup.contactIds)
        fuzz::require(id.size() == 12, "a contact ID read is 12 characters", text);
    const std::string written = cmhost::LookupFile::format(lookup);
    fuzz::require(cmhost::LookupFile::parse(written, "fuzz.lku") == lookup,
                  "a lookup read is written back to a file that reads the same", text);
    return 0;
}
