#pragma once

#include "core/question.h"

#include <memory>
#include <vector>

namespace qv {

// The interview's branch stack, oldest first: the questions the flow may still come back to.
// The application owns it so that it is saved with the return and read back with it; the
// interview's engine works on it in place. Entries keep their addresses while they stay.
class PageStack final {
public:
    using Entries = std::vector<std::unique_ptr<Question>>;

    PageStack() = default;
    PageStack(const PageStack& other) { *this = other; }
    PageStack& operator=(const PageStack& other) {
        if (this == &other)
            return *this;
        Entries copy;
        copy.reserve(other.m_pages.size());
        for (const auto& page : other.m_pages)
            copy.push_back(std::make_unique<Question>(*page));
        m_pages = std::move(copy);
        return *this;
    }
    PageStack(PageStack&&) = default;
    PageStack& operator=(PageStack&&) = default;

    void push(Question page) { m_pages.push_back(std::make_unique<Question>(std::move(page))); }
    void clear() { m_pages.clear(); }
    std::size_t size() const { return m_pages.size(); }
    bool empty() const { return m_pages.empty(); }
    const Question& at(std::size_t i) const { return *m_pages.at(i); }
    Question& at(std::size_t i) { return *m_pages.at(i); }
    Entries& entries() { return m_pages; }
    const Entries& entries() const { return m_pages; }

private:
    Entries m_pages;
};

} // namespace qv
