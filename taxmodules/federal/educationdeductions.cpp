#include "educationdeductions.h"

#include <algorithm>

namespace qv {
namespace {

constexpr std::int64_t dollars(std::int64_t d) {
    return d * 100;
}

std::int64_t upTo(std::int64_t amount, std::int64_t cap) {
    return std::clamp<std::int64_t>(amount, 0, cap);
}

} // namespace

std::int64_t educatorExpenses(std::int64_t taxpayer, std::int64_t spouse, bool joint) {
    return upTo(taxpayer, dollars(250)) + (joint ? upTo(spouse, dollars(250)) : 0);
}

std::int64_t tuitionAndFees(std::int64_t paid, tax2002::FilingStatus status, bool dependent,
                            std::int64_t modifiedAgi) {
    if (status == tax2002::Separate || dependent)
        return 0;
    const std::int64_t cutoff = status == tax2002::Joint ? dollars(130000) : dollars(65000);
    return modifiedAgi > cutoff ? 0 : upTo(paid, dollars(3000));
}

} // namespace qv
