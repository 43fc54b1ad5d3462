/*
 * Wraps a barcode library loaded at run time. load resolves eight required ordinals by name and
 * one optional size ordinal. Each wrapper forwards to its pointer, or does nothing and returns 0
 * or false when that pointer is null. The library handle is kept only when all eight required
 * ordinals resolve, and it is released in the destructor.
 */
#include "formcast/barcodelibrary.h"

#include "platform/library.h"

#include <type_traits>

namespace qv::formcast {

BarcodeLibrary::~BarcodeLibrary() {
    if (m_library)
        m_library->release();
}

bool BarcodeLibrary::load(const std::string& path) {
    pf::Library* library = pf::Library::load(path);
    if (!library)
        return false;
    // Casts the resolved address to the exact pointer type of the field it writes, and reports
    // whether the name was found.
    const auto get = [library](auto& proc, const char* name) {
        proc = reinterpret_cast<std::remove_reference_t<decltype(proc)>>(library->resolve(name));
        return proc != nullptr;
    };
    // The && chain stops at the first missing name, so later fields are left untouched.
    const bool all = get(m_clear, "TAXPDF_2") && get(m_level, "TAXPDF_76") &&
                     get(m_module, "TAXPDF_74") && get(m_columns, "TAXPDF_58") &&
                     get(m_line, "TAXPDF_60") && get(m_resolution, "TAXPDF_66") &&
                     get(m_bitmap, "TAXPDF_10") && get(m_draw, "TAXPDF_56");
    // Every field is nulled after the release, so no wrapper can call into the unloaded library.
    if (!all) {
        library->release();
        m_clear = nullptr;
        m_level = m_columns = m_resolution = nullptr;
        m_module = nullptr;
        m_line = nullptr;
        m_bitmap = nullptr;
        m_draw = nullptr;
        return false;
    }
    m_library = library;
    get(m_size, "TAXPDF_12"); // a library without it draws where it is told
    clear();
    return true;
}

void BarcodeLibrary::clear() {
    if (m_clear)
        m_clear();
}

void BarcodeLibrary::setLevel(int level) {
    if (m_level)
        m_level(level);
}

void BarcodeLibrary::setModuleInches(double inches) {
    if (m_module)
        m_module(inches);
}

void BarcodeLibrary::setColumns(int columns) {
    if (m_columns)
        m_columns(columns);
}

void BarcodeLibrary::addLine(int line, const std::string& text) {
    if (m_line)
        m_line(line, text.c_str(), int(text.size()));
}

void BarcodeLibrary::setResolution(int dotsPerInch) {
    if (m_resolution)
        m_resolution(dotsPerInch);
}

std::uint16_t BarcodeLibrary::bitmap(void* buffer, int* size) {
    return m_bitmap ? m_bitmap(1, buffer, size) : 0;
}

int BarcodeLibrary::draw(CBarcodeDevice* device, double x, double y) {
    return m_draw ? m_draw(device, x, y) : 0;
}

bool BarcodeLibrary::size(double& width, double& height) {
    // True only when the call returns 1 and both dimensions are positive; the outputs may still be
    // written on failure.
    return m_size && m_size(&width, &height) == 1 && width > 0 && height > 0;
}

} // namespace qv::formcast
