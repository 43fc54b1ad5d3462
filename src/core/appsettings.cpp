/*
 * Answers settings reads from the per-user profile, taking each default from one fixed table
 * searched by section and entry name without regard to case. Each lookup walks the table from the
 * top and takes the first match. An entry absent from the table defaults to 0 or an empty string.
 * Writes go straight to the profile and never consult the table. DATA/BACKUPDIR is the one default
 * computed at run time rather than taken from its row.
 */
#include "core/appsettings.h"

#include "core/config.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/text.h"

#include <array>

namespace qv::settings {
namespace {

// One table row: integer entries carry their default in intDefault and text entries in
// textDefault. Text entries keep intDefault at 0, so defaultInt on them answers 0.
struct Entry {
    const char* section;
    const char* entry;
    int intDefault;
    const char* textDefault; // null for integer entries
};

constexpr const char* kSite = config::kMakerSite;

// Order matters only if a section/entry pair appears twice, since find stops at the first match.
// Print/Federal and Print/State default to 1000, MAXHISTORY to 200, and most Online rows share
// kSite.
constexpr std::array kEntries{
    Entry{"DATA", "AUTOSAVE", 1, nullptr},
    Entry{"DATA", "AUTOBACKUP", 1, nullptr},
    Entry{"DATA", "CLOSED", 0, nullptr},
    Entry{"DATA", "LAST FILE OPENED", 0, ""},
    Entry{"DATA", "LAST VIEW OPENED", 0, "Interview"},
    Entry{"DATA", "HISTORY INDEX", 0, nullptr},
    Entry{"DATA", "LOADHISTORY", 1, nullptr},
    Entry{"DATA", "MAXHISTORY", 200, nullptr},
    Entry{"DATA", "BACKUPDIR", 0, ""}, // empty stands for the program directory
    Entry{"DATA", "SOURCE_CODE", 0, ""},
    Entry{"DATA", "CALCULATOR", 0, "calc.exe"},
    Entry{"DATA", "AUTOSAVEDLG", 0, nullptr},
    Entry{"DATA", "DW_ISCDVERSION", 0, nullptr},
    Entry{"DATA", "ExpMod", 1, nullptr},
    Entry{"DATA", "ExpCat", 1, nullptr},
    Entry{"DATA", "ExpForm", 1, nullptr},
    Entry{"DATA", "ExpCopy", 1, nullptr},
    Entry{"DATA", "ExpField", 1, nullptr},
    Entry{"DATA", "BPDC", 0, nullptr},
    Entry{"Settings", "Browser", 0, nullptr},
    Entry{"Settings", "BrowserOther", 0, ""},
    Entry{"Settings", "Product", 0, config::kProduct},
    Entry{"Settings", "Company", 0, config::kCompany},
    Entry{"Settings", "WebSite", 0, config::kWebSite},
    Entry{"Settings", "SalesPhone", 0, config::kSalesPhone},
    Entry{"Settings", "CopperGroveSalesPhone", 0, config::kCopperGroveSalesPhone},
    Entry{"Settings", "SupportPhone", 0, config::kSupportPhone},
    Entry{"Online", "HomePage", 0, kSite},
    Entry{"Online", "ReleaseDates", 0, kSite},
    Entry{"Online", "TaxCalendar", 0, kSite},
    Entry{"Online", "TaxLawUpdates", 0, kSite},
    Entry{"Online", "TaxLinks", 0, kSite},
    Entry{"Online", "TaxTips", 0, kSite},
    Entry{"Online", "IRSFAQ", 0, kSite},
    Entry{"Online", "FormsAndPubs", 0, kSite},
    Entry{"Online", "EFFAQ", 0, kSite},
    Entry{"Online", "EFStatus", 0, kSite},
    Entry{"Online", "Support", 0, kSite},
    Entry{"Online", "Suggestion", 0, kSite},
    Entry{"Online", "LiveAdvice", 0, kSite},
    Entry{"Online", "DownloadLogin", 0, kSite},
    Entry{"Online", "ASPUpload_Final", 0, config::kEfileUploadPage},
    Entry{"Online", "GainsKeeper", 0, kSite},
    Entry{"Online", "EFileHttpHost1", 0, config::kEfileHttpHost1},
    Entry{"Online", "EFileHttpHost2", 0, config::kEfileHttpHost2},
    Entry{"Online", "EFileFtpHost1", 0, config::kEfileFtpHost1},
    Entry{"Online", "EFileFtpHost2", 0, config::kEfileFtpHost2},
    Entry{"Online", "EFilePassword", 0, config::kEfilePassword},
    Entry{"Online", "StateLookupHost", 0, config::kStateDownloadHost},
    Entry{"IRS Pubs", "Location", 0, ""},
    Entry{"Print", "Preview", 0, nullptr},
    Entry{"Print", "Details", 0, nullptr},
    Entry{"Print", "Federal", 1000, nullptr},
    Entry{"Print", "State", 1000, nullptr},
    Entry{"Print", "DateTime", 1, nullptr},
};

// Returns a pointer into the static table, valid for the whole run, or null when no row matches
// both names.
const Entry* find(const std::string& section, const std::string& entry) {
    for (const Entry& e : kEntries) {
        if (pf::iequals(section, e.section) && pf::iequals(entry, e.entry))
            return &e;
    }
    return nullptr;
}

} // namespace

int defaultInt(const std::string& section, const std::string& entry) {
    const Entry* e = find(section, entry);
    return e ? e->intDefault : 0;
}

// Checked before the table because the table's empty text for BACKUPDIR stands for the program
// directory. For example, reading "data"/"backupdir" from a profile with no value answers
// pf::progDir(). Integer rows have a null textDefault and answer empty, as do unlisted entries.
std::string defaultString(const std::string& section, const std::string& entry) {
    if (pf::iequals(section, "DATA") && pf::iequals(entry, "BACKUPDIR"))
        return pf::progDir();
    const Entry* e = find(section, entry);
    return e && e->textDefault ? e->textDefault : "";
}

// The default is computed before the profile is read, so the table is searched even when the
// profile holds a value.
int getInt(const std::string& section, const std::string& entry) {
    return pf::Profile::app().getInt(section, entry, defaultInt(section, entry));
}

std::string getString(const std::string& section, const std::string& entry) {
    return pf::Profile::app().getString(section, entry, defaultString(section, entry));
}

// Writes bypass the table, so an entry not listed there can still be written, though a missing
// value of it reads back as 0 or empty.
void writeInt(const std::string& section, const std::string& entry, int value) {
    pf::Profile::app().writeInt(section, entry, value);
}

void writeString(const std::string& section, const std::string& entry, const std::string& value) {
    pf::Profile::app().writeString(section, entry, value);
}

} // namespace qv::settings
