#pragma once

#include "platform/dctypes.h"

#include <optional>
#include <string>

namespace pf {
class Dc;
}

namespace qv::formcast {

// The one font the library has made in the device during a page, and the font it replaced.
// A request equal to the current font in face (exact), height, weight and italic keeps it;
// any other replaces it.
class FormFont final {
public:
    // A logical font of `points` at 300 units per inch, with the character set of the
    // device's font of that face, or symbol for "OCR-A BT" and default for others when the
    // device has none.
    static pf::LogFont Request(const std::string& face, int points, bool bold, bool italic);
    static bool DeviceHasFace(const std::string& face);

    void select(pf::Dc& dc, const pf::LogFont& font);
    // Puts back the font it replaced; nothing when it has none.
    void release(pf::Dc& dc);
    bool active() const { return m_current.has_value(); }
    const pf::LogFont* current() const { return m_current ? &*m_current : nullptr; }
    int made() const { return m_made; } // fonts made since construction

private:
    std::optional<pf::LogFont> m_current;
    pf::LogFont m_replaced;
    int m_made = 0;
};

} // namespace qv::formcast
