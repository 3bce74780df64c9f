// Feeds arbitrary bytes to the campaign file reader. It must end on every input (a cut
// or damaged file is refused), free whatever it read, and a campaign it accepted must
// be written and read back to the same text (the frozen maps turn over on every read,
// so the text written after the second read is compared with the first).
#include "game/campaignfile.h"
#include "rules/characters.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string write_text(zk::CAMPAIGN* camp) {
    zk::TextWriter w;
    zk::WRITECAMPAIGN(camp, w);
    return w.text();
}

zk::CAMPAIGN* read_text(const std::string& text) {
    zk::TextReader in(text);
    return zk::READCAMPAIGN(in);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zk::DEBUG_MEMORYLEAK = false; // the trace would drown the fuzzer's own output
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zk::CAMPAIGN* camp = read_text(std::string(reinterpret_cast<const char*>(data), size));
    if (camp) {
        const std::string once = write_text(camp);
        zk::DISPOSECAMPAIGN(camp);
        zk::CAMPAIGN* back = read_text(once);
        if (!back) std::abort();
        const std::string twice = write_text(back);
        zk::DISPOSECAMPAIGN(back);
        zk::CAMPAIGN* again = read_text(twice);
        if (!again || write_text(again) != once) std::abort();
        zk::DISPOSECAMPAIGN(again);
    }
    zk::PURGE_CHECK_DUPLICATENAMES(); // names read in earlier runs would pile up
    return 0;
}
