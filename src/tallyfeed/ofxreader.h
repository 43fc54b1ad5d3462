#pragma once

#include "tallyfeed/sale.h"

#include <string>
#include <string_view>
#include <vector>

namespace tf {

// Reads a tax-1099 answer line by line, as it arrives. Sales are the PROCDET_V100 records; a
// service error (status 15500) switches to collecting the service's MESSAGE. Anything the
// reader cannot take at its word (a tag not closed on its line, an amount or date that is no
// number, an answer that stops inside a sale or before </OFX>) is a fault: the whole answer
// is then refused, so that no half-read list of sales is ever offered for import.
class OfxReader final {
public:
    // The next line of the answer, without its line end.
    void readLine(std::string_view line);
    // The answer has ended; checks that it was whole.
    void finish();

    bool serviceError() const { return m_serviceError; }
    // True once the service error's message is complete (no further lines are needed).
    bool done() const { return m_serviceError && m_messageComplete; }
    // The service's message (entities decoded, trimmed); empty when none was found.
    const std::string& message() const { return m_message; }
    // Why the answer was refused; empty while it is sound.
    const std::string& fault() const { return m_fault; }
    std::vector<Sale>& sales() { return m_sales; }
    int lineCount() const { return m_lines; }

private:
    struct Tag {
        std::string name;  // upper-cased, with its brackets
        std::string value; // text up to the next '<' on the line, entities decoded, trimmed
    };
    void scanTags(std::string_view line);
    void takeTag(const Tag& tag);
    void takeSaleTag(const Tag& tag);
    void collectMessage(std::string_view line);
    bool holdsServiceError(std::string_view line) const;
    void setFault(const std::string& what);
    void setName(const std::string& value);
    void setShares(const std::string& value);
    void readDate(const Tag& tag, int& year, int& month, int& day);
    void readAmount(const Tag& tag, std::int64_t& cents);

    std::vector<Sale> m_sales;
    Sale m_sale;
    bool m_saleOpen = false;
    std::string m_name; // the security's name or symbol of the open sale
    bool m_serviceError = false;
    bool m_messageComplete = false;
    std::string m_collected;                        // lines since the service error began
    std::string m_collectedUpper;                   // the same, upper-cased
    std::size_t m_messageStart = std::string::npos; // after <MESSAGE> in m_collected
    std::string m_message;
    std::string m_fault;
    bool m_closed = false; // </OFX> seen
    int m_lines = 0;
};

// "12.34" and its kin as cents: an optional sign, digits, and an optional point with
// decimals; more than two decimals round half away from zero. False for anything else or
// for amounts of a trillion dollars and more.
bool parseCents(std::string_view text, std::int64_t& cents);

} // namespace tf
