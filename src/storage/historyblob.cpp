/*
 * Turns the navigation history and the page stack into byte blobs stored as sections of the
 * in-memory data file, and reads them back. A history record is a kind byte, a sub-kind byte, the
 * title and module as zero-terminated texts, and a payload laid out by kind; a zero kind byte
 * closes the list. The page stack is a run of "PA" markers, each followed by a page record, closed
 * by a zero byte. SaveHistoryBlobs writes both sections and sets the LOADHISTORY setting.
 * LoadHistoryBlobs always clears out older section names, but reads the blobs back only after a
 * clean close with that setting on.
 */
#include "storage/historyblob.h"

#include "core/appsettings.h"
#include "core/bytereader.h"
#include "core/historylist.h"
#include "core/pagestack.h"
#include "core/questioncodec.h"
#include "platform/profile.h"
#include "storage/memdatafile.h"
#include "storage/returnsections.h"

namespace qv {
namespace {

// Used when the MAXHISTORY setting is missing or below 1, and then written back into the settings.
constexpr int kDefaultMaxHistory = 200;

// Little-endian, low byte first: 0x1234 is written as 0x34 and then 0x12.
void put16(std::string& out, std::uint16_t v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
}

void put32(std::string& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out += char((v >> shift) & 0xFF);
}

// append(c_str()) stops at the first zero byte inside the text, so the zero-terminated reader
// never sees a text end early.
void putText(std::string& out, const std::string& text) {
    out.append(text.c_str());
    out += '\0';
}

// Eight bytes as four 16-bit words, in the same order that readRef reads them back.
void putRef(std::string& out, const FieldRef& ref) {
    put16(out, ref.module);
    put16(out, ref.form);
    put16(out, ref.copy);
    put16(out, ref.field);
}

FieldRef readRef(ByteReader& in) {
    FieldRef ref;
    ref.module = in.word16();
    ref.form = in.word16();
    ref.copy = in.word16();
    ref.field = in.word16();
    return ref;
}

// Gives 0 instead of failing when no byte is left. The kind read treats 0 as the end of the list.
std::uint8_t readByte(ByteReader& in) {
    const std::string b = in.bytes(1);
    return b.empty() ? 0 : std::uint8_t(b[0]);
}

// On load, these titles replace the saved title of report records with sub-kind 1 or 2. Any other
// sub-kind keeps its saved title.
const char* reportTitle(std::uint8_t subKind) {
    switch (subKind) {
    case 1:
        return "Depreciation Summary";
    case 2:
        return "Next Year's Depreciation Summary";
    default:
        return nullptr;
    }
}

} // namespace

// An empty history comes out as the single closing zero byte. SaveHistoryBlobs treats that
// one-byte result as nothing to save.
std::string SerializeHistory(const HistoryList& history) {
    std::string out;
    for (const HistoryEntry& entry : history.entries()) {
        // A kind without a payload layout cannot be read back; leave it out.
        if (entry.kind != 1 && entry.kind != 2 && entry.kind != 4 && entry.kind != 32 &&
            entry.kind != 64)
            continue;
        if (entry.kind == HistoryEntry::InterviewPage && !entry.page)
            continue;
        out += char(entry.kind);
        out += char(entry.subKind);
        putText(out, entry.title);
        putText(out, entry.module);
        // Kept kinds not listed here write nothing after the module text. ParseHistory must use
        // the same layout for each kind, or every record after it is misread.
        switch (entry.kind) {
        case HistoryEntry::FieldVisit:
        case HistoryEntry::ExplorerPosition:
            putRef(out, entry.ref);
            break;
        case HistoryEntry::FieldVisitWithFlags:
            putRef(out, entry.ref);
            put32(out, entry.flags);
            break;
        case HistoryEntry::InterviewPage:
            WritePageRecord(out, *entry.page, PageRecordForm::History);
            break;
        default:
            break;
        }
    }
    out += '\0';
    return out;
}

// Answers true only on reaching the zero kind byte. Entries read before a failure stay in the
// history.
bool ParseHistory(const std::string& blob, HistoryList& history) {
    ByteReader in(blob.data(), blob.size());
    while (!in.atEnd()) {
        HistoryEntry entry;
        entry.kind = readByte(in);
        if (entry.kind == 0)
            return true;
        entry.subKind = readByte(in);
        entry.title = in.text();
        entry.module = in.text();
        switch (entry.kind) {
        case HistoryEntry::FieldVisit:
        case HistoryEntry::ExplorerPosition:
            entry.ref = readRef(in);
            break;
        case HistoryEntry::FieldVisitWithFlags:
            entry.ref = readRef(in);
            entry.flags = in.word32();
            break;
        case HistoryEntry::InterviewPage:
            entry.page.emplace();
            if (!ReadPageRecord(in, *entry.page, PageRecordForm::History))
                return false;
            break;
        case HistoryEntry::Report:
            if (const char* title = reportTitle(entry.subKind))
                entry.title = title;
            break;
        default:
            return false; // no way to know where the next record starts
        }
        // Catches texts, refs or flags cut short at the end of the blob, before a half-read entry
        // is added.
        if (!in.ok())
            return false;
        // Every record becomes the current place in turn: the list drops what lies after
        // the current position, and the last saved place is where the user was.
        history.setIndex(history.add(std::move(entry)));
    }
    return false; // the closing zero byte is missing
}

// Leaves out pages whose script starts with "AD_" and pages whose question name contains
// "AUDIT-GLUE". rfind with position 0 is a prefix test.
bool PageQualifies(const std::string& script, const std::string& question) {
    return script.rfind("AD_", 0) != 0 && question.find("AUDIT-GLUE") == std::string::npos;
}

// When there are more pages than the limit, the first page is kept plus the last limit-1 pages.
// With 10 pages and a limit of 4, i jumps from 1 to 7, so pages 0, 7, 8 and 9 are written.
std::string SerializePageStack(const PageStack& pages, int maxPages) {
    std::string out;
    const std::size_t count = pages.size();
    const std::size_t limit = std::size_t(maxPages < 1 ? 1 : maxPages);
    for (std::size_t i = 0; i < count; ++i) {
        if (i == 1 && count > limit)
            i = count - limit + 1;
        const Question& page = pages.at(i);
        if (!PageQualifies(page.script, page.name))
            continue;
        // Copies the three bytes 'P', 'A' and the string literal's terminating zero. That is the
        // marker text ParsePageStack reads.
        out.append("PA", 3); // the marker with its zero byte
        WritePageRecord(out, page, PageRecordForm::PageStack);
    }
    // When no page qualifies, the output stays empty, so SaveHistoryBlobs removes the section
    // instead of storing a lone zero byte.
    if (!out.empty())
        out += '\0';
    return out;
}

bool ParsePageStack(const std::string& blob, PageStack& pages) {
    ByteReader in(blob.data(), blob.size());
    while (!in.atEnd()) {
        // The byte is peeked, not read, so the closing zero is not taken as an empty marker text.
        // Pages pushed before a failure stay on the stack.
        if (in.peek() == 0)
            return true;
        if (in.text() != "PA" || !in.ok())
            return false;
        Question page;
        if (!ReadPageRecord(in, page, PageRecordForm::PageStack))
            return false;
        pages.push(std::move(page));
    }
    return false;
}

// Answers 1 when there is no history to store, otherwise the result of putting the history
// section. The page-stack put does not affect the answer.
int SaveHistoryBlobs(CMemDataFile& file, const HistoryList& history, const PageStack& pages) {
    pf::Profile& profile = pf::Profile::app();
    int maxPages = profile.getInt("DATA", "MAXHISTORY", 0);
    if (maxPages < 1) {
        maxPages = kDefaultMaxHistory;
        settings::writeInt("DATA", "MAXHISTORY", maxPages);
    }
    // A blob left from the load would bring back pages and places that are gone now.
    const std::string stack = SerializePageStack(pages, maxPages);
    if (stack.empty())
        file.Remove(sections::kPageStack);
    else
        file.Put(sections::kPageStack, stack.data(), std::uint32_t(stack.size()));
    const std::string list = SerializeHistory(history);
    // A size of 1 is only the closing zero, meaning no entry was kept.
    if (list.size() <= 1) {
        file.Remove(sections::kHistory);
        return 1;
    }
    // Marks that a history section exists, which LoadHistoryBlobs requires before it reads
    // anything.
    settings::writeInt("DATA", "LOADHISTORY", 1);
    return file.Put(sections::kHistory, list.data(), std::uint32_t(list.size()));
}

bool LoadHistoryBlobs(CMemDataFile& file, HistoryList& history, PageStack& pages,
                      bool closedCleanly) {
    // These older section names are removed on every load, even when the history itself is not
    // read.
    for (const char* legacy : {"AppHistory", "AppFinalHistory", "AppFinal99History",
                               "AppPreview00History", "AppPreview00HistoryA", "AppFinal00History"})
        file.Remove(legacy);
    // After an unclean close, or with LOADHISTORY at 0, the current sections are left unread and
    // in place.
    if (!closedCleanly || settings::getInt("DATA", "LOADHISTORY") == 0)
        return true;
    file.Remove("AppF99PtrArray");
    file.Remove("AppP00PtrArray");
    // The page stack is emptied so loaded pages replace it. The history is not cleared, so records
    // are added to it. Parse results are ignored and the answer is always true.
    pages.clear();
    ParsePageStack(sections::ReadBlob(file, sections::kPageStack), pages);
    ParseHistory(sections::ReadBlob(file, sections::kHistory), history);
    return true;
}

} // namespace qv
