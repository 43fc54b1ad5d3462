// Answers of any content read without a crash: a fault, a service message or sales whose
// descriptions and texts stay within their widths.
#include "tallyfeed/ofxreader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view answer(reinterpret_cast<const char*>(data), size);
    tf::OfxReader reader;
    while (!answer.empty() && !reader.done()) {
        const std::size_t end = answer.find('\n');
        reader.readLine(answer.substr(0, end));
        answer.remove_prefix(end == std::string_view::npos ? answer.size() : end + 1);
    }
    reader.finish();
    for (const tf::Sale& sale : reader.sales()) {
        if (sale.description.size() > tf::kDescriptionLength || sale.longShort.size() > 99)
            std::abort();
    }
    return 0;
}
